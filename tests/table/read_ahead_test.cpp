#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine_fixture.h"

namespace table_test {
namespace {

// More records than one read-ahead block holds, so that walks cross block
// boundaries in both directions.
constexpr int kRecords = 6000;

class ReadAheadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    table::DeletedRecordsHidden = false;
  }

  // Walks on from the current record to the end, then the whole table
  // forwards and backwards: every image read is the one in the file.
  void ExpectWalksMatchFile(const std::string& name) {
    const std::string file = files().Get(name);
    const auto stored = [&](std::int32_t n) {
      return file.substr(kPhotoHeaderLength + (n - 1) * kPhotoRecordLength, kPhotoRecordLength);
    };
    // Back over the current record and forth to it again: both come from
    // the block read ahead when the walk holds them.
    if (table::RecNo() > 1 && !table::dEOF()) {
      table::SKIP(-1);
      ASSERT_EQ(Area().RecordBuffer, stored(table::RecNo())) << table::RecNo();
      table::SKIP(1);
    }
    while (!table::dEOF()) {
      ASSERT_EQ(Area().RecordBuffer, stored(table::RecNo())) << table::RecNo();
      table::SKIP(1);
    }
    int seen = 0;
    for (table::GoTop(); !table::dEOF(); table::SKIP(1), ++seen) {
      ASSERT_EQ(Area().RecordBuffer, stored(table::RecNo())) << table::RecNo();
    }
    EXPECT_EQ(seen, table::RecCount());
    for (table::GoBottom(); !table::dBOF(); table::SKIP(-1)) {
      ASSERT_EQ(Area().RecordBuffer, stored(table::RecNo())) << table::RecNo();
    }
  }

  // Walks from the top to record n.
  void WalkTo(int n) {
    table::GoTop();
    while (table::RecNo() < n) table::SKIP(1);
  }
};

struct WriteCase {
  const char* name;
  std::function<void(platform::MemoryFileSystem&, table::WorkArea&, PhotoRecord&)> write;
};

TEST_F(ReadAheadTest, ReadsAfterEveryWriteSeeTheNewBytes) {
  const WriteCase cases[] = {
      {"Replace",
       [](auto&, auto&, PhotoRecord& r) {
         r.set_name("Neu");
         r.set_nr(77);
         table::Replace();
       }},
      {"DeleteRec and RecallRec",
       [](auto&, auto&, auto&) {
         table::DeleteRec();
         table::SKIP(1);
         table::DeleteRec();
         table::SKIP(-1);
         table::RecallRec();
       }},
      {"Poke ahead of the walk",
       [](auto&, auto&, auto&) {
         table::Poke("Anders", 1, table::RecNo() + 10);
         table::Poke("*", 0, table::RecNo() + 11);
       }},
      {"PutDbfRecord ahead of the walk",
       [](auto&, table::WorkArea& area, auto&) {
         area.RecordBuffer = PhotoImage(4242);
         table::PutDbfRecord(area, table::RecNo() + 5);
         table::SKIP(0);
       }},
      {"Append",
       [](auto&, auto&, PhotoRecord& r) {
         r.set_name("Letztes");
         table::Append();
         table::GO(100);
       }},
      {"Pack",
       [](auto&, auto&, auto&) {
         for (int n : {2, 101, 2700, 2701, 5999}) {
           table::GO(n);
           table::DeleteRec();
         }
         table::Pack();
       }},
      {"failed Replace",
       [](platform::MemoryFileSystem& files, auto&, PhotoRecord& r) {
         r.set_name("Halb");
         files.FailWriteAfter(0, platform::FaultKind::kShortWrite);
         table::Replace();
         files.ClearFaults();
       }},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPhotos(kRecords);
    WalkTo(100);
    c.write(files(), Area(), record_);
    ExpectWalksMatchFile("FOTOS.DBF");
    table::USE("", nullptr, 0);
  }
}

TEST_F(ReadAheadTest, ReplacesDuringAWalkAreSeenWhenTheWalkComesBack) {
  OpenPhotos(kRecords);
  WalkTo(10);
  for (int n = 10; n <= 20; ++n) {
    record_.set_nr(n + 1000);
    table::Replace();
    table::SKIP(1);
  }
  for (int n = 20; n >= 10; --n) {
    table::SKIP(-1);
    ASSERT_EQ(table::RecNo(), n);
    EXPECT_EQ(record_.nr(), n + 1000);
  }
  ExpectWalksMatchFile("FOTOS.DBF");
}

TEST_F(ReadAheadTest, TwoAreasOnDifferentFilesKeepTheirOwnRecords) {
  OpenPhotos(kRecords);
  table::Select(2);
  files().Put("BILDER.DBF", PhotoTable(kRecords, {7}));
  table::USE("BILDER.DBF", record_.data(), PhotoRecord::kSize);
  ASSERT_EQ(support::ErrorResult, 0);
  table::Select(1);
  WalkTo(50);
  table::Select(2);
  WalkTo(60);
  record_.set_name("Zwei");
  table::Replace();
  table::Select(1);
  table::SKIP(1);
  EXPECT_EQ(table::RecNo(), 51);
  ExpectWalksMatchFile("FOTOS.DBF");
  table::Select(2);
  ExpectWalksMatchFile("BILDER.DBF");
}

// A walk leaves the current image a view of the block: whatever changes
// the block's bytes afterwards must not reach the image (Poke does not
// touch it, a failed read leaves it as it was).
TEST_F(ReadAheadTest, TheCurrentImageKeepsItsBytesWhileTheBlockChanges) {
  const int per_block = static_cast<int>(table::ReadAhead::kBlockBytes / kPhotoRecordLength);
  OpenPhotos(kRecords);
  WalkTo(100);
  const std::string image = Area().RecordBuffer.str();
  table::Poke("Anders", 1, 100);
  table::Poke("*", 0, 100);
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(Area().RecordBuffer, image);
  EXPECT_EQ(record_.nr(), 100);
  // The step back and forth takes record 100 from the block again.
  table::SKIP(-1);
  table::SKIP(1);
  EXPECT_EQ(Area().RecordBuffer.str().substr(0, 7), "*Anders");

  // The last record of the block (GoTop reads record 1 by itself, the step
  // to record 2 the block), then a next block that cannot be read: the
  // image and the record stay.
  WalkTo(per_block + 1);
  const std::string last = Area().RecordBuffer.str();
  files().FailReadAfter(0);
  table::SKIP(1);
  EXPECT_NE(support::ErrorResult, 0);
  files().ClearFaults();
  EXPECT_EQ(Area().RecordBuffer, last);
  EXPECT_EQ(record_.nr(), per_block + 1);
  ExpectWalksMatchFile("FOTOS.DBF");
}

TEST_F(ReadAheadTest, ReadingTheSameRecordAgainGoesToTheFile) {
  OpenPhotos(kRecords);
  WalkTo(3);
  // Record 4 is in the block read ahead; another writer of the same
  // handle changes it behind the engine.
  std::size_t written = 0;
  const std::string changed = PhotoImage(99);
  ASSERT_EQ(files().Seek(Area().File, kPhotoHeaderLength + 3 * kPhotoRecordLength), 0);
  ASSERT_EQ(files().Write(Area().File, changed.data(), changed.size(), written), 0);
  table::GO(4);
  table::SKIP(0);
  EXPECT_EQ(record_.nr(), 99);
}

}  // namespace
}  // namespace table_test
