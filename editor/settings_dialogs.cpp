/*
 * Asks for settings and writes accepted answers into the state the editor reads: Settings, Ed,
 * DefaultFileExtension and NextLoadOffer. The text prompts go through AskText, and an empty answer
 * leaves everything as it was. The printer form works on local copies instead and stores them only
 * if it was not left with Esc. Where an answer is checked, the check comes before the assignment,
 * so a refused one changes no setting.
 */
#include "editor/settings_dialogs.h"

#include <cstdint>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/feedback.h"
#include "editor/file_mode.h"
#include "editor/input_prompt.h"
#include "editor/reformat.h"
#include "editor/settings.h"
#include "forms/get_fields.h"
#include "forms/picture.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "forms/text.h"
#include "memo/memo_lines.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"

namespace editor {
namespace {

constexpr int kNarrowest = 2;
constexpr int kWidest = 128;
constexpr std::size_t kMaxExtension = 3;
constexpr std::size_t kMaxName = 79;
constexpr char kInvalidExtension[] = ".,;:><|";

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

}  // namespace

bool ValidExtension(const std::string& extension) {
  return extension.size() <= kMaxExtension &&
         extension.find_first_of(kInvalidExtension) == std::string::npos;
}

int WrapWidthAnswer(const std::string& answer, int text_width) {
  // At most three digits get past this test, so std::stoi below can neither throw nor overflow.
  // "0" then gives the text width and "80" gives 80, while "1", "129", "-5" and "8x" all give -1.
  if (answer.empty() || answer.size() > 3 ||
      answer.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  const int width = std::stoi(answer);
  if (width == 0) return text_width;
  return width >= kNarrowest && width <= kWidest ? width : -1;
}

void ToggleWordWrap() {
  // No line is rewritten here: a mark already in a line merely starts or stops counting as the end
  // of its text (SoftMark).
  memo::SoftBreakMarks = !memo::SoftBreakMarks;
  DrawStatus();
}

void AskWrapWidth() {
  for (;;) {
    const std::string answer =
        AskText("Zeilenumbruchweite (0=Fenster Weite):", std::to_string(Settings.wrap_width));
    // Esc keeps the width.
    if (answer.empty()) return;
    const int width = WrapWidthAnswer(answer, Area.Width());
    if (width < 0) continue;
    // Ed holds the width for the current editing run and Settings carries it beyond that run, so
    // both change together.
    Ed.wrap_width = Settings.wrap_width = width;
    break;
  }
  if (memo::SoftBreakMarks) Reformat();
}

void PrinterSettings() {
  screen::MessageBox(std::string(30, ' ') + ";;;", std::string(1, screen::NoWaitKey1));
  const std::uint8_t attr = SlotAttr(kMessageTextSlot);
  const std::string title = "Druckerparameter";
  const int row = screen::MsgInputRow;
  forms::WriteAt(title, row, 40 - static_cast<int>(title.size()) / 2, attr);
  const int column = screen::MsgInputCol + 2;
  // The fields are bound to locals, so Esc can simply return with nothing to undo. SayGet is given
  // their addresses, so they must live until ReadGets is done.
  char port = Settings.printer_port;
  std::int16_t top = static_cast<std::int16_t>(Settings.top_margin);
  std::int16_t left = static_cast<std::int16_t>(Settings.left_margin);
  std::int16_t lines = static_cast<std::int16_t>(Settings.lines_per_page);
  forms::SayGet(column, row + 1, "LPT Drucker-Schnittstelle: ", &port, forms::kGetChar, 1, 0);
  forms::PICTURE("9");
  forms::SayGet(column, row + 2, "Oberkante (Linien).......: ", &top, forms::kGetInteger, 2, 0);
  forms::SetRange("0", "99");
  forms::SayGet(column, row + 3, "Linker Rand (Zeichen)....: ", &left, forms::kGetInteger, 2, 0);
  forms::SetRange("0", "99");
  forms::SayGet(column, row + 4, "Zeilen pro Seite.........: ", &lines, forms::kGetInteger, 2, 0);
  forms::SetRange("1", "99");
  // This flag is shared forms state, so its former value is put back once the form has been read.
  const bool escape_on = forms::GetsEscapeOn;
  forms::GetsEscapeOn = true;
  forms::ReadGets();
  forms::GetsEscapeOn = escape_on;
  screen::CloseMessageBox();
  if (forms::GetsExitCode == forms::kGetsEscape) return;
  // The port is one of the lists' 1-4, the page length never 0.
  Settings.printer_port = port >= '1' && port <= '4' ? port : '1';
  Settings.top_margin = top >= 0 ? top : 0;
  Settings.left_margin = left >= 0 ? left : 0;
  Settings.lines_per_page = lines >= 1 && lines <= 99 ? lines : kDefaultLinesPerPage;
}

void AskDirectory() {
  platform::FileSystem& files = platform::Current().files();
  std::string offered = Settings.current_dir;
  if (offered.empty()) offered = files.FullPath(".");
  if (!EndsWithSeparator(offered)) offered += '/';
  const std::string answer = AskText("Aktuelles Verzeichnis:", offered);
  if (answer.empty() || answer == offered) return;
  // The length test comes first, so a name over 79 characters never reaches ChangeDir; for any
  // other name the condition itself enters the directory.
  if (answer.size() > kMaxName || files.ChangeDir(answer) != 0) {
    return ShowMessage("Ungültiges Verzeichnis:;"_cp437 + answer + " CENTERTEXT");
  }
  // The stored path ends with a separator, as the offer does.
  Settings.current_dir = EndsWithSeparator(answer) ? answer : answer + '/';
}

void AskExtension() {
  const std::string answer = AskText("Standardextension:", DefaultFileExtension);
  if (answer.empty() || answer == DefaultFileExtension) return;
  if (!ValidExtension(answer)) return ShowMessage("Unzulässige Extension..."_cp437);
  DefaultFileExtension = answer;
  // The next load prompt offers the files of that extension; the text
  // keeps its own name, so that a save never writes to the mask.
  NextLoadOffer = "*." + answer;
}

void AskHelpFile() {
  const std::string answer = AskText("Hilfe-Datei:", Settings.help_file);
  // A longer name is cut to 79 characters; whether the file exists is not checked.
  if (!answer.empty()) Settings.help_file = answer.substr(0, kMaxName);
}

}  // namespace editor
