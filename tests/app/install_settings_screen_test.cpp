#include "app/install_settings_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/install_settings.h"
#include "forms/forms.h"
#include "forms/country.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "support/support.h"

namespace app {
namespace {

class InstallSettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(KAMBRI_BUILT_DATA_DIR) + "/COLOR.LIB", std::ios::binary);
    files_.Put("COLOR.LIB", std::string(std::istreambuf_iterator<char>(in), {}));
    support::StartErrorServices();
    support::DisableErrorHalt();
    screen::StartScreen();
    forms::StartForms();
    forms::SetCountry(5);
    screen::ReserveTopLine = false;
    screen::OpenLibrary(1, "COLOR.LIB", true);
  }
  void TearDown() override {
    screen::CloseLibrary(1);
    screen::ClearLibraryTable();
    support::RunExitHandlers();
  }

  // CP437 characters of count cells from (column, row), 1-based.
  std::string Cells(int column, int row, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>(memory_.video().Read((row - 1) * 80 + column - 1 + i).ch);
    }
    return text;
  }

  platform::MemoryPlatform memory_;
  platform::ScopedPlatform scoped_{memory_};
  platform::MemoryFileSystem& files_ = memory_.memory_files();
};

TEST_F(InstallSettingsScreenTest, EditsAndWritesTheFiveSettings) {
  memory_.keys().Type("N2J12J");
  memory_.keys().Add({0x17, 0x11});  // ^W: confirm the form
  EditInstallSettings();
  EXPECT_EQ(Cells(36, 8, 4), "LPT2");
  EXPECT_EQ(files_.Get("Install.dat").substr(0, 5), std::string("\x0C\x02\x01\x01\x00", 5));
  EXPECT_FALSE(Settings.ColorDisplay);
  EXPECT_EQ(Settings.LeftMargin, 12);
}

TEST_F(InstallSettingsScreenTest, EscAtOnceKeepsTheSettings) {
  ReadInstallSettings();
  const std::string before = files_.Get("Install.dat");
  memory_.keys().Add({27, 0x01});
  EditInstallSettings();
  EXPECT_EQ(files_.Get("Install.dat"), before);
}

}  // namespace
}  // namespace app
