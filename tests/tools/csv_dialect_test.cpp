// What spreadsheets and German users write: ';' between fields, German
// dates and logicals, a byte-order mark, files in another encoding.
#include "tools/csv_dialect.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "app/catalogue_table.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tool_fixture.h"
#include "tools/check_command.h"
#include "tools/csv.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"

namespace {

// A valid text comes back as eight digits, year first: "4.7.1990" is padded to 19900704. The
// calendar is applied, so 29.02. passes in the leap year 2024 and yields nullopt for 2023.
// Two-digit years, the year 0000 and a trailing dot are refused too.
TEST(CsvDialectTest, Dates) {
  const struct {
    const char* text;
    std::optional<std::string> stored;
  } kCases[] = {
      {"1988-12-24", "19881224"},   {"24.12.1988", "19881224"},  {"4.7.1990", "19900704"},
      {"04.7.1990", "19900704"},    {"29.02.2024", "20240229"},  {"29.02.2023", std::nullopt},
      {"31.04.2000", std::nullopt}, {"24.12.88", std::nullopt},  {"1.1.", std::nullopt},
      {"24-12-1988", std::nullopt}, {"a.b.cdef", std::nullopt},  {"1.1.0000", std::nullopt},
      {"123.1.2000", std::nullopt}, {"1.1.2000.", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(tools::DateFromCsv(c.text), c.stored) << c.text;
}

// Empty text counts as false, so an empty cell is no error. Unknown words such as "jein", and
// numbers other than 0 and 1, give nullopt, which stays distinct from false.
TEST(CsvDialectTest, Logicals) {
  const struct {
    const char* text;
    std::optional<bool> value;
  } kCases[] = {
      {"J", true},         {"j", true},         {"ja", true},
      {"JA", true},        {"T", true},         {"true", true},
      {"TRUE", true},      {"1", true},         {"Y", true},
      {"N", false},        {"nein", false},     {"Nein", false},
      {"F", false},        {"false", false},    {"0", false},
      {"", false},         {"x", std::nullopt}, {"jein", std::nullopt},
      {"2", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(tools::LogicalFromCsv(c.text), c.value) << c.text;
}

// Separators inside quotes do not count: in "A,B";C;D the comma is quoted, so ';' is chosen. When
// both stand outside quotes, or neither does, the result is ','.
TEST(CsvDialectTest, SeparatorFromTheHeader) {
  const struct {
    const char* header;
    char separator;
  } kCases[] = {
      {"NR,MOTIV,ORT", ','}, {"NR;MOTIV;ORT", ';'}, {"NR", ','},
      {"\"A,B\";C;D", ';'},  {"\"A;B;C\",D", ','},  {"NR;MOTIV,ORT", ','},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(tools::DetectedSeparator(c.header), c.separator) << c.header;
}

TEST(CsvDialectTest, Utf8AndCounts) {
  EXPECT_TRUE(tools::IsUtf8Row({"Café", "Straße", ""}));
  // In turn: a Latin-1 ü, a sequence cut off after its lead byte, an overlong form, a surrogate,
  // and a value above U+10FFFF. One such field spoils the row although "ok" stands before it.
  for (const char* bad : {"M\xFCller", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80"}) {
    EXPECT_FALSE(tools::IsUtf8Row({"ok", bad})) << bad;
  }
  // The singular belongs to 1 alone; 0 takes the plural.
  EXPECT_EQ(tools::RecordCount(1) + ", " + tools::LineCount(1), "1 Datensatz, 1 Zeile");
  EXPECT_EQ(tools::RecordCount(0) + ", " + tools::LineCount(2), "0 Datensätze, 2 Zeilen");
}

TEST(CsvDialectTest, ReaderSkipsTheByteOrderMarkAndTakesTheSeparator) {
  std::istringstream in("\xEF\xBB\xBFNR;MOTIV\r\nA1;\"Hafen; Kiel\"\r\n");
  tools::CsvReader reader(in);
  // FirstLine looks ahead without consuming: the first Next below still returns the header. That
  // lets a caller choose the separator from the header before any record is split.
  EXPECT_EQ(reader.FirstLine(), "NR;MOTIV\r\n");
  reader.SetSeparator(';');
  std::vector<std::string> fields;
  ASSERT_EQ(reader.Next(fields), tools::CsvReader::Status::kRecord);
  EXPECT_EQ(fields, (std::vector<std::string>{"NR", "MOTIV"}));
  ASSERT_EQ(reader.Next(fields), tools::CsvReader::Status::kRecord);
  EXPECT_EQ(reader.Line(), 2);
  EXPECT_EQ(fields, (std::vector<std::string>{"A1", "Hafen; Kiel"}));
  // What needs quoting depends on the separator in use: with ';' the field a;b is quoted.
  EXPECT_EQ(tools::CsvRecord({"a;b", "c"}, ';'), "\"a;b\";c\r\n");
}

class CsvDialectImportTest : public tools_test::ToolTest {
 protected:
  CsvDialectImportTest() { support::DisableErrorHalt(); }
  // Returns the import's exit code: 0 when every row went in, 1 when some were refused, 2 when
  // nothing was done. messages_ is emptied first, so a test sees the last import's text alone.
  int Import(const std::string& table, const std::string& csv,
             const tools::ImportOptions& options = {}) {
    std::istringstream in(csv);
    messages_.str("");
    const int result = tools::ImportTable(table, in, messages_, options);
    // Closed here so that the next step, be it an export, a check or another import, starts
    // without an open table.
    table::CloseDatabases();
    return result;
  }

  // Unlike Import, this does not empty messages_: the export's messages are appended, so an
  // import's report has to be compared before exporting.
  std::string Export(const tools::ExportOptions& options) {
    std::ostringstream out;
    EXPECT_EQ(tools::ExportTable(app::kCatalogueName, options, out, messages_), 0);
    table::CloseDatabases();
    return out.str();
  }

  // An empty directory is passed on as no argument at all, not as an empty one.
  int Check(const std::string& directory = {}) {
    std::ostringstream findings;
    const int result = tools::CheckCommand(
        directory.empty() ? std::vector<std::string>{} : std::vector<std::string>{directory},
        findings);
    table::CloseDatabases();
    return result;
  }

  std::ostringstream messages_;
};

// A spreadsheet's file: byte-order mark, ';', German dates, "ja/nein",
// lower-case storage places; the screen's upper-cased fields come in
// upper-cased with the German rules, notes with CR LF.
TEST_F(CsvDialectImportTest, GermanSpreadsheetIntoTheCatalogue) {
  // Created beforehand because an import that has to create the catalogue reports that as well,
  // and the exact comparison of the messages would fail.
  app::CreateCatalogue(app::kCatalogueName);
  ASSERT_EQ(Import(app::kCatalogueName,
                   "\xEF\xBB\xBFNR;VOM;MOTIV;FARBE;FOTOMAG;NEGALAG;NOTIZ\r\n"
                   "a12;24.12.1988;Café in Besançon;ja;schrank ä;fach é;\"zwei\nZeilen\"\r\n"
                   "b7;4.7.1990;Hafen;nein;;;\r\n"),
            0)
      << messages_.str();
  EXPECT_EQ(messages_.str(), "2 Datensätze importiert, 0 Zeilen abgewiesen.\n");
  // Fields the CSV did not name come out empty. "ja" returns as T, 4.7.1990 as 04.07.1990, and the
  // note's lone LF as CR LF; MOTIV keeps its case.
  EXPECT_EQ(Export({.separator = ';', .german_dates = true}),
            "NR;VOM;DATUM;MOTIV;ORT;FARBE;FORMAT;FILM;BELICHT;BLENDE;FOTOMAG;FOTOLAG;NEGAMAG;"
            "NEGALAG;VERLIEHEN;NOTIZ\r\n"
            "A12;24.12.1988;;Café in Besançon;;T;;;;;SCHRANK Ä;;;FACH É;;\"zwei\r\nZeilen\"\r\n"
            "B7;04.07.1990;;Hafen;;F;;;;;;;;;;\r\n");
  EXPECT_EQ(Check(), 0);
}

TEST_F(CsvDialectImportTest, ForcedSeparatorAndExitCodes) {
  app::CreateCatalogue(app::kCatalogueName);
  // Forced ',' the header is a single unknown column: nothing done.
  EXPECT_EQ(Import(app::kCatalogueName, "NR;MOTIV\nA1;Hafen\n", {.separator = ','}), 2);
  EXPECT_EQ(Import(app::kCatalogueName, "NR,MOTIV\nA1;Hafen\n", {.separator = ';'}), 2);
  // The quote before A2 is never closed, so the rest of the input is one malformed record: A1 is
  // stored and a single line counts as refused, although the text goes on to A3.
  EXPECT_EQ(Import(app::kCatalogueName, "NR\nA1\n\"A2\nA3\n"), 1);
  EXPECT_EQ(messages_.str().substr(messages_.str().find("1 Datensatz")),
            "1 Datensatz importiert, 1 Zeile abgewiesen.\n");
  // A bad byte in a data row costs that row alone; A5 after it is still stored. In the header, as
  // in the last case, it stops the whole import with 2.
  EXPECT_EQ(Import(app::kCatalogueName, "NR,MOTIV\nA4,M\xFCller\nA5,Dom\n"), 1);
  EXPECT_EQ(messages_.str(),
            "Zeile 2 ist kein UTF-8; Datei als UTF-8 speichern\n"
            "1 Datensatz importiert, 1 Zeile abgewiesen.\n");
  EXPECT_EQ(Import(app::kCatalogueName, "NR,M\xD6TIV\nA4,Hafen\n"), 2);
  EXPECT_EQ(messages_.str(),
            "kambri-tool import: Zeile 1 ist kein UTF-8; Datei als UTF-8 speichern\n");
}

// A directory without a catalogue gets one, as the program's first start
// makes it: table, memo file and the five indexes, which check passes.
TEST_F(CsvDialectImportTest, ImportIntoAnEmptyDirectoryCreatesTheCatalogue) {
  auto& files = platform_.memory_files();
  for (const char* name : {"KAMBRI", "KAMBRI.DBF", "neu/kambri.dbf"}) {
    SCOPED_TRACE(name);
    // Each round starts without files, so the import has to create the catalogue anew for each
    // spelling of its name.
    for (const std::string& file : files.Names()) files.Delete(file);
    ASSERT_EQ(files.ChangeDir("\\"), 0);
    files.MakeDir("NEU");
    ASSERT_EQ(Import(name, "NR,MOTIV,NOTIZ\nA1,Hafen,Schiffe\n"), 0) << messages_.str();
    EXPECT_NE(messages_.str().find("Katalog KAMBRI.DBF angelegt\n"), std::string::npos);
    const std::string directory = std::string(name).starts_with("neu") ? "NEU" : "";
    // Back to the root, against which Check resolves "NEU".
    ASSERT_EQ(files.ChangeDir("\\"), 0);
    EXPECT_EQ(Check(directory), 0);
    // UseCatalogue takes no directory, so the one holding the new catalogue must be current before
    // the call.
    ASSERT_EQ(files.ChangeDir("\\" + directory), 0);
    app::UseCatalogue();
    EXPECT_EQ(support::ErrorResult, 0);
    EXPECT_EQ(table::RecCount(), 1);
    table::CloseDatabases();
  }
}

// Another table than the catalogue is never created by an import.
TEST_F(CsvDialectImportTest, AnotherMissingTableIsNotCreated) {
  // The failed open comes back as exit code 2 with the engine's error number in the messages.
  EXPECT_EQ(Import("FOTOS", "NR\nA1\n"), 2);
  EXPECT_NE(messages_.str().find("Fehler Nr. 2"), std::string::npos) << messages_.str();
  EXPECT_FALSE(platform_.memory_files().Has("FOTOS.DBF"));
}

}  // namespace
