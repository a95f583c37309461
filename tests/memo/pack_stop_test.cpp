// A program stopped (killed, power gone) at any moment of a pack: the next
// opening of the table shows every record with its own note, never
// another record's, and never fails for want of the memo file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "memo/pack_journal.h"
#include "memo_fixture.h"

namespace memo_test {
namespace {

// Files that keep what a program stopped just before its n-th change
// (create, write, cut, delete, rename) leaves on disk; the run itself goes
// on to its end.
class StoppingFiles : public platform::MemoryFileSystem {
 public:
  explicit StoppingFiles(int stop_at) : stop_at_(stop_at) {}

  int Create(const std::string& name, platform::Share share, platform::FileHandle& out) override {
    Change();
    return MemoryFileSystem::Create(name, share, out);
  }
  int Write(platform::FileHandle h, const void* buffer, std::size_t count,
            std::size_t& written) override {
    Change();
    return MemoryFileSystem::Write(h, buffer, count, written);
  }
  int Truncate(platform::FileHandle h) override {
    Change();
    return MemoryFileSystem::Truncate(h);
  }
  int Delete(const std::string& name) override {
    Change();
    return MemoryFileSystem::Delete(name);
  }
  int Rename(const std::string& from, const std::string& to) override {
    Change();
    return MemoryFileSystem::Rename(from, to);
  }

  int changes = 0;
  std::map<std::string, std::string> left;  // the files at the stop

 private:
  void Change() {
    if (++changes != stop_at_) return;
    for (const std::string& name : Names()) left[name] = Get(name);
  }

  int stop_at_;
};

class StoppingPlatform : public platform::Platform {
 public:
  explicit StoppingPlatform(int stop_at)
      : StoppingPlatform(std::make_unique<StoppingFiles>(stop_at)) {}
  StoppingFiles& stopping_files() { return files_; }

 private:
  explicit StoppingPlatform(std::unique_ptr<StoppingFiles> files)
      : Platform(std::move(files), std::make_unique<platform::FakeClock>(),
                 std::make_unique<platform::MemoryPrinters>(),
                 std::make_unique<platform::MemorySpeaker>(),
                 std::make_unique<platform::MemoryEnvironment>()),
        files_(static_cast<StoppingFiles&>(Platform::files())) {}

  StoppingFiles& files_;
};

void StartEngines() {
  table::StartTableEngine();
  memo::StartMemoStore();
}

// Notes by record name; Foto5 points beyond the end of the memo file.
const std::map<std::string, std::string>& Notes() {
  static const std::map<std::string, std::string> notes = {
      {"Foto1", "Erste"}, {"Foto2", "Zweite"}, {"Foto3", std::string(600, 'd')}, {"Foto4", ""}};
  return notes;
}

// The photo table and its memo file before the pack: an old copy of
// Foto2's note stays at block 2, and Foto5 points beyond the end.
void PutPhotos(platform::MemoryFileSystem& disk, const std::vector<std::string>& marks) {
  std::vector<std::int32_t> blocks;
  disk.Put("FOTOS.DBT", DbtFile({"Erste\r\n\x1A\x1A", "alt\r\n\x1A\x1A",
                                 std::string(600, 'd') + "\r\n\x1A\x1A", "Zweite\r\n\x1A\x1A"},
                                &blocks, 1));
  disk.Put("FOTOS.DBF",
           PhotoTable({marks[0] + NoteField(blocks[0]), marks[1] + NoteField(blocks[3]),
                       marks[2] + NoteField(blocks[2]), marks[3] + NoteField(0),
                       marks[4] + NoteField(40)}));
}

const std::vector<std::string> kNoneDeleted = {"", "", "", "", ""};

class PackStopTest : public MemoTest {
 protected:
  // Runs the pack in a platform stopped before its n-th change; false
  // when the pack made fewer changes.
  bool RunStoppedAt(int n, void (*pack)(), const std::vector<std::string>& marks) {
    StoppingPlatform stopped(n);
    platform::ScopedPlatform scoped(stopped);
    StartEngines();
    StoppingFiles& disk = stopped.stopping_files();
    PutPhotos(disk, marks);
    table::USE("FOTOS", nullptr, 0);
    pack();
    const bool reached = disk.changes >= n;
    left_ = disk.left;
    // The stopped program's engine state goes with it.
    StartEngines();
    return reached;
  }

