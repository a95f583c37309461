/*
 * Prints labels from a text mask: the mask is read once, and for each record its placeholders are
 * replaced by field values and the lines sent to the printer byte by byte. Values come from the
 * shared Record, so the catalogue must be the current area and bound to it; SKIP brings in the
 * next record. Printing stops at the first printer or table failure, and the port is closed before
 * a printer failure is reported. The public functions return true only when the whole job went
 * through.
 */
#include "app/labels.h"

#include <vector>

#include "app/catalogue_record.h"
#include "app/engine_errors.h"
#include "app/install_settings.h"
#include "forms/bell.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/platform.h"
#include "screen/message_box.h"
#include "support/printer_status.h"
#include "support/text.h"
#include "table/navigation.h"

namespace app {
namespace {

constexpr std::size_t kMaxLine = 255;

// The German letters and the printer characters standing for them.
constexpr struct {
  char letter, printer;
} kGermanSet[] = {
    {'\x84', '{'},  {'\x94', '|'}, {'\x81', '}'}, {'\x8E', '['},
    {'\x99', '\\'}, {'\x9A', ']'}, {'\xE1', '~'},
};

void Message(const std::string& text) {
  screen::MessageBox(text + ";Bitte eine Taste... CENTERTEXT", "");
}

void NotReady() {
  platform::Current().console().GotoXY(1, 25);
  forms::Bell();
  forms::ShowAndWait("Drucker ist nicht bereit , bitte eine Taste drücken"_cp437);
  forms::ClearToEol(1, 25);
}

// The mask's lines (each at most 255 characters); false after telling
// the user it cannot be read.
bool ReadMask(const std::string& name, std::vector<std::string>& lines) {
  platform::FileSystem& files = platform::Current().files();
  platform::FileHandle handle = platform::kNoHandle;
  int result = files.Open(name, platform::Access::kRead, platform::Share::kDenyNone, handle);
  // Other open errors fall through: the read loop is skipped because result is not 0, and the
  // general read message follows.
  if (result == platform::dos::kFileNotFound || result == platform::dos::kPathNotFound) {
    std::string upper = name;
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    Message("Die Datei " + upper + " wurde nicht gefunden.");
    return false;
  }
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  while (result == 0 && (result = files.Read(handle, buffer, sizeof buffer, got)) == 0 && got > 0) {
    bytes.append(buffer, got);
  }
  // Closed before result is tested, so a failed read does not leave the file open; after a failed
  // open there is no handle to close.
  if (handle != platform::kNoHandle) files.Close(handle);
  if (result != 0) {
    Message("Fehler beim Lesen der Datei " + name + ".");
    return false;
  }
  lines.clear();
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // 1Ah is the DOS end-of-text mark: the text before it still counts as a line, and moving end
    // to the file's end stops the loop.
    if (const std::size_t eof = line.find('\x1A'); eof != std::string::npos) {
      line.resize(eof);
      end = bytes.size();
    }
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    lines.push_back(std::move(line));
    // Steps over the newline, so "AB\r\n" gives one line and no empty one behind it.
    at = end + 1;
  }
  return true;
}

// The lines of the current record's label.
std::vector<std::string> LabelLines(const std::vector<std::string>& mask) {
  const CatalogueRecord& r = Record;
  const std::pair<const char*, std::string> fields[] = {
      {"#NR#", r.NR.str()},
      {"#DATUM#", r.DATUM.str()},
      {"#MOTIV#", r.MOTIV.str()},
      {"#ORT#", r.ORT.str()},
      {"#FORMAT#", r.FORMAT.str()},
      {"#FOTOMAGAZIN#", r.FOTOMAG.str()},
      {"#FOTOLAGER#", r.FOTOLAG.str()},
      {"#NEGATIVMAGAZIN#", r.NEGAMAG.str()},
      {"#NEGATIVLAGER#", r.NEGALAG.str()},
  };
  std::vector<std::string> lines = mask;
  for (std::string& line : lines) {
    for (const auto& [placeholder, value] : fields) ReplacePlaceholder(line, value, placeholder);
  }
  return lines;
}

// Sends bytes, as text or as control; false when the printer fails.
bool Send(int port, std::string_view bytes, bool control) {
  platform::Printers& printers = platform::Current().printers();
  constexpr std::uint8_t kMask =
      platform::kPrinterSelected | platform::kPrinterIoError | platform::kPrinterOutOfPaper;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    const std::uint8_t status =
        control ? printers.PrintControl(port, byte) : printers.Print(port, byte);
    // The comparison wants the selected bit set and both error bits clear; other status bits are
    // ignored.
    if ((status & kMask) != platform::kPrinterSelected) return false;
  }
  return true;
}

