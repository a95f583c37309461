// Appending (F3), packing (F4) and deleting or recalling (Ctrl+U) in the
// browse: the records in the file, the rows, the marks, and every refusal.
#include "browse_table_fixture.h"

namespace browse_test {
namespace {

using browse::State;

std::string Blank() {
  return std::string(10 + 12 + 8, ' ') + "   0" + "   0.00" + "F";
}

TEST_F(BrowseTableTest, AppendAsksThenEditsTheNewRecordFieldByField) {
  browse::EnterAdvance = 'S';
  Run({K(kDownKey), K(kF3), P(), T("j"), T("Dora"), K(kEnterKey), T("Hagen"), K(kEnterKey),
       K(kUpKey), K(kLeftKey), K(kLeftKey), T("E"), K(kCtrlY), K(kEnterKey)});
  EXPECT_EQ(messages_.at(0), "Datensätze anhängen? N");
  EXPECT_EQ(table::RecCount(), 4);
  EXPECT_EQ(DiskFields(4), "Dora      Hagen       " + Blank().substr(22));
  // The new record stands on the last filled row. Enter walked from its
  // first field to its third; after Up it keeps the cursor on the cell.
  EXPECT_EQ(RowRecord(3), 4);
  EXPECT_EQ(table::RecNo(), 3);
  EXPECT_EQ(State.current_column, 1);
  EXPECT_EQ(browse::EnterAdvance, 'S');
  EXPECT_EQ(DiskFields(3).substr(0, 10), "E         ");
}

TEST_F(BrowseTableTest, AppendAnsweredNoAndAppendWithoutPrompt) {
  Run({K(kF3), T("n")});
  EXPECT_EQ(table::RecCount(), 3);
  Run({K(kF3), K(kEscKey)}, "NOPROMPT");
  EXPECT_EQ(table::RecCount(), 4);
  EXPECT_EQ(DiskFields(4), Blank());
}

// The application's append procedure is asked once, before the prompt:
// a refusal leaves the file as it was and asks nothing; a yes lets the
// append run as without it.
TEST_F(BrowseTableTest, TheAppendProcedureIsAskedBeforeAnythingIsWritten) {
  const struct {
    bool allowed;
    Script keys;
    const char* message;  // on the message row at the pause
    std::int32_t records;
  } cases[] = {
      {false, {K(kF3), P(), K(kDownKey)}, "", 3},
      {true, {K(kF3), P(), T("j"), K(kEscKey)}, "Datensätze anhängen? N", 4},
  };
  for (const auto& c : cases) {
    OpenPlaces(kPlaces);
    const std::string before = platform_.memory_files().Get(kTable);
    int asked = 0;
    browse::BrowseAppendProc = [&] {
      ++asked;
      return c.allowed;
    };
    messages_.clear();
    Run(c.keys);
    EXPECT_EQ(asked, 1) << c.allowed;
    EXPECT_EQ(messages_, std::vector<std::string>{c.message}) << c.allowed;
    EXPECT_EQ(table::RecCount(), c.records) << c.allowed;
    if (c.allowed) {
      EXPECT_EQ(DiskFields(4), Blank());
    } else {
      EXPECT_EQ(platform_.memory_files().Get(kTable), before);
    }
  }
}

TEST_F(BrowseTableTest, AppendWithAnIndexShowsTheNewRecordInItsPlace) {
  IndexByName();
  Run({K(kF3), T("j"), T("Bert"), K(kEnterKey), K(kEscKey)});
  EXPECT_EQ(table::RecCount(), 4);
  // The blank record came first in the order; as Bert (record 4) it moves
  // between Bernd and Clara, and the cursor follows it.
  EXPECT_EQ(table::RecNo(), 4);
  EXPECT_EQ(RowRecord(0), 4);
  EXPECT_EQ(RowRecord(1), 3);
  table::GoTop();
  table::SKIP(2);
  EXPECT_EQ(table::RecNo(), 4);
}

TEST_F(BrowseTableTest, CtrlUMarksAndUnmarksTheRecordOnDisk) {
  Run({K(kDownKey), K(kCtrlU)});
  EXPECT_EQ(DiskRecord(2)[0], '*');
  EXPECT_EQ(DiskRecord(1)[0], ' ');
  EXPECT_EQ(Text(24, 77, 79), "Del");
  // The row in the deleted colours (14 on 4), the highlighted cell in the
  // deleted-current ones (0 on 7).
  EXPECT_EQ(Attrs(4, 12, 13), "4E4E");
  EXPECT_EQ(Attrs(4, 1, 2), "7070");
  Run({K(kDownKey), K(kCtrlU)});
  EXPECT_EQ(DiskRecord(2)[0], ' ');
  EXPECT_EQ(Text(24, 77, 79), "   ");
}

TEST_F(BrowseTableTest, DeletedRecordsHiddenLeaveTheirRowsAndTheLastEndsTheBrowse) {
  table::HideDeletedRecords();
  Run({K(kDownKey), K(kCtrlU)});
  EXPECT_EQ(DiskRecord(2)[0], '*');
  EXPECT_EQ(RowRecord(0), 1);
  EXPECT_EQ(RowRecord(1), 3);
  EXPECT_EQ(RowRecord(2), 0);
  EXPECT_EQ(table::RecNo(), 3);
  // Deleting the two left ends the browse: the Esc after them stays.
  table::GoTop();
  platform_.keys().Add(kCtrlU);
  platform_.keys().Add(kCtrlU);
  platform_.keys().Add(kEsc);
  browse::BROWSE("");
  EXPECT_EQ(DiskRecord(1)[0], '*');
  EXPECT_EQ(DiskRecord(3)[0], '*');
  EXPECT_FALSE(platform_.keys().Empty());
}

TEST_F(BrowseTableTest, AFailedMarkIsShownAndTheRowKeepsTheMarkOnDisk) {
  platform_.memory_files().FailWriteAfter(0, platform::FaultKind::kDiskFull);
  Run({K(kCtrlU), P(), K(kEnterKey)});
  EXPECT_TRUE(Showed("Fehler Nr. 101"));
  EXPECT_EQ(DiskRecord(1)[0], ' ');
  EXPECT_FALSE(table::Deleted());
  EXPECT_EQ(Text(24, 77, 79), "   ");
}

TEST_F(BrowseTableTest, PackRemovesTheMarkedRecords) {
  const std::size_t header = 32 * 7 + 1;
  Run({K(kDownKey), K(kCtrlU), K(kF4), P(), T("j")});
  EXPECT_EQ(messages_.at(0), "Entfernung aller zum Löschen markierter Datensätze? (Packen) N");
  EXPECT_EQ(table::RecCount(), 2);
  EXPECT_EQ(platform_.memory_files().Get(kTable).size(), header + 2 * kRecordLength + 1);
  EXPECT_EQ(DiskFields(2), Stored(kPlaces[2]));
  EXPECT_EQ(Text(4, 1, 5), "Clara");
  EXPECT_EQ(table::RecNo(), 1);
  // Answered no: the table stays as it is.
  Run({K(kCtrlU), K(kF4), T("n")});
  EXPECT_EQ(table::RecCount(), 2);
}

// Home goes to the starting record with an index; after a pack that
// record number may lie past the end.
TEST_F(BrowseTableTest, HomeAfterAPackWithAnIndexStaysWithinTheTable) {
  IndexByName();
  table::GO(3);
  RunHere(
      {K(kUpKey), K(kCtrlU), K(kUpKey), K(kCtrlU), K(kF4), T("j"), K(kHomeKey), P(), K(kDownKey)});
  EXPECT_EQ(table::RecCount(), 1);
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(RowRecord(0), 1);
  EXPECT_EQ(Text(3, 1, 5), "Clara");
  EXPECT_FALSE(Showed("Fehler"));
}

TEST_F(BrowseTableTest, PackingEveryRecordShowsTheEmptyTableAndEndsTheBrowse) {
  table::GoTop();
  for (const auto key : {kCtrlU, kDownKey, kCtrlU, kDownKey, kCtrlU, kF4}) {
    platform_.keys().Add(key);
  }
  platform_.keys().Type("j");
  browse::BROWSE("");
  EXPECT_EQ(table::RecCount(), 0);
  for (int i = 0; i < State.layout.data_rows; ++i) EXPECT_EQ(RowRecord(i), 0);
  EXPECT_EQ(Text(3, 1, 11), std::string(11, ' '));
  EXPECT_EQ(Text(5, 1, 11), std::string(11, ' '));
  EXPECT_EQ(Text(24, 61, 64), "0/0 ");
}

struct RefusalCase {
  const char* command;
  Script keys;
  const char* message;  // empty: nothing shown
};

TEST_F(BrowseTableTest, EveryOptionRefusesItsCommandsAndChangesNothing) {
  const std::string suffix = " nicht erlaubt. Taste drücken...";
  const RefusalCase cases[] = {
      {"NOMODIFY", {K(kF2)}, "Editiere Datensätze"},
      {"NOMODIFY", {T("x")}, "Editiere Datensätze"},
      {"NOMODIFY", {K(kF3)}, "Datensätze angehängt"},
      {"NOAPPEND", {K(kF3)}, "Datensätze angehängt"},
      {"NOMODIFY", {K(kF4)}, "Packen"},
      {"NOPACK", {K(kF4)}, "Packen"},
      {"NOMODIFY", {K(kCtrlU)}, "Datensätze gelöscht"},
      {"NODELETE", {K(kCtrlU)}, "Datensätze gelöscht"},
      {"FIELDS [NAME -ORT]", {K(kRightKey), K(kF2)}, "Editiere dieses Feld"},
      {"FIELDS [NAME -ORT]", {K(kRightKey), T("x")}, "Editiere dieses Feld"},
      {"", {K(kF6)}, "Kein Index offen. Finde Datensätze"},
      {"", {K(kF7)}, "Änderung des BROWSE Befehls"},
      {"NOMODIFY NOPROMPT", {K(kF2)}, ""},
      {"PLAIN", {T("x")}, ""},
      {"PLAIN", {K(kCtrlU)}, ""},
  };
  const std::string before = platform_.memory_files().Get(kTable);
  for (const RefusalCase& c : cases) {
    messages_.clear();
    screens_.clear();
    Script keys = c.keys;
    keys.push_back(P());
    keys.push_back(K(kDownKey));
    Run(keys, c.command);
    if (*c.message) {
      EXPECT_EQ(messages_, std::vector<std::string>{c.message + suffix}) << c.command;
    } else {
      EXPECT_FALSE(Showed("nicht erlaubt")) << c.command;
    }
    // The key that took the message away does nothing more; with no
    // message it is the next command.
    EXPECT_EQ(table::RecNo(), *c.message ? 1 : 2) << c.command;
    EXPECT_EQ(platform_.memory_files().Get(kTable), before) << c.command;
  }
  // A deleted record: the recall is refused.
  table::GO(1);
  table::DeleteRec();
  messages_.clear();
  Run({K(kCtrlU), P(), K(kEnterKey)}, "NODELETE");
  EXPECT_EQ(messages_, std::vector<std::string>{"Rückruf der Datensätze" + suffix});
  EXPECT_EQ(DiskRecord(1)[0], '*');
}

TEST_F(BrowseTableTest, FreezeEditsOnlyTheFrozenField) {
  Run({T("x"), K(kDownKey), K(kRightKey), T("Ulm"), K(kCtrlY), K(kEnterKey)}, "FREEZE ORT");
  EXPECT_EQ(DiskFields(1), Stored(kPlaces[0]));
  EXPECT_EQ(DiskFields(2).substr(0, 22), "Bernd     Ulm         ");
  EXPECT_TRUE(screens_.empty());
}

TEST_F(BrowseTableTest, TheUserProcedureRunsAfterAppendAndPack) {
  std::vector<std::string> calls;
  browse::BrowseUserProc = [&] {
    calls.push_back(std::to_string(browse::BrowseChangeFlag) + "/" +
                    std::to_string(table::RecNo()) + "/" + std::to_string(table::RecCount()));
  };
  Run({K(kF3), T("j"), T("Dora"), K(kEnterKey), K(kCtrlU), K(kF4), T("j")});
  // Start, the edit of the new record, its delete, the pack.
  EXPECT_EQ(calls, (std::vector<std::string>{"0/1/3", "1/4/4", "1/4/4", "0/1/3"}));
}

}  // namespace
}  // namespace browse_test
