// Editing memos: what the editor gets, and what is stored afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memo_fixture.h"

namespace memo_test {
namespace {

using Lines = std::vector<std::string>;

class EditMemoTest : public MemoTest {
 protected:
  // An empty new memo file beside a table with one record without note.
  void OpenEmpty() {
    files().Put("FOTOS.DBT", "");
    memo::CreateMemoFile("FOTOS.DBF");
    // The table is opened on the bytes just created: a header naming block 1 as the next free one,
    // and the end marker behind it.
    Open({NoteField(0)}, files().Get("FOTOS.DBT"));
  }
};

TEST_F(EditMemoTest, NewNoteGoesToBlockOneOfANewFile) {
  OpenEmpty();
  UseEditor(memo::kStoreText, {"A", "B"});
  std::int32_t block = 0;
  memo::EditMemo(block, "NOSTATUS");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(block, 1);
  // Block 0 means no note yet; the editor still gets one empty line to start from.
  EXPECT_EQ(editor_lines, Lines{""});
  EXPECT_EQ(editor_options, "NOSTATUS");
  EXPECT_TRUE(editor_editing);
  EXPECT_FALSE(editor_view);
  const std::string dbt = files().Get("FOTOS.DBT");
  // Block 1 starts at byte 512, over the empty file's end marker. Comparing through to the end of
  // the file also shows that the last block is not padded.
  EXPECT_EQ(dbt.substr(512), "A\r\nB\r\n\x1A\x1A");
  EXPECT_EQ(Long(dbt, 0), 2u);
  EXPECT_EQ(Long(dbt, 32), 0u);
}

TEST_F(EditMemoTest, OneEmptyLineStoresNothing) {
  Open({NoteField(1)}, DbtFile({"A\r\n\x1A\x1A"}));
  const std::string before = files().Get("FOTOS.DBT");
  UseEditor(memo::kStoreText, {""});
  std::int32_t block = 1;
  memo::EditMemo(block, "");
  EXPECT_EQ(block, 0);
  EXPECT_EQ(memo::MemoEditResult, memo::kNothingToStore);
  // The old note is not counted as replaced either, though the record no longer points to it.
  EXPECT_EQ(files().Get("FOTOS.DBT"), before);
}

TEST_F(EditMemoTest, SavingAnExistingNoteAppendsACopyAndCountsTheOldBlocks) {
  // 600 characters, CR LF and two end markers make 604 bytes, so the note fills blocks 1 and 2 and
  // the next free block is 3.
  const std::string old_note = std::string(600, 'o') + "\r\n\x1A\x1A";
  Open({NoteField(1)}, DbtFile({old_note}));
  UseEditor(memo::kStoreText, {"neu"});
  std::int32_t block = 1;
  memo::EditMemo(block, "");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  // A stored line longer than 254 characters reaches the editor in pieces: 254 + 254 + 92 = 600.
  EXPECT_EQ(editor_lines,
            (Lines{std::string(254, 'o'), std::string(254, 'o'), std::string(92, 'o')}));
  EXPECT_EQ(block, 3);
  const std::string dbt = files().Get("FOTOS.DBT");
  EXPECT_EQ(dbt.substr(512, old_note.size()), old_note);
  EXPECT_EQ(dbt.substr(3 * 512), "neu\r\n\x1A\x1A");
  EXPECT_EQ(Long(dbt, 0), 4u);
  EXPECT_EQ(Long(dbt, 32), 2u);
  // Two of the three blocks below the next free one, 4, belong to the replaced note.
  EXPECT_DOUBLE_EQ(memo::ActiveMemos(), 1.0 - 2.0 / 3.0);
}

TEST_F(EditMemoTest, EditorResultDecidesTheBlock) {
  struct Case {
    std::uint16_t result;
    std::int32_t block;
  };
  for (const Case c : {Case{memo::kNothingToStore, 1}, Case{memo::kRemoveMemo, 0}}) {
    Open({NoteField(1)}, DbtFile({"A\r\n\x1A\x1A"}));
    const std::string before = files().Get("FOTOS.DBT");
    UseEditor(c.result, {"anders"});
    std::int32_t block = 1;
    memo::EditMemo(block, "");
    EXPECT_EQ(block, c.block) << c.result;
    // Neither result writes anything: the editor's text is dropped, and removal only sets the
    // block to 0.
    EXPECT_EQ(files().Get("FOTOS.DBT"), before);
  }
}

TEST_F(EditMemoTest, SoftBreaksRoundTrip) {
  OpenEmpty();
  memo::SoftBreakMarks = true;
  const Lines lines = {"Ein langer\xAE", "Satz", "Ende"};
  UseEditor(memo::kStoreText, lines);
  std::int32_t block = 0;
  memo::EditMemo(block, "");
  ASSERT_EQ(block, 1);
  // The mark 0xAE at a line's end is stored as 0x8D LF, a hard line end as CR LF.
  EXPECT_EQ(files().Get("FOTOS.DBT").substr(512), "Ein langer\x8D\nSatz\r\nEnde\r\n\x1A\x1A");
  // The second call only reads, so the lines captured below come from the file.
  UseEditor(memo::kNothingToStore);
  memo::EditMemo(block, "");
  EXPECT_EQ(editor_lines, lines);
}

TEST_F(EditMemoTest, ShowOptionOnlyDisplays) {
  Open({NoteField(1)}, DbtFile({"A\r\n\x1A\x1A"}));
  UseEditor(memo::kNothingToStore);
  std::int32_t block = 1;
  memo::EditMemo(block, "Show NoRestore NoStatus");
  EXPECT_TRUE(editor_view);
  EXPECT_EQ(editor_lines, Lines{"A"});
  EXPECT_FALSE(memo::MemoView);
  // The view flag and the line table must not outlive the call.
  EXPECT_FALSE(memo::MemoLines.Allocated());
}

TEST_F(EditMemoTest, WriteFailureKeepsTheBlockAndTheFile) {
  struct Case {
    const char* what;
    platform::FaultKind fault;
    std::int64_t free_space;
    int error;
  };
  for (const Case c :
       {Case{"write error", platform::FaultKind::kIoError, 1 << 20, platform::dos::kGeneralFailure},
        Case{"disk full", platform::FaultKind::kDiskFull, 1 << 20, platform::dos::kDiskFull},
        Case{"short write", platform::FaultKind::kShortWrite, 1 << 20, platform::dos::kDiskFull},
        Case{"no room", platform::FaultKind::kIoError, 100, 1004}}) {
    // The countdown is the number of writes that succeed before the fault. All four values must
    // hit a write, so a save has to make at least four; with fewer, the fault would not fire and
    // the block would change.
    for (int countdown = 0; countdown < 4; ++countdown) {
      Open({NoteField(1)}, DbtFile({"alt\r\n\x1A\x1A"}));
      const std::string before = files().Get("FOTOS.DBT");
      UseEditor(memo::kStoreText, {std::string(200, 'n'), std::string(200, 'n'), "n"});
      files().SetFreeSpace(c.free_space);
      // With only 100 bytes free the save is refused for lack of room, so no write fault is set
      // and the four rounds are alike.
      if (c.free_space > 1000) files().FailWriteAfter(countdown, c.fault);
      std::int32_t block = 1;
      memo::EditMemo(block, "");
      // Faults and space are reset before the next round puts its files in place.
      files().ClearFaults();
      files().SetFreeSpace(std::int64_t{1} << 40);
      EXPECT_EQ(block, 1) << c.what << countdown;
      // The editor asked for storing; the result is taken back so that a caller does not believe
      // the note was saved.
      EXPECT_EQ(memo::MemoEditResult, memo::kNothingToStore) << c.what << countdown;
      EXPECT_EQ(support::ErrorResult, c.error) << c.what << countdown;
      EXPECT_EQ(files().Get("FOTOS.DBT"), before) << c.what << countdown;
    }
  }
}

TEST_F(EditMemoTest, NewFileGetsItsEndMarkerBackAfterAFailedFirstNote) {
  OpenEmpty();
  const std::string before = files().Get("FOTOS.DBT");
  UseEditor(memo::kStoreText, {"A"});
  // The first write succeeds and the second fails, when the marker at byte 512 may already be
  // overwritten by the note.
  files().FailWriteAfter(1, platform::FaultKind::kIoError);
  std::int32_t block = 0;
  memo::EditMemo(block, "");
  EXPECT_NE(support::ErrorResult, 0);
  EXPECT_EQ(block, 0);
  EXPECT_EQ(files().Get("FOTOS.DBT"), before);
}

TEST_F(EditMemoTest, WithoutEditor) {
  Open({NoteField(1)}, DbtFile({"A\r\n\x1A\x1A"}));
  // Measured with the table open, so the comparison at the end covers only what EditMemo itself
  // takes.
  const std::size_t heap = platform_.heap().Used();
  std::int32_t block = 1;
  memo::EditMemo(block, "");
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext, "Editor-Unit EDIT ist nicht eingebunden. [EditMemo]");
  EXPECT_EQ(block, 1);
  EXPECT_FALSE(memo::MemoEditing);
  EXPECT_FALSE(memo::MemoLines.Allocated());
  EXPECT_EQ(platform_.heap().Used(), heap);
}

TEST_F(EditMemoTest, WithoutMemoFile) {
  std::string table = PhotoTable({});
  // Type byte 0x03 marks a table without memo fields, so USE succeeds without a memo file.
  table[0] = 0x03;
  files().Put("OHNE.DBF", table);
  table::USE("OHNE", nullptr, 0);
  ASSERT_EQ(support::ErrorResult, 0);
  std::int32_t block = 0;
  memo::EditMemo(block, "");
  EXPECT_EQ(support::ErrorResult, 1019);
  EXPECT_EQ(support::ErrorContext,
            table::CurrentWorkArea()->FileName + " No Memo Field [EditMemo]");
}

TEST_F(EditMemoTest, WithoutMemoryForTheLineTable) {
  Open({NoteField(1)}, DbtFile({"A\r\n\x1A\x1A"}));
  UseEditor(memo::kStoreText, {"B"});
  // The limit is set after opening, so that the shortage hits EditMemo and not USE.
  platform_.heap().SetLimit(platform_.heap().Used() + 1024 * 4 + 10000);
  std::int32_t block = 1;
  memo::EditMemo(block, "");
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, MemoName() + " [EditMemo]");
  EXPECT_EQ(block, 1);
}

TEST_F(EditMemoTest, NoteWithTooManyLinesIsShownButNotEdited) {
  memo::MemoMaxLines = 2;
  Open({NoteField(1)}, DbtFile({"1\r\n2\r\n3\r\n\x1A\x1A"}));
  const std::string before = files().Get("FOTOS.DBT");
  UseEditor(memo::kStoreText, {"gekürzt"});
  std::int32_t block = 1;
  memo::EditMemo(block, "");
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "Memo " + MemoName() + " hat mehr als 2 Zeilen [EditMemo]");
  // The editor is not even called: storing the two lines that fit would lose the third.
  EXPECT_TRUE(editor_lines.empty());
  EXPECT_EQ(block, 1);
  EXPECT_EQ(files().Get("FOTOS.DBT"), before);

  UseEditor(memo::kNothingToStore);
  memo::EditMemo(block, "SHOW");
  // Display changes nothing, so the first two lines are enough and no error is left over from the
  // refused edit.
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(editor_lines, (Lines{"1", "2"}));
}

}  // namespace
}  // namespace memo_test
