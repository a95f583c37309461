#include "tools/csv_import.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>

#include "app/catalogue_keys.h"
#include "index/index.h"
#include "memo/dbt_format.h"
#include "memo/memo_files.h"
#include "memo/memo_references.h"
#include "memo/memo_text.h"
#include "platform/cp437.h"
#include "screen/upcase_german.h"
#include "support/dates.h"
#include "support/errors.h"
#include "table/field_access.h"
#include "table/field_values.h"
#include "table/navigation.h"
#include "table/real48.h"
#include "table/record_changes.h"
#include "table/work_areas.h"
#include "tools/csv.h"
#include "tools/csv_dialect.h"
#include "tools/csv_replace.h"
#include "tools/csv_tables.h"
#include "tools/shown_value.h"

namespace tools {
namespace {

// Exit codes: rows were refused; nothing could be done (or the import
// was broken off).
constexpr int kRefused = 1;
constexpr int kFailed = 2;
constexpr int kWrongUse = 2;
// Rows an import appends with their keys before it may go over to building
// the catalogue's indexes at its end.
constexpr std::int32_t kBulkFrom = 1000;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool StoredDate(std::string_view value, std::string& stored) {
  const std::optional<std::string> date = DateFromCsv(value);
  if (date) stored = *date;
  return date.has_value();
}

bool StoredLogical(std::string_view value, std::string& stored) {
  const std::optional<bool> logical = LogicalFromCsv(value);
  if (logical) stored = *logical ? "T" : "F";
  return logical.has_value();
}

// An integer text in the 32-bit range (what the typed record holds).
bool IntegerValue(std::string_view value, std::int32_t& number) {
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  return error == std::errc{} && end == value.data() + value.size() && !value.empty();
}

bool StoredNumber(const table::FieldDesc& field, std::string_view value, std::string& stored,
                  std::string& problem) {
  if (field.Decimals == 0) {
    std::int32_t number = 0;
    if (!value.empty() && !IntegerValue(value, number)) {
      problem = "keine ganze Zahl (32 Bit)";
      return false;
    }
    stored = table::IntegerFieldText(number, field.Length);
  } else {
    double number = 0;
    if (!value.empty()) {
      const std::optional<double> parsed = table::ParseNumber(value);
      if (!parsed) {
        problem = "keine Zahl";
        return false;
      }
      number = *parsed;
    }
    // The value must fit with all its decimals: fewer would round it.
    if (table::FixedNumberText(number, field.Decimals).size() > field.Length) {
      problem = "Zahl zu groß für das Feld";
      return false;
    }
    stored = table::NumberFieldText(number, field.Length, field.Decimals);
    // The typed record keeps about 12 digits; more would be changed on
    // the way into the file.
    const double kept = table::Real48ToDouble(table::DoubleToReal48(number));
    if (table::NumberFieldText(kept, field.Length, field.Decimals) != stored) {
      problem = "zu viele Stellen für die Genauigkeit des Feldes";
      return false;
    }
  }
  if (stored.find('*') != std::string::npos) {
    problem = "Zahl zu groß für das Feld";
    return false;
  }
  return true;
}

// A note's text as the memo file holds it: every line end (CR LF, a lone
// CR, a lone LF) as CR LF, which reads back as the same line end; a lone
// LF after 8Dh would read as a soft line break and take the 8Dh with it.
std::string NoteLines(std::string_view note) {
  std::string lines;
  lines.reserve(note.size());
  for (std::size_t i = 0; i < note.size(); ++i) {
    if (note[i] != '\r' && note[i] != '\n') {
      lines += note[i];
      continue;
    }
    lines += "\r\n";
    if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n') ++i;
  }
  return lines;
}

// The field's name is CP437 as the table holds it; the value is the CSV's.
std::string FieldProblem(const table::FieldDesc& field, std::string_view value,
                         const std::string& problem) {
  return "Feld " + platform::Cp437ToUtf8(field.Name) + " (" + ShownValue(value) + "): " + problem;
}

// Before the first note is appended: the fields that refer outside the
// memo file are blanked, so that none comes to show an imported note.
bool BlankReferencesOutsideMemoFile(std::ostream& err) {
  const std::vector<memo::MemoReference> cleared = memo::ClearDanglingMemoReferences();
  if (support::ErrorResult != 0) {
    ReportEngineError(err);
    err << "Notizverweise nicht geprüft; Import abgebrochen\n";
    return false;
  }
  for (const memo::MemoReference& reference : cleared) {
    err << "Datensatz " << reference.record << ": Verweis auf Block " << reference.block
        << " außerhalb der Notizdatei gelöscht\n";
  }
  return true;
}

}  // namespace

const char* const kImportUsage =
    "  kambri-tool import TABELLE CSV-DATEI [--sep ZEICHEN] [--replace [--skip-bad]]\n"
    "      hängt die Zeilen der CSV-Datei (UTF-8, erste Zeile Feldnamen) an die Tabelle an;\n"
    "      Trennzeichen ',' oder ';' (aus der Kopfzeile erkannt, mit --sep vorgegeben);\n"
    "      Datum JJJJ-MM-TT oder TT.MM.JJJJ, logische Werte J/N, ja/nein, T/F, 1/0;\n"
    "      fehlt der Katalog KAMBRI.DBF, wird er angelegt;\n"
    "      --replace ersetzt alle Datensätze des Katalogs durch genau die Zeilen der Datei:\n"
    "      gelöschte Datensätze, die nicht in der Datei stehen, sind danach fort; ersetzt\n"
    "      wird nur, wenn jede Zeile übernommen wurde, mit --skip-bad ohne die abgewiesenen\n"
    "      Ende mit 0: alles importiert, 1: Zeilen abgewiesen, 2: abgebrochen (schon\n"
    "      importierte Datensätze bleiben und werden gezählt) oder nichts getan\n";

bool StoredFromCsv(const table::FieldDesc& field, std::string_view value, std::string& stored,
                   std::string& problem) {
  switch (field.Type) {
    case 'C': {
      bool complete = true;
      stored = platform::Utf8ToCp437(value, &complete);
      if (!complete) {
        problem = "Zeichen, das Codepage 437 nicht hat";
        return false;
      }
      if (stored.size() > field.Length) {
        problem = "länger als " + std::to_string(field.Length) + " Zeichen";
        return false;
      }
      stored.resize(field.Length, ' ');
      return true;
    }
    case 'D':
      value = Trimmed(value);
      if (value.empty()) {
        stored = std::string(8, ' ');
      } else if (!StoredDate(value, stored)) {
        problem = "kein Datum JJJJ-MM-TT oder TT.MM.JJJJ";
        return false;
      }
      break;
    case 'L':
      if (!StoredLogical(Trimmed(value), stored)) {
        problem = "kein logischer Wert (J/N, T/F)";
        return false;
      }
      break;
    case 'N':
      if (!StoredNumber(field, Trimmed(value), stored, problem)) return false;
      break;
    case 'M': {
      std::int32_t block = 0;
      value = Trimmed(value);
      if (!value.empty() && (!IntegerValue(value, block) || block < 0)) {
        problem = "keine Memo-Blocknummer";
        return false;
      }
      stored = block != 0 ? table::IntegerFieldText(block, field.Length) : "";
      break;
    }
    default:
      problem = "Feldtyp wird nicht unterstützt";
      return false;
  }
  stored.resize(field.Length, ' ');
  return true;
}

int ImportTable(const std::string& table_name, std::istream& csv, std::ostream& err,
                const ImportOptions& options) {
  CsvReader reader(csv);
  reader.SetSeparator(options.separator != 0 ? options.separator
                                             : DetectedSeparator(reader.FirstLine()));
  std::vector<std::string> row;
  const CsvReader::Status header = reader.Next(row);
  if (header == CsvReader::Status::kRecord && !IsUtf8Row(row)) {
    err << "kambri-tool import: " << NotUtf8Message(reader.Line()) << '\n';
    return kFailed;
  }
  if (header != CsvReader::Status::kRecord) {
    err << "kambri-tool import: Zeile 1: keine Kopfzeile mit Feldnamen"
        << (reader.Error().empty() ? "" : " (" + reader.Error() + ")") << '\n';
    return kFailed;
  }
  if (!UseTableForCsv(table_name, false, err)) return kFailed;
  table::WorkArea& area = *table::CurrentWorkArea();
  // Values go in as the record screen makes them: the catalogue's, and
  // those of a replacement catalogue still being built under another name.
  const bool screen_rules = options.catalogue_rules || CatalogueInUse();

  // Column i fills field column_field[i].
  std::vector<std::size_t> column_field;
  std::vector<bool> taken(area.Fields.size(), false);
  for (const std::string& name : row) {
    // Field names are CP437; umlauts match in either case as letters do.
    std::string wanted = platform::Utf8ToCp437(Trimmed(name));
    for (char& c : wanted)
      c = static_cast<char>(screen::UpcaseGerman(static_cast<std::uint8_t>(c)));
    const auto found = std::find_if(area.Fields.begin(), area.Fields.end(),
                                    [&](const table::FieldDesc& f) { return f.Name == wanted; });
    const std::size_t index = static_cast<std::size_t>(found - area.Fields.begin());
    if (found == area.Fields.end() || taken[index]) {
      err << "kambri-tool import: Zeile 1: Spalte " << ShownValue(name) << " "
          << (found == area.Fields.end() ? "ist kein Feld der Tabelle" : "kommt zweimal vor")
          << '\n';
      CloseTableForCsv(err);
      return kFailed;
    }
    taken[index] = true;
    column_field.push_back(index);
  }

  const bool catalogue = CatalogueInUse();
  const std::int32_t records_before = table::RecCount();
  // The catalogue's indexes follow each append while the rows are few
  // against the records already there. Past that they are closed, and
  // built once at the end as the start-up builds them: faster than keeping
  // five trees in step, and the files are what a build writes. An import
  // stopped on the way leaves indexes that count fewer records than the
  // table, which the next start rebuilds.
  bool bulk = false;
  std::int32_t appended = 0, refused = 0;
  // A stopped import keeps the records it appended (each stored whole):
  // the user is told how many, so that running it again does not double
  // them unseen.
  const auto stopped = [&] {
    CloseTableForCsv(err);
    if (appended > 0) {
      err << RecordCount(appended) << " importiert, " << LineCount(refused)
          << " abgewiesen; die importierten Datensätze bleiben in der Tabelle.\n";
    }
    return kFailed;
  };
  bool references_checked = false;
  std::string stored, problem;
  for (auto status = reader.Next(row); status != CsvReader::Status::kEnd;
       status = reader.Next(row)) {
    std::string image(area.RecordLength, ' ');
    std::string why;
    if (status == CsvReader::Status::kRecord && !IsUtf8Row(row)) {
      err << NotUtf8Message(reader.Line()) << '\n';
      ++refused;
      continue;
    }
    if (status == CsvReader::Status::kMalformed) {
      why = reader.Error();
    } else if (row.size() != column_field.size()) {
      why = std::to_string(row.size()) + " Werte statt " + std::to_string(column_field.size());
    }
    for (const table::FieldDesc& field : area.Fields) {
      if (!why.empty()) break;
      // Fields without a column are blank (false, 0, no date).
      StoredFromCsv(field, "", stored, problem);
      image.replace(field.Offset, field.Length, stored);
    }
    // Notes (field, CP437 text) are stored only once the row is accepted.
    std::vector<std::pair<const table::FieldDesc*, std::string>> notes;
    for (std::size_t i = 0; i < row.size() && why.empty(); ++i) {
      const table::FieldDesc& field = area.Fields[column_field[i]];
      if (field.Type == 'M' && memo::CurrentMemoFile() != nullptr) {
        bool complete = true;
        std::string note = platform::Utf8ToCp437(row[i], &complete);
        if (!complete) {
          why = FieldProblem(field, row[i], "Zeichen, das Codepage 437 nicht hat");
        } else if (note.find(memo::dbt::kEndMarker) != std::string::npos) {
          // The memo file would end the note there.
          why = FieldProblem(field, row[i], "Zeichen → (1Ah), das eine Notiz beendet");
        } else if (!Trimmed(note).empty()) {
          notes.emplace_back(&field, NoteLines(note));
        }
      } else if (!StoredFromCsv(field, row[i], stored, problem)) {
        why = FieldProblem(field, row[i], problem);
      } else {
        if (screen_rules) UpcaseAsRecordScreen(field, stored);
        image.replace(field.Offset, field.Length, stored);
      }
    }
    if (!why.empty()) {
      err << "Zeile " << reader.Line() << ": " << why << " - nicht übernommen\n";
      ++refused;
      continue;
    }
    // The catalogue's keys number at most kMostRecords records: a row past
    // them is refused before its notes or its record are written.
    if (screen_rules && app::CatalogueFull()) {
      err << "Zeile " << reader.Line() << ": " << platform::Cp437ToUtf8(app::CatalogueFullText())
          << " Import abgebrochen\n";
      return stopped();
    }
    if (!notes.empty() && !references_checked) {
      if (!BlankReferencesOutsideMemoFile(err)) {
        return stopped();
      }
      references_checked = true;
    }
    for (const auto& [field, note] : notes) {
      const std::int32_t block = memo::StoreMemoText(table::CurrentArea, note);
      if (support::ErrorResult != 0) {
        ReportEngineError(err);
        err << "Zeile " << reader.Line() << ": Notiz nicht geschrieben; Import abgebrochen\n";
        return stopped();
      }
      image.replace(field->Offset, field->Length, table::IntegerFieldText(block, field->Length));
    }
    if (catalogue && !bulk && appended >= kBulkFrom && appended >= records_before / 4) {
      ndx::CloseAreaIndexes(table::CurrentArea);
      if (support::ErrorResult != 0) {
        ReportEngineError(err);
        return stopped();
      }
      bulk = true;
    }
    area.RecordBuffer = image;
    table::RecordToUser(area);
    table::Append();
    if (support::ErrorResult != 0) {
      ReportEngineError(err);
      err << "Zeile " << reader.Line() << ": nicht geschrieben; Import abgebrochen\n";
      return stopped();
    }
    if (++appended % kProgressStep == 0) err << "Importiert: " << RecordCount(appended) << '\n';
  }
  if (bulk) {
    app::BuildCatalogueIndexes();
    if (support::ErrorResult != 0) {
      ReportEngineError(err);
      err << "Indexdateien nicht aufgebaut; der nächste Start baut sie auf\n";
      return stopped();
    }
  }
  const bool closed = CloseTableForCsv(err);
  err << RecordCount(appended) << " importiert, " << LineCount(refused) << " abgewiesen.\n";
  if (!closed) return kFailed;
  return refused == 0 ? 0 : kRefused;
}

int ImportCommand(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  ImportOptions options;
  bool replace = false, skip_bad = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--replace") {
      replace = true;
    } else if (args[i] == "--skip-bad") {
      skip_bad = true;
    } else if (args[i] == "--sep" && i + 1 < args.size() && args[i + 1].size() == 1) {
      options.separator = args[++i][0];
    } else if (args[i].starts_with("--")) {
      names.clear();
      break;
    } else {
      names.push_back(args[i]);
    }
  }
  if (names.size() != 2 || (skip_bad && !replace)) {
    std::cerr << "Aufruf:\n" << kImportUsage;
    return kWrongUse;
  }
  std::ifstream csv(names[1], std::ios::binary);
  if (!csv) {
    std::cerr << "kambri-tool import: " << names[1] << " kann nicht gelesen werden\n";
    return kFailed;
  }
  if (replace) return ReplaceCatalogue(names[0], csv, std::cerr, options, skip_bad);
  return ImportTable(names[0], csv, std::cerr, options);
}

}  // namespace tools
