/*
 * Checks what closing, flushing and header updates leave in a table file. Tests open a table held
 * in memory, append records or set State by hand, then call CloseDbf, FlushTable or UpdateHeader
 * and compare the bytes. State decides the work of a close: kAppended rewrites the header, puts an
 * end marker after the last record and cuts the file there, kChanged touches the header alone, and
 * kClean writes nothing. CloseDbf ends at kClosed even when a write fails, whereas a failed
 * FlushTable keeps State so that the close can do the work again.
 */
#include <string>

#include "platform/cp437.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using table::CloseDbf;
using table::FlushTable;
using table::TableState;
using table::WorkArea;

class CloseDbfTest : public TableTest {
 protected:
  // kTwoFields: header 97 bytes, records of 27.
  static constexpr std::size_t kHeader = 97;
  // One byte for the deletion mark, 20 for the first field and 6 for the second. The header above
  // is 32 + 2 * 32 + 1 = 97.
  static constexpr std::size_t kRecord = 27;

  WorkArea OpenTable(const std::string& bytes) {
    files().Put("T.DBF", bytes);
    WorkArea area;
    area.FileName = "T";
    table::OpenDbf(area);
    EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    return area;
  }

  // CreateDbf leaves its area closed, so the bytes it wrote are opened again in a new one.
  WorkArea OpenCreated() {
    WorkArea area;
    table::CreateDbf(area, "T", kTwoFields);
    EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    return OpenTable(files().Get("T.DBF"));
  }

  // A table the engine wrote: header, n records, end marker, count n.
  void ExpectWellFormed(unsigned records) {
    // Three records give 97 + 3 * 27 + 1 = 179 bytes. The date bytes hold the year less 1900, the
    // month and the day of the fake clock, 17 May 2024.
    const std::string t = files().Get("T.DBF");
    ASSERT_EQ(t.size(), kHeader + records * kRecord + 1);
    EXPECT_EQ(Byte(t, t.size() - 1), 0x1A);
    EXPECT_EQ(Long(t, 4), records);
    EXPECT_EQ(Byte(t, 1), 124);
    EXPECT_EQ(Byte(t, 2), 5);
    EXPECT_EQ(Byte(t, 3), 17);
  }
};

TEST_F(CloseDbfTest, AppendedTableEndsAfterItsLastRecord) {
  WorkArea area = OpenCreated();
  AppendRawRecords(area, 3);
  CloseDbf(area);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(area.State, TableState::kClosed);
  EXPECT_EQ(area.File, platform::kNoHandle);
  EXPECT_TRUE(area.Fields.empty());
  EXPECT_TRUE(area.RecordBuffer.empty());
  EXPECT_EQ(HeapUsed(), 0u);
  ExpectWellFormed(3);
  EXPECT_EQ(files().Get("T.DBF").substr(kHeader + 2 * kRecord, kRecord), RecordImage(kRecord, 3));
}

TEST_F(CloseDbfTest, AppendOverAPartialRecord) {
  std::string bytes = Dbase3Table(kTwoFields, 2, 2);
  bytes.pop_back();
  // The file has 97 + 54 + 10 = 161 bytes, and (161 - 97) / 27 rounds down to 2 records. The new
  // record goes to offset 151, over the ten stray bytes.
  WorkArea area = OpenTable(bytes + std::string(10, 'x'));
  ASSERT_EQ(area.RecordCount, 2);
  AppendRawRecords(area, 1);
  CloseDbf(area);
  ASSERT_EQ(support::ErrorResult, 0);
  ExpectWellFormed(3);
}

TEST_F(CloseDbfTest, AppendedTableLongerThanItsRecordsIsCutAfterTheMarker) {
  WorkArea area = OpenTable(Dbase3Table(kTwoFields, 4, 4));
  area.RecordCount = 2;  // as after removing records
  // Set by hand, since nothing was appended. This state makes the close write the marker at 97 + 2
  // * 27 = 151 and cut the file from 206 bytes to 152.
  area.State = TableState::kAppended;
  CloseDbf(area);
  ASSERT_EQ(support::ErrorResult, 0);
  ExpectWellFormed(2);
}

TEST_F(CloseDbfTest, ChangedTableUpdatesOnlyTheHeader) {
  // The header says 1 but the file holds 3, and the close writes the 3. From byte 8 on nothing may
  // differ.
  const std::string before = Dbase3Table(kTwoFields, 3, 1);
  WorkArea area = OpenTable(before);
  area.State = TableState::kChanged;
  CloseDbf(area);
  ASSERT_EQ(support::ErrorResult, 0);
  const std::string after = files().Get("T.DBF");
  EXPECT_EQ(after.substr(8), before.substr(8));
  EXPECT_EQ(Long(after, 4), 3u);
  EXPECT_EQ(Byte(after, 1), 124);
}

TEST_F(CloseDbfTest, CleanTableIsLeftAsItWas) {
  const std::string before = Dbase3Table(kTwoFields, 3, 3);
  WorkArea area = OpenTable(before);
  CloseDbf(area);
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(files().Get("T.DBF"), before);
  CloseDbf(area);  // closing twice does nothing
  EXPECT_EQ(support::ErrorResult, 0);
}

