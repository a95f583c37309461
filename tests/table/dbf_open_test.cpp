/*
 * Checks what OpenDbf takes from a table file and which files it refuses. Open puts a name into a
 * fresh area and calls OpenDbf; the tests then look at the area, the error and its context, and
 * after a refusal also that the file is closed and the heap given back. Helpers build well-formed
 * files, which most refusal cases then spoil at a chosen place. An opened area keeps a record
 * image and a field table on the heap and holds its file exclusively until CloseDbf.
 */
#include <functional>
#include <string>

#include "platform/cp437.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using table::OpenDbf;
using table::TableState;
using table::WorkArea;

class OpenDbfTest : public TableTest {
 protected:
  // The area is returned even when OpenDbf fails, so callers can check that State is kClosed.
  WorkArea Open(const std::string& name) {
    WorkArea area;
    area.FileName = name;
    OpenDbf(area);
    return area;
  }
};

TEST_F(OpenDbfTest, ReadsFieldsAndHeader) {
  files().Put("T.DBF", Dbase3Table(kTwoFields, 2, 2));
  WorkArea area = Open("T");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(area.FileName, "T.DBF");
  EXPECT_EQ(area.State, TableState::kClean);
  EXPECT_FALSE(area.HasMemo);
  EXPECT_EQ(area.HeaderLength, 97);
  EXPECT_EQ(area.RecordLength, 27);
  ASSERT_EQ(area.FieldCount, 2);
  ASSERT_EQ(area.Fields.size(), 2u);
  EXPECT_EQ(area.Fields[0].Name, "NAME");
  // Offset 0 is the deletion mark, so NAME starts at 1 and MENGE at 1 + 20 = 21.
  EXPECT_EQ(area.Fields[0].Offset, 1);
  EXPECT_EQ(area.Fields[1].Name, "MENGE");
  EXPECT_EQ(area.Fields[1].Type, 'N');
  EXPECT_EQ(area.Fields[1].Length, 6);
  EXPECT_EQ(area.Fields[1].Decimals, 2);
  EXPECT_EQ(area.Fields[1].Offset, 21);
  EXPECT_EQ(area.UpdateDate, "12/31/99");
  EXPECT_EQ(area.UpdateYear, 1999);
  EXPECT_EQ(area.RecordBuffer.size(), 27u);
  EXPECT_EQ(area.RecNo, 1);
  EXPECT_FALSE(area.AtEOF);
  EXPECT_FALSE(area.AtBOF);
  EXPECT_EQ(area.OpenMode.access, platform::Access::kReadWrite);
  EXPECT_EQ(area.OpenMode.share, platform::Share::kExclusive);
  // 27 bytes of record image and 16 for each of the two fields, 59 in all.
  EXPECT_EQ(HeapUsed(), 27u + 2 * 16);
  table::CloseDbf(area);
  EXPECT_EQ(HeapUsed(), 0u);
}

TEST_F(OpenDbfTest, YearsAfter1999KeepTheirCentury) {
  std::string bytes = Dbase3Table(kTwoFields, 0, 0);
  // The year byte counts from 1900, so 124 gives 2024, although UpdateDate shows just 24.
  bytes[1] = 124;
  bytes[2] = 2;
  bytes[3] = 29;
  files().Put("T.DBF", bytes);
  WorkArea area = Open("T.DBF");
  EXPECT_EQ(area.UpdateDate, "02/29/24");
  EXPECT_EQ(area.UpdateYear, 2024);
  EXPECT_EQ(area.UpdateMonth, 2);
  EXPECT_EQ(area.UpdateDay, 29);
  table::CloseDbf(area);
}