// One label on the port; false when the printer failed.
bool SendLabel(int port, const std::vector<std::string>& mask) {
  // A text printer prints the German letters themselves.
  const bool german = Settings.PrinterGermanSet && !platform::Current().printers().TextMode(port);
  for (std::string line : LabelLines(mask)) {
    if (Settings.PrinterNlq && !Send(port, "\x1Bx1", true)) return false;
    // Done after the placeholders are filled, so letters from the record are converted as well as
    // those of the mask.
    if (german) GermanPrinterText(line);
    if (!Send(port, std::string(Settings.LeftMargin, ' ') + line + "\r\n", false)) return false;
  }
  return true;
}

// Labels of the current record and, with `to_end`, of every visible
// record behind it.
bool PrintLabels(const std::string& mask_file, bool to_end) {
  std::vector<std::string> mask;
  if (!ReadMask(mask_file, mask)) return false;
  const std::uint8_t number = support::PrinterPortNumber(Settings.PrinterPort);
  // Ports count from 0, while PrinterReady and the messages use the LPT number: number 1 is port
  // 0.
  const int port = number - 1;
  bool not_ready = false;
  bool stopped = false;
  bool sent = false;
  do {
    // Asked again before each label, so a printer that goes off line between two labels is
    // noticed.
    if (!support::PrinterReady(number) || !SendLabel(port, mask)) {
      not_ready = true;
      break;
    }
    sent = true;
    if (!to_end) break;
    table::SKIP(1);
    // Skipping from the last record only sets dEOF; SKIP gives its 212 when it starts at the end,
    // which the loop condition prevents. An error here is therefore a real failure.
    stopped = EngineFailed();
  } while (!stopped && !table::dEOF());
  // The job ends here: a command destination prints it now, and a failure
  // that shows only at its end is a failure.
  const int closed = platform::Current().printers().Close(port);
  if (not_ready) {
    NotReady();
    return false;
  }
  // Close's result matters only once a label went out; without one there is no output it could
  // have lost.
  if (sent && closed != 0) {
    Message("Fehler beim Drucken auf LPT" + std::to_string(number) + ".");
    return false;
  }
  // EngineFailed has already shown the table error, so no further message is needed.
  return !stopped;
}

}  // namespace

void ReplacePlaceholder(std::string& line, const std::string& value,
                        const std::string& placeholder) {
  // Replaces the first occurrence only. The value gets one blank behind it: "Nr. #NR#/A" with "12
  // " becomes "Nr. 12 /A", and with an empty value "Nr. /A".
  const std::size_t at = line.find(placeholder);
  if (at == std::string::npos) return;
  line.erase(at, placeholder.size());
  const std::string trimmed = support::TrimRight(value);
  if (!trimmed.empty()) line.insert(at, trimmed + " ");
  // A value can be longer than its placeholder, so the limit is applied again here; what is lost
  // is the end of the line.
  if (line.size() > kMaxLine) line.resize(kMaxLine);
}

void GermanPrinterText(std::string& line) {
  for (char& c : line) {
    for (const auto& german : kGermanSet) {
      // The replacements are plain ASCII and no letter of the table is, so searching on after a
      // match cannot change the character twice.
      if (c == german.letter) c = german.printer;
    }
  }
}

bool PrintLabel(const std::string& mask_file) {
  return PrintLabels(mask_file, false);
}

bool PrintLabelsToEnd(const std::string& mask_file) {
  return PrintLabels(mask_file, true);
}

}  // namespace app
