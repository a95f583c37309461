// The printer-ready test that callers run before they print (labels,
// lists, the editor's print command) and answer with their own prompt.
#pragma once

#include <cstdint>

namespace support {

// The port number n of "LPT" + n a stored setting names: 1-4, anything
// else 1.
std::uint8_t PrinterPortNumber(int port);

// Whether the printer on "LPT" + port (outside 1-4: LPT1) is ready: the
// status has "selected" set and neither "out of paper" nor "I/O error". A
// printer in error is not ready, whatever else it reports, so that nothing
// is sent into it and lost.
bool PrinterReady(std::uint8_t port);

}  // namespace support
