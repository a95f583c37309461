// The report's output channel: every piece of report text goes to the
// screen, the printer and the output file as chosen, is counted in lines
// once, and may start a new page. The screen-full prompt, the pause, the
// printer wait and the write-error window each may abort the report.
#include <string>

#include "forms/say.h"
#include "forms/text.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/platform.h"
#include "report/report_run.h"
#include "screen/box.h"
#include "screen/message_box.h"
#include "screen/window_stack.h"
#include "support/keys.h"

namespace report {
namespace {

// Esc is the key that aborts the report at the prompts that offer a way on.
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kReadyMask =
    platform::kPrinterSelected | platform::kPrinterIoError | platform::kPrinterOutOfPaper;

// Ready means the selected bit is set while the error and paper bits are clear. Other bits of the
// status are masked out and have no say.
bool PrinterOk(std::uint8_t status) {
  return (status & kReadyMask) == platform::kPrinterSelected;
}

// Meant for a status that PrinterOk has refused. An error without the paper bit reads as not
// selected, an error with it as no paper. Whatever remains, such as the paper bit alone, gets the
// text naming both causes.
std::string WaitReason(std::uint8_t status) {
  const bool error = (status & platform::kPrinterIoError) != 0;
  const bool paper = (status & platform::kPrinterOutOfPaper) != 0;
  if (error && !paper) return "Drucker NICHT ausgewählt"_cp437;
  if (error && paper) return "Kein Papier im Drucker";
  return "Drucker NICHT ausgewählt oder kein Papier im Drucker"_cp437;
}

// Reads a key; an extended key's scan code is read and dropped.
std::uint8_t ReadKey() {
  const std::uint8_t key = support::WaitKey();
  if (key == 0) support::WaitKey();
  return key;
}

// Run before a prompt so that keys typed earlier cannot answer it.
void DropWaitingKeys() {
  while (support::KeyReady()) ReadKey();
}

// The framed window of the printer wait and of write errors.
constexpr int kWindowLeft = 4, kWindowTop = 11, kWindowRight = 77, kWindowBottom = 14;

// The inner width is 77 - 4 - 1 = 72. A text of 49 characters gets a lead of 23 / 2 = 11 and
// starts in column 16. A text wider than the window starts in column 5.
void CentredInWindow(int row, std::string_view text) {
  const int width = kWindowRight - kWindowLeft - 1;
  const int lead = static_cast<int>(width - static_cast<int>(text.size())) / 2;
  forms::WriteAt(text, row, kWindowLeft + 1 + (lead > 0 ? lead : 0), 0x70);
}

// Saves the covered screen before drawing anything. The blank rows span the full width, so the box
// comes last and puts its sides over their ends. The caller has to restore the saved area on each
// way out, throws included.
void OpenWindow(screen::WindowRec& saved) {
  screen::SaveScreenRect(saved, kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
  forms::WriteAt(std::string(kWindowRight - kWindowLeft + 1, ' '), kWindowTop + 1, kWindowLeft,
                 0x70);
  forms::WriteAt(std::string(kWindowRight - kWindowLeft + 1, ' '), kWindowTop + 2, kWindowLeft,
                 0x70);
  screen::DrawBox(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, 1, "");
}

// Takes the status of the call that failed, so the reason appears before the first new poll.
// Returns only once the printer is ready; Esc leaves by ReportAbort instead.
void WaitForPrinter(ReportRun& run, std::uint8_t status) {
  platform::Printers& printers = platform::Current().printers();
  screen::WindowRec saved;
  OpenWindow(saved);
  CentredInWindow(13, "Druckerbereitstellung erwartet, <Esc> = Verlassen");
  std::string shown;
  while (!PrinterOk(status)) {
    const std::string reason = WaitReason(status);
    // The row is rewritten only when the reason changes, and blanked first because the new text
    // may be shorter than the old one.
    if (reason != shown) {
      forms::WriteAt(std::string(kWindowRight - kWindowLeft - 1, ' '), 12, kWindowLeft + 1, 0x70);
      CentredInWindow(12, reason);
      shown = reason;
    }
    // KeyReady comes first because ReadKey would block the polling. Keys other than Esc are
    // consumed without effect.
    if (support::KeyReady() && ReadKey() == kEsc) {
      screen::RestoreScreenRect(saved);
      throw ReportAbort{};
    }
    platform::Current().clock().Sleep(100);
    status = printers.Status(run.command.Printer);
  }
  screen::RestoreScreenRect(saved);
  // Draws the report's message again after the wait, with the blink bit (0xB1) or without it
  // (0x1B).
  run.ShowMessage(run.command.Blink ? 0xB1 : 0x1B);
}

// The key that interrupted the output is dropped and a fresh one decides. An Esc typed while the
// report runs therefore only opens this prompt, and a second one aborts.
void Pause() {
  DropWaitingKeys();
  platform::Console& console = platform::Current().console();
  // The prompt must not shift the report text, so the cursor returns to this place before output
  // goes on.
  const int x = console.WhereX(), y = console.WhereY();
  const int rows = platform::Current().video().Rows();
  screen::WindowRec saved;
  screen::SaveScreenRect(saved, 1, rows, 80, rows);
  forms::WriteAt(" PAUSE: Report abbrechen mit <Esc>, weiter mit anderer Taste...", rows, 1, 0x70);
  const std::uint8_t key = ReadKey();
  screen::RestoreScreenRect(saved);
  console.GotoXY(x, y);
  if (key == kEsc) throw ReportAbort{};
}

// Only '\n' counts, so the "\r\n" of WriteLine is one line.
int CountLineFeeds(std::string_view text) {
  int n = 0;
  for (const char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

}  // namespace

// The first active channel in the order screen, printer, file does the line counting; the others
// skip it. Raw text is not counted at all. Any channel may throw ReportAbort, and the channels
// after it then do not get the text.
void ReportRun::Write(std::string_view text) {
  if (text.empty()) return;
  if (support::KeyReady()) Pause();
  platform::Platform& p = platform::Current();
  if (command.ToScreen && !raw) {
    std::string shown;
    for (const char c : text) {
      if (c != '\f') shown += c;
    }
    p.console().Write(shown);
    line += CountLineFeeds(text);
    // With 25 rows the prompt comes once the cursor reaches row 23, which keeps row 25 free for
    // it.
    if (p.console().WhereY() >= rows - 2) {
      forms::WriteAt("Tastendruck zeigt mehr/ <ESC>=Verlassen...", rows, 1, 0x07);
      if (ReadKey() == kEsc) throw ReportAbort{};
      p.console().ClrScr();
      p.console().GotoXY(1, 1);
      // On a screen-only report a full screen ends the page: with last_line 60, line becomes 61
      // and the paging test at the end fires. With a printer or file the counted lines alone
      // decide.
      if (!command.ToPrint && !command.ToFile) line = last_line + 1;
    }
  }
  if (command.ToPrint) {
    platform::Printers& printers = p.printers();
    const int port = command.Printer;
    // The printer is asked for its status once per report, before its first byte; after that each
    // byte's own result is checked.
    if (!printer_checked) {
      printer_checked = true;
      const std::uint8_t status = printers.Status(port);
      if (!PrinterOk(status)) WaitForPrinter(*this, status);
    }
    for (const char c : text) {
      const auto byte = static_cast<std::uint8_t>(c);
      // A form's control strings reach the port as control, everything
      // else (form feeds included) as text.
      const bool control = raw && c != '\f';
      std::uint8_t status =
          control ? printers.PrintControl(port, byte) : printers.Print(port, byte);
      // The same byte is sent again after the wait, as often as needed, before the next one
      // follows.
      while (!PrinterOk(status)) {
        WaitForPrinter(*this, status);
        status = control ? printers.PrintControl(port, byte) : printers.Print(port, byte);
      }
    }
    if (!command.ToScreen && !raw) line += CountLineFeeds(text);
  }
  if (command.ToFile && file != platform::kNoHandle) {
    std::size_t written = 0;
    int result = p.files().Write(file, text.data(), text.size(), written);
    // A write that reports success but stores fewer bytes than given is treated as a full disk.
    if (result == platform::dos::kOk && written != text.size()) result = platform::dos::kDiskFull;
    if (result != platform::dos::kOk) WriteError(result);
    if (!command.ToScreen && !command.ToPrint && !raw) line += CountLineFeeds(text);
  }
  // Tested last, when the text has reached all its channels, so a page break falls after it. While
  // in_heading is set, no break starts.
  if (!no_paging && !in_heading && line > last_line) NewPage();
}

void ReportRun::WriteControl(std::string_view code) {
  const std::string bytes = ExpandControlCode(code);
  if (bytes.empty()) return;
  // Raw is on for this one call: the bytes skip the screen and the line count but go to the
  // printer and the file.
  raw = true;
  Write(bytes);
  raw = false;
}

// The screen drops the character; printer and file receive it. It holds no line feed and so leaves
// the count alone.
void ReportRun::FormFeed() {
  Write("\f");
}

// Appending needs an existing file; without one, the file is created as in the normal case.
void ReportRun::OpenFile() {
  platform::FileSystem& files = platform::Current().files();
  const std::string& name = command.OutputFile;
  int result;
  if (command.Append && forms::FileExists(name)) {
    result = files.Open(name, platform::Access::kWrite, platform::Share::kExclusive, file);
    std::int64_t size = 0;
    // Each step runs only if the one before succeeded, so result keeps the first failure.
    if (result == platform::dos::kOk) result = files.Size(file, size);
    if (result == platform::dos::kOk) result = files.Seek(file, size);
  } else {
    result = files.Create(name, platform::Share::kExclusive, file);
  }
  if (result != platform::dos::kOk) {
    // Size or Seek can fail with the file already open. It is closed and the handle reset before
    // WriteError throws, so that CloseOutputs does not close it again.
    if (file != platform::kNoHandle) files.Close(file);
    file = platform::kNoHandle;
    WriteError(result);
  }
}

// The first failure wins: printer before file, commit before close. With report_failures off, the
// result is false and no window appears.
bool ReportRun::CloseOutputs(bool report_failures) {
  platform::Platform& p = platform::Current();
  int result = platform::dos::kOk;
  if (command.ToPrint) result = p.printers().Close(command.Printer);
  if (file != platform::kNoHandle) {
    const int committed = p.files().Commit(file);
    // Runs even after a failed commit, so the handle is given back either way.
    const int closed = p.files().Close(file);
    file = platform::kNoHandle;
    if (result == platform::dos::kOk) result = committed != 0 ? committed : closed;
  }
  if (result == platform::dos::kOk || !report_failures) return result == platform::dos::kOk;
  // WriteError ends in a throw; it is caught here because the caller learns of the failure from
  // the return value.
  try {
    WriteError(result);
  } catch (const ReportAbort&) {
  }
  return false;
}

void ReportRun::ShowMessage(std::uint8_t attr) {
  if (command.ToScreen || command.Message.empty()) return;
  forms::WriteAt(command.Message, saved_y, saved_x, attr);
}

// A code missing from the table leaves the reason row blank. Any key closes the window, and the
// screen is restored before the throw.
void ReportRun::WriteError(int dos_error) {
  static const struct {
    int code;
    std::string text;
  } kReasons[] = {
      {101, "Speichermedium voll"},
      {150, "Diskette ist schreibgeschützt"_cp437},
      {151, "Unbekanntes Laufwerk"},
      {152, "Laufwerksfehler: Tür offen, ohne Diskette oder diese falsch eingelegt"_cp437},
      {157, "Unbekanntes Speichermedium"},
      {160, "Schreibfehler"},
      {162, "Hardware Fehler"},
  };
  screen::WindowRec saved;
  OpenWindow(saved);
  CentredInWindow(
      12, "Fehler beim Ausschreiben des Reports zur Datei. Abbrechen: Taste drücken."_cp437);
  for (const auto& reason : kReasons) {
    if (reason.code == dos_error) CentredInWindow(13, reason.text);
  }
  DropWaitingKeys();
  ReadKey();
  screen::RestoreScreenRect(saved);
  throw ReportAbort{};
}

}  // namespace report
