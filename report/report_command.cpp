/*
 * Turns the text of a report command into a ReportCommand and expands control codes written as
 * numbers in angle brackets. ParseReportCommand() first evens out blanks and capitals, takes the
 * first word as the form name, then lets the helpers cut one option after another out of the same
 * string. The order therefore matters: what one step removes can no longer match in a later one.
 */
#include "report/report_command.h"

#include <cctype>
#include <cstdlib>

#include "support/text.h"

namespace report {
namespace {

// The first occurrence of keyword outside double quotes, so that a quoted
// value never supplies an option.
std::size_t FindOption(const std::string& command, std::string_view keyword) {
  std::size_t at = command.find(keyword);
  while (at != std::string::npos) {
    std::size_t quotes = 0;
    for (std::size_t i = 0; i < at; ++i) quotes += command[i] == '"' ? 1 : 0;
    // An even count of quotes before the match puts it outside quoted text. In HEADING="BLINK"
    // BLINK the first BLINK has one quote before it and is passed over; the second has two and is
    // found.
    if (quotes % 2 == 0) return at;
    at = command.find(keyword, at + 1);
  }
  return at;
}

// Removes `keyword` and the word behind it (up to a blank); the word, or
// nothing when the keyword does not occur. A word that opens with '"' runs
// to the closing '"' and is returned without the quotes.
bool TakeWord(std::string& command, std::string_view keyword, std::string& word,
              std::size_t max_length) {
  const std::size_t at = FindOption(command, keyword);
  if (at == std::string::npos) return false;
  std::size_t from = at + keyword.size();
  std::size_t end;
  if (from < command.size() && command[from] == '"') {
    end = command.find('"', from + 1);
    if (end == std::string::npos) end = command.size();
    word = command.substr(from + 1, end - from - 1);
    if (end < command.size()) ++end;
  } else {
    end = command.find(' ', from);
    if (end == std::string::npos) end = command.size();
    word = command.substr(from, end - from);
  }
  // Only the returned word is shortened; the erase below still removes all of it, so no remainder
  // is left to be read as an option.
  if (word.size() > max_length) word.resize(max_length);
  command.erase(at, end - at);
  return true;
}

// MESSAGE=, HEADING=, PRECODE=, POSTCODE=: the quoted text behind the
// keyword; keyword, quotes and text are removed.
bool TakeQuoted(std::string& command, std::string_view keyword, std::string& value) {
  const std::size_t at = FindOption(command, keyword);
  if (at == std::string::npos) return false;
  const std::size_t from = at + keyword.size() + 1;
  std::size_t end = from <= command.size() ? command.find('"', from) : std::string::npos;
  // Without a closing quote the text runs to the end of the command, and nothing behind it remains
  // for later options.
  if (end == std::string::npos) end = command.size();
  value = from <= command.size() ? command.substr(from, end - from) : std::string();
  command.erase(at, std::min(end + 1, command.size()) - at);
  return true;
}

bool TakeFlag(std::string& command, std::string_view keyword) {
  const std::size_t at = FindOption(command, keyword);
  if (at == std::string::npos) return false;
  command.erase(at, keyword.size());
  return true;
}

// Falls back to 1 for an empty word, one that does not start with a digit, 0, or a value above
// 65535. Digits are read up to the first other character, so 12X gives 12.
int NumberAtLeastOne(const std::string& word) {
  if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return 1;
  const long value = std::strtol(word.c_str(), nullptr, 10);
  return value < 1 || value > 65535 ? 1 : static_cast<int>(value);
}

}  // namespace

bool ParseReportCommand(std::string_view text, ReportCommand& out) {
  out = ReportCommand{};
  std::string command = support::TrimRight(text);
  if (command.empty()) return false;
  std::size_t pair;
  while ((pair = command.find("  ")) != std::string::npos) command.erase(pair, 1);
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] != '=') continue;
    if (i > 0 && command[i - 1] == ' ') {
      // Stepping i back keeps it on the '=' after the blank is erased, so the check for a blank
      // behind it looks at the right place. One blank on each side is enough, as runs were reduced
      // above.
      command.erase(--i, 1);
    }
    if (i + 1 < command.size() && command[i + 1] == ' ') command.erase(i + 1, 1);
  }
  bool quoted = false;
  for (char& c : command) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // The added blank ensures that the search below finds an end for the form name even when it is
  // the whole command.
  command += ' ';
  const std::size_t blank = command.find(' ');
  out.FormName = command.substr(0, blank);
  command.erase(0, blank + 1);

  TakeQuoted(command, "MESSAGE=", out.Message);
  TakeQuoted(command, "HEADING=", out.Heading);
  TakeQuoted(command, "PRECODE=", out.PreCode);
  TakeQuoted(command, "POSTCODE=", out.PostCode);
  // The file name first: a quoted name may hold any of the words below.
  std::string name;
  if (TakeWord(command, "TO FILE ", name, 79)) {
    name = support::TrimRight(name);
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (name.find('.') == std::string::npos) name += ".TXT";
    out.ToFile = true;
    out.OutputFile = name;
  }
  out.Blink = TakeFlag(command, "BLINK");
  std::string printer;
  if (TakeWord(command, "PRINTER=", printer, 10)) {
    if (printer.size() >= 4 && printer.compare(0, 3, "LPT") == 0 && printer[3] >= '1' &&
        printer[3] <= '4') {
      // LPT1 to LPT4 become 0 to 3; any other name leaves the default printer.
      out.Printer = printer[3] - '1';
    }
  }
  out.ToPrint = TakeFlag(command, "TO PRINT");
  out.ToScreen = TakeFlag(command, "TO SCREEN");
  // The screen is the default only when neither printer nor file was asked for.
  if (!out.ToPrint && !out.ToFile) out.ToScreen = true;
  std::string number;
  if (TakeWord(command, "PAGE=", number, 10)) out.Page = NumberAtLeastOne(number);
  if (TakeWord(command, "COPIES=", number, 10)) out.Copies = NumberAtLeastOne(number);
  // The blank in front lets APPEND match as the first remaining word, but not as the tail of a
  // longer one.
  out.Append = FindOption(" " + command, " APPEND") != std::string::npos;
  return true;
}

std::string ExpandControlCode(std::string_view code) {
  const std::string text = support::TrimRight(code);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') {
      out += text[i];
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    // A '<' that is never closed ends the output there; the rest is dropped.
    if (close == std::string::npos) break;
    const std::string_view digits = std::string_view(text).substr(i + 1, close - i - 1);
    bool all_digits = !digits.empty();
    for (const char d : digits) all_digits = all_digits && d >= '0' && d <= '9';
    if (all_digits) {
      // Only the low eight bits are kept: <27> gives the byte 27, <300> gives 44.
      out += static_cast<char>(std::atoi(std::string(digits).c_str()) & 0xFF);
    } else {
      // Brackets around anything but digits are ordinary text and are copied whole, so <B> stays
      // <B>.
      out.append(text, i, close - i + 1);
    }
    i = close;
  }
  return out;
}

}  // namespace report
