/*
 * Translates a report definition to and from a text of one setting per line. Tables pair each key
 * word with the member it fills, and both the parser and the writer walk them, so an entry added
 * to a table is read and written alike. Quoted and Unquoted mirror each other: texts are code page
 * 437 in the definition and UTF-8 in the source. The first "column" line divides a source:
 * settings before it belong to the form, later ones to the latest column.
 */
#include "tools/report_source.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"

namespace tools {
namespace {

using report::ReportColumn;
using report::ReportDefinition;

// The settings of the definition and of a column, in the order a dump
// writes them.
struct TextSetting {
  const char* key;
  // A pointer to a member, applied as form.*s.text, so that one loop serves all the texts of a
  // table.
  std::string ReportDefinition::*text;
};
struct NumberSetting {
  const char* key;
  std::uint8_t ReportDefinition::*number;
};
constexpr TextSetting kFormTexts[] = {
    {"title", &ReportDefinition::ReportTitle},
    {"page-start-code", &ReportDefinition::PageStartCode},
    {"after-title-code", &ReportDefinition::AfterTitleCode},
};
// Settings that act as switches, such as double-spacing, are plain numbers here as well; the
// parser takes 0 to 255 for each of them.
constexpr NumberSetting kFormNumbers[] = {
    {"page-width", &ReportDefinition::PageWidth},
    {"left-margin", &ReportDefinition::LeftMargin},
    {"right-margin", &ReportDefinition::RightMargin},
    {"top-margin", &ReportDefinition::TopMargin},
    {"bottom-margin", &ReportDefinition::BottomMargin},
    {"page-length", &ReportDefinition::PageLength},
    {"double-spacing", &ReportDefinition::DoubleSpacing},
    {"form-feed-before", &ReportDefinition::FormFeedBefore},
    {"form-feed-after", &ReportDefinition::FormFeedAfter},
    {"page-numbering", &ReportDefinition::PageNumbering},
};
// The group tables are apart from the form's because the writer puts heading-fill, which fits
// neither table type, between them.
constexpr TextSetting kGroupTexts[] = {
    {"group-field", &ReportDefinition::GroupField},
    {"group-heading", &ReportDefinition::GroupHeading},
};
constexpr NumberSetting kGroupNumbers[] = {
    {"summary-only", &ReportDefinition::SummaryOnly},
    {"page-per-group", &ReportDefinition::PagePerGroup},
};
constexpr TextSetting kSubgroupTexts[] = {
    {"subgroup-field", &ReportDefinition::SubgroupField},
    {"subgroup-heading", &ReportDefinition::SubgroupHeading},
};

struct ColumnText {
  const char* key;
  std::string ReportColumn::*text;
};
struct ColumnNumber {
  const char* key;
  std::uint8_t ReportColumn::*number;
};
constexpr ColumnText kColumnTexts[] = {
    {"heading", &ReportColumn::ColumnHeading},
};
constexpr ColumnNumber kColumnNumbers[] = {
    {"width", &ReportColumn::Width},
    {"decimals", &ReportColumn::Decimals},
    {"thousands", &ReportColumn::GroupThousands},
    {"blank-if-empty", &ReportColumn::BlankIfEmpty},
    {"gap", &ReportColumn::Gap},
    {"totalled", &ReportColumn::Totalled},
};
// Kept apart from kColumnTexts only for the order of a dump, which writes the codes after the
// numbers.
constexpr ColumnText kColumnCodes[] = {
    {"code-before", &ReportColumn::CodeBefore},
    {"code-after", &ReportColumn::CodeAfter},
};

// Control bytes are written as \xNN, so ESC appears as \x1B. A raw line feed would otherwise end
// the setting's line when the source is read back.
std::string Quoted(std::string_view cp437) {
  std::string out = "\"";
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Room for exactly four characters, as in \x1B, and the terminating null.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += platform::Cp437ToUtf8(std::string(1, c));
    }
  }
  return out + "\"";
}

