/*
 * Checks that CreateDbf writes an empty table, with a memo file when a field has type M, and
 * leaves nothing half done when it fails. Tests pass a field list to Create, which demands a
 * closed area afterwards in success and failure, then look at the stored bytes, the file names,
 * the error and the heap. Some open the new table again with OpenDbf to see the normalised fields.
 * The fault tests let one chosen write fail, with and without older files of the same names.
 */
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using table::CreateDbf;
using table::FieldDesc;
using table::WorkArea;

// Offsets are left 0, since order and lengths alone settle where a field lies. The lengths add up
// to 307, which with the deletion mark gives records of 308 bytes.
const std::vector<FieldDesc> kCatalogueFields = {
    {"NR", 'C', 10, 0, 0},      {"VOM", 'D', 8, 0, 0},      {"DATUM", 'C', 10, 0, 0},
    {"MOTIV", 'C', 57, 0, 0},   {"ORT", 'C', 57, 0, 0},     {"FARBE", 'L', 1, 0, 0},
    {"FORMAT", 'C', 20, 0, 0},  {"FILM", 'C', 18, 0, 0},    {"BELICHT", 'C', 18, 0, 0},
    {"BLENDE", 'C', 18, 0, 0},  {"FOTOMAG", 'C', 10, 0, 0}, {"FOTOLAG", 'C', 10, 0, 0},
    {"NEGAMAG", 'C', 10, 0, 0}, {"NEGALAG", 'C', 10, 0, 0}, {"VERLIEHEN", 'C', 40, 0, 0},
    {"NOTIZ", 'M', 10, 0, 0},
};

// A block of 512 bytes that starts with 1, the number of the next free block, and the end marker
// behind it.
std::string EmptyMemoFile() {
  std::string memo(513, '\0');
  memo[0] = 1;
  memo[512] = '\x1A';
  return memo;
}

class CreateDbfTest : public TableTest {
 protected:
  // The area ends with the call, so tests that read the table back open it in an area of their
  // own.
  void Create(const std::string& name, const std::vector<FieldDesc>& fields) {
    WorkArea area;
    CreateDbf(area, name, fields);
    EXPECT_EQ(area.State, table::TableState::kClosed);
  }
};

