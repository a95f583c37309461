// Every kind of message kambri-tool prints reaches the user as UTF-8 once:
// texts of the engine (findings, error contexts and messages, field names)
// are code page 437 and converted where the tool writes them, the tool's
// own texts are UTF-8 already. A value of the user's file is quoted cut
// to a bounded length.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue_table.h"
#include "index/index_format.h"
#include "platform/cp437.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tools/check_command.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"
#include "tools/lib_command.h"
#include "tools/screen_source.h"
#include "tools/shown_value.h"

namespace {

// Strictly valid UTF-8: every sequence reads back as it was written, and
// none is a surrogate.
bool IsUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = platform::DecodeUtf8(text, pos);
    std::string again;
    platform::AppendUtf8(c, again);
    // A damaged or overlong sequence does not come back as the same bytes: C0 AF read as "/" would
    // be written as 2F. Surrogates can survive the round trip, so they need the range test.
    if (text.substr(start, pos - start) != again || (c >= 0xD800 && c <= 0xDFFF)) return false;
  }
  return true;
}

// Runs the tool's commands on files in memory. Import and Check close the tables after the
// command, so the next step starts from the files and not from open work areas. The engine's
// settings and error number are global, which is why the destructor puts them back for the next
// test.
class ToolMessagesTest : public ::testing::Test {
 protected:
  // With the halt off, an engine error comes back in ErrorResult and the command can print it.
  ToolMessagesTest() { support::DisableErrorHalt(); }
  ~ToolMessagesTest() override {
    // Comes first, while the members and with them the installed platform still exist; they are
    // destroyed after this body.
    table::CloseDatabases();
    table::EngineHooks = {};
    support::FourDigitYears = false;
    support::ErrorResult = 0;
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }

  int Import(const std::string& table, const std::string& csv) {
    std::istringstream in(csv);
    // Drops the messages of an earlier import, so that the text afterwards belongs to this call.
    messages_.str("");
    const int result = tools::ImportTable(table, in, messages_);
    table::CloseDatabases();
    return result;
  }

  std::string Check() {
    std::ostringstream findings;
    // Without arguments the check covers the current directory and repairs nothing. The result
    // code is not looked at, as the cases compare text.
    tools::CheckCommand({}, findings);
    table::CloseDatabases();
    return findings.str();
  }

  // A catalogue of three records with notes, its five indexes made.
  void Catalogue() {
    app::CreateCatalogue(app::kCatalogueName);
    // A failed ASSERT leaves just this helper, and the calling case goes on; the helper has to
    // return void for it to compile.
    ASSERT_EQ(Import(app::kCatalogueName,
                     "NR,MOTIV,NOTIZ\nA1,Hafen,Schiffe\nA2,Dom,Türme\nA3,Markt,Stände\n"),
              0)
        << messages_.str();
  }

  // The first index with two more keys counted than it holds and its
  // second node carrying another number.
  void DamagedIndex() {
    std::string bytes = files().Get("KAMBRI0.IND");
    // Points into the string, so the edits below change the copy in place; the stored file changes
    // with Put.
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    ndx::IndexHeader header = ndx::DecodeHeader(data);
    // Three records give 3 keys, so the header now states 5, the number the first case expects.
    header.KeyCount += 2;
    ndx::EncodeHeader(header, data);
    // The key length from the header sets the node size, so the header is decoded first. Node 2
    // starts at twice that size.
    const std::size_t node_size = ndx::NodeSize(header.KeyLength);
    ndx::NodeImage node = ndx::DecodeNode(data + 2 * node_size, header.KeyLength);
    node.Own = 9;
    ndx::EncodeNode(node, header.KeyLength, data + 2 * node_size);
    files().Put("KAMBRI0.IND", bytes);
  }

