#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "app/command_loop.h"
#include "catalogue_fixture.h"
#include "support/support.h"

namespace app {
namespace {

using StartupTest = app_test::CatalogueTest;

TEST_F(StartupTest, FirstStartCreatesTheFilesAndEscEnds) {
  memory_.keys().Add({' ', 0x39});  // leaves the title screen
  memory_.keys().Pause();
  memory_.keys().Add({'x', 0x2D});
  memory_.keys().Add({0, 0x48});
  memory_.keys().Add({27, 0x01});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(files_.Get("Install.dat").size(), 10u);
  const std::string dbf = files_.Get("KAMBRI.DBF");
  ASSERT_EQ(dbf.size(), 546u);
  EXPECT_EQ(dbf.substr(1, 3), std::string("\x7E\x0C\x16", 3));  // 2026-12-22
  EXPECT_EQ(files_.Get("KAMBRI.DBT").size(), 513u);
  EXPECT_TRUE(memory_.keys().Empty());
}

TEST_F(StartupTest, ShowsVersionAndDateUntilEsc) {
  memory_.memory_environment().variables["COUNTRY"] = "049";
  StartModules();
  StartCatalogue();
  EXPECT_EQ(Cells(1, 1, 1), "\x10");  // the busy indicator
  EXPECT_EQ(Cells(2, 1, 18), "Kambri Version 1.0");
  memory_.keys().Add({' ', 0x39});  // leaves the title screen
  memory_.keys().Pause();
  memory_.keys().Add({'a', 0x1E});
  memory_.keys().Pause();
  memory_.keys().Add({27, 0x01});
  support::IdleProc = [] {
    platform::Current().clock().Sleep(400);
    platform::Current().Pump();  // the clock's redraw while the loop waits
  };
  CommandLoop();
  support::IdleProc = nullptr;
  EXPECT_EQ(Cells(30, 1, 10), "22.12.2026");
  EXPECT_EQ(Cells(42, 1, 10), " 10.30.00 ");
  EXPECT_TRUE(memory_.keys().Empty());
}

TEST_F(StartupTest, UnusableCatalogueHaltsWithItsErrorAndStaysUntouched) {
  const std::string broken[] = {
      std::string("\x05") + std::string(600, '\0'),         // foreign version byte
      std::string("\x83\x7E\x0C\x16\0\0\0\0\x21\x02", 10),  // header cut short
  };
  for (const std::string& bytes : broken) {
    files_.Put("KAMBRI.DBF", bytes);
    EXPECT_EQ(Run(), 210);
    EXPECT_EQ(files_.Get("KAMBRI.DBF"), bytes);
    EXPECT_NE(memory_.TextRow(2).find("Fehler Nr. 210 (Keine dBASE-Datei)"), std::string::npos)
        << memory_.TextRow(2);
  }
}

}  // namespace
}  // namespace app
