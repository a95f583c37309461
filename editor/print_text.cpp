#include "editor/print_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/settings.h"
#include "editor/text_store.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"
#include "support/keys.h"
#include "support/printer_status.h"

namespace editor {
namespace {

constexpr std::uint8_t kFormFeed = 0x0C;
constexpr std::uint8_t kEscape = 27;
constexpr int kMostLinesPerPage = 99;

bool PrinterOk(std::uint8_t status) {
  constexpr std::uint8_t kMask =
      platform::kPrinterSelected | platform::kPrinterOutOfPaper | platform::kPrinterIoError;
  return (status & kMask) == platform::kPrinterSelected;
}

// One print job on one port; every byte is checked and, after a failure,
// sent again until the user gives up.
class PrintJob {
 public:
  explicit PrintJob(int port) : port_(port) {}

  // False once the user chose to abort.
  bool Write(const std::string& bytes) {
    platform::Printers& printers = platform::Current().printers();
    for (const char c : bytes) {
      while (!PrinterOk(printers.Print(port_, static_cast<std::uint8_t>(c)))) {
        if (Ask("Drucker nicht bereit ;Wiederhoeln oder Abbrechen?", "WA") == 'A') return false;
      }
    }
    return true;
  }
  bool TopMargin() {
    std::string lines;
    for (int n = 0; n < Settings.top_margin; ++n) lines += "\r\n";
    return Write(lines);
  }

 private:
  int port_;
};

// A key waiting before a line is read: Esc makes that line the last.
bool EscapePressed() {
  return support::KeyReady() && platform::Current().keyboard().ReadBiosKey().ascii == kEscape;
}

bool AskToPrint() {
  for (;;) {
    const std::uint8_t answer = Ask("Drucken ?", "JN\x1B");
    if (answer == 'J') return true;
    if (answer == 'N' || answer == kEscape) return false;
  }
}

// The text of a printed line: without a soft break's mark and without
// trailing blanks.
std::string PrintedText(int n) {
  std::string text = LineText(n).substr(0, TextLength(LineText(n)));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

int PrintedLinesPerPage(int setting) {
  return setting >= 1 && setting <= kMostLinesPerPage ? setting : kDefaultLinesPerPage;
}

void PrintLines(int first, int last) {
  if (!AskToPrint()) return;
  const std::uint8_t number = support::PrinterPortNumber(Settings.printer_port - '0');
  const int port = number - 1;
  if (!support::PrinterReady(number)) return ShowMessage("Drucker nicht bereit ");
  screen::MessageBox("Escape-Taste bricht Druckvorgang ab.", std::string(1, screen::NoWaitKey1));
  const int per_page = PrintedLinesPerPage(Settings.lines_per_page);
  const std::string margin(static_cast<std::size_t>(std::max(Settings.left_margin, 0)), ' ');
  PrintJob job(port);
  bool going = job.TopMargin();
  for (int n = first; going && n <= last; ++n) {
    const bool final = n == last || EscapePressed();
    going = job.Write(margin + PrintedText(n) + "\r\n");
    if (going && ((n - first + 1) % per_page == 0 || final)) {
      going = job.Write(std::string(1, static_cast<char>(kFormFeed))) && job.TopMargin();
    }
    if (final) break;
  }
  // A command destination prints the job only now: its failure is one.
  const int closed = platform::Current().printers().Close(port);
  screen::CloseMessageBox();
  if (going && closed != 0) {
    ShowMessage("Fehler beim Drucken auf LPT" + std::to_string(number) + ".");
  }
  DrawText();
}

void PrintTextCommand() {
  PrintLines(1, LineCount());
}

// The lines the marked block touches, or the whole text when no block is
// marked (or it is hidden).
void PrintBlockCommand() {
  const TextBlock& b = Ed.block;
  if (!b.marked || b.hidden) return PrintTextCommand();
  PrintLines(b.start_line, std::min(b.end_line, LineCount()));
}

}  // namespace editor