  // A table with a field whose name holds an umlaut.
  void SizesTable() {
    // Five characters wide: "Ähre" with 4 fits, "Maßband" with 7 is refused.
    const std::vector<table::FieldDesc> fields = {{"GRÖSSE"_cp437, 'C', 5, 0, 0}};
    table::WorkArea area;
    table::CreateDbf(area, "MASSE.DBF", fields);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
  std::ostringstream messages_;
};

TEST_F(ToolMessagesTest, EveryMessageKindIsUtf8Once) {
  // expected is a part of the output, not all of it, so one damaged index can serve two cases that
  // each look for their own finding.
  struct Case {
    const char* kind;
    std::function<std::string()> output;
    const char* expected;
  };
  const Case cases[] = {
      {"index finding: key count",
       [&] {
         Catalogue();
         DamagedIndex();
         return Check();
       },
       "KAMBRI0.IND: Schlüsselzahl 5 statt 3 (Datensätze der Tabelle)\n"},
      {"index finding: node number",
       [&] {
         Catalogue();
         DamagedIndex();
         return Check();
       },
       "KAMBRI0.IND: Knoten 2 trägt die Nummer 9\n"},
      {"table header finding",
       [&] {
         Catalogue();
         std::string table = files().Get(app::kCatalogueFile);
         // Byte 4 is the low byte of the record count in a dBASE header; the file still holds 3
         // records.
         table[4] = 2;
         files().Put(app::kCatalogueFile, table);
         return Check();
       },
       "KAMBRI.DBF: Kopf zählt 2 Datensätze, die Datei enthält 3\n"},
      {"memo finding",
       [&] {
         Catalogue();
         // Memo blocks have 512 bytes, so 1024 bytes leave blocks 0 and 1, and a reference to
         // block 2 points past the end.
         files().Put("KAMBRI.DBT", files().Get("KAMBRI.DBT").substr(0, 1024));
         return Check();
       },
       "verweist auf Block 2 außerhalb der Notizdatei\n"},
      {"engine error",
       [&] {
         Import("FEHLT", "NAME\nx\n");
         return messages_.str();
       },
       "Fehler Nr. 2: Datei nicht gefunden Fehler beim Öffnen von /FEHLT.DBF [OpenDbf]\n"},
      {"refused value in a field named with an umlaut",
       [&] {
         SizesTable();
         // The header is spelt differently from the field: it must still match, and the message
         // shows the table's own spelling.
         Import("MASSE", "Grösse\nMaßband\n");
         return messages_.str();
       },
       "Zeile 2: Feld GRÖSSE (\"Maßband\"): länger als 5 Zeichen - nicht übernommen\n"},
      {"refused value not in UTF-8",
       [&] {
         SizesTable();
         // FC is ü in Latin-1 but cannot occur in UTF-8. The expected message names the line
         // without quoting the value.
         Import("MASSE",
                "GRÖSSE\nM\xFC"
                "ll\n");
         return messages_.str();
       },
       "Zeile 2 ist kein UTF-8; Datei als UTF-8 speichern\n"},
      {"unknown column",
       [&] {
         SizesTable();
         Import("MASSE", "Maß\n1\n");
         return messages_.str();
       },
       "Zeile 1: Spalte \"Maß\" ist kein Feld der Tabelle\n"},
      {"summary",
       [&] {
         SizesTable();
         Import("MASSE", "GRÖSSE\nÄhre\n");
         return messages_.str();
       },
       "1 Datensatz importiert, 0 Zeilen abgewiesen.\n"},
      {"export summary",
       [&] {
         SizesTable();
         std::ostringstream csv;
         // Import clears messages_ and the export does not, so the summary of the case before may
         // still stand in front; the search for a part allows that.
         tools::ExportTable("MASSE", {}, csv, messages_);
         return messages_.str();
       },
       "0 Datensätze exportiert (0 gelöschte ausgelassen).\n"},
      {"screen source mistake",
       [&] {
         std::vector<screen::NamedScreen> screens;
         std::string error;
         tools::ParseScreenSource("screen A\nrows 1 2\ncolumns 1 2\nborder ü\n",
                                  tools::Palette::kColour, screens, error);
         return error;
       },
       "ungültiger Wert \"ü\""},
      {"usage",
       [&] {
         return std::string(tools::kCheckUsage) + tools::kExportUsage + tools::kImportUsage +
                tools::kLibUsage;
       },
       "prüft Tabelle, Notizdatei und die fünf Indexdateien"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case creates its tables anew, so the files of the one before are removed first.
    for (const std::string& name : files().Names()) files().Delete(name);
    const std::string output = c.output();
    EXPECT_TRUE(IsUtf8(output)) << output;
    // The umlauts and ß start with C3 in UTF-8, and C3 is ├ in code page 437. Text converted twice
    // would show that character.
    EXPECT_EQ(output.find("├"), std::string::npos) << output;
    EXPECT_NE(output.find(c.expected), std::string::npos) << output;
  }
}

TEST_F(ToolMessagesTest, ARefusedValueIsQuotedCutTo60Characters) {
  SizesTable();
  const std::string huge(10'000'000, 'x');
  // The result is 1 because a line was refused, even though the import ran to its end.
  EXPECT_EQ(Import("MASSE", "GRÖSSE\n" + huge + "\n"), 1);
  const std::string expected = "Zeile 2: Feld GRÖSSE (\"" + std::string(60, 'x') +
                               "…\"): länger als 5 Zeichen - nicht übernommen\n";
  EXPECT_NE(messages_.str().find(expected), std::string::npos) << messages_.str().substr(0, 300);
  // Bounds the whole output, so the ten million characters cannot come through in some other
  // message either.
  EXPECT_LT(messages_.str().size(), 300u);

  // Characters are counted, not bytes; a value that fits is shown whole.
  EXPECT_EQ(tools::ShownValue(std::string(61, 'x')), "\"" + std::string(60, 'x') + "…\"");
  EXPECT_EQ(tools::ShownValue(std::string(60, 'x')), "\"" + std::string(60, 'x') + "\"");
  std::string umlauts;
  for (int i = 0; i < 70; ++i) umlauts += "ä";
  // 60 characters of two bytes each are 120 bytes; a cut by bytes would stop after 30.
  EXPECT_EQ(tools::ShownValue(umlauts), "\"" + umlauts.substr(0, 120) + "…\"");
  // CR and LF each turn into a space, which keeps the message on one line.
  EXPECT_EQ(tools::ShownValue("ein\r\numbruch"), "\"ein  umbruch\"");
}

TEST_F(ToolMessagesTest, FieldNamesTravelAsUtf8) {
  SizesTable();
  // The lower-case header finds the field, and the export below writes the name as the table has
  // it, with CR LF line ends.
  ASSERT_EQ(Import("MASSE", "grösse\nÄhre\n"), 0) << messages_.str();
  std::ostringstream csv;
  ASSERT_EQ(tools::ExportTable("MASSE", {}, csv, messages_), 0) << messages_.str();
  EXPECT_EQ(csv.str(), "GRÖSSE\r\nÄhre\r\n");
}

}  // namespace
