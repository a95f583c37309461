/*
 * Interprets the loose forms of CSV input and words the messages about them, without keeping state
 * between calls. Dates are split by their punctuation, each part passes through Digits, and
 * CalendarDate alone decides whether the three make a real day. The UTF-8 check walks each field
 * sequence by sequence and stops at the first bad one. Upper-casing works on single bytes, so it
 * belongs after the conversion to the table's code page.
 */
#include "tools/csv_dialect.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "app/catalogue_table.h"
#include "screen/upcase_german.h"
#include "support/dates.h"

namespace tools {
namespace {

// Signs, blanks and empty parts give nothing. The limit of four digits keeps the value within int,
// so the conversion cannot fail.
std::optional<int> Digits(std::string_view text) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Takes optionals so that a part Digits refused needs no check in the callers. The year 0 is
// refused as well.
std::optional<std::string> CalendarDate(std::optional<int> year, std::optional<int> month,
                                        std::optional<int> day) {
  if (!year || !month || !day || *year == 0 || *month < 1 || *month > 12 || *day < 1) {
    return std::nullopt;
  }
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (*day > kDays[*month - 1]) return std::nullopt;
  // The table above allows 29 February in every year; 2023-02-29 gets that far and is refused
  // here.
  if (*month == 2 && *day == 29 && !support::IsLeapYear(*year)) return std::nullopt;
  std::string stored(8, '0');
  // Fills the digits from the right, which pads with zeros: put(4, 2, 3) writes '3' at 5, then '0'
  // at 4.
  const auto put = [&](std::size_t at, std::size_t width, int value) {
    for (std::size_t i = at + width; i > at; value /= 10)
      stored[--i] = static_cast<char>('0' + value % 10);
  };
  put(0, 4, *year);
  put(4, 2, *month);
  put(6, 2, *day);
  return stored;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Length of the UTF-8 sequence at text[pos], 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  // C0h and C1h are left out because they could only begin overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  // The shift leaves the lead byte's payload bits: 1Fh for two bytes, 0Fh for three, 07h for four.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // Well-formed bytes can still be invalid: E0 80 80 decodes to 0, below the 800h a three-byte
  // sequence must reach. Surrogates and codes past 10FFFFh are refused too.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = SequenceLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

}  // namespace

char DetectedSeparator(std::string_view header) {
  std::size_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : header) {
    // A doubled quote flips the state twice and so leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

std::optional<std::string> DateFromCsv(std::string_view text) {
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    return CalendarDate(Digits(text.substr(0, 4)), Digits(text.substr(5, 2)),
                        Digits(text.substr(8, 2)));
  }
  const std::size_t first = text.find('.');
  // Without a first dot the search is not repeated, and the single test below covers both cases.
  const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view day = text.substr(0, first);
  const std::string_view month = text.substr(first + 1, second - first - 1);
  const std::string_view year = text.substr(second + 1);
  if (day.size() > 2 || month.size() > 2 || year.size() != 4) return std::nullopt;
  return CalendarDate(Digits(year), Digits(month), Digits(day));
}

std::optional<bool> LogicalFromCsv(std::string_view text) {
  const std::string lower = Lower(text);
  for (const char* no : {"", "n", "nein", "f", "false", "0"}) {
    if (lower == no) return false;
  }
  for (const char* yes : {"j", "ja", "t", "true", "y", "1"}) {
    if (lower == yes) return true;
  }
  return std::nullopt;
}

bool IsUtf8Row(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return IsUtf8(f); });
}

std::string NotUtf8Message(int line) {
  return "Zeile " + std::to_string(line) + " ist kein UTF-8; Datei als UTF-8 speichern";
}

void UpcaseAsRecordScreen(const table::FieldDesc& field, std::string& stored) {
  if (std::find(std::begin(app::kUpperCasedFields), std::end(app::kUpperCasedFields), field.Name) ==
      std::end(app::kUpperCasedFields)) {
    return;
  }
  for (char& c : stored) c = static_cast<char>(screen::UpcaseGerman(static_cast<std::uint8_t>(c)));
}

std::string RecordCount(long count) {
  return std::to_string(count) + (count == 1 ? " Datensatz" : " Datensätze");
}

std::string LineCount(long count) {
  return std::to_string(count) + (count == 1 ? " Zeile" : " Zeilen");
}

}  // namespace tools