TEST_F(CloseDbfTest, UpdateHeaderWritesTodayWithItsFullYear) {
  // 2031 is stored as 2031 - 1900 = 131. UpdateDate shows two digits of the year, UpdateYear keeps
  // the century.
  platform_.fake_clock().Set({2031, 12, 3, 10, 0, 0, 0, 3});
  WorkArea area = OpenTable(Dbase3Table(kTwoFields, 2, 0));
  table::UpdateHeader(area);
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(area.UpdateDate, "12/03/31");
  EXPECT_EQ(area.UpdateYear, 2031);
  const std::string t = files().Get("T.DBF");
  EXPECT_EQ(Byte(t, 1), 131);
  EXPECT_EQ(Byte(t, 2), 12);
  EXPECT_EQ(Byte(t, 3), 3);
  EXPECT_EQ(Long(t, 4), 2u);
  CloseDbf(area);
}

TEST_F(CloseDbfTest, Dbase2IsUpdatedInItsOwnLayout) {
  const std::string before = Dbase2Table(kTwoFields, 2);
  WorkArea area = OpenTable(before);
  ASSERT_EQ(area.HeaderLength, 521);
  AppendRawRecords(area, 2);
  CloseDbf(area);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  const std::string t = files().Get("T.DBF");
  ASSERT_EQ(t.size(), 521 + 4 * kRecord + 1);
  EXPECT_EQ(Byte(t, 0), 0x02);
  // Here the count is two bytes at 1 and the date runs month, day, year from 3. The later format
  // has year, month, day from 1 and a four-byte count at 4.
  EXPECT_EQ(Word(t, 1), 4u);
  EXPECT_EQ(Byte(t, 3), 5);
  EXPECT_EQ(Byte(t, 4), 17);
  EXPECT_EQ(Byte(t, 5), 124);
  // Record length and field list, from byte 6 to the end of the header, stay untouched.
  EXPECT_EQ(t.substr(6, 521 - 6), before.substr(6, 521 - 6));
  EXPECT_EQ(Byte(t, t.size() - 1), 0x1A);
}

TEST_F(CloseDbfTest, FlushLeavesAWellFormedCleanTable) {
  WorkArea area = OpenCreated();
  AppendRawRecords(area, 2);
  FlushTable(area);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(area.State, TableState::kClean);
  ExpectWellFormed(2);
  // This record starts at 97 + 2 * 27 = 151, where the first flush put its marker, and the second
  // flush sets a new one behind it.
  AppendRawRecords(area, 1);
  FlushTable(area);
  ExpectWellFormed(3);
  CloseDbf(area);
  ExpectWellFormed(3);
}

// Writes while closing an appended table: header (1), end marker (2).
TEST_F(CloseDbfTest, WriteFaultsAreReportedAndTheFileIsClosed) {
  struct Case {
    int countdown;
    platform::FaultKind kind;
  } cases[] = {
      {0, platform::FaultKind::kDiskFull}, {0, platform::FaultKind::kShortWrite},
      {1, platform::FaultKind::kDiskFull}, {1, platform::FaultKind::kShortWrite},
      {0, platform::FaultKind::kIoError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countdown);
    SCOPED_TRACE(static_cast<int>(c.kind));
    WorkArea area = OpenTable(Dbase3Table(kTwoFields, 1, 1));
    AppendRawRecords(area, 1);
    // Armed after the append, so the countdown covers the close's own writes: 0 fails the header,
    // 1 the end marker.
    files().FailWriteAfter(c.countdown, c.kind);
    CloseDbf(area);
    files().ClearFaults();
    // OpenTable expects ErrorResult 0 in the next round, so OpenDbf has to clear what this close
    // leaves.
    EXPECT_NE(support::ErrorResult, 0);
    EXPECT_EQ(support::ErrorContext, "Datei:  T.DBF [CloseDbf(T.DBF)]");
    EXPECT_EQ(area.State, TableState::kClosed);
    EXPECT_EQ(area.File, platform::kNoHandle);
    EXPECT_TRUE(IsClosed("T.DBF"));
    EXPECT_EQ(HeapUsed(), 0u);
  }
}

TEST_F(CloseDbfTest, FailedFlushKeepsTheStateForTheClose) {
  WorkArea area = OpenCreated();
  AppendRawRecords(area, 2);
  files().FailWriteAfter(0, platform::FaultKind::kDiskFull);
  FlushTable(area);
  files().ClearFaults();
  EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
  EXPECT_EQ(support::ErrorContext, "Datei:  T.DBF [FlushTable(T.DBF)]");
  // With kClean here the close below would write nothing, and the two records would stay without
  // count and marker.
  EXPECT_EQ(area.State, TableState::kAppended);
  CloseDbf(area);
  EXPECT_EQ(support::ErrorResult, 0);
  ExpectWellFormed(2);
}

TEST_F(CloseDbfTest, FailedHeaderUpdateIsReported) {
  WorkArea area = OpenTable(Dbase3Table(kTwoFields, 1, 1));
  files().FailWriteAfter(0, platform::FaultKind::kShortWrite);
  table::UpdateHeader(area);
  files().ClearFaults();
  // A short write is reported with the same code as a full disk.
  EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
  EXPECT_EQ(support::ErrorContext, "Datei:  T.DBF [UpdateHeader(T.DBF)]");
  CloseDbf(area);
}

}  // namespace
}  // namespace table_test
