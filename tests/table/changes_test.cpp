/*
 * Runs the calls that alter a table, Append, Replace, the deletion marks and Pack, and compares
 * the stored records with expected images. Append and Replace take their data from record_; Pack
 * moves stored records down over deleted ones, then lets the memo and index hooks follow and reads
 * the current record again. Further tests let a chosen write fail or break a pack off, and check
 * that no record is lost or seen twice. Faults must be cleared before the table is closed, since
 * closing writes too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace table_test {
namespace {

using ChangesTest = EngineTest;

// Ties the name to the number, 7 giving "Neu7", so a stored record can be compared with
// PhotoImage(7, false, "Neu7").
void Fill(PhotoRecord& record, int nr) {
  record.set_name("Neu" + std::to_string(nr));
  record.set_nr(nr);
}

TEST_F(ChangesTest, AppendToAnEmptyTable) {
  OpenPhotos(0);
  Fill(record_, 7);
  table::Append();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  // The new record becomes the current one: the position goes from 0, no record, to 1.
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(table::RecCount(), 1);
  EXPECT_EQ(Area().State, table::TableState::kAppended);
  EXPECT_FALSE(table::dEOF());
  table::CloseDatabases();
  ExpectConsistent("FOTOS.DBF", 1);
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 1), PhotoImage(7, false, "Neu7"));
}

TEST_F(ChangesTest, FlushTableWritesPutsTheCountInTheHeaderAtOnce) {
  OpenPhotos(2);
  table::FlushTableWrites();
  Fill(record_, 3);
  table::Append();
  // The table is still open here, so the count can only be right if Append wrote it to the header
  // itself.
  ExpectConsistent("FOTOS.DBF", 3);
  table::GO(1);
  Fill(record_, 9);
  table::Replace();
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 1), PhotoImage(9, false, "Neu9"));
  ExpectConsistent("FOTOS.DBF", 3);
}

TEST_F(ChangesTest, ReplaceRewritesTheCurrentRecordOnly) {
  OpenPhotos(3);
  table::GO(2);
  Fill(record_, 20);
  table::Replace();
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(Area().State, table::TableState::kChanged);
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 1), PhotoImage(1));
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 2), PhotoImage(20, false, "Neu20"));
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 3), PhotoImage(3));
}

TEST_F(ChangesTest, ReplaceWithoutACurrentRecordWritesNothing) {
  OpenPhotos(2);
  // One past the last of two records leaves the table at its end, where Replace has no record to
  // write to.
  table::GO(3);
  const std::string before = files().Get("FOTOS.DBF");
  table::Replace();
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext, "Datenbank \"/FOTOS.DBF\" beim EOF angelangt. [REPLACE]");
  EXPECT_EQ(files().Get("FOTOS.DBF"), before);
  table::USE("", nullptr, 0);

  // An empty table raises the same 212 but with its own wording, so both paths are needed.
  files().Put("LEER.DBF", PhotoTable(0));
  table::USE("LEER", record_.data(), PhotoRecord::kSize);
  table::Replace();
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext, "Datenbank \"/LEER.DBF\" ist leer. [REPLACE]");
}

TEST_F(ChangesTest, DeletionMarksTouchOnlyTheFirstByte) {
  OpenPhotos(3);
  table::GO(2);
  Fill(record_, 55);  // not written by the mark
  table::DeleteRec();
  EXPECT_TRUE(record_.deleted());
  // The image still holds number 2: the 55 waiting in record_ did not reach the file along with
  // the mark.
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 2), PhotoImage(2, true));
  table::RecallRec();
  EXPECT_FALSE(record_.deleted());
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 2), PhotoImage(2));
  table::RecallRec();  // a present record still gets its blank
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(Area().State, table::TableState::kChanged);
}

TEST_F(ChangesTest, PackKeepsThePresentRecordsInOrder) {
  // With 2 and 4 deleted, records 1, 3 and 5 end up in slots 1, 2 and 3.
  OpenPhotos(5, {2, 4});
  table::GO(5);
  table::Pack();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(table::RecCount(), 3);
  // Pack started at record 5 and ends on the first record, since the old position no longer means
  // anything after the moves.
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(record_.nr(), 1);
  ExpectConsistent("FOTOS.DBF", 3);
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 2), PhotoImage(3));
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 3), PhotoImage(5));
}

TEST_F(ChangesTest, PackingEveryRecordLeavesAnEmptyTable) {
  OpenPhotos(3, {1, 2, 3});
  table::Pack();
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(table::RecCount(), 0);
  EXPECT_EQ(table::RecNo(), 0);
  EXPECT_TRUE(table::dEOF());
  EXPECT_TRUE(table::dBOF());
  ExpectConsistent("FOTOS.DBF", 0);
}

TEST_F(ChangesTest, PackRunsTheMemoAndIndexHooksAndRereadsTheRecord) {
  OpenPhotos(3, {1});
  std::vector<std::string> calls;
  table::EngineHooks.MemoPack = [&] {
    calls.push_back("memo");
    // The memo store renumbers record 1's memo block on disk.
    const std::string block = "         4";
    std::size_t written = 0;
    auto& fs = platform_.files();
    // Record 1 starts right after the header, and its note field 15 bytes further on. The moves
    // are done by now, so this slot holds what was record 2.
    ASSERT_EQ(fs.Seek(Area().File, kPhotoHeaderLength + 15), 0);
    ASSERT_EQ(fs.Write(Area().File, block.data(), block.size(), written), 0);
  };
  table::IndexModulePresent = true;
  table::EngineHooks.IxActive = [] { return true; };
  table::EngineHooks.IxFirst = [] { return 1; };
  table::EngineHooks.IxReindex = [&] { calls.push_back("index"); };
  table::Pack();
  ASSERT_EQ(support::ErrorResult, 0);
  // The order counts as well: the memo store is packed before the indexes are rebuilt.
  EXPECT_EQ(calls, (std::vector<std::string>{"memo", "index"}));
  EXPECT_EQ(record_.nr(), 2);
  // The hook wrote the 4 to disk only, so it shows up here only if Pack reads the record after the
  // hook has run.
  EXPECT_EQ(record_.note(), 4);
}

TEST_F(ChangesTest, PackReindexesEvenWhenTheMemoPackReportsAnError) {
  OpenPhotos(3, {1});
  bool reindexed = false;
  table::EngineHooks.MemoPack = [] { support::RaiseError(1003, "FOTOS.DBT"); };
  table::IndexModulePresent = true;
  table::EngineHooks.IxActive = [] { return true; };
  table::EngineHooks.IxFirst = [] { return 1; };
  table::EngineHooks.IxReindex = [&] { reindexed = true; };
  table::Pack();
  EXPECT_TRUE(reindexed);  // the records moved: the indexes must follow
  // The error from the memo pack has to survive the reindexing and the rereading that follow it.
  EXPECT_EQ(support::ErrorResult, 1003);
  EXPECT_EQ(table::RecCount(), 2);
}

TEST_F(ChangesTest, LastUpdateUsesTheFullYear) {
  OpenPhotos(1);
  table::GO(1);
  // The table has to be changed, even if with the same data, for closing to stamp it with the
  // date.
  table::Replace();
  table::CloseDatabases();  // stamped with the fake clock's 2024-05-17
  table::USE("FOTOS", record_.data(), PhotoRecord::kSize);
  struct Case {
    std::uint8_t style;
    bool four_digits;
    const char* text;
  };
  for (const Case& c :
       {Case{0, false, "05/17/24"}, Case{0, true, "05/17/2024"}, Case{1, true, "2024.05.17"},
        Case{2, false, "17/05/24"}, Case{3, true, "17-05-2024"}, Case{5, true, "17.05.2024"}}) {
    support::DateStyle = c.style;
    support::FourDigitYears = c.four_digits;
    EXPECT_EQ(table::LUpdate(), c.text);
  }
}

// Injected write faults: a failed write is an error, the file keeps its
// records, count and end marker, and nothing after the write runs.
class WriteFaultTest : public EngineTest,
                       public ::testing::WithParamInterface<platform::FaultKind> {};

TEST_P(WriteFaultTest, FailedAppendLeavesNoPhantomRecord) {
  OpenPhotos(2);
  table::FlushTableWrites();
  table::GO(2);
  int index_calls = 0;
  table::IndexModulePresent = true;
  table::EngineHooks.IxActive = [] { return true; };
  table::EngineHooks.IxSync = [] {};
  table::EngineHooks.IxAppendKeys = [&] { ++index_calls; };
  const std::string before = files().Get("FOTOS.DBF");
  Fill(record_, 3);
  // 0 lets no write through: the first one, the new record itself, fails.
  files().FailWriteAfter(0, GetParam());
  table::Append();
  files().ClearFaults();
  // A short write is reported as a full disk too, so one expectation serves both kinds of fault.
  EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
  EXPECT_EQ(support::ErrorContext, "Datei:  /FOTOS.DBF [Replace/Append/PutDbfRecord]");
  EXPECT_EQ(table::RecCount(), 2);
  EXPECT_EQ(table::RecNo(), 2);
  // No key may be added for a record that is not in the file, or an index would point past the
  // end.
  EXPECT_EQ(index_calls, 0);
  EXPECT_EQ(files().Get("FOTOS.DBF"), before);
  // The engine's own buffer has to go back to record 2, which is still current, instead of keeping
  // the rejected data.
  EXPECT_EQ(Area().RecordBuffer, PhotoImage(2));
  table::CloseDatabases();
  ExpectConsistent("FOTOS.DBF", 2);
}

TEST_P(WriteFaultTest, FailedReplaceKeepsTheOldRecord) {
  OpenPhotos(3);
  table::GO(2);
  Fill(record_, 99);
  files().FailWriteAfter(0, GetParam());
  table::Replace();
  files().ClearFaults();
  EXPECT_NE(support::ErrorResult, 0);
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 2), PhotoImage(2));
  table::CloseDatabases();
  ExpectConsistent("FOTOS.DBF", 3);
}

TEST_P(WriteFaultTest, FailedPackShowsEveryRecordOnce) {
  OpenPhotos(6, {2});
  // The first move (record 3 to slot 2) succeeds, the second fails.
  files().FailWriteAfter(1, GetParam());
  table::Pack();
  files().ClearFaults();
  EXPECT_NE(support::ErrorResult, 0);
  EXPECT_EQ(table::RecCount(), 6);
  table::HideDeletedRecords();
  std::vector<std::int32_t> seen;
  for (table::GoTop(); !table::dEOF(); table::SKIP(1)) seen.push_back(record_.nr());
  // After the one successful move, slots 2 and 3 both hold record 3 and the count is still 6. The
  // list is right only if one of the two copies is hidden as deleted.
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 3, 4, 5, 6}));
  table::CloseDatabases();
  ExpectConsistent("FOTOS.DBF", 6);
}

// Writes of this pack: two moves (0, 1), the end marker (2), then the
// flush's header (3) and end marker (4). A failed flush is Pack's result,
// though the record is read again and the indexes follow the moves.
TEST_P(WriteFaultTest, FailedPackHeaderWriteIsReported) {
  // Both writes of the flush are tried in turn, each on a table opened afresh.
  for (int countdown : {3, 4}) {
    SCOPED_TRACE(countdown);
    OpenPhotos(3, {1});
    bool reindexed = false;
    table::IndexModulePresent = true;
    table::EngineHooks.IxActive = [] { return true; };
    table::EngineHooks.IxFirst = [] { return 1; };
    table::EngineHooks.IxReindex = [&] { reindexed = true; };
    files().FailWriteAfter(countdown, GetParam());
    table::Pack();
    files().ClearFaults();
    EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
    EXPECT_EQ(support::ErrorContext, "Datei:  /FOTOS.DBF [FlushTable(/FOTOS.DBF)]");
    EXPECT_TRUE(reindexed);
    // The moves were complete before the flush failed, so the table counts two records even though
    // the flush went wrong.
    EXPECT_EQ(table::RecCount(), 2);
    EXPECT_EQ(record_.nr(), 2);
    table::IndexModulePresent = false;
    table::CloseDatabases();
    // With the fault gone, closing has to succeed and bring the count in the file to 2.
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    ExpectConsistent("FOTOS.DBF", 2);
  }
}

// Each TEST_P above runs twice, once with a full disk and once with a write that stores only part
// of its data.
INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest,
                         ::testing::Values(platform::FaultKind::kDiskFull,
                                           platform::FaultKind::kShortWrite));

TEST_F(ChangesTest, PackBrokenOffWithEscKeepsEveryRecordOnce) {
  OpenPhotos(6, {2, 5});
  // The hook switches on the check for Esc during the pack; the next one puts the question on row
  // 10, where it is read back below.
  table::EngineHooks.GetsEscapeOn = [] { return true; };
  table::EngineHooks.MessageRow = [] { return std::uint8_t{10}; };
  // Counts the calls for record 3, so that the keys are typed once even if the hook sees that
  // number again.
  int checks = 0;
  table::ProgressHook = [&](std::int32_t n) {
    // Esc and "j" arrive while record 3 is being read.
    if (n == 3 && checks++ == 0) {
      platform_.keys().Add({27, 1});
      platform_.keys().Add({'j', 0x24});
    }
  };
  table::Pack();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(platform_.TextRow(10).substr(0, 24), "Packen abbrechen? [j/n] ");
  // Record 2 is gone; record 5 was not reached and stays, still deleted.
  EXPECT_EQ(table::RecCount(), 5);
  // A pack that is broken off ends on the last record, not on the first: slot 5, which now holds
  // the old record 6.
  EXPECT_EQ(table::RecNo(), 5);
  EXPECT_EQ(record_.nr(), 6);
  table::CloseDatabases();
  ExpectConsistent("FOTOS.DBF", 5);
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 2), PhotoImage(3));
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 4), PhotoImage(5, true));
}

TEST_F(ChangesTest, OperationSequencesKeepFileAndCountInStep) {
  struct Case {
    const char* name;
    std::vector<char> steps;  // a append, r replace, d delete current, p pack
    unsigned records;
  };
  // The number is the record count expected in the closed file. "delete" still has 2, because a
  // mark removes nothing; in "pack" the third record is marked and then dropped, which leaves 2 of
  // 3.
  const Case cases[] = {
      {"create", {}, 0},
      {"append", {'a', 'a', 'a'}, 3},
      {"replace", {'a', 'a', 'r'}, 2},
      {"delete", {'a', 'a', 'd'}, 2},
      {"pack", {'a', 'a', 'a', 'd', 'p'}, 2},
      {"pack all", {'a', 'd', 'p'}, 0},
      {"append after pack", {'a', 'd', 'p', 'a'}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table::WorkArea scratch;
    // Creates the file through a work area of its own, so the selected area stays free for the USE
    // that follows.
    table::CreateDbf(scratch, "NEU", kPhotoFields);
    ASSERT_EQ(support::ErrorResult, 0);
    table::USE("NEU", record_.data(), PhotoRecord::kSize);
    int nr = 0;
    for (char step : c.steps) {
      switch (step) {
        case 'a':
          Fill(record_, ++nr);
          table::Append();
          break;
        case 'r':
          // Replace and DeleteRec act on the record appended last, since Append made it current;
          // adding 100 gives it a number no append has used.
          Fill(record_, 100 + nr);
          table::Replace();
          break;
        case 'd':
          table::DeleteRec();
          break;
        default:
          table::Pack();
          break;
      }
      // Checked after each step, because a later call could reset the error of an earlier one.
      ASSERT_EQ(support::ErrorResult, 0) << step << ": " << support::ErrorContext;
    }
    table::CloseDatabases();
    ExpectConsistent("NEU.DBF", c.records);
  }
}

}  // namespace
}  // namespace table_test
