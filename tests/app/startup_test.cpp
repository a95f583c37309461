#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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

// A start that cannot make its files ends with the error that stopped it,
// after the error screen, and leaves none of them half made: on a full disk
// the settings file, the catalogue table or an index build fails with 101,
// not with the "not found" of a later step or not at all.
TEST_F(StartupTest, StartThatCannotMakeItsFilesEndsWithTheError) {
  // The files of a first start, to begin the later cases from.
  Press(app_test::kSpace);
  memory_.keys().Add(app_test::kEsc);
  ASSERT_EQ(Run(), 0);
  std::map<std::string, std::string> made;
  for (const char* name : {"Install.dat", "KAMBRI.DBF", "KAMBRI.DBT"})
    made[name] = files_.Get(name);

  struct Case {
    const char* name;
    std::vector<const char*> kept;  // files of the first start that exist
    int writes_before_fault;
    int error;
    const char* file;  // named by the error screen, never left behind
  };
  const Case cases[] = {
      {"settings file", {}, 0, 101, "Install.dat"},
      {"catalogue table", {"Install.dat"}, 1, 101, "KAMBRI.DBF"},
      {"index build", {"Install.dat", "KAMBRI.DBF", "KAMBRI.DBT"}, 0, 101, "KAMBRI0.IND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files_.Names()) {
      if (name != "COLOR.LIB" && name != "MONO.LIB") files_.Delete(name);
    }
    for (const char* name : c.kept) files_.Put(name, made[name]);
    files_.FailWriteAfter(c.writes_before_fault, platform::FaultKind::kDiskFull, true);
    EXPECT_EQ(Run(), c.error);
    files_.ClearFaults();
    const std::string error_line = memory_.TextRow(2);
    EXPECT_EQ(error_line.find(support::ErrorLine(c.error)), 0u) << error_line;
    EXPECT_NE(memory_.TextRow(3).find(c.file), std::string::npos) << memory_.TextRow(3);
    for (const std::string& name : files_.Names()) {
      const bool expected = name == "COLOR.LIB" || name == "MONO.LIB" ||
                            std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end();
      EXPECT_TRUE(expected) << name << " was left behind";
    }
    EXPECT_TRUE(memory_.keys().Empty());
  }
}

// Without its screen library the program cannot run: the library's error
// line, then the error screen, and the error number as exit code.
TEST_F(StartupTest, MissingOrUnreadableLibraryEndsWithItsError) {
  struct Case {
    const char* name;
    bool colour;
    const char* library;
    const char* bytes;  // nullptr: the file is missing
    int error;
    const char* context;
  };
  const Case cases[] = {
      {"colour library missing", true, "COLOR.LIB", nullptr, 2,
       "Library: COLOR.LIB nicht gefunden. [OpenLibrary]"},
      {"mono library missing", false, "MONO.LIB", nullptr, 2,
       "Library: MONO.LIB nicht gefunden. [OpenLibrary]"},
      {"colour library cut short", true, "COLOR.LIB", "SL", 100,
       "FEHLER beim Lesen der Bildschirmbibliothek: COLOR.LIB [OpenLibrary]"},
  };
  const std::string colour = files_.Get("COLOR.LIB");
  const std::string mono = files_.Get("MONO.LIB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files_.Put("COLOR.LIB", colour);
    files_.Put("MONO.LIB", mono);
    files_.Put("Install.dat", std::string(c.colour ? "\x04\x01\0\0\x01" : "\x04\x01\0\0\0", 5) +
                                  std::string("\x04V1.0", 5));
    if (c.bytes) {
      files_.Put(c.library, c.bytes);
    } else {
      files_.Delete(c.library);
    }
    memory_.keys().Add(app_test::kSpace);  // the library's error line waits for a key
    EXPECT_EQ(Run(), c.error);
    EXPECT_TRUE(memory_.keys().Empty());
    const std::string error_line = memory_.TextRow(2);
    EXPECT_EQ(error_line.find(support::ErrorLine(c.error)), 0u) << error_line;
    EXPECT_EQ(memory_.TextRow(3).find(c.context), 0u) << memory_.TextRow(3);
  }
}

}  // namespace
}  // namespace app
