// Packing memo files: only referenced memos are kept, each record gets
// its own, and a failure at any step leaves the files as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memo_fixture.h"

namespace memo_test {
namespace {

// Packs small hand-built tables and memo files and checks the result in the stored bytes as well
// as through the memo reader. Tests open their files through Open or OpenEdited, run a pack, then
// follow the block numbers in the table to the memos. A finished pack numbers the memos anew in
// record order; a pack that fails must leave both files byte for byte as they were. Faults and the
// free-space limit are set after opening, so that they strike the pack and not the setup.
class PackMemoTest : public MemoTest {
 protected:
  // Four records: notes at blocks 1, 2 (replaced by 4 through an edit), 3,
  // and none; an old copy stays at block 2.
  void OpenEdited(const std::vector<std::string>& deleted_marks = {"", "", "", ""}) {
    std::vector<std::int32_t> blocks;
    // The third memo has 604 bytes (600 characters, CR LF, two end marks) and fills blocks 3 and
    // 4, so blocks becomes 1, 2, 3, 5 and the file ends at 5 * 512 + 10 = 2570 bytes. The last
    // argument puts 1 into the header at offset 32, which a finished pack sets back to 0.
    dbt_ = DbtFile({"Erste\r\n\x1A\x1A", "alt\r\n\x1A\x1A", std::string(600, 'd') + "\r\n\x1A\x1A",
                    "Zweite\r\n\x1A\x1A"},
                   &blocks, 1);
    // Record 2 takes the fourth memo, at block 5, so no record refers to block 2. The marks need
    // four entries, each empty or "*".
    Open({deleted_marks[0] + NoteField(blocks[0]), deleted_marks[1] + NoteField(blocks[4 - 1]),
          deleted_marks[2] + NoteField(blocks[2]), deleted_marks[3] + NoteField(0)},
         dbt_);
  }

  std::string Note(int record) {
    // The block number comes from the table file's bytes, not from the engine's record in memory,
    // so a wrong reference on disk shows up here.
    return memo::MemoText(1, table::IntegerFromField(StoredNote(record)));
  }

