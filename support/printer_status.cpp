/*
 * Maps port numbers to a valid printer and tests its status bits.
 */
#include "support/printer_status.h"

#include "platform/devices.h"
#include "platform/platform.h"

namespace support {

std::uint8_t PrinterPortNumber(int port) {
  return static_cast<std::uint8_t>(port >= 1 && port <= 4 ? port : 1);
}

bool PrinterReady(std::uint8_t port) {
  // Status counts ports from 0, so LPT1 is asked for as 0.
  const std::uint8_t status = platform::Current().printers().Status(PrinterPortNumber(port) - 1);
  constexpr std::uint8_t kMask =
      platform::kPrinterSelected | platform::kPrinterOutOfPaper | platform::kPrinterIoError;
  return (status & kMask) == platform::kPrinterSelected;
}

}  // namespace support