TEST_F(CreateDbfTest, TableWithMemoField) {
  // Lower-case names and types are raised, the decimals of C and M fields become 0, and the memo
  // length becomes 10. Records are then 1 + 20 + 10 = 31 bytes, the header is 32 + 2 * 32 + 1 =
  // 97, and the end marker makes 98.
  Create("T", {{"name", 'c', 20, 3, 0}, {"Note", 'M', 4, 2, 0}});
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  const std::string t = files().Get("T.DBF");
  ASSERT_EQ(t.size(), 98u);
  EXPECT_EQ(Byte(t, 0), 0x83);
  EXPECT_EQ(Byte(t, 1), 124);  // 2024 - 1900, the fake clock's year
  EXPECT_EQ(Byte(t, 2), 5);
  EXPECT_EQ(Byte(t, 3), 17);
  EXPECT_EQ(Long(t, 4), 0u);
  EXPECT_EQ(Word(t, 8), 97u);
  EXPECT_EQ(Word(t, 10), 31u);
  EXPECT_EQ(Byte(t, 29), 0x01);
  // The length is given because names are padded with NULs to 11 bytes, and a plain literal would
  // end at the first NUL.
  EXPECT_EQ(t.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(t[32 + 11], 'C');
  EXPECT_EQ(Byte(t, 32 + 16), 20);
  EXPECT_EQ(Byte(t, 32 + 17), 0);
  EXPECT_EQ(t.substr(64, 5), std::string("NOTE\0", 5));
  EXPECT_EQ(t[64 + 11], 'M');
  EXPECT_EQ(Byte(t, 64 + 16), 10);
  EXPECT_EQ(Byte(t, 64 + 17), 0);
  EXPECT_EQ(Byte(t, 96), 0x0D);
  EXPECT_EQ(Byte(t, 97), 0x1A);
  // Leftover memory written into these places of the header and the first field descriptor would
  // show here.
  for (std::size_t at : {12u, 20u, 28u, 30u, 31u, 32u + 12, 32u + 18, 32u + 31}) {
    EXPECT_EQ(Byte(t, at), 0) << at;
  }
  EXPECT_EQ(files().Get("T.DBT"), EmptyMemoFile());
  EXPECT_EQ(HeapUsed(), 0u);
}

TEST_F(CreateDbfTest, CatalogueLayout) {
  Create("KAMBRI.DBF", kCatalogueFields);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  const std::string t = files().Get("KAMBRI.DBF");
  // The header takes 32 + 16 * 32 + 1 = 545 bytes, and the end marker one more.
  ASSERT_EQ(t.size(), 546u);
  EXPECT_EQ(Word(t, 8), 545u);
  EXPECT_EQ(Word(t, 10), 308u);
  EXPECT_EQ(Byte(t, 29), 0x01);
  EXPECT_EQ(Byte(t, 544), 0x0D);
  EXPECT_EQ(Byte(t, 545), 0x1A);
  // VERLIEHEN is field 14 counted from 0, so its descriptor starts at 32 + 14 * 32 = 480.
  EXPECT_EQ(t.substr(32 + 14 * 32, 11), std::string("VERLIEHEN\0\0", 11));
  EXPECT_EQ(files().Get("KAMBRI.DBT"), EmptyMemoFile());
}

TEST_F(CreateDbfTest, RoundTripNormalisesTheFields) {
  // The N field keeps its length and decimals. L is forced to length 1 and D to 8, both without
  // decimals, while the C field keeps its 255 and loses its decimals. Names are raised and cut to
  // ten characters, so langername12 becomes LANGERNAME.
  Create("rund", {{"nr", 'n', 5, 2, 0},
                  {"ja", 'l', 9, 3, 0},
                  {"am", 'd', 2, 1, 0},
                  {"langername12", 'C', 255, 4, 0}});
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_FALSE(files().Has("rund.DBT"));
  WorkArea area;
  area.FileName = "rund";
  table::OpenDbf(area);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_FALSE(area.HasMemo);
  // The version byte is 0x03 without a memo field, where a table with one has 0x83.
  EXPECT_EQ(area.Header[0], 0x03);
  EXPECT_EQ(area.RecordLength, 1 + 5 + 1 + 8 + 255);
  EXPECT_EQ(area.RecordCount, 0);
  EXPECT_EQ(area.UpdateDate, "05/17/24");
  EXPECT_EQ(area.UpdateYear, 2024);
  // Offsets add up from 1, behind the deletion mark: 1 + 5 = 6, 6 + 1 = 7, 7 + 8 = 15.
  struct Expected {
    const char* name;
    char type;
    int length, decimals, offset;
  } expected[] = {{"NR", 'N', 5, 2, 1},
                  {"JA", 'L', 1, 0, 6},
                  {"AM", 'D', 8, 0, 7},
                  {"LANGERNAME", 'C', 255, 0, 15}};
  ASSERT_EQ(area.FieldCount, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(area.Fields[i].Name, expected[i].name);
    EXPECT_EQ(area.Fields[i].Type, expected[i].type);
    EXPECT_EQ(area.Fields[i].Length, expected[i].length);
    EXPECT_EQ(area.Fields[i].Decimals, expected[i].decimals);
    EXPECT_EQ(area.Fields[i].Offset, expected[i].offset);
  }
  table::CloseDbf(area);
  EXPECT_EQ(files().Get("rund.DBF").size(), 32u * 5 + 1 + 1);
}

TEST_F(CreateDbfTest, MostFieldsRoundTrip) {
  std::vector<FieldDesc> fields;
  // 128 fields are accepted and 129 are refused in the next test. The header is then 32 + 128 * 32
  // + 1 = 4129 bytes, and the file one more.
  for (int i = 0; i < 128; ++i) fields.push_back({"F" + std::to_string(i), 'C', 2, 0, 0});
  Create("VOLL", fields);
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(files().Get("VOLL.DBF").size(), 4130u);
  WorkArea area;
  area.FileName = "VOLL";
  table::OpenDbf(area);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(area.FieldCount, 128);
  EXPECT_EQ(area.HeaderLength, 4129);
  EXPECT_EQ(area.Fields[127].Name, "F127");
  table::CloseDbf(area);
}

TEST_F(CreateDbfTest, RefusedFieldListsCreateNothing) {
  // A bad list must leave no file at all, also when a valid memo field follows the bad type. Too
  // many fields give 211 here, whereas opening a table with 129 fields gives 210.
  struct Case {
    const char* what;
    std::vector<FieldDesc> fields;
  } cases[] = {
      {"type X", {{"NAME", 'C', 20, 0, 0}, {"WAS", 'X', 4, 0, 0}}},
      {"type X before a memo", {{"WAS", 'X', 4, 0, 0}, {"NOTIZ", 'M', 10, 0, 0}}},
      {"129 fields", std::vector<FieldDesc>(129, {"F", 'C', 1, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that 211 cannot be left over from the case before.
    support::ErrorResult = 0;
    Create("T", c.fields);
    EXPECT_EQ(support::ErrorResult, 211);
    EXPECT_TRUE(files().Names().empty());
    EXPECT_EQ(HeapUsed(), 0u);
  }
}

TEST_F(CreateDbfTest, MemoFileIsNamedAfterTheLastPathComponent) {
  // The memo name is cut at the first dot after the last separator, so kat.2024.dbf gives kat.DBT,
  // while the table keeps an extension it was given. Dots in directory names, as in daten.v2, do
  // not count.
  struct Case {
    const char* given;
    const char* table;
    const char* memo;
  } cases[] = {
      {"KAMBRI", "KAMBRI.DBF", "KAMBRI.DBT"},
      {"daten.v2/kat", "daten.v2/kat.DBF", "daten.v2/kat.DBT"},
      {"a\\b.c\\kat.dbf", "a\\b.c\\kat.dbf", "a\\b.c\\kat.DBT"},
      {"kat.2024.dbf", "kat.2024.dbf", "kat.DBT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    Create(c.given, {{"NOTIZ", 'M', 10, 0, 0}});
    EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    EXPECT_TRUE(files().Has(c.table));
    EXPECT_EQ(files().Get(c.memo), EmptyMemoFile());
  }
}

// Writes while creating: header (1), date and count (2), end marker (3),
// memo file (4). A failure at any of them leaves no file behind.
TEST_F(CreateDbfTest, WriteFaultsLeaveNothingBehind) {
  struct Case {
    int countdown;
    platform::FaultKind kind;
    // The context tells which write failed. CreateDbf writes the header itself and reports it
    // under the name as given, date, count and end marker are reported by CloseDbf, and the memo
    // file comes last.
    std::string context;
  } cases[] = {
      {0, platform::FaultKind::kDiskFull, "Fehler beim Schreiben von T. [CreateDbf]"},
      {0, platform::FaultKind::kShortWrite, "Fehler beim Schreiben von T. [CreateDbf]"},
      {1, platform::FaultKind::kDiskFull, "Datei:  T.DBF [CloseDbf(T.DBF)]"},
      {1, platform::FaultKind::kShortWrite, "Datei:  T.DBF [CloseDbf(T.DBF)]"},
      {2, platform::FaultKind::kDiskFull, "Datei:  T.DBF [CloseDbf(T.DBF)]"},
      {3, platform::FaultKind::kDiskFull, "T.DBT [CreateDbf]"},
      {3, platform::FaultKind::kShortWrite, "T.DBT [CreateDbf]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countdown);
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Create can then be seen to set the error itself in each round.
    support::ErrorResult = 0;
    files().FailWriteAfter(c.countdown, c.kind);
    Create("T", {{"NAME", 'C', 20, 0, 0}, {"NOTE", 'M', 10, 0, 0}});
    files().ClearFaults();
    EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
    EXPECT_EQ(support::ErrorContext, c.context);
    EXPECT_TRUE(files().Names().empty());
    EXPECT_EQ(HeapUsed(), 0u);
  }
}

// A table created over an old one: the old files stay as they were until
// the new ones are complete, whichever write fails, and no temporary file
// is left behind.
TEST_F(CreateDbfTest, AFailedCreateKeepsTheOldTable) {
  const std::vector<FieldDesc> fields = {{"NAME", 'C', 20, 0, 0}, {"NOTE", 'M', 10, 0, 0}};
  const std::string old_table = Dbase3Table(fields, 2, 2);
  // The added text tells the old memo file from a fresh one, so a replaced file cannot pass for
  // the kept one.
  const std::string old_memo = EmptyMemoFile() + "alte Notiz";
  // One round for each of the four writes, from the header at 0 to the memo file at 3.
  for (int countdown = 0; countdown < 4; ++countdown) {
    for (const platform::FaultKind kind :
         {platform::FaultKind::kDiskFull, platform::FaultKind::kShortWrite}) {
      SCOPED_TRACE(countdown);
      SCOPED_TRACE(static_cast<int>(kind));
      files().Put("T.DBF", old_table);
      files().Put("T.DBT", old_memo);
      support::ErrorResult = 0;
      files().FailWriteAfter(countdown, kind);
      Create("T", fields);
      files().ClearFaults();
      EXPECT_EQ(support::ErrorResult, platform::dos::kDiskFull);
      EXPECT_EQ(files().Get("T.DBF"), old_table);
      EXPECT_EQ(files().Get("T.DBT"), old_memo);
      // Exactly the old pair. A temporary file left over would be a third name.
      EXPECT_EQ(files().Names().size(), 2u);
      EXPECT_EQ(HeapUsed(), 0u);
    }
  }
  // With no fault armed the same call replaces both files: 98 bytes leave no room for the two old
  // records, and the old memo text is gone.
  Create("T", fields);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(files().Get("T.DBF").size(), 98u);
  EXPECT_EQ(files().Get("T.DBT"), EmptyMemoFile());
  EXPECT_EQ(files().Names().size(), 2u);
}

TEST_F(CreateDbfTest, ATableInUseIsNotReplaced) {
  const std::vector<FieldDesc> fields = {{"NAME", 'C', 20, 0, 0}, {"NOTE", 'M', 10, 0, 0}};
  const std::string old_table = Dbase3Table(fields, 2, 2);
  struct Case {
    const char* held;
    std::string context;
  } cases[] = {
      {"T.DBF", "Fehler beim Schreiben von T. [CreateDbf]"},
      {"T.DBT", "Erstellung unmöglich für Memo-Datei T.DBT [CreateDbf]"_cp437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    files().Put("T.DBF", old_table);
    files().Put("T.DBT", EmptyMemoFile() + "x");
    const std::string held_bytes = files().Get(c.held);
    platform::FileHandle h = platform::kNoHandle;
    // Holding the file open exclusively stands for another user of the table. The handle is closed
    // again before the next case puts new files.
    ASSERT_EQ(files().Open(c.held, platform::Access::kReadWrite, platform::Share::kExclusive, h),
              0);
    Create("T", fields);
    EXPECT_EQ(support::ErrorResult, platform::dos::kSharingViolation);
    EXPECT_EQ(support::ErrorContext, c.context);
    files().Close(h);
    EXPECT_EQ(files().Get(c.held), held_bytes);
    // Checked in both cases: when just the memo file is held, the table must not be replaced
    // either, or the old notes would be paired with a new, empty table.
    EXPECT_EQ(files().Get("T.DBF"), old_table);
    EXPECT_EQ(files().Names().size(), 2u);
    EXPECT_EQ(HeapUsed(), 0u);
  }
}

TEST_F(CreateDbfTest, ShortHeapCreatesNothing) {
  // The limit is just the record length, 1 + 20 + 10 = 31, and that is already refused, with no
  // file left behind.
  platform_.heap().SetLimit(31);
  Create("T", {{"NAME", 'C', 20, 0, 0}, {"NOTE", 'M', 10, 0, 0}});
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "Speicher ungenügend zum Erstellen von T [CreateDbf]"_cp437);
  EXPECT_TRUE(files().Names().empty());
  EXPECT_EQ(HeapUsed(), 0u);
}

TEST(NameWithoutExtension, CutsTheLastComponentAtItsFirstDot) {
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {
      {"KAMBRI.DBF", "KAMBRI"}, {"kambri", "kambri"},         {"a.b/c.d.e", "a.b/c"},
      {"a.b\\c", "a.b\\c"},     {"C:KAMBRI.DBF", "C:KAMBRI"}, {"dir/.x", "dir/"},
  };
  for (const Case& c : cases) EXPECT_EQ(table::NameWithoutExtension(c.name), c.base) << c.name;
  // The memo extension is put on in capitals even when the table's own is lower-case.
  EXPECT_EQ(table::MemoFileName("Daten/Kambri.dbf"), "Daten/Kambri.DBT");
}

}  // namespace
}  // namespace table_test
