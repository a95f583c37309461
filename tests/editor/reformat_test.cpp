// ^B: the paragraph at the cursor joined and broken again at the wrap
// width.
#include <string>

#include "editor/settings.h"
#include "options_fixture.h"

namespace editor_test {
namespace {

const BiosKey kReformat = Ctrl('B');
const BiosKey kStore[] = {Ctrl('K'), BiosKey{'D', 0}};

class ReformatTest : public OptionsTest {};

TEST_F(ReformatTest, ReformattingTable) {
  const std::string x100(100, 'x');
  std::string y199;
  for (int i = 0; i < 100; ++i) y199 += i == 0 ? "y" : " y";
  struct Case {
    const char* what;
    Lines before;
    const char* options;
    Lines after;
    int line;  // the cursor's line afterwards
  };
  for (const Case& c : {
           Case{"joined",
                {"eins zwei", "drei vier", "", "fünf"},
                "WRAP=20",
                {"eins zwei drei vier", "", "fünf"},
                2},
           Case{"broken", {"aaa bbb ccc ddd"}, "WRAP=7", {"aaa bbb", "ccc ddd"}, 2},
           Case{"indented like the line", {"  aa bb cc"}, "WRAP=6", {"  aa", "  bb", "  cc"}, 3},
           Case{"soft breaks joined", {"eins\xAE", "zwei"}, "WRAP=20", {"eins zwei"}, 1},
           Case{"a long word is passed over",
                {std::string(254, 'w'), "a b"},
                "WRAP=10",
                {std::string(254, 'w'), "a b"},
                2},
           Case{"first space beyond the width",
                {"abcdefghij k", "l"},
                "WRAP=5",
                {"abcdefghij k", "l"},
                2},
           Case{"empty line: only the cursor moves", {"", "a", "b"}, "WRAP=20", {"", "a", "b"}, 2},
           Case{"word wrap off: nothing", {"a", "b"}, "", {"a", "b"}, 1},
           // The join would pass 254 characters: not made, and the
           // reformatting goes on with the next line instead of looping.
           Case{"a refused join",
                {x100, y199, ""},
                "WRAP=128",
                {x100, y199.substr(0, 127), y199.substr(128), ""},
                4},
       }) {
    SCOPED_TRACE(c.what);
    Keys({kReformat});
    Unhurried();
    Keys({kStore[0], kStore[1]});
    EditNote(c.before, std::string("NOSTATUS ") + c.options);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(editor::Ed.line, c.line);
    for (const std::string& line : Text()) EXPECT_LE(line.size(), 254u);
    memo::MemoLines.Free();
    memo::SoftBreakMarks = false;
  }
}

// The lines after a marked block's end count as empty: the paragraph ends
// with the block.
TEST_F(ReformatTest, AParagraphEndsWithTheMarkedBlock) {
  Keys({Ctrl('K'), Char('B'), kDown, Ctrl('K'), Char('K'), kUp, kReformat});
  Unhurried();
  Keys({kStore[0], kStore[1]});
  EditNote({"eins zwei", "drei vier", "fünf"}, "NOSTATUS WRAP=40");
  EXPECT_EQ(Text(), (Lines{"eins zwei", "drei vier", "fünf"}));
}

TEST_F(ReformatTest, ABreakAtTheLineStartIsTooLong) {
  Keys({kReformat});
  Wait();
  Keys({kEnter, kStore[0], kStore[1]});
  EditNote({"     abcdefghijkl mn"}, "NOSTATUS WRAP=8");
  EXPECT_TRUE(Shown("Zeile zu lang... Nur 254 Zeichen sind erlaubt."));
  EXPECT_EQ(Text(), Lines{"     abcdefghijkl mn"});
}

TEST_F(ReformatTest, ChangingTheWidthWithWrapOnReformats) {
  Keys({Ctrl('O'), Char('R'), Ctrl('Y'), Char('5'), kEnter});
  Unhurried();
  Keys({kStore[0], kStore[1]});
  EditNote({"ab cd ef"}, "NOSTATUS WRAP=20");
  EXPECT_EQ(Text(), (Lines{"ab cd", "ef"}));
}

TEST_F(ReformatTest, AutosaveSavesBeforeReformatting) {
  Files().Put("A.TXT", "eins\r\nzwei\r\n");
  Keys({Char('x'), kReformat});
  Keys({kQuit[0], kQuit[1], Char('J')});
  EditFile("A.TXT AUTOSAVE WRAP=20");
  EXPECT_EQ(Files().Get("A.TXT"), "xeins\r\nzwei\r\n");
}

// A window made narrower with word wrap on asks "Text neu formattieren?
// j/N": j reformats at the new text width, any other key leaves the text.
TEST_F(ReformatTest, AResizedWindowOffersToReformat) {
  struct Case {
    BiosKey answer;
    Lines after;
    int width;
  };
  for (const Case& c : {Case{Char('j'), {"aa bb cc dd ee ff", "gg"}, 18},
                        Case{kEnter, {"aa bb cc dd ee ff gg"}, 60}}) {
    editor::SetMemoEditorWindow(3, 11, 24, 22, 1, "");
    Load({"aa bb cc dd ee ff gg"});
    platform_.keyboard().SetFlags(platform::kScrollLock | platform::kLeftShift);
    Keys({kLeft, kLeft, kEsc});
    Wait();
    Keys({c.answer});
    Unhurried();
    Keys({kStore[0], kStore[1]});
    Edit("NOSTATUS WRAP=60");
    EXPECT_TRUE(Shown("Text neu formattieren? j/N"));
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(editor::Settings.wrap_width, c.width);
    memo::MemoLines.Free();
    memo::SoftBreakMarks = false;
  }
}

}  // namespace
}  // namespace editor_test
