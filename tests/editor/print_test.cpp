// Printing the text: the bytes each printer port receives.
#include <string>

#include "editor/print_text.h"
#include "editor/settings.h"
#include "options_fixture.h"

namespace editor_test {
namespace {

class PrintTest : public OptionsTest {
 protected:
  // F6 answered J, the run left unchanged.
  void PrintNote(const Lines& lines) {
    Keys({kF6, Char('J')});
    Unhurried(static_cast<int>(lines.size()) + 1);
    Quit();
    EditNote(lines, "");
  }
};

std::string Margin(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "\r\n";
  return text;
}

// 120 lines, 54 to the page: form feeds after lines 54, 108 and 120, each
// followed by the top margin; every line after the left margin.
TEST_F(PrintTest, PagesMarginsAndFormFeeds) {
  Lines lines;
  std::string expected = Margin(6);
  for (int n = 1; n <= 120; ++n) {
    lines.push_back("Zeile " + std::to_string(n) + "  ");
    expected += std::string(10, ' ') + "Zeile " + std::to_string(n) + "\r\n";
    if (n == 54 || n == 108 || n == 120) expected += "\f" + Margin(6);
  }
  PrintNote(lines);
  EXPECT_EQ(Printers().Output(0), expected);
  EXPECT_EQ(Printers().Closes(0), 1);
  EXPECT_TRUE(Shown("Escape-Taste bricht Druckvorgang ab."));
}

TEST_F(PrintTest, SettingsShapeThePage) {
  struct Case {
    const char* what;
    char port;
    int top, left, per_page;
    int printed_port;
    std::string bytes;
  };
  for (const Case& c : {
           Case{"no margins, two lines a page", '2', 0, 0, 2, 1, "a\r\nb\r\n\fc\r\n\f"},
           Case{"margins", '3', 1, 2, 54, 2, "\r\n  a\r\n  b\r\n  c\r\n\f\r\n"},
           // 0 and 100 lines a page print as the default, never divide.
           Case{"zero lines a page", '1', 0, 0, 0, 0, "a\r\nb\r\nc\r\n\f"},
           Case{"100 lines a page", '1', 0, 0, 100, 0, "a\r\nb\r\nc\r\n\f"},
           Case{"no port 9: LPT1", '9', 0, 0, 54, 0, "a\r\nb\r\nc\r\n\f"},
       }) {
    SCOPED_TRACE(c.what);
    editor::Settings.printer_port = c.port;
    editor::Settings.top_margin = c.top;
    editor::Settings.left_margin = c.left;
    editor::Settings.lines_per_page = c.per_page;
    std::size_t before[4];
    for (int port = 0; port < 4; ++port) before[port] = Printers().Output(port).size();
    Keys({kF6, Char('J')});
    Unhurried();
    Quit();
    EditNote({"a", "b", "c"}, "");
    for (int port = 0; port < 4; ++port) {
      EXPECT_EQ(Printers().Output(port).substr(before[port]), port == c.printed_port ? c.bytes : "")
          << port;
    }
    memo::MemoLines.Free();
  }
}

TEST_F(PrintTest, LinesPerPageOutsideTheDialogsRangeIsTheDefault) {
  for (const int setting : {0, -1, 100, 1000}) {
    EXPECT_EQ(editor::PrintedLinesPerPage(setting), editor::kDefaultLinesPerPage) << setting;
  }
  EXPECT_EQ(editor::PrintedLinesPerPage(1), 1);
  EXPECT_EQ(editor::PrintedLinesPerPage(99), 99);
}

// Esc while printing makes the current line the last; the page still ends.
TEST_F(PrintTest, EscapeStopsAfterTheCurrentLine) {
  editor::Settings.top_margin = 0;
  editor::Settings.left_margin = 0;
  Keys({kF6, Char('J'), kEsc});
  Unhurried();
  Quit();
  EditNote({"a", "b", "c"}, "");
  EXPECT_EQ(Printers().Output(0), "a\r\n\f");
}

TEST_F(PrintTest, NAndEscPrintNothing) {
  Keys({kF6});
  Wait();
  Keys({Char('N'), kF6, kEsc});
  Quit();
  EditNote({"a"}, "");
  EXPECT_TRUE(Shown("Drucken ?"));
  EXPECT_EQ(Printers().Output(0), "");
}

TEST_F(PrintTest, APrinterNotReadyIsShown) {
  Printers().SetStatus(0, platform::kPrinterOutOfPaper | platform::kPrinterSelected);
  Keys({kF6, Char('J')});
  Wait();
  Keys({kEnter});
  Quit();
  EditNote({"a"}, "");
  EXPECT_TRUE(Shown("Drucker nicht bereit"));
  EXPECT_EQ(Printers().Output(0), "");
}

// A command destination that fails shows it only when the job is closed.
TEST_F(PrintTest, AFailureAtCloseIsShown) {
  editor::Settings.printer_port = '2';
  Printers().FailNextClose(1, platform::dos::kDeviceWriteFault);
  Keys({kF6, Char('J')});
  Unhurried();
  Keys({kEnter});
  Quit();
  EditNote({"a"}, "");
  EXPECT_TRUE(Shown("Fehler beim Drucken auf LPT2."));
}

// A text-mode port (lp, CUPS) receives the same text: every byte is
// printed as text, none as a printer control.
TEST_F(PrintTest, ATextModePortGetsTheText) {
  Printers().SetTextMode(0, true);
  editor::Settings.top_margin = 0;
  editor::Settings.left_margin = 1;
  PrintNote({"Grüße"_cp437});
  EXPECT_EQ(Printers().TextOutput(0), " Grüße\r\n\f"_cp437);
  EXPECT_EQ(Printers().TextOutput(0), Printers().Output(0));
}

TEST_F(PrintTest, KPPrintsTheWholeTextWithoutABlock) {
  editor::Settings.top_margin = 0;
  editor::Settings.left_margin = 0;
  Keys({Ctrl('K'), Char('P'), Char('J')});
  Unhurried();
  Quit();
  EditNote({"a", "b"}, "");
  EXPECT_EQ(Printers().Output(0), "a\r\nb\r\n\f");
}

// ^K P with a block marked prints the block's lines only: here line 2,
// marked from its start to the start of line 3.
TEST_F(PrintTest, KPPrintsTheMarkedBlock) {
  editor::Settings.top_margin = 0;
  editor::Settings.left_margin = 0;
  Keys({kDown, Ctrl('K'), Char('B'), kDown, Ctrl('K'), Char('K'), Ctrl('K'), Char('P'), Char('J')});
  Unhurried();
  Quit();
  EditNote({"a", "b", "c"}, "");
  EXPECT_EQ(Printers().Output(0), "b\r\n\f");
}

}  // namespace
}  // namespace editor_test
