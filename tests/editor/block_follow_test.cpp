// The marked block stays on its text while lines are split and joined,
// and while characters come and go in its first and last line (typed,
// deleted or replaced): a text, the block marked with ^K B and ^K K, the
// keys, and where the block is then with the text it marks.
#include <ostream>
#include <string>
#include <vector>

#include "editor/blocks.h"
#include "editor/editor_state.h"
#include "editor/search.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

// The cursor to line and column, from the top of the text, then the keys.
KeyList At(int line, int column, const KeyList& then = {}) {
  KeyList keys{kCtrlPgUp};
  // Lines and columns count from 1; a 0 would become a huge count here. At(2, 4) is ^PgUp, one
  // Down and three Rights, which on "def" is right behind the line's end.
  keys.insert(keys.end(), static_cast<std::size_t>(line - 1), kDown);
  keys.insert(keys.end(), static_cast<std::size_t>(column - 1), kRight);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// The end column is the one behind the last marked character: {1, 3, 1, 5} on "abcdef" marks "cd".
struct Span {
  int start_line, start_column, end_line, end_column;
};

struct FollowCase {
  const char* what;
  Lines text;
  Span block;  // where ^K B and ^K K are given
  KeyList keys;
  Span after;    // end column 255: whole lines
  Lines marked;  // the block's parts between its line breaks
  const char* options = "NOSTATUS";
};

// googletest finds this function by the type of the parameter and names a failing case with it;
// otherwise it would print the bytes of the struct.
void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << c.what;
}

class BlockFollows : public EditorTest, public ::testing::WithParamInterface<FollowCase> {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    editor::LastSearch = {};
  }
};

TEST_P(BlockFollows, TheSameTextStaysMarked) {
  const FollowCase& c = GetParam();
  Load(c.text);
  // Both marks are reached from the top of the text, so the second does not depend on where the
  // first left the cursor.
  Keys(At(c.block.start_line, c.block.start_column, {Ctrl('K'), Char('B')}) +
       At(c.block.end_line, c.block.end_column, {Ctrl('K'), Char('K')}) + c.keys +
       KeyList{Ctrl('K'), Char('D')});
  Edit(c.options);
  EXPECT_TRUE(platform_.keys().Empty()) << c.what;
  const editor::TextBlock& b = editor::Ed.block;
  // The positions mean nothing without a marked block, so the test stops here if the mark is lost.
  ASSERT_TRUE(b.marked) << c.what;
  EXPECT_EQ(b.start_line, c.after.start_line) << c.what;
  EXPECT_EQ(b.start_column, c.after.start_column) << c.what;
  EXPECT_EQ(b.end_line, c.after.end_line) << c.what;
  EXPECT_EQ(b.end_column, c.after.end_column) << c.what;
  EXPECT_EQ(editor::BlockParts(), c.marked) << c.what;
}

const KeyList kEnterKey{kEnter};
const KeyList kDelKey{kDel};
const KeyList kBack{kBackspace};
// ^T: the word at the cursor; beyond the line end it joins the next line
// without a blank between.
const KeyList kWordKey{Ctrl('T')};

// ^Q A: the first occurrence replaced without asking.
KeyList Replace(const std::string& text, const std::string& by) {
  KeyList keys{Ctrl('Q'), Char('A')};
  for (const std::string& answer : {text, by, std::string("N")}) {
    for (const char c : answer) keys.push_back(Char(c));
    keys.push_back(kEnter);
  }
  return keys;
}

const FollowCase kSplitCases[] = {
    {"before the block in its line",
     {"abcdef"},
     {1, 3, 1, 5},
     At(1, 2, kEnterKey),
     {2, 2, 2, 4},
     {"cd"}},
    {"at the block's first character",
     {"abcdef"},
     {1, 3, 1, 5},
     At(1, 3, kEnterKey),
     {2, 1, 2, 3},
     {"cd"}},
    {"inside the block: it takes the new line break",
     {"abcdef"},
     {1, 2, 1, 5},
     At(1, 3, kEnterKey),
     {1, 2, 2, 3},
     {"b", "cd"}},
    {"right behind the block", {"abcdef"}, {1, 3, 1, 5}, At(1, 5, kEnterKey), {1, 3, 1, 5}, {"cd"}},
    {"in the last line of a block of several",
     {"abc", "defgh"},
     {1, 2, 2, 4},
     At(2, 2, kEnterKey),
     {1, 2, 3, 3},
     {"bc", "d", "ef"}},
    {"in the first line, before the block",
     {"abcd", "efg"},
     {1, 3, 2, 2},
     At(1, 2, kEnterKey),
     {2, 2, 3, 2},
     {"cd", "e"}},
    {"the new line's indent shifts the block",
     {"  abcd"},
     {1, 5, 1, 7},
     At(1, 4, kEnterKey),
     {2, 4, 2, 6},
     {"cd"}},
    {"in the last of whole lines",
     {"abc", "def", "x"},
     {1, 2, 3, 1},
     At(2, 2, kEnterKey),
     {1, 2, 3, 255},
     {"bc", "d", "ef", ""}},
    {"on a line before the block",
     {"ab", "cd"},
     {2, 1, 2, 3},
     At(1, 2, kEnterKey),
     {3, 1, 3, 3},
     {"cd"}},
    {"^N splits as Enter does",
     {"abcdef"},
     {1, 3, 1, 5},
     At(1, 2, {Ctrl('N')}),
     {2, 2, 2, 4},
     {"cd"}},
    {"word wrap moves the word with the block",
     {"aaaa bbbb"},
     {1, 6, 1, 8},
     At(1, 10, {Char('c')}),
     {2, 1, 2, 3},
     {"bb"},
     "NOSTATUS WRAP=10"},
};
INSTANTIATE_TEST_SUITE_P(Split, BlockFollows, ::testing::ValuesIn(kSplitCases));

