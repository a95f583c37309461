/*
 * Checks what opening, changing and closing a table do to the record count in its header, and what
 * a read-only table or an oversized file refuses. The count in use comes from the file's size; a
 * header that disagrees is corrected by the first forced write, a flush or the close, not by
 * opening. Most tests put a prepared image into the memory file system, open it through the engine
 * and compare the bytes afterwards. The last ones test the record limit, with a real sparse file
 * and with a count set by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine_fixture.h"
#include "temp_dir.h"

namespace table_test {
namespace {

// The photo table as a killed writer leaves it: `records` records on disk,
// the header still counting `stated`, no end marker.
std::string CountBehind(int records, unsigned stated) {
  // PhotoTable ends with the end marker, which pop_back removes. The count is 32 bits wide, stored
  // low word first at offsets 4 and 6: 20 gives the words 20 and 0.
  std::string bytes = PhotoTable(records);
  bytes.pop_back();
  PutWord(bytes, 4, stated & 0xFFFF);
  PutWord(bytes, 6, stated >> 16);
  return bytes;
}

class OpenModeTest : public EngineTest {
 protected:
  // The guard needs to live only while USE runs: the table keeps the mode it was opened with after
  // the guard is gone. A failed ASSERT here leaves this helper, not the calling test.
  void UsePhotos(bool read_only) {
    if (read_only) {
      table::ReadOnlyTables tables;
      table::USE("FOTOS", record_.data(), PhotoRecord::kSize);
    } else {
      table::USE("FOTOS", record_.data(), PhotoRecord::kSize);
    }
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
};

TEST_F(OpenModeTest, OpeningForWritingPutsTheRightCountInTheHeader) {
  files().Put("FOTOS.DBF", CountBehind(30, 20));
  UsePhotos(false);
  EXPECT_EQ(table::RecCount(), 30);
  // The engine already counts 30 records, while the header keeps its 20 until the close.
  EXPECT_EQ(table::HeaderRecordCount(Area()), 20u);
  table::CloseDatabases();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  ExpectConsistent("FOTOS.DBF", 30);
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 30), PhotoImage(30));
}

// With forced flushing (as the program runs), the first write puts the
// right count and the end marker on disk; a flush does so in any case.
TEST_F(OpenModeTest, TheFirstWriteOrFlushWritesTheRightCount) {
  struct Case {
    const char* what;
    bool forced;
    std::function<void()> write;
  } cases[] = {
      {"Replace", true, [] { table::Replace(); }},
      {"DeleteRec", true, [] { table::DeleteRec(); }},
      {"Append", true, [] { table::Append(); }},
      {"FlushTable", false, [this] { table::FlushTable(Area()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files().Put("FOTOS.DBF", CountBehind(30, 20));
    UsePhotos(false);
    // Set after opening, so the correction seen below comes from the tested write. It is turned
    // off again at the end of the round, because the setting is global.
    table::FlushTableWritesOn = c.forced;
    table::GO(3);
    c.write();
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    // Append adds a record to the 30; the other calls keep the count. The std::string makes this a
    // comparison of text, where two plain pointers would compare addresses.
    const unsigned records = c.what == std::string("Append") ? 31 : 30;
    ExpectConsistent("FOTOS.DBF", records);
    EXPECT_EQ(Area().State, table::TableState::kClean);
    table::USE("", nullptr, 0);
    table::FlushTableWritesOn = false;
  }
}

// The opposite case: the header claims 9 records and the file holds 5. The file wins, so no record
// is made up from bytes that are not there.
TEST_F(OpenModeTest, AHeaderAheadOfTheFileIsSetBackToIt) {
  std::string bytes = PhotoTable(5);
  PutWord(bytes, 4, 9);
  files().Put("FOTOS.DBF", bytes);
  UsePhotos(false);
  table::CloseDatabases();
  ExpectConsistent("FOTOS.DBF", 5);
}

// With a matching count the table opens clean and closing writes nothing, not even other header
// bytes, as the whole file is compared.
TEST_F(OpenModeTest, ARightCountLeavesTheTableUntouched) {
  const std::string before = PhotoTable(4);
  files().Put("FOTOS.DBF", before);
  UsePhotos(false);
  EXPECT_EQ(Area().State, table::TableState::kClean);
  table::CloseDatabases();
  EXPECT_EQ(files().Get("FOTOS.DBF"), before);
}

TEST_F(OpenModeTest, ReadOnlyTablesAreNeverWritten) {
  const std::string before = CountBehind(30, 20);
  files().Put("FOTOS.DBF", before);
  UsePhotos(true);
  EXPECT_EQ(table::RecCount(), 30);
  EXPECT_EQ(Area().State, table::TableState::kClean);
  // Other readers may open it, a writer may not.
  platform::FileHandle h = platform::kNoHandle;
  EXPECT_EQ(files().Open("FOTOS.DBF", platform::Access::kRead, platform::Share::kDenyNone, h), 0);
  files().Close(h);
  EXPECT_EQ(files().Open("FOTOS.DBF", platform::Access::kReadWrite, platform::Share::kExclusive, h),
            platform::dos::kSharingViolation);

  // Each way of changing a table must give the access error and its own context. Poke sets none,
  // which is why the loop clears the context before each call.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string context;
  } cases[] = {
      {"Append", [] { table::Append(); }, "Datei:  /FOTOS.DBF [Replace/Append/PutDbfRecord]"},
      {"Replace", [] { table::Replace(); }, "Datei:  /FOTOS.DBF [Replace/Append/PutDbfRecord]"},
      {"PutDbfRecord", [this] { table::PutDbfRecord(Area(), 2); },
       "Datei:  /FOTOS.DBF [Replace/Append/PutDbfRecord]"},
      {"DeleteRec", [] { table::DeleteRec(); }, "Datei:  /FOTOS.DBF [DeleteRec/RecallRec]"},
      {"RecallRec", [] { table::RecallRec(); }, "Datei:  /FOTOS.DBF [DeleteRec/RecallRec]"},
      {"Pack", [] { table::Pack(); }, "Fehler beim Packen von /FOTOS.DBF"},
      {"UpdateHeader", [this] { table::UpdateHeader(Area()); },
       "Datei:  /FOTOS.DBF [UpdateHeader(/FOTOS.DBF)]"},
      {"Poke", [] { table::Poke("X", 1, 1); }, ""},
  };
  // Counts calls that mark the index as changing. It must stay 0: a refused write has to be turned
  // down before the index is touched.
  int index_marks = 0;
  table::IndexModulePresent = true;
  table::EngineHooks.IxActive = [] { return true; };
  table::EngineHooks.IxMarkChanging = [&] { ++index_marks; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table::GO(2);
    support::ErrorContext.clear();
    // Makes the user's record differ from the file, so a Replace that got through would show in
    // the final comparison.
    record_.set_nr(99);
    c.change();
    EXPECT_EQ(support::ErrorResult, platform::dos::kAccessDenied);
    EXPECT_EQ(support::ErrorContext, c.context);
    EXPECT_EQ(table::RecCount(), 30);
    EXPECT_EQ(Area().State, table::TableState::kClean);
  }
  EXPECT_EQ(index_marks, 0);
  table::IndexModulePresent = false;
  // Flush and close must succeed on a read-only table without writing, although its header still
  // says 20 for 30 records.
  table::FlushTable(Area());
  table::CloseDatabases();
  EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(files().Get("FOTOS.DBF"), before);
}

// The guard changes a global mode, so it must restore it on leaving its scope; otherwise later
// tables would open read-only.
TEST_F(OpenModeTest, TheOpenModeIsGivenBack) {
  {
    table::ReadOnlyTables tables;
    EXPECT_EQ(table::TableOpenMode.access, platform::Access::kRead);
  }
  EXPECT_EQ(table::TableOpenMode.access, platform::Access::kReadWrite);
  EXPECT_EQ(table::TableOpenMode.share, platform::Share::kExclusive);
}

using RecordLimitTest = EngineTest;

// A sparse file of more records than the engine can count (record length
// 1, no fields) is refused before a record number can overflow; at the
// limit, the moves past the end still count in 32 bits.
TEST_F(RecordLimitTest, TooManyRecordsAreRefused) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // This platform works on real files and replaces the fixture's for this test. It is declared
  // before the object that installs it and so outlives it.
  platform::MemoryPlatform host(platform::MemoryOptions{.host_files = true});
  platform::ScopedPlatform installed(host);
  // The smallest header: 32 fixed bytes and the 0x0D that ends the empty field list. Offset 8
  // holds the header length, offset 10 the record length.
  std::string header(33, '\0');
  header[0] = 0x03;
  PutWord(header, 8, 33);
  PutWord(header, 10, 1);
  header[32] = 0x0D;
  // Keeps only the low 32 bits, so 2^33 records are stated as 0. The refusal must then come from
  // the file size, worked out in 64 bits.
  const auto state_count = [&header](std::int64_t records) {
    PutWord(header, 4, static_cast<unsigned>(records & 0xFFFF));
    PutWord(header, 6, static_cast<unsigned>((records >> 16) & 0xFFFF));
  };
  struct Case {
    std::int64_t records;
    int error;
  } cases[] = {
      {table::kMaxRecordCount, 0},
      {std::int64_t{table::kMaxRecordCount} + 1, 212},
      {std::int64_t{1} << 31, 212},
      {std::int64_t{1} << 33, 212},
  };
  const std::filesystem::path file = dir.path() / "GROSS.DBF";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    state_count(c.records);
    {
      std::FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(header.data(), 1, header.size(), f);
      std::fclose(f);
    }
    // Extends the file without writing data. At one byte per record its size is 33 plus the record
    // count.
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(33 + c.records));
    table::USE(file.string(), nullptr, 0);
    EXPECT_EQ(support::ErrorResult, c.error);
    if (c.error == 0) {
      EXPECT_EQ(table::RecCount(), table::kMaxRecordCount);
      table::GO(table::kMaxRecordCount);
      table::SKIP(1);
      EXPECT_TRUE(table::dEOF());
      // The position past the end is 2000000001, still below the 32-bit maximum of 2147483647.
      EXPECT_EQ(table::RecNo(), std::int64_t{table::kMaxRecordCount} + 1);
      table::SKIP(1);
      EXPECT_EQ(support::ErrorResult, 212);
      table::SKIP(-1);
      EXPECT_EQ(table::RecNo(), table::kMaxRecordCount);
      table::USE("", nullptr, 0);
      EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    } else {
      EXPECT_EQ(support::ErrorContext, "Zu viele Datensätze ("_cp437 + std::to_string(c.records) +
                                           ") in " + host.files().FullPath(file.string()) +
                                           " [OpenDbf]");
      // A refused open must not leave a half-open table in the work area.
      EXPECT_EQ(table::CurrentWorkArea(), nullptr);
    }
  }
}

TEST_F(RecordLimitTest, NoAppendGoesBeyondTheLimit) {
  OpenPhotos(2);
  const std::string before = files().Get("FOTOS.DBF");
  // Faking the count reaches the limit without a huge file. The real count must be back before the
  // close, or the close could write the false one into the header.
  Area().RecordCount = table::kMaxRecordCount;
  table::Append();
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext,
            "Zu viele Datensätze (2000000001) in /FOTOS.DBF [Replace/Append/PutDbfRecord]"_cp437);
  EXPECT_EQ(table::RecCount(), table::kMaxRecordCount);
  Area().RecordCount = 2;
  table::CloseDatabases();
  EXPECT_EQ(files().Get("FOTOS.DBF"), before);
}

}  // namespace
}  // namespace table_test
