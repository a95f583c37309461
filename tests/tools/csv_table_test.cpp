/*
 * Runs CSV import and export against a table with character, date, logical, numeric and memo
 * fields, held in a memory file system. A test creates the table or writes its bytes directly,
 * passes CSV through Import, and compares the messages, the exported text or the stored bytes.
 * Import and Export share messages_ and empty it first, so it must be read before the next call.
 * Open tables and the engine's global settings outlive a test, which is why the fixture's
 * destructor resets them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"

namespace {

using namespace std::string_literals;

// A record takes 45 bytes: the deletion flag and 12 + 8 + 1 + 8 + 5 + 10. Tests below use 45 and
// the header size 32 * 7 + 1 as plain numbers, so a change to the fields must be carried over
// there.
const std::vector<table::FieldDesc> kFields = {{"NAME", 'C', 12, 0, 0},  {"VOM", 'D', 8, 0, 0},
                                               {"FARBE", 'L', 1, 0, 0},  {"PREIS", 'N', 8, 2, 0},
                                               {"ANZAHL", 'N', 5, 0, 0}, {"NOTIZ", 'M', 10, 0, 0}};

class CsvTableTest : public ::testing::Test {
 protected:
  CsvTableTest() { support::DisableErrorHalt(); }
  ~CsvTableTest() override {
    // The destructor body runs before the members are destroyed, so the tables are closed while
    // platform_ still exists.
    table::CloseDatabases();
    support::FourDigitYears = false;
    support::ErrorResult = 0;
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }

  void Create(const std::string& name) {
    table::WorkArea area;
    table::CreateDbf(area, name, kFields);
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
    // statement.
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  int Import(const std::string& name, const std::string& csv) {
    std::istringstream in(csv);
    messages_.str("");
    return tools::ImportTable(name, in, messages_);
  }

  std::string Export(const std::string& name, bool deleted = false) {
    std::ostringstream out;
    messages_.str("");
    EXPECT_EQ(tools::ExportTable(name, {.include_deleted = deleted}, out, messages_), 0)
        << messages_.str();
    return out.str();
  }

  // Records as stored in the file, without the header.
  std::string Records(const std::string& name) {
    const std::string bytes = files().Get(name);
    // One 32-byte block for the table, one for each field, and a terminator byte: 225 for six
    // fields. The last byte of the file, its end mark, is cut off as well.
    const std::size_t header = 32 * (kFields.size() + 1) + 1;
    return bytes.substr(header, bytes.size() - header - 1);
  }

  platform::MemoryPlatform platform_;
  // Has to stay below platform_: members are built in this order and destroyed in reverse, so the
  // platform outlives its use here.
  platform::ScopedPlatform scoped_{platform_};
  std::ostringstream messages_;
};

// Written just as the exporter writes, with CR LF, T and F, two decimals for PREIS and quotes only
// around the field with a comma; otherwise the round trip could not give equal text.
const std::string kCsv =
    "NAME,VOM,FARBE,PREIS,ANZAHL,NOTIZ\r\n"
    "Müller,1988-12-24,T,12.50,42,\r\n"
    "\"Café, Straße\",2024-02-29,F,-0.75,-3,7\r\n"
    ",,F,0.00,0,\r\n";

TEST_F(CsvTableTest, ImportThenExportGivesTheSameCsv) {
  Create("FOTOS.DBF");
  ASSERT_EQ(Import("FOTOS", kCsv), 0) << messages_.str();
  EXPECT_EQ(messages_.str(), "3 Datensätze importiert, 0 Zeilen abgewiesen.\n");
  EXPECT_EQ(Export("FOTOS"), kCsv);
  EXPECT_EQ(messages_.str(), "3 Datensätze exportiert (0 gelöschte ausgelassen).\n");
  // Stored in code page 437, memo block 0 as blanks.
  EXPECT_EQ(Records("FOTOS.DBF").substr(0, 45), " M\x81ller      19881224T   12.50   42          ");
}

TEST_F(CsvTableTest, ExportIntoAFreshTableReproducesTheRecords) {
  Create("A.DBF");
  ASSERT_EQ(Import("A", kCsv), 0);
  const std::string csv = Export("A");
  Create("B.DBF");
  ASSERT_EQ(Import("B", csv), 0) << messages_.str();
  // Comparing stored bytes also catches differences in padding or alignment that equal CSV text
  // would hide.
  EXPECT_EQ(Records("B.DBF"), Records("A.DBF"));
}

TEST_F(CsvTableTest, ColumnsAreMatchedByNameInAnyCaseAndOrder) {
  Create("FOTOS.DBF");
  // The blank before "Name" is ignored. Fields without a column get their empty value, which
  // exports as F for a logical and 0.00 or 0 for a number.
  ASSERT_EQ(Import("FOTOS", "anzahl, Name\n5,Rom\n"), 0) << messages_.str();
  EXPECT_EQ(Export("FOTOS"), "NAME,VOM,FARBE,PREIS,ANZAHL,NOTIZ\r\nRom,,F,0.00,5,\r\n");
}

TEST_F(CsvTableTest, BadRowsAreReportedWithTheirLineAndLeftOut) {
  Create("FOTOS.DBF");
  const std::string csv =
      "NAME,VOM,FARBE,PREIS,ANZAHL\n"
      "gut,2000-01-01,T,1.00,1\n"
      "Dreizehn Zeichen,2000-01-01,T,1.00,1\n"
      "\"ein\numbruch\",1900-02-29,T,1.00,1\n"
      "Łódź,,T,1.00,1\n"
      "a,,X,1.00,1\n"
      "a,,T,123456.00,1\n"
      "a,,T,1.00,1.5\n"
      "a,,T,1.00\n"
      "bad\"quote,,T,1,1\n"
      "auch gut,,F,2,2\n";
  EXPECT_EQ(Import("FOTOS", csv), 1);
  const std::string report = messages_.str();
  for (const char* expected :
       {"Zeile 3: Feld NAME (\"Dreizehn Zeichen\"): länger als 12 Zeichen",
        "Zeile 4: Feld VOM (\"1900-02-29\"): kein Datum JJJJ-MM-TT",
        "Zeile 6: Feld NAME (\"Łódź\"): Zeichen, das Codepage 437 nicht hat",
        "Zeile 7: Feld FARBE (\"X\"): kein logischer Wert",
        "Zeile 8: Feld PREIS (\"123456.00\"): Zahl zu groß",
        "Zeile 9: Feld ANZAHL (\"1.5\"): keine ganze Zahl", "Zeile 10: 4 Werte statt 5",
        "Zeile 11: Anführungszeichen mitten im Feld",
        "2 Datensätze importiert, 8 Zeilen abgewiesen."}) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  }
  EXPECT_EQ(Export("FOTOS"),
            "NAME,VOM,FARBE,PREIS,ANZAHL,NOTIZ\r\n"
            "gut,2000-01-01,T,1.00,1,\r\n"
            "auch gut,,F,2.00,2,\r\n");
  const std::string bytes = files().Get("FOTOS.DBF");
  // 225 bytes of header, two records of 45 and the end mark: refused rows leave not even a blank
  // record.
  EXPECT_EQ(bytes.size(), 32 * 7 + 1 + 2 * 45 + 1u);
}

TEST_F(CsvTableTest, UnknownOrRepeatedColumnsWriteNothing) {
  Create("FOTOS.DBF");
  const std::string before = files().Get("FOTOS.DBF");
  EXPECT_EQ(Import("FOTOS", "NAME,ORT\nRom,Italien\n"), 2);
  EXPECT_NE(messages_.str().find("Zeile 1: Spalte \"ORT\" ist kein Feld der Tabelle"),
            std::string::npos);
  // Names are matched without regard to case, so this is the same column twice.
  EXPECT_EQ(Import("FOTOS", "NAME,name\nRom,Rom\n"), 2);
  EXPECT_NE(messages_.str().find("kommt zweimal vor"), std::string::npos);
  EXPECT_EQ(Import("FOTOS", ""), 2);
  EXPECT_EQ(files().Get("FOTOS.DBF"), before);
}

TEST_F(CsvTableTest, DeletedRecordsOnlyWhenAsked) {
  Create("FOTOS.DBF");
  ASSERT_EQ(Import("FOTOS", "NAME\neins\nzwei\ndrei\n"), 0);
  std::string bytes = files().Get("FOTOS.DBF");
  // Offset 225 + 45 is the first byte of the second record, its deletion flag; '*' marks "zwei" as
  // deleted.
  bytes[32 * 7 + 1 + 45] = '*';
  files().Put("FOTOS.DBF", bytes);
  // The header line is 35 characters long including CR LF, so this compares the records alone.
  EXPECT_EQ(Export("FOTOS").substr(35), "eins,,F,0.00,0,\r\ndrei,,F,0.00,0,\r\n");
  EXPECT_EQ(messages_.str(), "2 Datensätze exportiert (1 gelöschte ausgelassen).\n");
  EXPECT_EQ(Export("FOTOS", true).substr(35),
            "eins,,F,0.00,0,\r\nzwei,,F,0.00,0,\r\ndrei,,F,0.00,0,\r\n");
}

TEST_F(CsvTableTest, ForeignValuesExportAsTheEngineReadsThem) {
  // A table another program wrote: numbers without padding, odd dates and
  // logicals, a memo block number.
  std::string bytes(32 * 7 + 1, '\0');
  bytes[0] = 0x03;
  bytes[4] = 2;
  // The header length is stored low byte first: 225 gives E1h and then 00h.
  bytes[8] = static_cast<char>((32 * 7 + 1) & 0xFF);
  bytes[9] = static_cast<char>((32 * 7 + 1) >> 8);
  bytes[10] = 45;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const table::FieldDesc& f = kFields[i];
    bytes.replace(32 * (i + 1), f.Name.size(), f.Name);
    bytes[32 * (i + 1) + 11] = f.Type;
    bytes[32 * (i + 1) + 16] = static_cast<char>(f.Length);
    bytes[32 * (i + 1) + 17] = static_cast<char>(f.Decimals);
  }
  bytes[32 * 7] = 0x0D;
  // The zero date exports as empty and '?' as F. The number 1.5 is not widened to 1.50, and the
  // asterisks pass through. No memo file is put beside this table, and the block number 12 is
  // exported itself.
  bytes += std::string(" Z\x94llner     ") + "00000000" + "?" + "1.5     " + "*****" + "        12";
  bytes += std::string(" ") + std::string(12, '\0') + std::string(8, '\0') + " " + "   -7.25" +
           "   -9" + "          ";
  files().Put("FREMD.DBF", bytes + '\x1A');
  // The s suffix keeps the expected text whole: as a plain literal it would end at the first NUL
  // of the second record's name.
  EXPECT_EQ(Export("FREMD"),
            "NAME,VOM,FARBE,PREIS,ANZAHL,NOTIZ\r\n"
            "Zöllner,,F,1.5,*****,12\r\n"
            "\0\0\0\0\0\0\0\0\0\0\0\0,,F,-7.25,-9,\r\n"s);
}

}  // namespace