// The way the lines are joined decides the new column. Del puts "ab" and "cdef" directly together,
// so column 2 becomes 4; Backspace leaves a blank between them and makes it 5. The \xAE behind
// "ab" must go in the join, or that block would start at 5 too. Whole lines that lose their
// closing line break end at a real column, here 4 behind "def", and no longer at 255.
const FollowCase kJoinCases[] = {
    {"with word wrap Del beyond the line end joins",
     {"ab", "cdef"},
     {2, 2, 2, 4},
     At(1, 3, kDelKey),
     {1, 4, 1, 6},
     {"de"},
     "NOSTATUS WRAP=20"},
    {"Backspace joins, with the blank between",
     {"ab", "cdef"},
     {2, 2, 2, 4},
     At(2, 1, kBack),
     {1, 5, 1, 7},
     {"de"}},
    {"the block's first and last line joined",
     {"abc", "def"},
     {1, 2, 2, 3},
     At(1, 4, kWordKey),
     {1, 2, 1, 6},
     {"bcde"}},
    {"a line joined to the block's last",
     {"abc", "def", "ghi"},
     {1, 2, 2, 3},
     At(2, 4, kWordKey),
     {1, 2, 2, 3},
     {"bc", "de"}},
    {"whole lines lose the line break joined away",
     {"abc", "def", "ghi"},
     {1, 1, 3, 1},
     At(2, 4, kWordKey),
     {1, 1, 2, 4},
     {"abc", "def"}},
    {"lines joined before the block",
     {"a", "b", "cd"},
     {3, 1, 3, 2},
     At(1, 2, kWordKey),
     {2, 1, 2, 2},
     {"c"}},
    {"with word wrap Del on the soft break joins directly",
     {"ab\xAE", "cdef"},
     {2, 2, 2, 4},
     At(1, 3, kDelKey),
     {1, 4, 1, 6},
     {"de"},
     "NOSTATUS WRAP=20"},
};
INSTANTIATE_TEST_SUITE_P(Join, BlockFollows, ::testing::ValuesIn(kJoinCases));

// A change moves the block ends that lie behind it. ^T at column 2 of "abcd ef" removes "bcd": the
// start, whose own text is gone, falls back to column 2, and the end goes from 7 to 4. The Tab
// puts "x" at column 4, below the "cd" of the line above. A replacement of the whole block belongs
// to the block, so with "xyz" for "cd" the start stays and the end grows from 6 to 7.
const FollowCase kColumnsCases[] = {
    {"^T deletes a word before the block",
     {"ab cdef"},
     {1, 5, 1, 7},
     At(1, 1, kWordKey),
     {1, 3, 1, 5},
     {"de"}},
    {"^T deletes into the block",
     {"abcd ef"},
     {1, 3, 1, 7},
     At(1, 2, kWordKey),
     {1, 2, 1, 4},
     {" e"}},
    {"Tab before the block",
     {"ab cd", "xyz"},
     {2, 2, 2, 3},
     At(2, 1, {kTabKey}),
     {2, 5, 2, 6},
     {"y"}},
    {"a longer replacement before the block",
     {"ab cd ef"},
     {1, 4, 1, 6},
     At(1, 1, Replace("ab", "xxxx")),
     {1, 6, 1, 8},
     {"cd"}},
    {"a shorter one inside the block",
     {"abcdef"},
     {1, 2, 1, 6},
     At(1, 1, Replace("cd", "x")),
     {1, 2, 1, 5},
     {"bxe"}},
    {"a longer one at the block's end",
     {"ab cd"},
     {1, 4, 1, 6},
     At(1, 1, Replace("cd", "xyz")),
     {1, 4, 1, 7},
     {"xyz"}},
};
INSTANTIATE_TEST_SUITE_P(Columns, BlockFollows, ::testing::ValuesIn(kColumnsCases));

}  // namespace
}  // namespace editor_test