  std::string dbt_;
};

// With record 2 deleted, old record 3 moves up and its note goes from block 3 to block 2; neither
// "alt" nor "Zweite" is copied.
TEST_F(PackMemoTest, TablePackKeepsOneNoteForEachRemainingRecord) {
  OpenEdited({"", "*", "", ""});
  ASSERT_LT(memo::ActiveMemos(), 1.0);
  table::Pack();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(table::CurrentWorkArea()->RecordCount, 3);
  EXPECT_DOUBLE_EQ(memo::ActiveMemos(), 1.0);
  EXPECT_EQ(StoredNote(1), NoteField(1));
  EXPECT_EQ(StoredNote(2), NoteField(2));
  EXPECT_EQ(StoredNote(3), NoteField(0));
  EXPECT_EQ(Note(1), "Erste");
  EXPECT_EQ(Note(2), std::string(600, 'd'));
  const std::string dbt = files().Get("FOTOS.DBT");
  EXPECT_EQ(dbt.substr(512, 9), "Erste\r\n\x1A\x1A");
  EXPECT_EQ(Long(dbt, 32), 0u);
  // Block 2 starts at 1024, its memo takes 604 bytes and one more 1Ah closes the file. That gives
  // 1629 bytes, so the next free block is 1629 / 512 + 1 = 4.
  EXPECT_EQ(dbt.size(), 1024 + 604 + 1u);
  EXPECT_EQ(dbt.back(), '\x1A');
  EXPECT_EQ(Long(dbt, 0), dbt.size() / 512 + 1);
  EXPECT_FALSE(files().Has("FOTOS.$$$"));
  EXPECT_FALSE(files().Has("FOTOS.$DT"));
  EXPECT_FALSE(files().Has("FOTOS.$PJ"));
}

TEST_F(PackMemoTest, SharedBlocksBecomeOwnCopies) {
  // Both records start on block 1; the text is written once per reference, so the second record
  // ends up on block 2.
  Open({NoteField(1), NoteField(1)}, DbtFile({"geteilt\r\n\x1A\x1A"}));
  memo::PackMemoFile();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(StoredNote(1), NoteField(1));
  EXPECT_EQ(StoredNote(2), NoteField(2));
  EXPECT_EQ(Note(1), "geteilt");
  EXPECT_EQ(Note(2), "geteilt");
}

TEST_F(PackMemoTest, ForeignFieldContents) {
  struct Case {
    const char* what;
    std::string field;
    std::string packed;
  };
  // A field that amounts to zero keeps its ten bytes unchanged, even a left-aligned "0". A field
  // naming a real block is rewritten right-aligned, whatever its form was before.
  const std::vector<Case> cases = {
      {"blanks", std::string(10, ' '), std::string(10, ' ')},
      {"zero", "0         ", "0         "},
      {"NUL bytes", std::string(10, '\0'), std::string(10, '\0')},
      {"left-aligned", "1         ", NoteField(1)},
      {"leading zeros", "0000000001", NoteField(1)},
  };
  for (const Case& c : cases) {
    Open({c.field}, DbtFile({"Notiz\x1A\x1A"}));
    memo::PackMemoFile();
    EXPECT_EQ(support::ErrorResult, 0) << c.what;
    EXPECT_EQ(StoredNote(1), c.packed) << c.what;
  }
}

TEST_F(PackMemoTest, BlockBeyondTheEndBecomesNoNoteAndIsReportedOnce) {
  Open({NoteField(1), NoteField(40), NoteField(41), NoteField(2)},
       DbtFile({"eins\x1A\x1A", "zwei\x1A\x1A"}));
  memo::PackMemoFile();
  // The error does not mean that the pack gave up: the two good notes are kept and both bad
  // references are blanked, with a single report.
  EXPECT_EQ(support::ErrorResult, 1003);
  EXPECT_EQ(support::ErrorContext, MemoName());
  EXPECT_EQ(StoredNote(2), NoteField(0));
  EXPECT_EQ(StoredNote(3), NoteField(0));
  EXPECT_EQ(Note(1), "eins");
  EXPECT_EQ(Note(4), "zwei");
}

TEST_F(PackMemoTest, NotEnoughRoomChangesNothing) {
  OpenEdited();
  const std::string table_before = files().Get("FOTOS.DBF");
  // One byte less than the old memo file takes must already be refused, although the packed file
  // would come out smaller without the old copy.
  files().SetFreeSpace(static_cast<std::int64_t>(dbt_.size()) - 1);
  memo::PackMemoFile();
  EXPECT_EQ(support::ErrorResult, 1012);
  EXPECT_EQ(support::ErrorContext, table::CurrentWorkArea()->FileName + " [PackMemoFile]");
  EXPECT_EQ(files().Get("FOTOS.DBT"), dbt_);
  EXPECT_EQ(files().Get("FOTOS.DBF"), table_before);
}

// Every write and every read of the pack fails in turn (once): the table
// and the memo file stay exactly as they were, no temporary file remains,
// and the memo file is open again.
TEST_F(PackMemoTest, AFailureAtAnyStepLeavesEverythingAsItWas) {
  struct Fault {
    const char* what;
    bool read;
    platform::FaultKind kind;
  };
  for (const Fault f : {Fault{"write error", false, platform::FaultKind::kIoError},
                        Fault{"short write", false, platform::FaultKind::kShortWrite},
                        Fault{"read error", true, platform::FaultKind::kIoError}}) {
    bool packed = false;
    // Each pass opens fresh files and lets the fault strike one operation later. The first pack
    // without an error has outrun the fault and ends the loop; the limit of 200 stops a pack that
    // never succeeds.
    for (int countdown = 0; !packed && countdown < 200; ++countdown) {
      OpenEdited();
      const std::string table_before = files().Get("FOTOS.DBF");
      if (f.read) {
        files().FailReadAfter(countdown);
      } else {
        files().FailWriteAfter(countdown, f.kind);
      }
      memo::PackMemoFile();
      // Cleared before the checks, because Note reads the memo file again and must not meet a
      // fault that is still waiting.
      files().ClearFaults();
      packed = support::ErrorResult == 0;
      if (packed) continue;
      EXPECT_EQ(files().Get("FOTOS.DBT"), dbt_) << f.what << " " << countdown;
      EXPECT_EQ(files().Get("FOTOS.DBF"), table_before) << f.what << " " << countdown;
      EXPECT_FALSE(files().Has("FOTOS.$$$")) << f.what << " " << countdown;
      EXPECT_FALSE(files().Has("FOTOS.$PJ")) << f.what << " " << countdown;
      ASSERT_NE(memo::CurrentMemoFile(), nullptr);
      EXPECT_EQ(Note(2), "Zweite") << f.what << " " << countdown;
    }
    EXPECT_TRUE(packed) << f.what;
    EXPECT_EQ(Note(1), "Erste");
    EXPECT_EQ(Note(2), "Zweite");
    EXPECT_EQ(Note(3), std::string(600, 'd'));
  }
}

TEST_F(PackMemoTest, WithoutMemoFile) {
  std::string table = PhotoTable({});
  // Type 03h instead of 83h declares a table without memo file. Open cannot be used here, since it
  // requires an open memo file afterwards.
  table[0] = 0x03;
  files().Put("OHNE.DBF", table);
  table::USE("OHNE", nullptr, 0);
  memo::PackMemoFile();
  EXPECT_EQ(support::ErrorResult, 1019);
  EXPECT_EQ(support::ErrorContext,
            table::CurrentWorkArea()->FileName + " No Memo Field [PackMemoFile]");
}

}  // namespace
}  // namespace memo_test
