/*
 * Reads and writes Install.dat in a file system held in memory, and compares the global Settings,
 * support::ErrorResult and the file's bytes. The record is ten bytes long and starts with the left
 * margin and the printer port; colour is the fifth byte. Settings outlives a single test, so the
 * fixture resets it each time.
 */
#include "app/install_settings.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"
#include "support/support.h"

namespace app {
namespace {

class InstallSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    Settings = InstallSettings{};
  }
  platform::MemoryPlatform memory_;
  platform::ScopedPlatform scoped_{memory_};
  platform::MemoryFileSystem& files_ = memory_.memory_files();
};

TEST_F(InstallSettingsTest, MissingShortOrEmptyFileIsCreatedWithDefaults) {
  // The null entry stands for no file and has to come first, because each pass leaves a full
  // record behind. The two-byte file would give margin 2 and port 3; getting 4 and 1 shows that a
  // short record is dropped whole.
  for (const char* existing : std::initializer_list<const char*>{nullptr, "", "\x02\x03"}) {
    if (existing) files_.Put("Install.dat", existing);
    // A value that is not the default, so the 4 below must come from the call.
    Settings.LeftMargin = 77;
    ReadInstallSettings();
    EXPECT_EQ(support::ErrorResult, 0);
    EXPECT_EQ(files_.Get("Install.dat"), std::string("\x04\x01\x00\x00\x01\x04V1.0", 10));
    EXPECT_EQ(Settings.LeftMargin, 4);
    EXPECT_EQ(Settings.PrinterPort, 1);
    EXPECT_TRUE(Settings.ColorDisplay);
  }
}

TEST_F(InstallSettingsTest, ExistingRecordIsReadAndKept) {
  // The literal is split because \x03 would otherwise take a, b and c as further hex digits. The
  // length is given because of the zero byte inside; the tenth byte is the literal's own
  // terminator.
  const std::string record(
      "\x0A\x02\x01\x01\x00\x03"
      "abc",
      10);
  // Bytes after the record neither make the file invalid nor get cut off.
  files_.Put("INSTALL.DAT", record + "trailing");
  ReadInstallSettings();
  EXPECT_EQ(Settings.LeftMargin, 10);
  EXPECT_EQ(Settings.PrinterPort, 2);
  EXPECT_TRUE(Settings.PrinterNlq);
  EXPECT_TRUE(Settings.PrinterGermanSet);
  EXPECT_FALSE(Settings.ColorDisplay);
  EXPECT_EQ(files_.Get("INSTALL.DAT"), record + "trailing");
}

TEST_F(InstallSettingsTest, WriteBackRoundTrips) {
  ReadInstallSettings();
  Settings.ColorDisplay = false;
  Settings.LeftMargin = 12;
  WriteInstallSettings();
  // Forgets the values in memory, so the second read has to take them from the file.
  Settings = InstallSettings{};
  ReadInstallSettings();
  EXPECT_FALSE(Settings.ColorDisplay);
  EXPECT_EQ(Settings.LeftMargin, 12);
}

// A creation that fails (a full disk, a write cut short) is reported as
// the write error and leaves no file, neither the settings file nor its
// temporary one; a short file that was to be renewed stays as it was.
TEST_F(InstallSettingsTest, FailedCreationIsReportedAndLeavesNoFile) {
  struct Case {
    const char* name;
    platform::FaultKind fault;
    const char* existing;
  };
  const Case cases[] = {
      {"disk full", platform::FaultKind::kDiskFull, nullptr},
      {"short write", platform::FaultKind::kShortWrite, nullptr},
      {"disk full, short file", platform::FaultKind::kDiskFull, "\x02\x03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files_.Delete("Install.dat");
    if (c.existing) files_.Put("Install.dat", c.existing);
    // With 0 the very first write fails.
    files_.FailWriteAfter(0, c.fault, true);
    ReadInstallSettings();
    files_.ClearFaults();
    // A short write is reported with the same code as a full disk.
    EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
    EXPECT_EQ(files_.Has("Install.dat"), c.existing != nullptr);
    if (c.existing) {
      EXPECT_EQ(files_.Get("Install.dat"), c.existing);
    }
    EXPECT_FALSE(files_.Has("Install.$$$"));
  }
  // The settings screen writing to a missing file, the same way.
  files_.Delete("Install.dat");
  files_.FailWriteAfter(0, platform::FaultKind::kDiskFull, true);
  WriteInstallSettings();
  files_.ClearFaults();
  EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
  EXPECT_FALSE(files_.Has("Install.dat"));
  EXPECT_FALSE(files_.Has("Install.$$$"));
}

}  // namespace
}  // namespace app