// The reverse of Quoted. Plain characters collect in utf8 and are converted as a run, since one
// character may take several bytes; escaped bytes go to out directly, without conversion. On
// failure out may hold the part already read.
bool Unquoted(std::string_view value, std::string& out, std::string& error) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
    error = "Text in Anführungszeichen erwartet";
    return false;
  }
  const std::string_view inner = value.substr(1, value.size() - 2);
  std::string utf8;
  out.clear();
  const auto flush = [&]() {
    bool complete = true;
    out += platform::Utf8ToCp437(utf8, &complete);
    utf8.clear();
    if (!complete) error = "Zeichen außerhalb der Codeseite 437";
    return complete;
  };
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"') {
      error = "\" im Text ohne \\";
      return false;
    }
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    // The run before the escape has to be converted first, or the escaped byte would land ahead of
    // it.
    if (!flush()) return false;
    if (i + 1 >= inner.size()) {
      error = "\\ am Textende";
      return false;
    }
    const char next = inner[++i];
    if (next == '"' || next == '\\') {
      out += next;
    } else if (next == 'x' && i + 2 < inner.size() &&
               std::isxdigit(static_cast<unsigned char>(inner[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(inner[i + 2]))) {
      out +=
          static_cast<char>(std::strtol(std::string(inner.substr(i + 1, 2)).c_str(), nullptr, 16));
      // This leaves i on the second digit; the loop's increment moves past it.
      i += 2;
    } else {
      error = "unbekannte Angabe \\" + std::string(1, next);
      return false;
    }
  }
  return flush();
}

// Length and digits are tested before atoi, which therefore never sees more than 999. "007" gives
// 7; "256", "-1" and an empty value are refused, leaving out unchanged.
bool Number(std::string_view value, std::uint8_t& out, std::string& error) {
  if (value.empty() || value.size() > 3 ||
      value.find_first_not_of("0123456789") != std::string_view::npos ||
      std::atoi(std::string(value).c_str()) > 255) {
    error = "Zahl 0-255 erwartet";
    return false;
  }
  out = static_cast<std::uint8_t>(std::atoi(std::string(value).c_str()));
  return true;
}

}  // namespace

