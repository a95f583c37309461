// Failures of the engine calls the record screen and the command line
// make: each is shown in the error box and waited for, a record that was
// not stored is not shown as stored, and typed input is kept for another
// try.
#include "app/engine_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/record_screen.h"
#include "catalogue_fixture.h"
#include "platform/cp437.h"
#include "screen_capture.h"
#include "table/navigation.h"
#include "table/record_changes.h"

namespace app_test {
namespace {

using app::RecordScreenMode;

constexpr char kDiskFullLine[] = "Fehler Nr. 101 (Disketten-/Festplattenschreibfehler)";

class EngineErrorsTest : public CatalogueTest {
 protected:
  // The text of the box's rows 13-15 on the n-th captured screen: the
  // error line, the context and the prompt, each cut to its own width.
  std::string BoxLine(std::size_t screen, int row) {
    capture_.Show(screen);
    std::string line = Cells(1, row, 80);
    const std::size_t first = line.find_first_not_of(" \xB3\xBA");
    const std::size_t last = line.find_last_not_of(" \xB3\xBA\xB0\xB1\xB2");
    return first == std::string::npos ? "" : line.substr(first, last - first + 1);
  }

  void AppendRecord(const char* nr) {
    app::Record = app::CatalogueRecord{};
    app::Record.NR.assign(nr);
    app::Record.MOTIV.assign(std::string("Motiv ") + nr);
    table::Append();
    ASSERT_EQ(support::ErrorResult, 0);
  }

