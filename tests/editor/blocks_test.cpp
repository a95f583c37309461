// Block, search and whole-text commands as a table of cases: a text, the
// keys typed (ending the run with ^K D), and the text the editor leaves.
// A key after a command that shows a message answers the message.
#include <string>
#include <vector>

#include "editor/block_files.h"
#include "editor/search.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

// n may be 0, which gives an empty list, but not negative, as the cast would turn that into a huge
// count.
KeyList Times(int n, BiosKey key) {
  return KeyList(static_cast<std::size_t>(n), key);
}

const KeyList kBegin{Ctrl('K'), Char('B')};
const KeyList kEndMark{Ctrl('K'), Char('K')};
// This command switches: given once it hides the marked block, given again it shows it.
const KeyList kHide{Ctrl('K'), Char('H')};
const KeyList kCopy{Ctrl('K'), Char('C')};
const KeyList kMove{Ctrl('K'), Char('V')};
const KeyList kDelete{Ctrl('K'), Char('Y')};
// The blank answers a waiting message. If none came, it would go into the text instead, where the
// comparison of the lines can show it.
const KeyList kAnswer{Char(' ')};
constexpr BiosKey kF7{0, 0x41};
constexpr BiosKey kF8{0, 0x42};
constexpr BiosKey kShiftF10{0, 0x5D};

// Find (^Q F) or replace (^Q A) with the answers to the prompts.
KeyList Find(const std::string& text, const std::string& options) {
  // Both prompts are ended with Enter even when the options are empty; without it the keys that
  // follow would run into the prompt.
  return KeyList{Ctrl('Q'), Char('F')} + Typed(text) + KeyList{kEnter} + Typed(options) +
         KeyList{kEnter};
}
KeyList Replace(const std::string& text, const std::string& by, const std::string& options) {
  // An empty replacement is just its Enter. The options decide which keys a row must add: without
  // N each occurrence waits for an answer, and with C a message waits at the end.
  return KeyList{Ctrl('Q'), Char('A')} + Typed(text) + KeyList{kEnter} + Typed(by) +
         KeyList{kEnter} + Typed(options) + KeyList{kEnter};
}
KeyList ReadBlock(const std::string& name) {
  return KeyList{Ctrl('K'), Char('R')} + Typed(name) + KeyList{kEnter};
}

// The keys start at the top left of the text. Where a row is about the cursor's place, it types a
// letter at the end, so that the place shows in the lines.
struct BlockCase {
  const char* what;
  Lines before;
  KeyList keys;
  Lines after;
};

class BlockCases : public EditorTest, public ::testing::WithParamInterface<BlockCase> {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The last search and the last block file are global and outlast an edit, so a row could
    // otherwise depend on the rows run before it.
    editor::LastSearch = {};
    editor::LastBlockFile.clear();
    // Each file brings an edge of its own: two lines with a closing line break, one line of 400
    // characters, one of exactly 254, and one without a line break at its end.
    Files().Put("ZWEI.TXT", "1\r\n2\r\n");
    Files().Put("LANG.TXT", std::string(400, 'L') + "\r\n");
    Files().Put("VOLL.TXT", std::string(254, 'v') + "\r\n");
    Files().Put("EINE.TXT", "eine");
  }
  void TearDown() override {
    memo::MemoMaxLines = 1024;
    EditorTest::TearDown();
  }
  platform::MemoryFileSystem& Files() { return platform_.memory_files(); }
};

