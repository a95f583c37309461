// The memo file of a work area: opened by USE, closed with the table,
// created empty; the start-up's slots and window.
#include <gtest/gtest.h>

#include <string>

#include "memo_fixture.h"

namespace memo_test {
namespace {

// Checks the life of a memo file beside its table: creation, opening and closing through USE, the
// start-up state, and storing, reading and copying notes without an editor. The tests read the
// file's bytes directly, above all the next free block at offset 0 and the count of replaced
// blocks at offset 32 of the 512-byte header. Notes start on 512-byte blocks, and block 0 stands
// for no note. Failing calls must return 0 or an empty text, set ErrorResult and leave the file
// unchanged.
class MemoFilesTest : public MemoTest {
 protected:
  bool IsClosed(const std::string& name) {
    platform::FileHandle h = platform::kNoHandle;
    // An exclusive open succeeds only while nobody else holds the file. A file that does not exist
    // also gives false here.
    if (files().Open(name, platform::Access::kRead, platform::Share::kExclusive, h) != 0)
      return false;
    // Without this the probe itself would keep the file open.
    files().Close(h);
    return true;
  }
};

TEST_F(MemoFilesTest, UseOpensAndClosingClosesTheMemoFile) {
  Open({NoteField(0)}, DbtFile({}));
  EXPECT_EQ(MemoName(), table::MemoFileName(table::CurrentWorkArea()->FileName));
  EXPECT_FALSE(IsClosed("FOTOS.DBT"));
  const std::size_t open_heap = platform_.heap().Used();
  table::USE("", nullptr, 0);
  EXPECT_EQ(memo::CurrentMemoFile(), nullptr);
  EXPECT_TRUE(IsClosed("FOTOS.DBT"));
  // Closing must give back the memory taken for the memo file, not just its handle.
  EXPECT_LT(platform_.heap().Used(), open_heap);
}

TEST_F(MemoFilesTest, OpenFailures) {
  files().Put("FOTOS.DBF", PhotoTable({NoteField(0)}));
  table::USE("FOTOS", nullptr, 0);
  const std::string table_name = table::NameWithoutExtension(table::CurrentWorkArea()->FileName);
  // The table itself stays open, as its name can still be read; only the memo file is absent.
  EXPECT_EQ(support::ErrorResult, platform::dos::kFileNotFound);
  EXPECT_EQ(support::ErrorContext, table_name + ".DBT [USE or PACK]");
  EXPECT_EQ(memo::CurrentMemoFile(), nullptr);

  files().Put("FOTOS.DBT", DbtFile({}));
  support::ErrorResult = 0;
  memo::MemoOpen(table_name);
  ASSERT_EQ(support::ErrorResult, 0);
  // A second open without a close in between is refused.
  memo::MemoOpen(table_name);
  EXPECT_EQ(support::ErrorResult, 1007);
  EXPECT_EQ(support::ErrorContext, table_name + ".DBT [USE or PACK]");

  memo::MemoClose();
  // Set after MemoClose, so the limit counts from the memory in use without a memo file.
  platform_.heap().SetLimit(platform_.heap().Used() + 207);
  memo::MemoOpen(table_name);
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(memo::CurrentMemoFile(), nullptr);
}

TEST_F(MemoFilesTest, CreateMemoFileWritesANewEmptyFile) {
  memo::CreateMemoFile("NEU.DBF");
  ASSERT_EQ(support::ErrorResult, 0);
  // 512 header bytes with 1 as the next free block, low byte first, then a single end marker where
  // block 1 begins.
  std::string expected(513, '\0');
  expected[0] = 1;
  expected[512] = '\x1A';
  EXPECT_EQ(files().Get("NEU.DBT"), expected);
}

TEST_F(MemoFilesTest, FailedCreateLeavesNoFile) {
  files().FailWriteAfter(0, platform::FaultKind::kShortWrite);
  memo::CreateMemoFile("NEU");
  EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
  EXPECT_EQ(support::ErrorContext, "NEU.DBT [CreateMemoFile]");
  // The file was already created when its first write failed, so it has to be deleted again.
  EXPECT_FALSE(files().Has("NEU.DBT"));
}

TEST_F(MemoFilesTest, StartUpFillsTheMemoSlotsAndTheWindow) {
  const table::EngineHookTable& hooks = table::EngineHooks;
  EXPECT_TRUE(hooks.MemoOpen && hooks.MemoClose && hooks.MemoPack && hooks.MemoCreate &&
              hooks.MemoCopy && hooks.MemoWriteText && hooks.MemoEdit);
  // The editor's slot stays empty at start-up; until something fills it, EditMemo reports error
  // 220.
  EXPECT_FALSE(hooks.EditText);
  EXPECT_EQ(memo::MemoWindow.X1, 1);
  EXPECT_EQ(memo::MemoWindow.Y2, 25);
  EXPECT_EQ(memo::MemoWindow.X2, 80);
  EXPECT_EQ(memo::MemoWindow.Frame, 1);
  EXPECT_EQ(memo::MemoWindow.Title, "");
}

TEST_F(MemoFilesTest, SetMemoWindowTakesRowsFirstInCoordMode) {
  memo::SetMemoWindow(3, 11, 78, 22, 65, "Verlassen mit F10 / Hilfe mit F1");
  EXPECT_EQ(memo::MemoWindow.X1, 3);
  EXPECT_EQ(memo::MemoWindow.Y1, 11);
  EXPECT_EQ(memo::MemoWindow.X2, 78);
  EXPECT_EQ(memo::MemoWindow.Y2, 22);
  EXPECT_EQ(memo::MemoWindow.Frame, 65);
  EXPECT_EQ(memo::MemoWindow.Title, "Verlassen mit F10 / Hilfe mit F1");
  support::CoordMode = true;
  // The same window with each pair swapped: row 11 before column 3, row 22 before column 78. The
  // title of 90 characters is cut to 80.
  memo::SetMemoWindow(11, 3, 22, 78, 1, std::string(90, 't'));
  // The mode is global and would swap the arguments of later calls.
  support::CoordMode = false;
  EXPECT_EQ(memo::MemoWindow.X1, 3);
  EXPECT_EQ(memo::MemoWindow.Y1, 11);
  EXPECT_EQ(memo::MemoWindow.X2, 78);
  EXPECT_EQ(memo::MemoWindow.Y2, 22);
  EXPECT_EQ(memo::MemoWindow.Title.size(), 80u);
}

TEST_F(MemoFilesTest, ActiveMemosFromTheHeader) {
  struct Case {
    std::uint32_t next_free;
    std::uint32_t replaced;
    double active;
  };
  // The share is 1 - replaced / (next_free - 1): for 5 and 1 that is 1 - 1/4 = 0.75. With 1 or 0
  // as next free block there is nothing to divide by and the result is 1; 9 replaced of 4 would be
  // negative and gives 0.
  for (const Case c :
       {Case{1, 0, 1.0}, Case{0, 5, 1.0}, Case{5, 0, 1.0}, Case{5, 1, 0.75}, Case{5, 9, 0.0}}) {
    std::string dbt = DbtFile({"A\x1A\x1A"});
    PutLong(dbt, 0, c.next_free);
    PutLong(dbt, 32, c.replaced);
    Open({NoteField(1)}, dbt);
    EXPECT_DOUBLE_EQ(memo::ActiveMemos(), c.active) << c.next_free << "/" << c.replaced;
  }
  table::USE("", nullptr, 0);
  // Without a memo file the share is still 1, but the error is set.
  EXPECT_DOUBLE_EQ(memo::ActiveMemos(), 1.0);
  EXPECT_EQ(support::ErrorResult, 1019);
}

TEST_F(MemoFilesTest, MemoWriteTextStoresTheTextAsItIs) {
  files().Put("FOTOS.DBT", "");
  memo::CreateMemoFile("FOTOS");
  Open({NoteField(0)}, files().Get("FOTOS.DBT"));
  // Text of blanks alone counts as no note, and the file keeps its 513 bytes.
  EXPECT_EQ(memo::MemoWriteText("   "), 0);
  EXPECT_EQ(files().Get("FOTOS.DBT").size(), 513u);
  EXPECT_EQ(memo::MemoWriteText("Hallo\r\nWelt"), 1);
  EXPECT_EQ(memo::MemoWriteText("Zwei"), 2);
  const std::string dbt = files().Get("FOTOS.DBT");
  // The text takes 11 bytes and its markers 2; the zero after them is the filling up to block 2.
  // Unlike a save from the editor, no CR LF is added.
  EXPECT_EQ(dbt.substr(512, 14), std::string("Hallo\r\nWelt\x1A\x1A") + '\0');
  EXPECT_EQ(dbt.substr(1024), "Zwei\x1A\x1A");
  EXPECT_EQ(Long(dbt, 0), 3u);
  EXPECT_EQ(memo::MemoText(1, 1), "Hallo\r\nWelt");
  EXPECT_EQ(memo::MemoText(1, 2), "Zwei");
}

TEST_F(MemoFilesTest, MemoWriteTextFailureLeavesTheFile) {
  Open({NoteField(0)}, DbtFile({"A\r\n\x1A\x1A"}));
  const std::string before = files().Get("FOTOS.DBT");
  // The text with its two markers would take only six bytes, yet ten free bytes are refused.
  files().SetFreeSpace(10);
  EXPECT_EQ(memo::MemoWriteText("Text"), 0);
  EXPECT_EQ(support::ErrorResult, 1004);
  EXPECT_EQ(support::ErrorContext, MemoName());
  files().SetFreeSpace(1 << 20);
  // Each round reuses the file the previous one had to restore, and each must hit a write, so
  // storing makes at least three.
  for (int countdown = 0; countdown < 3; ++countdown) {
    files().FailWriteAfter(countdown, platform::FaultKind::kIoError);
    EXPECT_EQ(memo::MemoWriteText("Text"), 0) << countdown;
    EXPECT_NE(support::ErrorResult, 0) << countdown;
    EXPECT_EQ(files().Get("FOTOS.DBT"), before) << countdown;
  }
}

TEST_F(MemoFilesTest, MemoTextJoinsLinesWithCrLf) {
  Open({NoteField(1)}, DbtFile({"Ein\x8D\nSatz\r\nletzte\x1A", "x\x1A"}));
  // A soft break, 0x8D LF, is read as CR LF, and a single end marker is enough to end a note.
  EXPECT_EQ(memo::MemoText(1, 1), "Ein\r\nSatz\r\nletzte");
  EXPECT_EQ(memo::MemoText(1, 0), "");
  // Block 9 lies beyond the file's two notes.
  EXPECT_EQ(memo::MemoText(1, 9), "");
  EXPECT_EQ(support::ErrorResult, 1003);
  EXPECT_EQ(memo::StoreMemoText(1, "neu"), 3);
  EXPECT_EQ(memo::MemoText(1, 3), "neu");
}

TEST_F(MemoFilesTest, MemoCopyBetweenAreas) {
  files().Put("QUELLE.DBF", PhotoTable({NoteField(1)}));
  // The text behind the end marker is not part of the note and must not be copied.
  files().Put("QUELLE.DBT", DbtFile({std::string(700, 'q') + "\r\nEnde\x1A" + "Rest"}));
  table::Select(2);
  table::USE("QUELLE", nullptr, 0);
  ASSERT_EQ(support::ErrorResult, 0);
  // MemoCopy stores into the current area, so area 1 has to be selected again.
  table::Select(1);
  Open({NoteField(1)}, DbtFile({"A\r\n\x1A\x1A"}));
  EXPECT_EQ(memo::MemoCopy(2, 0), 0);
  const std::int32_t block = memo::MemoCopy(2, 1);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(block, 2);
  // The copy starts at block 2, behind the existing note, and ends with two markers although its
  // source had one.
  EXPECT_EQ(files().Get("FOTOS.DBT").substr(1024), std::string(700, 'q') + "\r\nEnde\x1A\x1A");
  EXPECT_EQ(memo::MemoText(1, block), memo::MemoText(2, 1));

  const std::string before = files().Get("FOTOS.DBT");
  EXPECT_EQ(memo::MemoCopy(2, 5), 0);
  EXPECT_EQ(support::ErrorResult, 1003);
  // The error names the receiving memo file, not the one that was read.
  EXPECT_EQ(support::ErrorContext, MemoName() + " [AppendFrom/CopyTo]");
  EXPECT_EQ(memo::MemoCopy(3, 1), 0);
  EXPECT_EQ(support::ErrorResult, 1019);
  EXPECT_EQ(files().Get("FOTOS.DBT"), before);
}

}  // namespace
}  // namespace memo_test
