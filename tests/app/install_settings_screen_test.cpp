/*
 * Runs the settings form on scripted keys. They are queued before EditInstallSettings is called,
 * since the form reads them until it is confirmed or left. The outcome is then checked in the
 * global Settings, in the bytes of Install.dat and, once, on the screen.
 */
#include "app/install_settings_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/install_settings.h"
#include "catalogue_fixture.h"
#include "forms/country.h"
#include "forms/forms.h"
#include "screen/screen.h"
#include "support/support.h"

namespace app {
namespace {

class InstallSettingsScreenTest : public app_test::CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    support::StartErrorServices();
    support::DisableErrorHalt();
    screen::StartScreen();
    forms::StartForms();
    forms::SetCountry(5);
    screen::ReserveTopLine = false;
    screen::OpenLibrary(1, "COLOR.LIB", true);
  }
};

TEST_F(InstallSettingsScreenTest, EditsAndWritesTheFiveSettings) {
  // The form asks in another order than the file stores: N is colour off, 2 the port and 12 the
  // margin, while the record starts with the margin (0x0C), then the port, and has colour as its
  // fifth byte.
  memory_.keys().Type("N2J12J");
  memory_.keys().Add({0x17, 0x11});  // ^W: confirm the form
  EditInstallSettings();
  EXPECT_EQ(Cells(36, 8, 4), "LPT2");
  EXPECT_EQ(files_.Get("Install.dat").substr(0, 5), std::string("\x0C\x02\x01\x01\x00", 5));
  EXPECT_FALSE(Settings.ColorDisplay);
  EXPECT_EQ(Settings.LeftMargin, 12);
}

TEST_F(InstallSettingsScreenTest, EscAtOnceKeepsTheSettings) {
  // Creates the file if it is missing, so that there is a record to compare with.
  ReadInstallSettings();
  const std::string before = files_.Get("Install.dat");
  memory_.keys().Add({27, 0x01});
  EditInstallSettings();
  EXPECT_EQ(files_.Get("Install.dat"), before);
}

// Only LPT1-LPT4 exist: 0 and 5-9 are not taken (a 5 would have made the
// printer the file "LPT5").
TEST_F(InstallSettingsScreenTest, PrinterPortOutsideOneToFourIsRefused) {
  for (const char port : {'0', '5', '9'}) {
    // N answers the colour field, which puts the digit into the port field.
    memory_.keys().Type(std::string("N") + port);
    memory_.keys().Add({' ', 0x39});  // the range message; the field stays
    memory_.keys().Type("3");
    memory_.keys().Add({0x17, 0x11});
    EditInstallSettings();
    EXPECT_EQ(Settings.PrinterPort, 3) << port;
    EXPECT_EQ(files_.Get("Install.dat")[1], '\x03') << port;
  }
}

}  // namespace
}  // namespace app
