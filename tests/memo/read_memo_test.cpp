// Reading memos as this system and other programs write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memo_fixture.h"

namespace memo_test {
namespace {

using Lines = std::vector<std::string>;

// Stores raw memo bytes in a memo file, reads them with ReadMemo and compares the lines that
// result. ReadMemo leaves its result in program-wide state (MemoLines, MemoLineCount and flags
// such as MemoTooLong), from which Current copies the lines. A table of cases covers line ends,
// end marks and over-long lines; the single tests cover block numbers, limits, view mode and
// failures. The line store is allocated before ReadMemo runs, and a heap limit or read fault is
// set only after that, so that the setup does not meet it.
class ReadMemoTest : public MemoTest {
 protected:
  // Opens a memo file holding `stored` at block 1 and reads it.
  Lines Read(const std::string& stored, bool soft_marks = false) {
    Open({NoteField(1)}, DbtFile({stored}));
    // Set on every call, since the switch is program-wide and a value from an earlier read could
    // otherwise carry over.
    memo::SoftBreakMarks = soft_marks;
    // EXPECT rather than ASSERT, because the ASSERT macros work only in functions returning void.
    EXPECT_TRUE(memo::MemoLines.Allocate());
    EXPECT_TRUE(memo::ReadMemo(1)) << support::ErrorContext;
    return Current();
  }

  static Lines Current() {
    Lines lines;
    for (std::size_t n = 1; n <= memo::MemoLineCount; ++n) lines.push_back(memo::MemoLines.Line(n));
    return lines;
  }
};

struct ReadCase {
  const char* what;
  // The bytes exactly as in the file, end marks included; DbtFile adds none.
  std::string stored;
  // With marks on, a soft line end (8Dh 0Ah) leaves AEh at the end of its line; with marks off it
  // reads like a hard one.
  bool soft_marks;
  Lines lines;
};

// A line holds at most 254 characters, so 300 split into 254 and 46. If the line ends softly with
// marks on, the split comes at 253, leaving 47 and the mark.
const std::string kLong(300, 'x');
const std::string kFull(254, 'y');
// A memo whose first line end (CR LF or 8Dh 0Ah) is split between the
// first and the second piece of 512 bytes.
std::string SplitAtPiece(const std::string& line_end) {
  // 200 + 2 + 200 + 2 + 107 = 511 bytes come before line_end, so its first byte is the last of the
  // first piece and its second byte opens the next. Three lines are used because a single one of
  // that length would itself be split at 254.
  return std::string(200, 'a') + "\r\n" + std::string(200, 'b') + "\r\n" + std::string(107, 'c') +
         line_end + "d\r\n\x1A\x1A";
}

class ReadCases : public ReadMemoTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCases, GivesTheLines) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(Read(c.stored, c.soft_marks), c.lines) << c.what;
}

// Some literals are broken after \x8D or \x1A because a following B would be taken as another hex
// digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Memos, ReadCases,
    ::testing::Values(
        ReadCase{"dBASE III", "A\r\nB\r\n\x1A\x1A", false, {"A", "B"}},
        ReadCase{"one end marker", "A\r\nB\r\n\x1A", false, {"A", "B"}},
        ReadCase{"last line without line end", "A\r\nB\x1A\x1A", false, {"A", "B"}},
        ReadCase{"single line without line end", "Hallo Welt\x1A", false, {"Hallo Welt"}},
        ReadCase{"empty memo", "\x1A\x1A", false, {""}},
        ReadCase{"empty lines kept", "A\r\n\r\nB\r\n\x1A", false, {"A", "", "B"}},
        ReadCase{"LF only", "A\nB\n\x1A", false, {"A", "B"}},
        ReadCase{"CR only", "A\rB\r\x1A", false, {"A", "B"}},
        ReadCase{"soft line end without marks", "Ein\x8D\nSatz\r\n\x1A", false, {"Ein", "Satz"}},
        ReadCase{"soft line end with marks", "Ein\x8D\nSatz\r\n\x1A", true, {"Ein\xAE", "Satz"}},
        ReadCase{"8Dh alone is a character",
                 "A\x8D"
                 "B\r\n\x1A",
                 false,
                 {"A\x8D"
                  "B"}},
        ReadCase{"text after the end marker ignored",
                 "A\r\n\x1A"
                 "B\r\n",
                 false,
                 {"A"}},
        ReadCase{"no end marker: up to the end of the file", "A\r\nB", false, {"A", "B"}},
        ReadCase{"over-long line split",
                 kLong + "\r\n\x1A",
                 false,
                 {kLong.substr(0, 254), kLong.substr(254)}},
        ReadCase{"over-long soft line split with room for its mark",
                 kLong + "\x8D\n\x1A",
                 true,
                 {kLong.substr(0, 253), kLong.substr(253) + "\xAE"}},
        ReadCase{"line of exactly 254", kFull + "\r\nZ\r\n\x1A", false, {kFull, "Z"}},
        ReadCase{"CR LF across pieces",
                 SplitAtPiece("\r\n"),
                 false,
                 {std::string(200, 'a'), std::string(200, 'b'), std::string(107, 'c'), "d"}},
        ReadCase{
            "8Dh 0Ah across pieces",
            SplitAtPiece("\x8D\n"),
            true,
            {std::string(200, 'a'), std::string(200, 'b'), std::string(107, 'c') + "\xAE", "d"}}));

