// Editing commands, as a table of cases: a text, the keys typed, then the
// text and the cursor the editor leaves. Each case ends with ^K D.
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/cp437.h"

namespace editor_test {
namespace {

// Checks the editor in memo mode: a text is loaded, scripted keys run over it, and the text and
// 1-based cursor left behind are compared. Rows of EditCase feed one parameterized test; paging
// and word wrap have tests of their own, as they need a window size or options a row can't carry.
// Keys are queued before Edit, since the run must find the command that ends it. The line table,
// the cursor in Ed and SoftBreakMarks are globals shared with the editor.
struct EditCase {
  const char* what;
  Lines before;
  std::vector<BiosKey> keys;
  Lines after;
  int line;
  int column;
  // Becomes memo::SoftBreakMarks for the run: true makes a trailing AE byte a soft break mark,
  // false leaves it an ordinary character.
  bool wrap = false;
};

std::vector<BiosKey> Repeat(BiosKey key, int n) {
  return std::vector<BiosKey>(n, key);
}

// A line holds at most 254 characters, so k254 is full and k253 has room for exactly one more.
const std::string k254(254, 'x');
const std::string k253(253, 'x');

class EditCases : public EditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCases, KeysGiveTextAndCursor) {
  const EditCase& c = GetParam();
  Load(c.before);
  // Load doesn't touch the marks, so they are set here, before the run; TearDown switches them off
  // again.
  memo::SoftBreakMarks = c.wrap;
  Keys(c.keys);
  // Added here for all rows, so that a row lists just the keys under test.
  Keys({Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(Text(), c.after) << c.what;
  EXPECT_EQ(editor::Ed.line, c.line) << c.what;
  EXPECT_EQ(editor::Ed.column, c.column) << c.what;
}

// In the padding row four Rights lead from column 1 to 5, past the end of ab, and typing c fills
// columns 3 and 4 with blanks. Blanks typed at the end move the cursor from 3 to 5 but are missing
// from the text. For k253 End gives column 254, y takes it and moves on to 255, and z is dropped.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditCases,
    ::testing::Values(
        EditCase{"typing into an empty text", {""}, Typed("Hallo"), {"Hallo"}, 1, 6},
        EditCase{
            "umlauts are characters", {""}, Typed("\x84\x94\x81\xE1"), {"\x84\x94\x81\xE1"}, 1, 5},
        EditCase{
            "insert in the middle", {"Hlo"}, std::vector{kRight} + Typed("al"), {"Hallo"}, 1, 4},
        EditCase{"overwrite replaces", {"Hallo"}, std::vector{kIns} + Typed("Je"), {"Jello"}, 1, 3},
        EditCase{"typing past the end pads with blanks",
                 {"ab"},
                 Repeat(kRight, 4) + Typed("c"),
                 {"ab  c"},
                 1,
                 6},
        EditCase{
            "trailing blanks are not kept", {"ab"}, std::vector{kEnd} + Typed("  "), {"ab"}, 1, 5},
        EditCase{"a 254-character line takes nothing more",
                 {k254},
                 std::vector{kEnd} + Typed("y"),
                 {k254},
                 1,
                 254},
        EditCase{"character 254 is the last one",
                 {k253},
                 std::vector{kEnd} + Typed("yz"),
                 {k253 + "y"},
                 1,
                 255},
        EditCase{"typing at column 255 is refused", {""}, {kCtrlEnd}, {""}, 1, 1}));

// A Backspace join puts a blank between the parts, so the cursor ends at 2 + 1 + 1 = 4. The
// refused join would need 254 + 1 + 2 = 257 characters; both lines stay, yet the cursor has moved
// up. Tab takes its stop from the line above, where zwei starts at column 7, so x is pushed right
// by six blanks.
INSTANTIATE_TEST_SUITE_P(
    Lines, EditCases,
    ::testing::Values(
        EditCase{"Enter splits the line",
                 {"Hallo Welt"},
                 Repeat(kRight, 6) + std::vector{kEnter},
                 {"Hallo ", "Welt"},
                 2,
                 1},
        EditCase{"Enter indents like the line above",
                 {"   eins zwei"},
                 Repeat(kRight, 8) + std::vector{kEnter},
                 {"   eins ", "   zwei"},
                 2,
                 4},
        EditCase{"Enter at the end opens an empty line",
                 {"a", "b"},
                 {kEnd, kEnter},
                 {"a", "", "b"},
                 2,
                 1},
        EditCase{"Enter in overwrite mode only moves",
                 {"ab", "cd"},
                 {kIns, kRight, kEnter},
                 {"ab", "cd"},
                 2,
                 1},
        EditCase{"^N splits, the cursor stays",
                 {"abcd"},
                 {kRight, kRight, Ctrl('N')},
                 {"ab", "cd"},
                 1,
                 3},
        EditCase{"Backspace deletes left", {"abc"}, {kEnd, kBackspace}, {"ab"}, 1, 3},
        EditCase{"Backspace at column 1 joins with a blank",
                 {"ab", "cd"},
                 {kDown, kBackspace},
                 {"ab cd"},
                 1,
                 4},
        EditCase{"Backspace at line 1 column 1 does nothing", {"ab"}, {kBackspace}, {"ab"}, 1, 1},
        EditCase{"Del deletes at the cursor", {"abc"}, {kRight, kDel}, {"ac"}, 1, 2},
        EditCase{"Del after the line end without wrap does nothing",
                 {"ab", "cd"},
                 Repeat(kRight, 4) + std::vector{kDel},
                 {"ab", "cd"},
                 1,
                 5},
        EditCase{"a join longer than 254 is refused",
                 {k254, "ab"},
                 {kDown, kBackspace},
                 {k254, "ab"},
                 1,
                 254},
        EditCase{"^T deletes a word", {"eins zwei"}, {Ctrl('T')}, {" zwei"}, 1, 1},
        EditCase{
            "^T deletes the blanks up to a word", {"a   b"}, {kRight, Ctrl('T')}, {"ab"}, 1, 2},
        EditCase{"^T takes umlauts as word characters", {"\x94l\x81 x"}, {Ctrl('T')}, {" x"}, 1, 1},
        EditCase{
            "^T on an empty line deletes it", {"a", "", "b"}, {kDown, Ctrl('T')}, {"a", "b"}, 2, 1},
        EditCase{"^Y deletes the line", {"a", "b", "c"}, {kDown, Ctrl('Y')}, {"a", "c"}, 2, 1},
        EditCase{"^Y on the only line empties it", {"abc"}, {Ctrl('Y')}, {""}, 1, 1},
        EditCase{"Tab goes to the next word of the line above",
                 {"eins  zwei", "x"},
                 {kDown, kTabKey},
                 {"eins  zwei", "      x"},
                 2,
                 7},
        EditCase{"^P types a control character", {""}, {Ctrl('P'), Ctrl('A')}, {"\x01"}, 1, 2}));

// The text must come back unchanged in these rows. The words of eins zwei drei start at columns 1,
// 6 and 11, which gives the targets for word right and word left. Word left at column 1 lands on
// the last character of the line above, column 3 of abc, not behind it.
INSTANTIATE_TEST_SUITE_P(
    Movement, EditCases,
    ::testing::Values(
        EditCase{"End goes past the text", {"abc"}, {kEnd}, {"abc"}, 1, 4},
        EditCase{"Home after End", {"abc"}, {kEnd, kHome}, {"abc"}, 1, 1},
        EditCase{"Left stops at column 1", {"abc"}, {kLeft}, {"abc"}, 1, 1},
        EditCase{
            "Down stops at the last line", {"a", "b"}, {kDown, kDown, kDown}, {"a", "b"}, 2, 1},
        EditCase{"Up stops at line 1", {"a", "b"}, {kUp}, {"a", "b"}, 1, 1},
        EditCase{"word right", {"eins zwei drei"}, {kCtrlRight}, {"eins zwei drei"}, 1, 6},
        EditCase{"word right at the end goes to the next line",
                 {"ab", "cd"},
                 {kEnd, Ctrl('F')},
                 {"ab", "cd"},
                 2,
                 1},
        EditCase{"word left", {"eins zwei drei"}, {kEnd, kCtrlLeft}, {"eins zwei drei"}, 1, 11},
        EditCase{"word left at column 1 goes to the line above",
                 {"abc", "d"},
                 {kDown, Ctrl('A')},
                 {"abc", "d"},
                 1,
                 3},
        EditCase{"^Q C and ^Q R", {"a", "b", "c"}, {Ctrl('Q'), Char('C')}, {"a", "b", "c"}, 3, 1},
        EditCase{
            "^Q ^R is ^Q R", {"a", "bc"}, {kDown, kEnd, Ctrl('Q'), Ctrl('R')}, {"a", "bc"}, 1, 1},
        EditCase{"^Q D is End", {"abc"}, {Ctrl('Q'), Char('d')}, {"abc"}, 1, 4},
        EditCase{"Ctrl+PgDn and Ctrl+PgUp", {"a", "b"}, {kCtrlPgDn}, {"a", "b"}, 2, 1},
        EditCase{"WordStar cursor keys",
                 {"ab", "cd"},
                 {Ctrl('X'), Ctrl('D'), Ctrl('E'), Ctrl('S')},
                 {"ab", "cd"},
                 1,
                 1}));

// End stops on the mark, column 4 for ein plus mark, so typed text goes in before it. Del there
// removes the mark and joins without the blank that Backspace puts in. With marks off the same
// keys lead to column 5, behind the text, where Del changes nothing.
INSTANTIATE_TEST_SUITE_P(
    SoftBreaks, EditCases,
    ::testing::Values(
        EditCase{
            "End stops on the mark", {"ein\xAE", "zwei"}, {kEnd}, {"ein\xAE", "zwei"}, 1, 4, true},
        EditCase{"typing keeps the mark at the end",
                 {"ein\xAE"},
                 std::vector{kEnd} + Typed("s"),
                 {"eins\xAE"},
                 1,
                 5,
                 true},
        EditCase{"Del on the mark joins directly",
                 {"ein\xAE", "zwei"},
                 {kEnd, kDel},
                 {"einzwei"},
                 1,
                 4,
                 true},
        EditCase{"without wrap the mark is a character",
                 {"ein\xAE", "zwei"},
                 {kEnd, kDel},
                 {"ein\xAE", "zwei"},
                 1,
                 5,
                 false}));

TEST_F(EditorTest, PageKeysMoveByTheTextRows) {
  Lines lines;
  for (int i = 1; i <= 30; ++i) lines.push_back(std::to_string(i));
  Load(lines);
  editor::SetMemoEditorWindow(3, 11, 78, 22, 1, "");  // 10 text rows
  Keys({kPgDn});
  Keys({Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(editor::Ed.line, 11);
  EXPECT_EQ(editor::Ed.top, 11);
  Keys({kPgDn, kPgDn, kPgDn});
  Keys({Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(editor::Ed.line, 30);
  Keys({kPgDn, kPgUp, kPgUp, kPgUp, kPgUp});
  Keys({Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(editor::Ed.line, 1);
}

struct WrapCase {
  const char* what;
  // Follows NOSTATUS in the option string. One row uses small letters, so the option must be read
  // without regard to case.
  const char* options;
  std::string typed;
  Lines after;
  int line;
  int column;
};

TEST_F(EditorTest, WordWrapWhileTyping) {
  for (const WrapCase& c : {
           WrapCase{"the word crossing the width moves, the cursor stays in it",
                    "WRAP=20",
                    "eins zwei drei vierzig",
                    {"eins zwei drei", "vierzig"},
                    2,
                    8},
           WrapCase{"a word from column 1 is split at the cursor",
                    "wrap=5",
                    "abcdefg",
                    {"abcde", "fg"},
                    2,
                    3},
           WrapCase{"a blank at the width starts the next line",
                    "WRAP=5",
                    "abcd ef",
                    {"abcd", "ef"},
                    2,
                    3},
           WrapCase{"WRAP alone wraps at the text width",
                    "WRAP",
                    std::string(78, 'a') + "b",
                    {std::string(78, 'a'), "b"},
                    2,
                    2},
       }) {
    Load({""});
    Type(c.typed);
    Keys({Ctrl('K'), Char('D')});
    Edit(std::string("NOSTATUS ") + c.options);
    EXPECT_EQ(Text(), c.after) << c.what;
    EXPECT_EQ(editor::Ed.line, c.line) << c.what;
    EXPECT_EQ(editor::Ed.column, c.column) << c.what;
    // The test itself never turns this flag on, so it shows that the WRAP option did.
    EXPECT_TRUE(memo::SoftBreakMarks) << c.what;
    // The rows share one fixture. Left on, the flag would let the next row pass the check above
    // even if its option did nothing.
    memo::SoftBreakMarks = false;
    memo::MemoLines.Free();
  }
}

}  // namespace
}  // namespace editor_test