// Stops at the first fault and names its line; form then holds whatever was read up to there. A
// setting given twice keeps its later value.
bool ParseReportSource(std::string_view text, ReportDefinition& form, std::string& error) {
  form = ReportDefinition{};
  // Null until the first column. It points into form.Columns, where adding an element may move the
  // others, so it is set anew after each addition.
  ReportColumn* column = nullptr;
  int number = 0;
  std::size_t at = 0;
  // The comparison includes the end, so a text ending in a newline yields one more, empty line,
  // which is skipped; an empty text reaches the test for a missing column.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    // Only a blank ends the key; a tab after it would count as part of the key and make it
    // unknown.
    const std::size_t blank = line.find(' ');
    const std::string key(line.substr(0, blank));
    std::string_view value =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    std::string reason;
    bool ok = true;
    bool known = false;
    const auto fail = [&](const std::string& why) {
      error = "Zeile " + std::to_string(number) + ": " + why;
      return false;
    };
    if (key == "column") {
      if (form.Columns.size() == report::kMaxColumns) return fail("mehr als 128 Spalten");
      form.Columns.emplace_back();
      column = &form.Columns.back();
      continue;
    }
    if (column != nullptr) {
      if (key == "field" || key == "unbound") {
        known = true;
        ok = Unquoted(value, column->FieldName, reason);
        // The source tells only bound from unbound, not the field's number: a definition with
        // FieldNumber 7 is dumped as "field" and read back with 1. An empty name is accepted for
        // "unbound" alone.
        column->FieldNumber = key == "field" ? 1 : 0;
        if (ok && key == "field" && column->FieldName.empty()) {
          ok = false;
          reason = "Feldname fehlt";
        }
      }
      // The keys differ between the tables, so at most one entry matches a line, and a later loop
      // cannot overwrite ok or reason.
      for (const auto& s : kColumnTexts) {
        if (key == s.key) known = true, ok = Unquoted(value, (*column).*s.text, reason);
      }
      for (const auto& s : kColumnCodes) {
        if (key == s.key) known = true, ok = Unquoted(value, (*column).*s.text, reason);
      }
      for (const auto& s : kColumnNumbers) {
        if (key == s.key) known = true, ok = Number(value, (*column).*s.number, reason);
      }
    } else if (key == "version") {
      known = true;
      ok = value == "2.80" || value == "2.50";
      form.Version250 = value == "2.50";
      if (!ok) reason = "Version 2.80 oder 2.50 erwartet";
    } else if (key == "heading-fill") {
      known = true;
      std::string fill;
      ok = Unquoted(value, fill, reason);
      // The length is counted after conversion: the line character ─ takes three bytes in UTF-8
      // but one in code page 437, and so passes.
      if (ok && fill.size() != 1) ok = false, reason = "genau ein Zeichen erwartet";
      if (ok) form.HeadingFill = static_cast<std::uint8_t>(fill[0]);
    } else {
      for (const auto& s : kFormTexts) {
        if (key == s.key) known = true, ok = Unquoted(value, form.*s.text, reason);
      }
      for (const auto& s : kGroupTexts) {
        if (key == s.key) known = true, ok = Unquoted(value, form.*s.text, reason);
      }
      for (const auto& s : kSubgroupTexts) {
        if (key == s.key) known = true, ok = Unquoted(value, form.*s.text, reason);
      }
      for (const auto& s : kFormNumbers) {
        if (key == s.key) known = true, ok = Number(value, form.*s.number, reason);
      }
      for (const auto& s : kGroupNumbers) {
        if (key == s.key) known = true, ok = Number(value, form.*s.number, reason);
      }
    }
    // Tested before ok, which is still true for a key that matched nothing.
    if (!known)
      return fail("unbekannte Angabe \"" + key + "\"" + (column ? " in einer Spalte" : ""));
    if (!ok) return fail(key + ": " + reason);
  }
  if (form.Columns.empty()) {
    error = "keine Spalte (column)";
    return false;
  }
  return true;
}

// Each setting is written, even when empty or 0, so that reading the text back does not depend on
// the defaults of ReportDefinition.
std::string WriteReportSource(const ReportDefinition& form) {
  std::string out = "version ";
  out += form.Version250 ? "2.50\n" : "2.80\n";
  for (const auto& s : kFormTexts) out += std::string(s.key) + " " + Quoted(form.*s.text) + "\n";
  for (const auto& s : kFormNumbers)
    out += std::string(s.key) + " " + std::to_string(form.*s.number) + "\n";
  // HeadingFill is a number in the definition but a one-character text in the source, hence its
  // own line here and its own branch in the parser.
  out += "heading-fill " + Quoted(std::string(1, static_cast<char>(form.HeadingFill))) + "\n";
  for (const auto& s : kGroupTexts) out += std::string(s.key) + " " + Quoted(form.*s.text) + "\n";
  for (const auto& s : kGroupNumbers)
    out += std::string(s.key) + " " + std::to_string(form.*s.number) + "\n";
  for (const auto& s : kSubgroupTexts)
    out += std::string(s.key) + " " + Quoted(form.*s.text) + "\n";
  for (const ReportColumn& column : form.Columns) {
    out += "\ncolumn\n";
    // The indentation is for the reader only; the parser strips it.
    out += std::string(column.FieldNumber != 0 ? "  field " : "  unbound ") +
           Quoted(column.FieldName) + "\n";
    for (const auto& s : kColumnTexts)
      out += "  " + std::string(s.key) + " " + Quoted(column.*s.text) + "\n";
    for (const auto& s : kColumnNumbers) {
      out += "  " + std::string(s.key) + " " + std::to_string(column.*s.number) + "\n";
    }
    for (const auto& s : kColumnCodes)
      out += "  " + std::string(s.key) + " " + Quoted(column.*s.text) + "\n";
  }
  return out;
}

}  // namespace tools
