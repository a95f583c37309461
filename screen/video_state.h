// Module-internal access to the display information (start-up and the
// cursor routines change it; everyone else reads CurrentVideoInfo).
#pragma once

#include <cstdint>

namespace screen {

// Reads the display information from the platform.
void ResetVideoInfo();
void SaveCursorShape(std::uint16_t shape);

}  // namespace screen