TEST_F(OpenDbfTest, RecordCountComesFromTheFileSize) {
  // The count is (file size - header length) / record length, rounded down, whatever the header
  // says. With 12 records (422 - 97) / 27 gives 12 and the end marker is the remainder. With 13
  // stray bytes in its place it is 337 / 27, again 12. Without a marker 81 / 27 gives exactly 3.
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    int records;
  } cases[] = {
      {"header says 10, file holds 12", [] { return Dbase3Table(kTwoFields, 12, 10); }, 12},
      {"12 and a half records",
       [] {
         std::string b = Dbase3Table(kTwoFields, 12, 12);
         b.pop_back();
         return b + std::string(13, 'x');
       },
       12},
      {"header says 5, file is empty", [] { return Dbase3Table(kTwoFields, 0, 5); }, 0},
      {"no end marker",
       [] {
         std::string b = Dbase3Table(kTwoFields, 3, 3);
         b.pop_back();
         return b;
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files().Put("T.DBF", c.bytes());
    WorkArea area = Open("T");
    ASSERT_EQ(support::ErrorResult, 0);
    EXPECT_EQ(area.RecordCount, c.records);
    table::CloseDbf(area);
  }
}

TEST_F(OpenDbfTest, EmptyTableStartsAtBothEnds) {
  files().Put("T.DBF", Dbase3Table(kTwoFields, 0, 0));
  WorkArea area = Open("T");
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(area.RecordCount, 0);
  // Records count from 1, so 0 means that there is none. With both flags set, a scan that tests
  // either of them ends before it reads.
  EXPECT_EQ(area.RecNo, 0);
  EXPECT_TRUE(area.AtBOF);
  EXPECT_TRUE(area.AtEOF);
  table::CloseDbf(area);
}

TEST_F(OpenDbfTest, FileNameGetsDbfOnlyWithoutExtension) {
  // Only a dot in the last path component counts as an extension, with either separator. The last
  // name is longer than 64 characters and must come through uncut.
  struct Case {
    const char* given;
    const char* opened;
  } cases[] = {
      {"t", "t.DBF"},
      {"t.dat", "t.dat"},
      {"daten.v2/Fotos", "daten.v2/Fotos.DBF"},
      {"daten.v2\\Fotos", "daten.v2\\Fotos.DBF"},
      {"ein/sehr/langer/verzeichnisname/weit/ueber/vierundsechzig/zeichen/Kambri",
       "ein/sehr/langer/verzeichnisname/weit/ueber/vierundsechzig/zeichen/Kambri.DBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Just the expected name is put there, so opening under another one would fail.
    files().Put(c.opened, Dbase3Table(kTwoFields, 1, 1));
    WorkArea area = Open(c.given);
    EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    EXPECT_EQ(area.FileName, c.opened);
    table::CloseDbf(area);
  }
}

TEST_F(OpenDbfTest, OpenFailuresNameTheFile) {
  files().Put("T.DBF", Dbase3Table(kTwoFields, 1, 1));
  WorkArea first = Open("T");
  ASSERT_EQ(support::ErrorResult, 0);
  // The first area holds the file exclusively, so a second open fails even within the same
  // program. The first area stays usable and is closed below.
  WorkArea second = Open("T");
  EXPECT_EQ(support::ErrorResult, platform::dos::kSharingViolation);
  EXPECT_EQ(support::ErrorContext, "Fehler beim Öffnen von T.DBF [OpenDbf]"_cp437);
  EXPECT_EQ(second.State, TableState::kClosed);
  table::CloseDbf(first);

  Open("FEHLT");
  EXPECT_EQ(support::ErrorResult, platform::dos::kFileNotFound);
  EXPECT_EQ(support::ErrorContext, "Fehler beim Öffnen von FEHLT.DBF [OpenDbf]"_cp437);
}

TEST_F(OpenDbfTest, ReadFailureIsReported) {
  files().Put("T.DBF", Dbase3Table(kTwoFields, 1, 1));
  // The file is already open when its first read fails, so this path has to close it again.
  files().FailReadAfter(0);
  WorkArea area = Open("T");
  EXPECT_NE(support::ErrorResult, 0);
  EXPECT_EQ(support::ErrorContext, "Fehler beim Lesen von T.DBF");
  EXPECT_EQ(area.State, TableState::kClosed);
  EXPECT_TRUE(IsClosed("T.DBF"));
}

// Each refused file is closed again, unchanged, with nothing taken from
// the heap.
TEST_F(OpenDbfTest, MalformedFilesAreRefused) {
  const std::string good = Dbase3Table(kTwoFields, 2, 2);
  const std::string not_dbase = "T.DBF ist keine dBASE Datei.";
  std::string many_fields_header;
  {
    std::vector<table::FieldDesc> fields(129, {"F", 'C', 1, 0, 0});
    // The header takes 32 + 129 * 32 + 1 = 4161 bytes, more than the 4129 that 128 fields need.
    many_fields_header = Dbase3Table(fields, 0, 0);
  }
  struct Case {
    const char* what;
    // A function, so that each case spoils a fresh copy. The lambdas hold good and
    // many_fields_header by reference, and the loop below calls them while both still exist.
    std::function<std::string()> bytes;
    int error;
    std::string context;
  } cases[] = {
      {"empty file", [] { return std::string(); }, 210, not_dbase},
      {"wrong version",
       [&] {
         std::string b = good;
         b[0] = 0x04;
         return b;
       },
       210, not_dbase},
      {"dBASE IV with memo",
       [&] {
         std::string b = good;
         b[0] = '\x8B';
         return b;
       },
       210, not_dbase},
      {"shorter than the prefix", [&] { return good.substr(0, 20); }, 210, not_dbase},
      {"header shorter than stated", [&] { return good.substr(0, 96); }, 210, not_dbase},
      {"header length past the header block",
       [&] {
         std::string b = good;
         // 65535 exceeds both the 152 bytes of this file and the 4129 of the header for 128
         // fields.
         PutWord(b, 8, 0xFFFF);
         return b;
       },
       210, not_dbase},
      {"header length before the terminator",
       [&] {
         std::string b = good;
         // Byte 64 is where the second descriptor starts. The terminator stands at 32 + 2 * 32 =
         // 96, outside the stated length.
         PutWord(b, 8, 64);
         return b;
       },
       210, not_dbase},
      {"header length inside the prefix",
       [&] {
         std::string b = good;
         // Ends before the first descriptor, which starts at 32.
         PutWord(b, 8, 10);
         return b;
       },
       210, not_dbase},
      {"record length 0",
       [&] {
         std::string b = good;
         // The record count comes from a division by this length, so 0 has to be caught before it.
         PutWord(b, 10, 0);
         return b;
       },
       210, not_dbase},
      {"no terminator",
       [&] {
         std::string b = good;
         b[96] = ' ';
         return b;
       },
       210, not_dbase},
      {"fields longer than the record",
       [&] {
         std::string b = good;
         // Deletion mark and fields need 1 + 20 + 6 = 27 bytes, one more than stated.
         PutWord(b, 10, 26);
         return b;
       },
       210, not_dbase},
      {"field of length 255 in a short record",
       [&] {
         std::string b = good;
         // 255 as an unsigned byte, and 1 + 255 + 6 = 262 exceeds 27. Taken as signed it would be
         // -1, and a sum of 6 would pass.
         b[32 + 16] = '\xFF';
         return b;
       },
       210, not_dbase},
      {"129 fields", [&] { return many_fields_header; }, 210, not_dbase},
      {"129 fields, header length cut to the block",
       [&] {
         std::string b = many_fields_header;
         // The stated length now fits, but at its last byte, 32 + 128 * 32 = 4128, the 129th
         // descriptor begins where the terminator should be.
         PutWord(b, 8, 4129);
         return b;
       },
       210, not_dbase},
      {"field type X",
       [&] {
         std::string b = good;
         // Byte 11 of the second descriptor, which starts at 64. A bad type has its own error,
         // 211, and the text names field and type.
         b[64 + 11] = 'X';
         return b;
       },
       211, "Field: MENGE [X] in T.DBF is not a valid field type."},
      {"lower-case field type",
       [&] {
         std::string b = good;
         // CreateDbf raises lower-case types before it writes them, but OpenDbf does not accept
         // them in a file.
         b[32 + 11] = 'c';
         return b;
       },
       211, "Field: NAME [c] in T.DBF is not a valid field type."},
      {"dBASE II shorter than its header", [] { return Dbase2Table(kTwoFields, 0).substr(0, 520); },
       210, not_dbase},
      {"dBASE II without terminator",
       [] {
         std::string b = Dbase2Table(kTwoFields, 0);
         // Overwrites everything behind the 8-byte prefix up to the end of the header, 8 + 513 =
         // 521, so no terminator is left to find.
         b.replace(8, 513, std::string(513, 'A'));
         return b;
       },
       210, not_dbase},
      {"dBASE II field type X",
       [] {
         std::string b = Dbase2Table(kTwoFields, 1);
         // Descriptors follow an 8-byte prefix in this format, so the type of the first field is
         // at 19.
         b[8 + 11] = 'X';
         return b;
       },
       211, "Field: NAME [X] in T.DBF is not a valid field type."},
      {"dBASE II record length 0",
       [] {
         std::string b = Dbase2Table(kTwoFields, 1);
         PutWord(b, 6, 0);
         return b;
       },
       210, not_dbase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.bytes();
    files().Put("T.DBF", bytes);
    support::ErrorResult = 0;
    WorkArea area = Open("T");
    EXPECT_EQ(support::ErrorResult, c.error);
    EXPECT_EQ(support::ErrorContext, c.context);
    EXPECT_EQ(area.State, TableState::kClosed);
    EXPECT_TRUE(IsClosed("T.DBF"));
    // Tables are opened for reading and writing, so a refusal must also be seen to have written
    // nothing.
    EXPECT_EQ(files().Get("T.DBF"), bytes);
    EXPECT_EQ(HeapUsed(), 0u);
  }
}

TEST_F(OpenDbfTest, NotDbaseTextTrimsTheName) {
  // The blanks belong to the name under which the file is stored and opened; the message drops
  // them. The dot keeps .DBF from being added.
  files().Put("T.DBF  ", std::string(40, 'x'));
  Open("T.DBF  ");
  EXPECT_EQ(support::ErrorResult, 210);
  EXPECT_EQ(support::ErrorContext, "T.DBF ist keine dBASE Datei.");
}

TEST_F(OpenDbfTest, ShortHeapIsRefusedWithTheFileClosed) {
  files().Put("T.DBF", Dbase3Table(kTwoFields, 1, 1));
  // Record image 27 bytes, field table 2 x 16: each needs a larger block.
  struct Case {
    // 27 fails at the record image. 59 leaves 32 bytes for a field table of 32, which is not
    // enough, and 60 leaves 33.
    std::size_t limit;
    int error;
  } cases[] = {{27, 217}, {27 + 32, 217}, {27 + 33, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    platform_.heap().SetLimit(c.limit);
    WorkArea area = Open("T");
    EXPECT_EQ(support::ErrorResult, c.error);
    if (c.error != 0) {
      EXPECT_EQ(support::ErrorContext, "Speicher ungenügend zum Öffnen von T.DBF"_cp437);
      EXPECT_EQ(HeapUsed(), 0u);
    }
    // Called for refused areas as well, whose file must already be closed.
    table::CloseDbf(area);
    EXPECT_TRUE(IsClosed("T.DBF"));
  }
}

TEST_F(OpenDbfTest, OpensDbase2) {
  files().Put("ALT.DBF", Dbase2Table(kTwoFields, 3));
  WorkArea area = Open("ALT");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_TRUE(area.IsDbase2());
  EXPECT_FALSE(area.HasMemo);
  // The header has a fixed size in this format, 521 bytes even for two fields.
  EXPECT_EQ(area.HeaderLength, 521);
  EXPECT_EQ(area.RecordLength, 27);
  EXPECT_EQ(area.RecordCount, 3);
  EXPECT_EQ(area.UpdateDate, "03/07/84");
  EXPECT_EQ(area.UpdateYear, 1984);
  ASSERT_EQ(area.FieldCount, 2);
  EXPECT_EQ(area.Fields[1].Name, "MENGE");
  EXPECT_EQ(area.Fields[1].Length, 6);
  EXPECT_EQ(area.Fields[1].Decimals, 2);
  EXPECT_EQ(area.Fields[1].Offset, 21);
  table::CloseDbf(area);
}

}  // namespace
}  // namespace table_test
