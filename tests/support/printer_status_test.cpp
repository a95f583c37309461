#include <gtest/gtest.h>

#include "support/printer_status.h"
#include "support_fixture.h"

namespace support_test {
namespace {

class PrinterStatusTest : public SupportTest {
 protected:
  platform::MemoryPrinters& printers() { return platform_.memory_printers(); }
};

// Selected and neither out of paper nor in error is ready; the busy and
// acknowledge bits do not count.
TEST_F(PrinterStatusTest, ReadyByTheStatusBits) {
  const struct {
    std::uint8_t status;
    bool ready;
  } kCases[] = {
      {0x90, true},  {0x10, true},  {0x50, true},  {0x30, false}, {0x08, false},
      {0x18, false},  // selected with I/O error: its output would be lost
      {0x00, false}, {0x80, false}, {0xB0, false}, {0x38, false}, {0x11, true},
  };
  for (const auto& c : kCases) {
    printers().SetStatus(1, c.status);
    EXPECT_EQ(support::PrinterReady(2), c.ready) << std::hex << int{c.status};
  }
}

// Only LPT1-LPT4 exist; any other port number, stored or passed, is LPT1.
TEST_F(PrinterStatusTest, PortsOutsideOneToFourTestLpt1) {
  printers().SetStatus(0, 0x30);
  for (int port = 1; port <= 3; ++port) printers().SetStatus(port, 0x90);
  for (const int port : {0, 5, 9, 255}) {
    EXPECT_FALSE(support::PrinterReady(static_cast<std::uint8_t>(port))) << port;
    EXPECT_EQ(support::PrinterPortNumber(port), 1) << port;
  }
  for (const int port : {2, 3, 4}) {
    EXPECT_TRUE(support::PrinterReady(static_cast<std::uint8_t>(port))) << port;
    EXPECT_EQ(support::PrinterPortNumber(port), port);
  }
}

}  // namespace
}  // namespace support_test