  // The next start on what the stopped program left.
  void Reopen() {
    for (const std::string& name : files().Names()) files().Delete(name);
    for (const auto& [name, bytes] : left_) files().Put(name, bytes);
    StartEngines();
    table::USE("FOTOS", nullptr, 0);
  }

  // Every record of the open table shows its own note.
  void ExpectOwnNotes(const std::string& at) {
    ASSERT_EQ(support::ErrorResult, 0) << at << ": " << support::ErrorContext;
    ASSERT_NE(memo::CurrentMemoFile(), nullptr) << at;
    const std::int32_t count = table::CurrentWorkArea()->RecordCount;
    for (std::int32_t r = 1; r <= count; ++r) {
      const std::string name = support::TrimRight(table::Peek(1, r));
      const std::string note = memo::MemoText(1, table::IntegerFromField(table::Peek(2, r)));
      if (name == "Foto5") {
        // Beyond the end: an error before the pack, no note after it.
        EXPECT_TRUE(support::ErrorResult == 1003 || note.empty()) << at << ": " << note;
      } else {
        EXPECT_EQ(support::ErrorResult, 0) << at << ", " << name;
        EXPECT_EQ(note, Notes().at(name)) << at << ", " << name;
      }
    }
  }

  std::map<std::string, std::string> left_;
};

TEST_F(PackStopTest, EveryRecordKeepsItsOwnNoteWhereverThePackStops) {
  struct Case {
    const char* what;
    void (*pack)();
    std::vector<std::string> marks;
  };
  const std::vector<Case> cases = {
      {"memo pack", memo::PackMemoFile, kNoneDeleted},
      {"table pack", table::Pack, {"*", "", "", "*", ""}},
  };
  for (const Case& c : cases) {
    int n = 1;
    for (; RunStoppedAt(n, c.pack, c.marks); ++n) {
      const std::string at = std::string(c.what) + ", stopped before change " + std::to_string(n);
      Reopen();
      ExpectOwnNotes(at);
      EXPECT_FALSE(files().Has("FOTOS.$PJ")) << at;
    }
    EXPECT_GT(n, 10) << c.what;
  }
}

// A disk that fails for good from some write of the pack on: whatever the
// pack could or could not undo, the next start shows every note right.
TEST_F(PackStopTest, ADiskFailingForGoodLeavesNotesTheNextStartShowsRight) {
  bool packed = false;
  for (int countdown = 0; !packed && countdown < 200; ++countdown) {
    const std::string at = "writes failing from " + std::to_string(countdown);
    for (const std::string& name : files().Names()) files().Delete(name);
    PutPhotos(files(), kNoneDeleted);
    StartEngines();
    table::USE("FOTOS", nullptr, 0);
    files().FailWriteAfter(countdown, platform::FaultKind::kIoError, true);
    memo::PackMemoFile();
    // A whole pack reports Foto5's reference beyond the end.
    packed = support::ErrorResult == 1003;
    table::CloseDatabases();
    files().ClearFaults();
    StartEngines();
    table::USE("FOTOS", nullptr, 0);
    ExpectOwnNotes(at);
    EXPECT_FALSE(files().Has("FOTOS.$PJ")) << at;
    table::CloseDatabases();
  }
  EXPECT_TRUE(packed);
}

// The remains of switches stopped in ways a single run does not show.
TEST_F(PackStopTest, OpeningDealsWithTheRemainsOfAStoppedSwitch) {
  PutPhotos(files(), kNoneDeleted);
  const std::string old_dbf = files().Get("FOTOS.DBF");
  const std::string old_dbt = files().Get("FOTOS.DBT");
  table::USE("FOTOS", nullptr, 0);
  memo::PackMemoFile();
  table::CloseDatabases();
  const std::string new_dbf = files().Get("FOTOS.DBF");
  const std::string new_dbt = files().Get("FOTOS.DBT");
  ASSERT_NE(new_dbf, old_dbf);
  memo::WritePackJournal("FOTOS.DBT", {{2, 2, NoteField(77), NoteField(78)}});
  const std::string foreign_journal = files().Get("FOTOS.$PJ");

  struct Case {
    const char* what;
    std::map<std::string, std::string> left;
    int error;
    std::vector<std::string> remaining;
  };
  const std::vector<Case> cases = {
      {"two-rename switch between its renames",
       {{"FOTOS.DBF", new_dbf}, {"FOTOS.$DT", old_dbt}, {"FOTOS.$$$", new_dbt}},
       0,
       {"FOTOS.DBF", "FOTOS.DBT"}},
      {"journal written in part",
       {{"FOTOS.DBF", old_dbf},
        {"FOTOS.DBT", old_dbt},
        {"FOTOS.$$$", new_dbt},
        {"FOTOS.$PJ", foreign_journal.substr(0, foreign_journal.size() - 1)}},
       0,
       {"FOTOS.DBF", "FOTOS.DBT"}},
      {"journal that does not fit the table",
       {{"FOTOS.DBF", old_dbf},
        {"FOTOS.DBT", old_dbt},
        {"FOTOS.$$$", new_dbt},
        {"FOTOS.$PJ", foreign_journal}},
       1003,
       {"FOTOS.$$$", "FOTOS.$PJ", "FOTOS.DBF", "FOTOS.DBT"}},
  };
  for (const Case& c : cases) {
    left_ = c.left;
    Reopen();
    if (c.error == 0) {
      ExpectOwnNotes(c.what);
      EXPECT_EQ(files().Get("FOTOS.DBT"), c.left.count("FOTOS.DBT") ? old_dbt : new_dbt);
    } else {
      EXPECT_EQ(support::ErrorResult, c.error) << c.what;
      EXPECT_EQ(
          support::ErrorContext,
          table::NameWithoutExtension(table::CurrentWorkArea()->FileName) + ".$PJ [USE or PACK]")
          << c.what;
      EXPECT_EQ(memo::CurrentMemoFile(), nullptr) << c.what;
      EXPECT_EQ(files().Get("FOTOS.DBF"), old_dbf) << c.what;
    }
    std::vector<std::string> names = files().Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.remaining) << c.what;
  }
}

// A table opened for reading only: nothing is changed, and a whole
// journal keeps the memo file closed.
TEST_F(PackStopTest, ReadingOnlyChangesNothing) {
  PutPhotos(files(), kNoneDeleted);
  files().Put("FOTOS.$$$", files().Get("FOTOS.DBT"));
  table::USE("FOTOS", nullptr, 0);
  memo::MemoClose();
  table::CurrentWorkArea()->OpenMode.access = platform::Access::kRead;
  memo::WritePackJournal("FOTOS.DBT", {{1, 2, NoteField(1), NoteField(1)}});
  const std::string journal = files().Get("FOTOS.$PJ");
  for (const std::string& left : {journal.substr(0, 20), journal}) {
    files().Put("FOTOS.$PJ", left);
    const std::vector<std::string> names = files().Names();
    const bool whole = left == journal;
    support::ErrorResult = 0;
    EXPECT_EQ(memo::FinishInterruptedPack("FOTOS.DBT"), !whole);
    EXPECT_EQ(support::ErrorResult, whole ? 1003 : 0);
    EXPECT_EQ(files().Names(), names);
    EXPECT_EQ(files().Get("FOTOS.$PJ"), left);
  }
}

}  // namespace
}  // namespace memo_test
