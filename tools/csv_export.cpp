/*
 * Reads a table record by record and writes each one as a CSV line, converted to UTF-8.
 * ExportCommand turns the arguments into options and picks the output stream; ExportTable opens
 * the table, loads each record into the area's buffer and has ExportValues cut that buffer into
 * fields. The buffer is shared state: ExportValues sees whichever record was loaded last. Once the
 * table is open, the ways out of ExportTable close it again.
 */
#include "tools/csv_export.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string_view>

#include "memo/memo_files.h"
#include "memo/memo_text.h"
#include "platform/cp437.h"
#include "support/errors.h"
#include "table/field_values.h"
#include "table/navigation.h"
#include "table/work_areas.h"
#include "tools/csv.h"
#include "tools/csv_dialect.h"
#include "tools/csv_tables.h"

namespace tools {
namespace {

constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

// Strips blanks only, not tabs. An all-blank text returns early, as there is no first character to
// cut from.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Blank, short, non-digit and all-zero dates become an empty field. Month and day are not checked
// against the calendar: 20240307 gives 2024-03-07, or 07.03.2024 in German form.
std::string DateValue(std::string_view stored, bool german) {
  if (stored.size() < 8) return "";
  stored = stored.substr(0, 8);
  const bool digits =
      std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || stored == "00000000") return "";
  const std::string year(stored.substr(0, 4)), month(stored.substr(4, 2)), day(stored.substr(6, 2));
  return german ? day + '.' + month + '.' + year : year + '-' + month + '-' + day;
}

std::string ExportValue(const table::FieldDesc& field, std::string_view stored,
                        const ExportOptions& options) {
  switch (field.Type) {
    case 'C': {
      // Only trailing blanks are padding; leading ones belong to the text and are kept.
      const std::size_t end = stored.find_last_not_of(' ');
      return platform::Cp437ToUtf8(stored.substr(0, end == std::string_view::npos ? 0 : end + 1));
    }
    case 'D':
      return DateValue(stored, options.german_dates);
    case 'L':
      return !stored.empty() && table::LogicalFromField(stored.front()) ? "T" : "F";
    case 'M': {
      const std::int32_t block = table::IntegerFromField(stored);
      if (block == 0) return "";
      // Without an open memo file the block number is written, so the reference is kept in the
      // CSV.
      if (memo::CurrentMemoFile() == nullptr) return std::to_string(block);
      // The note is looked up through the current area, not through a parameter, so the area being
      // exported must be the current one.
      return platform::Cp437ToUtf8(memo::MemoText(table::CurrentArea, block));
    }
    default:
      return platform::Cp437ToUtf8(Trimmed(stored));
  }
}

}  // namespace

const char* const kExportUsage =
    "  kambri-tool export TABELLE [--out DATEI] [--deleted] [--sep ';'] [--date de]\n"
    "      schreibt die Tabelle als CSV (UTF-8) nach DATEI oder auf die Standardausgabe;\n"
    "      gelöschte Datensätze nur mit --deleted; --sep ';' trennt die Felder mit ';',\n"
    "      --date de schreibt Daten als TT.MM.JJJJ\n";

std::vector<std::string> ExportValues(const table::WorkArea& area, const ExportOptions& options) {
  std::vector<std::string> values;
  const std::string_view image = area.RecordBuffer;
  for (const table::FieldDesc& field : area.Fields) {
    // A field that starts past the end of the image reads as empty, where substr could throw; one
    // that runs over the end is cut short.
    const std::string_view stored =
        field.Offset < image.size() ? image.substr(field.Offset, field.Length) : std::string_view();
    values.push_back(ExportValue(field, stored, options));
  }
  return values;
}

int ExportTable(const std::string& table_name, const ExportOptions& options, std::ostream& out,
                std::ostream& err) {
  if (!UseTableForCsv(table_name, true, err)) return kFailed;
  table::WorkArea& area = *table::CurrentWorkArea();

  std::vector<std::string> names;
  for (const table::FieldDesc& field : area.Fields) {
    names.push_back(platform::Cp437ToUtf8(field.Name));
  }
  out << CsvRecord(names, options.separator);

  std::int32_t written = 0;
  const std::int32_t count = area.RecordCount;
  for (std::int32_t record = 1; record <= count; ++record) {
    table::GetDbfRecord(area, record);
    // A record that cannot be read ends the export; the rows before it have already gone to out.
    if (support::ErrorResult != 0) {
      ReportEngineError(err);
      CloseTableForCsv(err);
      return kFailed;
    }
    // Progress counts positions in the table, so it comes before the test that skips deleted
    // records.
    if (record % kProgressStep == 0) {
      err << "Exportiert: Datensatz " << record << " von " << count << '\n';
    }
    // The first byte of the record image is the deletion mark.
    if (area.RecordBuffer.front() == '*' && !options.include_deleted) continue;
    out << CsvRecord(ExportValues(area, options), options.separator);
    // A note that cannot be read is exported empty and reported.
    ReportEngineError(err);
    ++written;
  }
  const bool closed = CloseTableForCsv(err);
  // Flushing first brings out write errors still held back by buffering, so the summary is not
  // printed after a failed write.
  out.flush();
  if (!out) {
    err << "kambri-tool export: Schreiben der CSV-Datei fehlgeschlagen\n";
    return kFailed;
  }
  err << RecordCount(written) << " exportiert (" << count - written << " gelöschte ausgelassen).\n";
  // A table that did not close properly makes the command fail even though the CSV is complete.
  return closed ? 0 : kFailed;
}

int ExportCommand(const std::vector<std::string>& args) {
  std::string table_name, out_name;
  ExportOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--deleted") {
      options.include_deleted = true;
    } else if (args[i] == "--sep" && i + 1 < args.size() && args[i + 1].size() == 1 &&
               (args[i + 1] == "," || args[i + 1] == ";")) {
      options.separator = args[++i][0];
    } else if (args[i] == "--date" && i + 1 < args.size() && args[i + 1] == "de") {
      ++i;
      options.german_dates = true;
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      out_name = args[++i];
    } else if (table_name.empty() && !args[i].starts_with("--")) {
      table_name = args[i];
    } else {
      // An unknown option, a bad or missing option value, or a second table name lands here.
      // Clearing the name sends them all to the usage text below.
      table_name.clear();
      break;
    }
  }
  if (table_name.empty()) {
    std::cerr << "Aufruf:\n" << kExportUsage;
    return kWrongUse;
  }
  // Progress and messages use the error stream, so standard output carries nothing but CSV and can
  // be piped.
  if (out_name.empty()) return ExportTable(table_name, options, std::cout, std::cerr);
  // Binary mode keeps the CR LF of each record from being translated on Windows.
  std::ofstream out(out_name, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cerr << "kambri-tool export: " << out_name << " kann nicht angelegt werden\n";
    return kFailed;
  }
  return ExportTable(table_name, options, out, std::cerr);
}

}  // namespace tools
