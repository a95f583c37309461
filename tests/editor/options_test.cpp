// The option words of an editing run and the settings commands with their
// dialogs.
#include <string>

#include "editor/block_files.h"
#include "editor/file_mode.h"
#include "editor/options.h"
#include "editor/search.h"
#include "editor/settings.h"
#include "editor/settings_dialogs.h"
#include "options_fixture.h"

namespace editor_test {
namespace {

TEST(EditOptionsTest, EachWordIsFoundAndRemoved) {
  struct Case {
    const char* command;
    bool no_backup, autosave, no_create, ruler, no_edit, full_screen;
    const char* rest;
  };
  for (const Case& c : {
           Case{"brief.txt nobackup", true, false, false, false, false, false, "brief.txt"},
           Case{"AutoSave Brief.txt", false, true, false, false, false, false, "Brief.txt"},
           Case{"x.txt NOCREATE ruler", false, false, true, true, false, false, "x.txt"},
           Case{"PLAIN", false, false, true, false, true, false, ""},
           // The ruler has no room on the whole screen.
           Case{"RULER FULLSCREEN", false, false, false, false, false, true, ""},
       }) {
    SCOPED_TRACE(c.command);
    const editor::EditOptions o = editor::ParseOptions(c.command);
    EXPECT_EQ(o.no_backup, c.no_backup);
    EXPECT_EQ(o.autosave, c.autosave);
    EXPECT_EQ(o.no_create, c.no_create);
    EXPECT_EQ(o.ruler, c.ruler);
    EXPECT_EQ(o.no_edit, c.no_edit);
    EXPECT_EQ(o.full_screen, c.full_screen);
    EXPECT_EQ(o.rest, c.rest);
  }
}

TEST_F(OptionsTest, NoBackupSavesWithoutABakFile) {
  Files().Put("BRIEF.TXT", "alt\r\n");
  Keys({Char('x'), kF2Key});
  Quit();
  EditFile("BRIEF.TXT NOBACKUP");
  EXPECT_EQ(Files().Get("BRIEF.TXT"), "xalt\r\n");
  EXPECT_FALSE(Files().Has("BRIEF.BAK"));
}

TEST_F(OptionsTest, NoCreateMakesNoFile) {
  Files().Put("BRIEF.TXT", "alt\r\n");
  // A nameless text cannot be saved, another file cannot be loaded.
  Keys({Char('x'), kF2Key});
  Wait();
  Keys({kEnter, kF3Key, Ctrl('Y')});
  Type("anders.txt");
  Keys({kEnter});
  Wait();
  Keys({kEnter, kQuit[0], kQuit[1], Char('J')});
  EditFile("NOCREATE");
  EXPECT_TRUE(Shown("Dateierstellung nicht zulässig."));
  EXPECT_TRUE(Shown("Dateierstellung unmöglich außer NONAME.TXT"));
  EXPECT_EQ(Files().Names().size(), 1u);
}

TEST_F(OptionsTest, AutosaveSavesAfter500ChangingKeys) {
  Files().Put("A.TXT", "");
  // 499 changing keys and the cursor keys between them save nothing.
  for (int i = 0; i < 249; ++i) Keys({Char('a'), kEnter, kUp, kDown});
  Keys({Char('b')});
  Keys({kQuit[0], kQuit[1], Char('J')});
  EditFile("A.TXT AUTOSAVE");
  EXPECT_EQ(Files().Get("A.TXT"), "");

  for (int i = 0; i < 250; ++i) Keys({Char('a'), kEnter});
  Keys({Char('z'), kQuit[0], kQuit[1], Char('J')});
  EditFile("A.TXT AUTOSAVE");
  std::string saved;
  for (int i = 0; i < 250; ++i) saved += "a\r\n";
  EXPECT_EQ(Files().Get("A.TXT"), saved + "\r\n");
}

// A block command or a replace changes the text as a typed key does: the
// one that follows 499 changing keys saves. The key typed after it makes
// the text modified again, so that the quit asks (and J answers) only
// when the command was counted; ^K and its second key are one command.
TEST_F(OptionsTest, BlockCommandsAndReplaceCountForAutosave) {
  struct Case {
    const char* what;
    std::vector<BiosKey> command;
    const char* saved;  // after the 499 blank lines
  };
  const BiosKey kBegin[] = {Ctrl('K'), Char('B')};
  const BiosKey kMark[] = {Ctrl('K'), Char('K')};
  const Case cases[] = {
      {"^K C",
       {kBegin[0], kBegin[1], kDown, kMark[0], kMark[1], Ctrl('K'), Char('C')},
       "eins\r\neins\r\nzwei\r\n"},
      {"^K V",
       {kDown, kBegin[0], kBegin[1], kEnd, kMark[0], kMark[1], kUp, kHome, Ctrl('K'), Char('V')},
       "zweieins\r\n"},
      {"^K Y", {kBegin[0], kBegin[1], kDown, kMark[0], kMark[1], Ctrl('K'), Char('Y')}, "zwei\r\n"},
      {"^K R", {Ctrl('K'), Char('R'), Char('B'), kEnter}, "neueins\r\nzwei\r\n"},
      {"^Q A",
       {Ctrl('Q'), Char('A'), Char('z'), Char('w'), Char('e'), Char('i'), kEnter, Char('d'),
        Char('r'), Char('e'), Char('i'), kEnter, Char('N'), kEnter},
       "eins\r\ndrei\r\n"},
  };
  for (const Case& c : cases) {
    editor::LastBlockFile.clear();
    editor::LastSearch = {};
    Files().Put("A.TXT", "eins\r\nzwei\r\n");
    Files().Put("B.TXT", "neu");
    for (int i = 0; i < 499; ++i) Keys({kEnter});
    Keys(c.command);
    Keys({Char('z'), kQuit[0], kQuit[1], Char('J')});
    EditFile("A.TXT AUTOSAVE NOBACKUP");
    const std::string saved = Files().Get("A.TXT");
    const std::size_t blank = 499 * 2;
    EXPECT_EQ(saved.find_first_not_of("\r\n"), blank) << c.what;
    EXPECT_EQ(saved.substr(std::min(blank, saved.size())), c.saved) << c.what;
  }
}

TEST_F(OptionsTest, TheRulerStandsBelowTheText) {
  Keys({kEnd});
  Wait();
  Quit();
  EditNote({"abc"}, "NOSTATUS RULER WRAP=12");
  // The frame's last row is 25; the ruler is the row above it, with the
  // wrap width marked.
  EXPECT_TRUE(Shown("│abc"));
  EXPECT_TRUE(Shown("│∙∙∙∙∙∙∙∙∙1∙]∙∙∙∙∙∙∙2"));
  EXPECT_EQ(memo::MemoViewLines, 22);
}

TEST(SettingsTest, WrapWidthAnswers) {
  struct Case {
    const char* answer;
    int width;
  };
  for (const Case& c : {Case{"0", 70}, Case{"2", 2}, Case{"128", 128}, Case{"1", -1},
                        Case{"200", -1}, Case{"x", -1}, Case{"-5", -1}}) {
    EXPECT_EQ(editor::WrapWidthAnswer(c.answer, 70), c.width) << c.answer;
  }
}

TEST(SettingsTest, ExtensionsWithSeparatorsAreRefused) {
  for (const char* bad : {"T.X", "A,B", "A;", ":", ">", "<", "|", "TEXT"}) {
    EXPECT_FALSE(editor::ValidExtension(bad)) << bad;
  }
  for (const char* good : {"DOC", "md", "1", ""}) EXPECT_TRUE(editor::ValidExtension(good)) << good;
}

TEST_F(OptionsTest, WordWrapIsSwitchedAndItsWidthAsked) {
  // 1 and 200 are asked again; 0 is the text width (78 inside the frame).
  Keys({Ctrl('O'), Char('W')});
  Wait();
  Keys({Ctrl('O'), Char('R')});
  Wait();
  Keys({Ctrl('Y'), Char('1'), kEnter, Ctrl('Y')});
  Type("200");
  Keys({kEnter, Ctrl('Y'), Char('0'), kEnter, Ctrl('O'), Char('W')});
  Quit();
  EditNote({""}, "");
  EXPECT_TRUE(Shown("Zeilenumbruch Ein"));
  EXPECT_TRUE(Shown("Zeilenumbruchweite (0=Fenster Weite):"));
  EXPECT_FALSE(memo::SoftBreakMarks);
  EXPECT_EQ(editor::Settings.wrap_width, 78);

  // The width stays for the next run.
  Quit();
  EditNote({""}, "");
  EXPECT_EQ(editor::Ed.wrap_width, 78);
}

TEST_F(OptionsTest, DefaultExtension) {
  Keys({kShiftF3, Ctrl('Y')});
  Type("T.X");
  Keys({kEnter});
  Wait();
  Keys({kEnter, kShiftF3, Ctrl('Y')});
  Type("DOC");
  Keys({kEnter, kF3Key});
  Wait();
  Keys({kEsc});
  Quit();
  EditFile("");
  EXPECT_TRUE(Shown("Unzulässige Extension..."));
  EXPECT_EQ(editor::DefaultFileExtension, "DOC");
  EXPECT_TRUE(Shown("Dateiaufruf: *.DOC"));
}

TEST_F(OptionsTest, CurrentDirectory) {
  ASSERT_EQ(Files().MakeDir("Briefe"), platform::dos::kOk);
  Files().Put("Briefe/B.TXT", "im Verzeichnis\r\n");
  Keys({kShiftF2, Ctrl('Y')});
  Type("Fehlt");
  Keys({kEnter});
  Wait();
  Keys({kEnter, kShiftF2, Ctrl('Y')});
  Type("Briefe");
  Keys({kEnter});
  Quit();
  EditFile("");
  EXPECT_TRUE(Shown("Ungültiges Verzeichnis:"));
  EXPECT_EQ(editor::Settings.current_dir, "Briefe/");
  // The program's own directory is back after the run; the next run
  // works in the one chosen.
  EXPECT_EQ(Files().CurrentDir(), "C:\\");
  Wait();
  Quit();
  EditFile("B.TXT");
  EXPECT_EQ(Files().CurrentDir(), "C:\\");
  EXPECT_TRUE(Shown("im Verzeichnis"));
}

TEST_F(OptionsTest, HelpFileName) {
  Keys({kShiftF1});
  Wait();
  Keys({Ctrl('Y')});
  Type("MEINE.HLP");
  Keys({kEnter});
  Quit();
  EditNote({""}, "");
  EXPECT_TRUE(Shown("Hilfe-Datei:"));
  EXPECT_EQ(editor::Settings.help_file, "MEINE.HLP");
}

TEST_F(OptionsTest, PrinterParameters) {
  // Port 7 is no port: LPT1. A full field goes on to the next one.
  Keys({kShiftF6});
  Wait();
  Keys({Char('7'), Ctrl('Y')});
  Type("2");
  Keys({kEnter, Ctrl('Y')});
  Type("5");
  Keys({kEnter, Ctrl('Y')});
  Type("60");
  Quit();
  EditNote({""}, "");
  EXPECT_TRUE(Shown("Druckerparameter"));
  EXPECT_TRUE(Shown("Zeilen pro Seite.........: "));
  EXPECT_EQ(editor::Settings.printer_port, '1');
  EXPECT_EQ(editor::Settings.top_margin, 2);
  EXPECT_EQ(editor::Settings.left_margin, 5);
  EXPECT_EQ(editor::Settings.lines_per_page, 60);
}

// The port is a digit: a letter typed by mistake is refused in the field,
// so that the digit after it is the port and nothing lands in the margin.
TEST_F(OptionsTest, ThePrinterPortTakesADigitOnly) {
  Keys({kShiftF6});
  Wait();
  Keys({Char('x'), Char('2'), kEnter, kEnter, kEnter});
  Quit();
  EditNote({""}, "");
  EXPECT_EQ(editor::Settings.printer_port, '2');
  EXPECT_EQ(editor::Settings.top_margin, 6);
}

}  // namespace
}  // namespace editor_test
