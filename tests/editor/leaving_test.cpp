// How a run ends: the edit result the memo store acts on, and the
// questions before a changed text is given up.
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace editor_test {
namespace {

// Runs the editor on queued keys and checks what it leaves behind: the edit result, the text and,
// where it matters, the keys not read and the tones played. Blank text at the end gives
// kRemoveMemo if there was content at entry, and kNothingToStore if there was none. The later
// tests narrow the heap or the line table, or set the unsaved flag, all of which are shared state,
// and put it back at their end.
struct ResultCase {
  const char* what;
  Lines before;
  std::vector<BiosKey> keys;
  std::uint16_t result;
  Lines after;
};

TEST_F(EditorTest, EditResultAtTheEnd) {
  const BiosKey kd[] = {Ctrl('K'), Char('D')};
  // Giving up a text changes the result only, not the lines: after Del, Esc and J the text is
  // still "bc". With N the run goes on, so a second Del makes "abc" into "c" before ^K D stores
  // it.
  for (const ResultCase& c : {
           ResultCase{"unchanged", {"abc"}, {kd[0], kd[1]}, memo::kNothingToStore, {"abc"}},
           ResultCase{"changed", {"abc"}, {Char('x'), kd[0], kd[1]}, memo::kStoreText, {"xabc"}},
           ResultCase{"cleared", {"abc"}, {Ctrl('Y'), kd[0], kd[1]}, memo::kRemoveMemo, {""}},
           ResultCase{"cleared, then new text typed",
                      {"abc", "def"},
                      {Ctrl('Y'), Ctrl('Y'), Char('n'), Char('e'), Char('u'), kd[0], kd[1]},
                      memo::kStoreText,
                      {"neu"}},
           ResultCase{"empty at entry and typed", {""}, {Char('a'), kF10}, memo::kStoreText, {"a"}},
           ResultCase{"empty at entry, typed and deleted again",
                      {""},
                      {Char('a'), kBackspace, kEnter, kd[0], kd[1]},
                      memo::kNothingToStore,
                      {"", ""}},
           ResultCase{"only blank lines left",
                      {"abc"},
                      {Ctrl('Y'), kEnter, kEnter, kCtrlEnd},
                      memo::kRemoveMemo,
                      {"", "", ""}},
           ResultCase{"Ctrl+End keeps", {"abc"}, {kDel, kCtrlEnd}, memo::kStoreText, {"bc"}},
           ResultCase{"Alt+X keeps", {"abc"}, {kDel, kAltX}, memo::kStoreText, {"bc"}},
           ResultCase{"^W keeps", {"abc"}, {kDel, Ctrl('W')}, memo::kStoreText, {"bc"}},
           ResultCase{"Esc on an unchanged text", {"abc"}, {kEsc}, memo::kNothingToStore, {"abc"}},
           ResultCase{"Esc on a changed text, J",
                      {"abc"},
                      {kDel, kEsc, Char('j')},
                      memo::kNothingToStore,
                      {"bc"}},
           ResultCase{"Esc on a changed text, N goes on",
                      {"abc"},
                      {kDel, kEsc, Char('N'), kDel, kd[0], kd[1]},
                      memo::kStoreText,
                      {"c"}},
           ResultCase{"^K Q on a changed text, J",
                      {"abc"},
                      {kDel, Ctrl('K'), Char('q'), Char('J')},
                      memo::kNothingToStore,
                      {"bc"}},
       }) {
    Load(c.before);
    editor::ExtendedKeys[0x44] = editor::kLeaveSaving;  // F10, as the catalogue binds it
    Keys(c.keys);
    Edit();
    EXPECT_EQ(memo::MemoEditResult, c.result) << c.what;
    EXPECT_EQ(Text(), c.after) << c.what;
    // A key left over means the run ended early or a question was not asked, and it would also
    // spill into the next case.
    EXPECT_TRUE(platform_.keys().Empty()) << c.what;
    memo::MemoLines.Free();
  }
}

TEST_F(EditorTest, ShowDisplaysWithoutReadingKeys) {
  Load({"Zeile 1", "Zeile 2"});
  platform_.keys().Add(Char('x'));
  Edit("Show NoRestore NoStatus");
  EXPECT_EQ(memo::MemoEditResult, memo::kNothingToStore);
  // The x must still be queued: had the run read it, the first line would be "xZeile 1".
  EXPECT_FALSE(platform_.keys().Empty());
  EXPECT_EQ(Text(), (Lines{"Zeile 1", "Zeile 2"}));
}

TEST_F(EditorTest, TextTypedBeforeAFailedSaveCountsAsChanged) {
  Load({"neu"});
  memo::MemoTextUnsaved = true;
  // No key here changes the text, so only the flag set above can lead to kStoreText.
  Keys({kF10});
  editor::ExtendedKeys[0x44] = editor::kLeaveSaving;
  Edit();
  memo::MemoTextUnsaved = false;
  EXPECT_EQ(memo::MemoEditResult, memo::kStoreText);
}

TEST_F(EditorTest, KeysWithoutACommandBeep) {
  Load({"abc"});
  Keys({Ctrl('Z'), Ctrl('K'), Char('1'), Ctrl('K'), Char('D')});
  Edit();
  int beeps = 0;
  for (const int tone : platform_.memory_speaker().tones) beeps += tone == 2200;
  // One beep for ^Z and one for ^K 1, which counts as a single failed command; the closing ^K D
  // adds none.
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(Text(), Lines{"abc"});
}

TEST_F(EditorTest, UnderASmallHeapALineGetsNoNewStorageButKeepsItsOwn) {
  Load({"eins", "zwei"});
  // Measured after Load, so both lines already have their blocks. The 1000 bytes left still let
  // Enter add an empty line.
  platform_.heap().SetLimit(platform_.heap().Used() + 1000);
  Keys({kEnd, Char('s'), kEnter, Char('x'), Ctrl('K'), Char('D')});
  Edit();
  // "einss" fits the block "eins" has; the new line's "x" needs a block.
  EXPECT_EQ(Text(), (Lines{"einss", "", "zwei"}));
  EXPECT_TRUE(memo::MemoLowMemory);
  EXPECT_EQ(platform_.memory_speaker().tones.front(), 990);
  platform_.heap().SetLimit(std::size_t{64} << 20);
}

TEST_F(EditorTest, TheLineTableLimitIsShown) {
  // The three lines loaded fill the table, so Enter would need a fourth. It is refused with a
  // message, which takes the Esc; ^K D then ends the run.
  memo::MemoMaxLines = 3;
  Load({"a", "b", "c"});
  Keys({kEnter});
  platform_.keys().Add(kEsc);  // the message's key
  Keys({Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(Text(), (Lines{"a", "b", "c"}));
  // A failed EXPECT does not leave the test, so the limit is put back in that case too.
  memo::MemoMaxLines = 1024;
}

}  // namespace
}  // namespace editor_test
