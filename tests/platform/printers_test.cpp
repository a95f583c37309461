/*
 * Prints real bytes through the host printers and checks where they end up: in files, in the input
 * of started commands, or in an error status. Destinations come from environment variables, so a
 * test sets these before it calls MakeHostPrinters. Files are read back only after the printers
 * are closed or destroyed, since output may still be under way until then. Ports count from 0,
 * while the variables and default file names count from 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/devices.h"
#include "platform/files.h"
#include "platform/host_test_dir.h"

namespace platform {
namespace {

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class HostPrintersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    for (int n = 1; n <= 4; ++n) unsetenv(Variable(n).c_str());
  }
  // The environment belongs to the whole process, so a destination or mode left set here would
  // redirect the next test's output.
  void TearDown() override {
    for (int n = 1; n <= 4; ++n) {
      unsetenv(Variable(n).c_str());
      unsetenv((Variable(n) + "_MODE").c_str());
    }
  }
  // Takes the number in the name, not the port: Variable(1) names the setting of port 0.
  static std::string Variable(int n) { return "KAMBRI_LPT" + std::to_string(n); }

  static void PrintAll(Printers& printers, int port, const std::string& bytes) {
    for (const char c : bytes) {
      EXPECT_EQ(printers.Print(port, static_cast<std::uint8_t>(c)), 0x90);
    }
  }

  TempWorkDir dir_;
};

TEST_F(HostPrintersTest, UnsetPortsPrintIntoFilesInTheCurrentDirectory) {
  {
    // The inner scope destroys the printers before the file is read, and the second scope makes
    // new ones to show that a later run adds to the same file.
    auto printers = MakeHostPrinters();
    EXPECT_EQ(printers->Status(0), 0x90);
    PrintAll(*printers, 0, "Zeile\r\n\x1Bx1\x84");
    PrintAll(*printers, 3, "vier");
  }
  EXPECT_EQ(ReadHostFile("LPT1.PRN"), "Zeile\r\n\x1Bx1\x84");
  EXPECT_EQ(ReadHostFile("LPT4.PRN"), "vier");
  {
    auto printers = MakeHostPrinters();
    PrintAll(*printers, 0, "+");  // appended, never truncated
  }
  EXPECT_EQ(ReadHostFile("LPT1.PRN"), "Zeile\r\n\x1Bx1\x84+");
}

TEST_F(HostPrintersTest, FileAndCommandDestinations) {
  const std::string file = dir_.path() + "/drucker.txt";
  const std::string piped = dir_.path() + "/piped.txt";
  setenv("KAMBRI_LPT2", file.c_str(), 1);
  // The two blanks after dd must separate arguments without producing an empty one.
  setenv("KAMBRI_LPT3", ("|dd  of=" + piped + " status=none").c_str(), 1);
  // Run without a shell, ';' is part of the one file name touch makes.
  setenv("KAMBRI_LPT4", ("|touch " + dir_.path() + "/one;two").c_str(), 1);
  {
    auto printers = MakeHostPrinters();
    PrintAll(*printers, 1, "an die Datei");
    // The explicit length keeps the zero byte: three letters, 0 and 0xFF make 5, where a plain C
    // string would end after "roh".
    PrintAll(*printers, 2, std::string("roh\0\xFF", 5));
    // No byte goes to port 3, so the file must appear without any printing.
    EXPECT_EQ(printers->Status(3), 0x90);
  }
  EXPECT_EQ(ReadHostFile(file), "an die Datei");
  EXPECT_EQ(ReadHostFile(piped), std::string("roh\0\xFF", 5));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() + "/one;two"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/one"));
}

TEST_F(HostPrintersTest, UnopenableDestinationsAreNotSelected) {
  setenv("KAMBRI_LPT1", "/nonexistent-dir/printer", 1);
  setenv("KAMBRI_LPT2", "|kambri-no-such-command --x", 1);
  setenv("KAMBRI_LPT3", "|", 1);
  auto printers = MakeHostPrinters();
  // A missing directory, an unknown command and an empty command must look alike to the caller,
  // whichever call comes first on the port.
  for (const int port : {0, 1, 2}) {
    EXPECT_EQ(printers->Status(port), kPrinterIoError) << port;
    EXPECT_EQ(printers->Print(port, 'x'), kPrinterIoError) << port;
    EXPECT_EQ(printers->Initialize(port), kPrinterIoError) << port;
  }
  // Valid ports are 0 to 3, so 4 and -1 are the nearest values outside.
  EXPECT_EQ(printers->Status(4), kPrinterIoError);
  EXPECT_EQ(printers->Status(-1), kPrinterIoError);
}

TEST_F(HostPrintersTest, ACommandThatQuitsEarlyIsAnErrorNotASignal) {
  setenv("KAMBRI_LPT1", "|true", 1);
  auto printers = MakeHostPrinters();
  std::uint8_t status = 0x90;
  // Once true has exited, writes to its pipe fail instead of killing us.
  for (int i = 0; i < 200000 && status == 0x90; ++i) status = printers->Print(0, 'x');
  EXPECT_EQ(status, kPrinterIoError | kPrinterTimeout);
}

// A text printer (lp and any CUPS queue) gets UTF-8 and no control
// sequences; the same job to a raw command, a file or a device keeps every
// byte.
TEST_F(HostPrintersTest, TextModeCommandsGetUtf8WithoutControlBytes) {
  const std::string text = dir_.path() + "/text.txt";
  const std::string raw = dir_.path() + "/raw.txt";
  const std::string file = dir_.path() + "/file.txt";
  setenv("KAMBRI_LPT1", ("|dd of=" + text + " status=none").c_str(), 1);
  setenv("KAMBRI_LPT1_MODE", "text", 1);
  setenv("KAMBRI_LPT2", ("|dd of=" + raw + " status=none").c_str(), 1);
  setenv("KAMBRI_LPT3", file.c_str(), 1);
  setenv("KAMBRI_LPT3_MODE", "text", 1);  // applies to commands only
  {
    auto printers = MakeHostPrinters();
    EXPECT_TRUE(printers->TextMode(0));
    EXPECT_FALSE(printers->TextMode(1));
    EXPECT_FALSE(printers->TextMode(2));
    for (const int port : {0, 1, 2}) {
      for (const char c : std::string("\x1Bx1")) {
        printers->PrintControl(port, static_cast<std::uint8_t>(c));
      }
      // In code page 437, 0x94 is ö and 0xE1 is ß. Text mode converts both and drops 0x01, but
      // keeps CR, LF and form feed. The literal is split before "e" because that letter would
      // otherwise count as another digit of the hex escape.
      PrintAll(*printers, port,
               "Gr\x94\xE1"
               "e\x01\r\n\f");
      EXPECT_EQ(printers->Close(port), 0) << port;
    }
  }
  EXPECT_EQ(ReadHostFile(text), "Größe\r\n\f");
  EXPECT_EQ(ReadHostFile(raw),
            "\x1Bx1Gr\x94\xE1"
            "e\x01\r\n\f");
  EXPECT_EQ(ReadHostFile(file),
            "\x1Bx1Gr\x94\xE1"
            "e\x01\r\n\f");
}

// A job is only printed when the command took all of it and succeeded.
TEST_F(HostPrintersTest, ACommandThatFailsReportsAWriteFaultAtClose) {
  // grep reads the "x", finds no match and exits with 1, so the failure shows only in the exit
  // status that Close collects.
  setenv("KAMBRI_LPT1", "|grep -q kein-treffer", 1);
  setenv("KAMBRI_LPT2", "|cat", 1);
  auto printers = MakeHostPrinters();
  PrintAll(*printers, 0, "x");
  PrintAll(*printers, 1, "x");
  EXPECT_EQ(printers->Close(0), dos::kDeviceWriteFault);
  EXPECT_EQ(printers->Close(1), 0);
  // The next job starts the command again.
  PrintAll(*printers, 1, "y");
  EXPECT_EQ(printers->Close(1), 0);
}

}  // namespace
}  // namespace platform