TEST_P(BlockCases, KeysGiveText) {
  const BlockCase& c = GetParam();
  Load(c.before);
  Keys(c.keys);
  // These keys end each row's run, so a row must leave no prompt or message open, or that would
  // take them.
  Keys({Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(Text(), c.after) << c.what;
  EXPECT_TRUE(platform_.keys().Empty()) << c.what;
}

// Four characters short of the limit of 254. Copying the 7 of "bcdefgh" behind it gives 257, and
// so does turning the "b" of k250 + " b" into six characters.
const std::string k250(250, 'a');

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockCases,
    ::testing::Values(
        BlockCase{"^K K at column 1 of line 5 marks lines 2-4 whole",
                  {"1", "2", "3", "4", "5"},
                  KeyList{kDown} + kBegin + Times(3, kDown) + kEndMark + kDelete,
                  {"1", "5"}},
        BlockCase{
            "F7 and F8 mark too", {"1", "2", "3"}, KeyList{kF7, kDown, kF8} + kDelete, {"2", "3"}},
        BlockCase{"delete inside a line",
                  {"Hallo Welt"},
                  Times(6, kRight) + kBegin + KeyList{kEnd} + kEndMark + kDelete,
                  {"Hallo "}},
        BlockCase{"delete across lines joins the rest",
                  {"abcdef", "ghijkl"},
                  Times(2, kRight) + kBegin + KeyList{kDown} + kEndMark + kDelete,
                  {"abijkl"}},
        BlockCase{"delete of everything leaves one empty line",
                  {"1", "2"},
                  kBegin + KeyList{kDown, kEnd} + kEndMark + kDelete,
                  {""}},
        BlockCase{"a block whose ends coincide is no block",
                  {"abc"},
                  kBegin + kEndMark + kDelete,
                  {"abc"}},
        BlockCase{"copy within a line",
                  {"abc def"},
                  kBegin + Times(3, kRight) + kEndMark + KeyList{kEnd} + kCopy,
                  {"abc defabc"}},
        BlockCase{"copy whole lines",
                  {"1", "2", "3"},
                  kBegin + KeyList{kDown} + kEndMark + KeyList{kDown} + kCopy,
                  {"1", "2", "1", "3"}},
        BlockCase{"copy across lines into a line",
                  {"abcdef", "ghijkl", "xy"},
                  Times(2, kRight) + kBegin + KeyList{kDown} + kEndMark +
                      KeyList{kDown, kHome, kRight} + kCopy,
                  {"abcdef", "ghijkl", "xcdef", "ghy"}},
        BlockCase{"copy inside the block does nothing",
                  {"abcdef"},
                  kBegin + KeyList{kEnd} + kEndMark + Times(3, kLeft) + kCopy,
                  {"abcdef"}},
        BlockCase{"copy past 254 characters is refused",
                  {k250, "bcdefgh"},
                  KeyList{kDown} + kBegin + KeyList{kEnd} + kEndMark + KeyList{kUp, kEnd} + kCopy +
                      kAnswer,
                  {k250, "bcdefgh"}},
        BlockCase{"move lines behind themselves",
                  {"1", "2", "3", "4"},
                  kBegin + Times(2, kDown) + kEndMark + Times(2, kDown) + kMove,
                  {"3", "1", "2", "4"}},
        BlockCase{"move lines before themselves",
                  {"1", "2", "3", "4"},
                  Times(2, kDown) + kBegin + KeyList{kDown} + kEndMark + Times(3, kUp) + kMove,
                  {"3", "1", "2", "4"}},
        BlockCase{
            "move across lines",
            {"abcdef", "ghijkl", "x"},
            Times(2, kRight) + kBegin + KeyList{kDown} + kEndMark + KeyList{kDown, kEnd} + kMove,
            {"abijkl", "xcdef", "gh"}},
        BlockCase{"move within a line, forwards",
                  {"abc def"},
                  kBegin + Times(3, kRight) + kEndMark + KeyList{kEnd} + kMove,
                  {" defabc"}},
        BlockCase{"move within a line, backwards",
                  {"abc def"},
                  Times(4, kRight) + kBegin + KeyList{kEnd} + kEndMark + KeyList{kHome} + kMove,
                  {"defabc "}},
        BlockCase{"the moved block stays marked",
                  {"1", "2", "3"},
                  kBegin + KeyList{kDown} + kEndMark + Times(2, kDown) + kMove + kDelete,
                  {"2", "3"}},
        BlockCase{"a hidden block is not deleted, shown again it is",
                  {"1", "2", "3"},
                  kBegin + KeyList{kDown} + kEndMark + kHide + kDelete + kHide + kDelete,
                  {"2", "3"}},
        BlockCase{"the block moves with a line inserted above it",
                  {"a", "b", "c"},
                  KeyList{kDown} + kBegin + KeyList{kDown} + kEndMark + Times(2, kUp) +
                      KeyList{kEnd, kEnter} + kDelete,
                  {"a", "", "c"}},
        BlockCase{"the block moves with a line deleted above it",
                  {"a", "b", "c", "d"},
                  Times(2, kDown) + kBegin + KeyList{kDown} + kEndMark + Times(3, kUp) +
                      KeyList{Ctrl('Y')} + kDelete,
                  {"b", "d"}},
        BlockCase{"the block keeps its text while typing before it",
                  {"abc def"},
                  Times(4, kRight) + kBegin + KeyList{kEnd} + kEndMark + KeyList{kHome} +
                      Typed("xy") + kDelete,
                  {"xyabc "}},
        BlockCase{
            "and while deleting before it",
            {"abc def"},
            Times(4, kRight) + kBegin + KeyList{kEnd} + kEndMark + KeyList{kHome, kDel} + kDelete,
            {"bc "}},
        BlockCase{"^Q B and ^Q K go to the block",
                  {"abcdef"},
                  Times(2, kRight) + kBegin + Times(2, kRight) + kEndMark + KeyList{kEnd} +
                      KeyList{Ctrl('Q'), Char('B')} + Typed("<") + KeyList{Ctrl('Q'), Char('K')} +
                      Typed(">"),
                  {"ab<cd>ef"}}));

// A closing line break in the file puts the rest of the cursor's line on a line of its own, so
// "XY" stands alone after "2"; "eine" has none and stays inside the line. The answer "eine" also
// finds EINE.TXT without its extension. Too long lines are split at 254: 400 becomes 254 and 146,
// and "abc" with 254 behind it becomes 254 and 3. The read text is marked afterwards, so ^K Y
// takes it out again.
INSTANTIATE_TEST_SUITE_P(
    ReadBlock, BlockCases,
    ::testing::Values(
        BlockCase{"several lines; the rest of the line on its own",
                  {"abXY"},
                  Times(2, kRight) + ReadBlock("zwei.txt"),
                  {"ab1", "2", "XY"}},
        BlockCase{
            "one line inside a line", {"abXY"}, Times(2, kRight) + ReadBlock("eine"), {"abeineXY"}},
        BlockCase{"the read lines are the block", {"x"}, ReadBlock("zwei.txt") + kDelete, {"x"}},
        BlockCase{"a long line is split, never cut",
                  {""},
                  ReadBlock("lang.txt"),
                  {std::string(254, 'L'), std::string(146, 'L')}},
        BlockCase{"a line grown past 254 by the text before it is split",
                  {"abc"},
                  KeyList{kEnd} + ReadBlock("voll.txt"),
                  {"abc" + std::string(251, 'v'), "vvv"}},
        BlockCase{"a missing file: the picker, Esc changes nothing",
                  {"x"},
                  ReadBlock("fehlt.txt") + KeyList{kEsc},
                  {"x"}},
        BlockCase{"an empty answer reads nothing", {"x"}, ReadBlock(""), {"x"}}));

INSTANTIATE_TEST_SUITE_P(
    Search, BlockCases,
    ::testing::Values(
        BlockCase{"find puts the cursor on the text",
                  {"eins zwei", "drei zwei"},
                  Find("zwei", "") + Typed("X"),
                  {"eins Xzwei", "drei zwei"}},
        BlockCase{"U ignores case", {"eins zwei"}, Find("ZWEI", "u") + Typed("X"), {"eins Xzwei"}},
        BlockCase{
            "case counts without U", {"eins zwei"}, Find("ZWEI", "") + kAnswer, {"eins zwei"}},
        BlockCase{"U with umlauts",
                  {"\x8Epfel \x84pfel"},
                  Find("\x84pfel", "U") + Typed("X"),
                  {"X\x8Epfel \x84pfel"}},
        BlockCase{"W finds whole words only",
                  {"zweite zwei"},
                  Find("zwei", "W") + Typed("X"),
                  {"zweite Xzwei"}},
        BlockCase{"B searches towards line 1",
                  {"zwei", "x zwei", "zwei"},
                  KeyList{kDown, kEnd} + Find("zwei", "B") + Typed("X"),
                  {"zwei", "x Xzwei", "zwei"}},
        BlockCase{"B passes to the line above",
                  {"zwei", "x zwei", "zwei"},
                  KeyList{kDown} + Times(2, kRight) + Find("zwei", "B") + Typed("X"),
                  {"Xzwei", "x zwei", "zwei"}},
        BlockCase{"G starts at line 1",
                  {"zwei", "zwei"},
                  KeyList{kDown} + Find("zwei", "G") + Typed("X"),
                  {"Xzwei", "zwei"}},
        BlockCase{"G with B starts at the last line, from its end",
                  {"zwei a zwei", "b"},
                  Find("zwei", "GB") + Typed("X"),
                  {"zwei a Xzwei", "b"}},
        BlockCase{"^L finds the next one",
                  {"zwei zwei"},
                  Find("zwei", "") + KeyList{Ctrl('L')} + Typed("X"),
                  {"zwei Xzwei"}},
        BlockCase{"C counts a find", {"zwei"}, Find("zwei", "C") + kAnswer, {"zwei"}}));

INSTANTIATE_TEST_SUITE_P(
    Replace, BlockCases,
    ::testing::Values(
        BlockCase{
            "G N replaces every one", {"a b a b a"}, Replace("a", "xx", "GN"), {"xx b xx b xx"}},
        BlockCase{
            "N 2 replaces two", {"a b a b a", "a"}, Replace("a", "xx", "N2"), {"xx b xx b a", "a"}},
        BlockCase{"asking: J, N, J",
                  {"a b a b a"},
                  Replace("a", "xx", "G") + Typed("JNJ"),
                  {"xx b a b xx"}},
        BlockCase{"other keys are ignored, V ends",
                  {"a b a b a"},
                  Replace("a", "xx", "G") + Typed("jzv"),
                  {"xx b a b a"}},
        BlockCase{"Esc ends", {"a b a"}, Replace("a", "xx", "G") + KeyList{kEsc}, {"a b a"}},
        BlockCase{"U and W", {"Ab ab abc"}, Replace("ab", "z", "GNUW"), {"z z abc"}},
        BlockCase{"B replaces backwards",
                  {"a a", "a"},
                  KeyList{kDown} + Replace("a", "x", "GNB"),
                  {"x x", "x"}},
        BlockCase{"a replacement that contains the text ends",
                  {"a a"},
                  Replace("a", "aa", "GN"),
                  {"aa aa"}},
        BlockCase{"an empty replacement removes", {"a-b-c"}, Replace("-", "", "GN"), {"abc"}},
        BlockCase{"C counts", {"a a"}, Replace("a", "b", "GNC") + kAnswer, {"b b"}},
        BlockCase{"nothing found", {"a a"}, Replace("q", "b", "GN") + kAnswer, {"a a"}},
        BlockCase{"a line past 254 is refused, never cut",
                  {k250 + " b", "b"},
                  Replace("b", "cccccc", "GN") + kAnswer,
                  {k250 + " b", "b"}}));

INSTANTIATE_TEST_SUITE_P(
    WholeText, BlockCases,
    ::testing::Values(
        BlockCase{"go to line",
                  {"1", "2", "3"},
                  KeyList{Ctrl('O'), Char('N')} + Typed("2") + KeyList{kEnter} + Typed("X"),
                  {"1", "X2", "3"}},
        BlockCase{"go to a line past the end: the last",
                  {"1", "2", "3"},
                  KeyList{Ctrl('O'), Char('N')} + Typed("99") + KeyList{kEnter} + Typed("X"),
                  {"1", "2", "X3"}},
        BlockCase{"go to line 0 does nothing",
                  {"1", "2"},
                  KeyList{kDown, Ctrl('O'), Char('N')} + Typed("0") + KeyList{kEnter} + Typed("X"),
                  {"1", "X2"}},
        BlockCase{"clear the text, J", {"1", "2"}, KeyList{kShiftF10} + Typed("J"), {""}},
        BlockCase{"clear the text, N", {"1", "2"}, KeyList{kShiftF10} + Typed("N"), {"1", "2"}}));

}  // namespace
}  // namespace editor_test
