// Notes in CSV export and import: a memo column carries the note's text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tool_fixture.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"

namespace {

const std::vector<table::FieldDesc> kFields = {{"NAME", 'C', 12, 0, 0}, {"NOTIZ", 'M', 10, 0, 0}};

class CsvNotesTest : public tools_test::ToolTest {
 protected:
  CsvNotesTest() {
    support::DisableErrorHalt();
    table::WorkArea area;
    table::CreateDbf(area, "FOTOS.DBF", kFields);
  }

  int Import(const std::string& csv) {
    std::istringstream in(csv);
    messages_.str("");
    return tools::ImportTable("FOTOS", in, messages_);
  }

  std::string Export() {
    std::ostringstream out;
    messages_.str("");
    EXPECT_EQ(tools::ExportTable("FOTOS", {}, out, messages_), 0) << messages_.str();
    return out.str();
  }

  std::ostringstream messages_;
};

const std::string kCsv =
    "NAME,NOTIZ\r\n"
    "Rom,\"Kolosseum\r\nbei Nacht, Größe 6x9\"\r\n"
    "Paris,\r\n"
    "Wien,Oper\r\n";

TEST_F(CsvNotesTest, NotesTravelAsTheirText) {
  ASSERT_EQ(Import(kCsv), 0) << messages_.str();
  const std::string dbt = platform_.memory_files().Get("FOTOS.DBT");
  EXPECT_EQ(dbt.substr(512, 33),
            "Kolosseum\r\nbei Nacht, Gr\x94\xE1"
            "e 6x9\x1A\x1A");
  EXPECT_EQ(dbt.substr(1024), "Oper\x1A\x1A");
  EXPECT_EQ(Export(), kCsv);
}

TEST_F(CsvNotesTest, RefusedRowsStoreNoNote) {
  EXPECT_EQ(Import("NAME,NOTIZ\nDreizehn Zeichen,verloren\nRom,\"Łódź\"\n"), 1);
  EXPECT_NE(
      messages_.str().find("Zeile 3: Feld NOTIZ (\"Łódź\"): Zeichen, das Codepage 437 nicht hat"),
      std::string::npos)
      << messages_.str();
  EXPECT_EQ(platform_.memory_files().Get("FOTOS.DBT").size(), 513u);
}

// The memo file ends a note at 1Ah (the glyph →) and reads 8Dh (ì) before
// a lone LF as a soft line break: such a note would come back shorter.
TEST_F(CsvNotesTest, NotesComeBackAsImported) {
  ASSERT_EQ(Import("NAME,NOTIZ\nRom,\"luned\xC3\xAC\nsera\rtardi\"\n"), 0) << messages_.str();
  EXPECT_EQ(Export(), "NAME,NOTIZ\r\nRom,\"luned\xC3\xAC\r\nsera\r\ntardi\"\r\n");

  EXPECT_EQ(Import("NAME,NOTIZ\nWien,Oper \xE2\x86\x92 Prater\n"), 1);
  EXPECT_NE(messages_.str().find("Zeile 2: Feld NOTIZ (\"Oper \xE2\x86\x92 Prater\"): Zeichen "
                                 "\xE2\x86\x92 (1Ah), das eine Notiz beendet"),
            std::string::npos)
      << messages_.str();
  EXPECT_EQ(Export(), "NAME,NOTIZ\r\nRom,\"luned\xC3\xAC\r\nsera\r\ntardi\"\r\n");
}

TEST_F(CsvNotesTest, ANoteThatCannotBeReadIsReported) {
  ASSERT_EQ(Import("NAME,NOTIZ\nRom,Forum\n"), 0);
  std::string dbt = platform_.memory_files().Get("FOTOS.DBT");
  platform_.memory_files().Put("FOTOS.DBT", dbt.substr(0, 512));
  EXPECT_EQ(Export(), "NAME,NOTIZ\r\nRom,\r\n");
  EXPECT_NE(messages_.str().find("Fehler Nr. 1003"), std::string::npos) << messages_.str();
}

// A memo file cut short after the notes of Rom and Wien: their fields
// refer beyond its end. Notes imported after that go where theirs were.
TEST_F(CsvNotesTest, ImportedNotesNeverShowThroughReferencesBeyondTheFile) {
  ASSERT_EQ(Import("NAME,NOTIZ\nRom,Forum\nWien,Oper\n"), 0) << messages_.str();
  const std::string dbt = platform_.memory_files().Get("FOTOS.DBT");
  platform_.memory_files().Put("FOTOS.DBT", dbt.substr(0, 512));
  ASSERT_EQ(Import("NAME,NOTIZ\nKiel,Hafen\nBonn,Rhein\nAlster,\n"), 0) << messages_.str();
  const std::string messages = messages_.str();
  EXPECT_NE(messages.find("Datensatz 1: Verweis auf Block 1 außerhalb der Notizdatei gelöscht\n"
                          "Datensatz 2: Verweis auf Block 2 außerhalb der Notizdatei gelöscht\n"),
            std::string::npos)
      << messages;
  EXPECT_EQ(Export(), "NAME,NOTIZ\r\nRom,\r\nWien,\r\nKiel,Hafen\r\nBonn,Rhein\r\nAlster,\r\n");
}

}  // namespace