TEST_F(ReadMemoTest, CountsThePiecesRead) {
  // 604 stored bytes need two pieces of 512.
  Read(std::string(600, 'x') + "\r\n\x1A\x1A");
  EXPECT_EQ(memo::LastMemoBlocks, 2u);
}

TEST_F(ReadMemoTest, BlockZeroIsOneEmptyLine) {
  Open({NoteField(0)}, DbtFile({"A\r\n\x1A"}));
  ASSERT_TRUE(memo::MemoLines.Allocate());
  ASSERT_TRUE(memo::ReadMemo(0));
  EXPECT_EQ(Current(), Lines{""});
  // Zero pieces: block 0 stands for no note, so nothing is read from the file, yet there is still
  // one empty line.
  EXPECT_EQ(memo::LastMemoBlocks, 0u);
}

TEST_F(ReadMemoTest, BlockAtOrBeyondTheEndIsRefused) {
  Open({NoteField(1)}, DbtFile({"A\r\n\x1A"}));
  ASSERT_TRUE(memo::MemoLines.Allocate());
  // The file has 516 bytes, so block 2 would start past its end at 1024. Block 4194304 * 512 is
  // 2^31, one more than a signed 32-bit offset can hold.
  for (const std::int32_t block : {2, 99, 4194304, -1}) {
    support::ErrorResult = 0;
    EXPECT_FALSE(memo::ReadMemo(block)) << block;
    EXPECT_EQ(support::ErrorResult, 1003) << block;
    EXPECT_EQ(support::ErrorContext, MemoName());
    // A refused read leaves a single line, not the lines of an earlier memo.
    EXPECT_EQ(memo::MemoLineCount, 1);
  }
}

TEST_F(ReadMemoTest, KeepsAtMostMemoMaxLinesAndSaysSo) {
  memo::MemoMaxLines = 3;
  EXPECT_EQ(Read("1\r\n2\r\n3\r\n4\r\n5\r\n\x1A"), (Lines{"1", "2", "3"}));
  EXPECT_TRUE(memo::MemoTooLong);
  // Exactly three lines are not too long: the line end after the third does not open a fourth, and
  // the flag from the read before is reset.
  EXPECT_EQ(Read("1\r\n2\r\n3\r\n\x1A"), (Lines{"1", "2", "3"}));
  EXPECT_FALSE(memo::MemoTooLong);
}

TEST_F(ReadMemoTest, ViewModeStopsAfterThePieceThatFillsTheWindow) {
  std::string stored;
  for (int i = 0; i < 300; ++i) stored += "Zeile\r\n";
  memo::MemoView = true;
  memo::MemoViewLines = 5;
  Read(stored + "\x1A");
  EXPECT_EQ(memo::LastMemoBlocks, 1u);
  // Each line takes 7 bytes, so the first piece holds 73 whole lines (511 bytes) and one byte of
  // the next, which is not counted. The window asks for 5 lines, but the whole piece is kept.
  EXPECT_EQ(memo::MemoLineCount, 512 / 7);
  memo::MemoView = false;
}

TEST_F(ReadMemoTest, ShortOfMemoryForALine) {
  std::string stored;
  for (int i = 0; i < 100; ++i) stored += std::string(150, 'm') + "\r\n";
  Open({NoteField(1)}, DbtFile({stored + "\x1A"}));
  ASSERT_TRUE(memo::MemoLines.Allocate());
  // The lines need 100 * 150 = 15000 characters, far over the 5000 bytes left, so memory runs out
  // partway through the memo.
  platform_.heap().SetLimit(platform_.heap().Used() + 5000);
  EXPECT_FALSE(memo::ReadMemo(1));
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "Attempting to read memo " + MemoName());
  EXPECT_TRUE(memo::MemoLowMemory);
}

TEST_F(ReadMemoTest, ReadFailureIsReported) {
  Open({NoteField(1)}, DbtFile({"A\r\n\x1A"}));
  ASSERT_TRUE(memo::MemoLines.Allocate());
  // Set after Open, so that the first read made by ReadMemo is the one that fails.
  files().FailReadAfter(0);
  EXPECT_FALSE(memo::ReadMemo(1));
  EXPECT_EQ(support::ErrorResult, platform::dos::kReadFault);
  EXPECT_EQ(support::ErrorContext, MemoName());
}

}  // namespace
}  // namespace memo_test