  ScreenCapture capture_{memory_};
};

// The disk is full for the first write of an append: the box tells so,
// the form comes back with what was typed, and ^W once the disk has room
// stores the record once.
TEST_F(EngineErrorsTest, FailedAppendKeepsTheFormForAnotherTry) {
  Start();
  Type("a12");
  Press(kEnter);
  Press(kEnter);
  Type("Hochzeit");
  Press(kCtrlW);
  capture_.Mark();  // the box
  Press(kSpace);
  capture_.Mark();  // the form again
  memory_.keys().Add(kCtrlW);
  files_.FailWriteAfter(0, platform::FaultKind::kDiskFull);
  app::RecordScreen(RecordScreenMode::kAppend);
  EXPECT_TRUE(memory_.keys().Empty());
  ASSERT_EQ(capture_.Count(), 2u);

  EXPECT_EQ(BoxLine(0, 13), kDiskFullLine);
  EXPECT_NE(BoxLine(0, 14).find("KAMBRI"), std::string::npos) << BoxLine(0, 14);
  EXPECT_EQ(BoxLine(0, 15), "Weiter: Taste drücken."_cp437);
  // The message colours: frame 7 on 5, text 15 on 5.
  const int column = static_cast<int>(Cells(1, 13, 80).find("Fehler")) + 1;
  EXPECT_EQ(Attribute(column, 13), 0x5F);
  EXPECT_EQ(Attribute(column - 2, 13), 0x57);

  capture_.Show(1);
  EXPECT_EQ(Cells(21, 4, 3), "A12");
  EXPECT_EQ(Cells(17, 6, 8), "Hochzeit");
  EXPECT_EQ(Cells(58, 4, 10), "22.12.2026");

  EXPECT_EQ(support::ErrorResult, 0);
  ASSERT_EQ(table::RecCount(), 1);
  EXPECT_EQ(DbfRecordCount(), 1);
  EXPECT_EQ(Dbf().size(), static_cast<std::size_t>(kHeaderBytes + kRecordBytes + 1));
  EXPECT_EQ(DbfField(1, "NR"), Padded("A12", 10));
  EXPECT_EQ(DbfField(1, "MOTIV"), Padded("Hochzeit", 57));
  EXPECT_EQ(app::Record.NR.str(), Padded("A12", 10));
}

// Leaving the form with Esc after a failure stores nothing and shows the
// record that was current before, for an append and for an edit alike.
TEST_F(EngineErrorsTest, EscAfterAFailureStoresNothing) {
  struct Case {
    const char* name;
    RecordScreenMode mode;
  };
  const Case cases[] = {{"append", RecordScreenMode::kAppend}, {"edit", RecordScreenMode::kEdit}};
  Start();
  AppendRecord("A1");
  AppendRecord("B2");
  support::RunExitHandlers();
  const std::string before = CatalogueFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    table::GO(1);
    Press(kCtrlY);
    Type("NEU");
    Press(kCtrlW);
    Press(kSpace);  // the box
    memory_.keys().Add(kEsc);
    files_.FailWriteAfter(0, platform::FaultKind::kDiskFull, true);
    app::RecordScreen(c.mode);
    files_.ClearFaults();
    EXPECT_TRUE(memory_.keys().Empty());
    EXPECT_EQ(memory_.TextRow(12).find("Fehler"), std::string::npos);  // the box is gone
    EXPECT_EQ(table::RecCount(), 2);
    EXPECT_EQ(table::RecNo(), 1);
    EXPECT_EQ(app::Record.NR.str(), Padded("A1", 10));
    EXPECT_EQ(app::Record.MOTIV.str(), Padded("Motiv A1", 57));
    support::RunExitHandlers();
    EXPECT_EQ(CatalogueFiles(), before);
  }
}

// An edit that could not be stored comes back with the typed change; ^W
// stores it once the disk has room.
TEST_F(EngineErrorsTest, FailedEditKeepsTheChange) {
  Start();
  AppendRecord("A1");
  table::GO(1);
  Press(kCtrlY);
  Type("X9");
  Press(kCtrlW);
  capture_.Mark();
  Press(kSpace);
  capture_.Mark();
  memory_.keys().Add(kCtrlW);
  files_.FailWriteAfter(0, platform::FaultKind::kDiskFull);
  app::RecordScreen(RecordScreenMode::kEdit);
  ASSERT_EQ(capture_.Count(), 2u);
  EXPECT_EQ(BoxLine(0, 13), kDiskFullLine);
  capture_.Show(1);
  EXPECT_EQ(Cells(21, 4, 3), "X9 ");
  EXPECT_EQ(table::RecCount(), 1);
  EXPECT_EQ(DbfField(1, "NR"), Padded("X9", 10));
  EXPECT_EQ(app::Record.NR.str(), Padded("X9", 10));
}

// The command line: a deletion mark that could not be written, and a
// record the go-to prompt could not read, are shown in the box.
TEST_F(EngineErrorsTest, CommandLineShowsFailedCommands) {
  struct Case {
    const char* name;
    std::uint8_t command;
    std::vector<BiosKey> keys;  // what the command reads
    bool read_fault;
    const char* error_line;
  };
  const Case cases[] = {
      {"L on a full disk", 'L', {}, false, kDiskFullLine},
      {"go to a record that cannot be read",
       'G',
       {{'3', 0}, kCtrlY, {'3', 0}, kEnter},
       true,
       "Fehler Nr. 100 (Disketten-/Festplattenlesefehler)"},
  };
  Start();
  AppendRecord("A1");
  AppendRecord("B2");
  AppendRecord("C3");
  support::RunExitHandlers();
  const std::string before = CatalogueFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    table::GO(1);
    const std::size_t first = capture_.Count();
    for (const BiosKey key : c.keys) Press(key);
    capture_.Mark();  // the box
    memory_.keys().Add(kSpace);
    if (c.read_fault) {
      files_.FailReadAfter(1, true);  // after the go-to menu's screen
    } else {
      files_.FailWriteAfter(0, platform::FaultKind::kDiskFull, true);
    }
    app::ExecuteCommand(c.command);
    files_.ClearFaults();
    EXPECT_TRUE(memory_.keys().Empty());
    ASSERT_EQ(capture_.Count(), first + 1);
    EXPECT_EQ(BoxLine(first, 13), c.error_line);
    EXPECT_EQ(DbfDeletedFlag(1), ' ');
    support::RunExitHandlers();
    EXPECT_EQ(CatalogueFiles(), before);
  }
}

}  // namespace
}  // namespace app_test
