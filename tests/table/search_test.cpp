/*
 * Tests text search over table records and raw field access with Peek and Poke, on the table files
 * the engine fixture provides. A search test writes PLACES.DBF from record images, opens it and
 * calls Find, which hands back the number of the matching field, or 0; the record found is then
 * read from RecNo. The match procedure and the exit key are global to the engine, so TearDown
 * resets them before the fixture's own teardown. The text helpers under the search are tested on
 * plain strings, without a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "table/peek_poke.h"
#include "table/search.h"

namespace {

using table_test::EngineTest;

const std::vector<table::FieldDesc> kPlaceFields = {{"NAME", 'C', 12, 0, 0},
                                                    {"ORT", 'C', 15, 0, 0}};
// The leading 1 is the deletion mark, which stands before the first field in each record: 1 + 12 +
// 15 = 28 bytes.
constexpr std::size_t kPlaceRecordLength = 1 + 12 + 15;

// Builds one stored record. resize pads a short value with blanks and cuts a long one, so the
// image always has kPlaceRecordLength bytes.
std::string PlaceImage(const std::string& name, const std::string& place, bool deleted = false) {
  std::string n = name, p = place;
  n.resize(12, ' ');
  p.resize(15, ' ');
  return (deleted ? "*" : " ") + n + p;
}

class SearchTest : public EngineTest {
 protected:
  void TearDown() override {
    table::SetSearchMatchProc(nullptr);
    table::GetsExitKey = 0;
    EngineTest::TearDown();
  }

  // The table PLACES.DBF with the given records, opened in the current area.
  void OpenPlaces(const std::vector<std::string>& records) {
    // The builder writes no records of its own here, but the header counts those to come. Its end
    // marker has to go first, or the first record would start one byte late; a new marker follows
    // the last record.
    std::string bytes =
        table_test::Dbase3Table(kPlaceFields, 0, static_cast<unsigned>(records.size()));
    bytes.pop_back();
    for (const std::string& r : records) bytes += r;
    files().Put("PLACES.DBF", bytes + '\x1A');
    table::USE("PLACES", nullptr, 0);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  // Search from the top; returns the field, the record is RecNo.
  std::uint8_t Find(const std::string& text, std::uint8_t field = 0, bool from_top = true) {
    // Search takes the wanted field in the same variable in which it returns the field found; 0
    // going in means any field, 0 coming out means no match.
    table::Search(text, field, from_top);
    return field;
  }
};

TEST_F(SearchTest, FindsTextInAnyFieldRegardlessOfCase) {
  OpenPlaces({PlaceImage("Schmidt", "Hamburg"), PlaceImage("Meier", "BERLIN-MITTE"),
              PlaceImage("M\x9A"
                         "LLER",
                         "Bonn")});
  EXPECT_EQ(Find("berlin"), 2);
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(Find("m\x81ller"), 1);  // müller finds MÜLLER
  EXPECT_EQ(table::RecNo(), 3);
  // Trailing blanks do not prevent a match, while blanks alone find nothing, as the next test
  // shows.
  EXPECT_EQ(Find("schmidt  "), 1);
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(support::ErrorResult, 0);
}

TEST_F(SearchTest, NothingFoundGivesFieldZero) {
  OpenPlaces({PlaceImage("Schmidt", "Hamburg"), PlaceImage("Meier", "Berlin")});
  EXPECT_EQ(Find("Paris"), 0);
  EXPECT_EQ(Find(""), 0);
  EXPECT_EQ(Find("   "), 0);
}

TEST_F(SearchTest, SeveralWordsMustStandTogetherInOneRecord) {
  OpenPlaces({PlaceImage("Berlin", "Mitte"), PlaceImage("Hamburg", "berlin mitte")});
  // In record 1 the padding of NAME puts six blanks between the two words, so only the single
  // blank inside ORT of record 2 matches.
  EXPECT_EQ(Find("Berlin Mitte"), 2);
  EXPECT_EQ(table::RecNo(), 2);
}

TEST_F(SearchTest, AMatchNeverRunsIntoTheNextRecord) {
  // "Bonn" ends record 1 exactly; "er" begins record 2's name.
  OpenPlaces({PlaceImage("Klaus", "Nordbad in Bonn"), PlaceImage("erwin", "Essen")});
  // The unset deletion mark of record 2 is a blank, so the raw bytes across the border read "Bonn
  // erwin"; a scan that ignored record borders would match here.
  EXPECT_EQ(Find("bonn erwin"), 0);
  EXPECT_EQ(Find("bonn er"), 0);
  EXPECT_EQ(Find("bonn er", 0, true), 0);
  EXPECT_EQ(Find("bonn"), 2);
  EXPECT_EQ(table::RecNo(), 1);
}

TEST_F(SearchTest, TheDeletionMarkIsNoField) {
  OpenPlaces({PlaceImage("A", "B", true), PlaceImage("*Stern", "C")});
  // Record 1 is deleted but still visible, so its mark would be the first hit if that byte were
  // searched.
  EXPECT_EQ(Find("*"), 1);
  EXPECT_EQ(table::RecNo(), 2);
}

TEST_F(SearchTest, HiddenDeletedRecordsAreSkipped) {
  OpenPlaces({PlaceImage("Rom", "X", true), PlaceImage("Rom", "Y")});
  EXPECT_EQ(Find("rom"), 1);
  EXPECT_EQ(table::RecNo(), 1);
  table::HideDeletedRecords();
  EXPECT_EQ(Find("rom"), 1);
  EXPECT_EQ(table::RecNo(), 2);
}

TEST_F(SearchTest, WantedFieldAndStartAfterTheCurrentRecord) {
  OpenPlaces(
      {PlaceImage("Essen", "Bochum"), PlaceImage("Bochum", "Essen"), PlaceImage("Essen", "Essen")});
  // Record 1 has the word in NAME only, so asking for field 2 passes over it.
  EXPECT_EQ(Find("essen", 2), 2);
  EXPECT_EQ(table::RecNo(), 2);
  // Starts behind record 2. Record 3 holds the word in both fields, and the lower field number is
  // returned.
  EXPECT_EQ(Find("essen", 0, false), 1);
  EXPECT_EQ(table::RecNo(), 3);
  // Record 3 is the last, and the search does not wrap round to record 1.
  EXPECT_EQ(Find("essen", 0, false), 0);
  // A wanted field beyond the last means any field.
  EXPECT_EQ(Find("bochum", 9), 2);
  EXPECT_EQ(table::RecNo(), 1);
}

TEST_F(SearchTest, MatchProcDecidesWhetherToGoOn) {
  OpenPlaces({PlaceImage("Ulm", "A"), PlaceImage("B", "Ulm"), PlaceImage("Ulm", "C")});
  std::vector<std::int32_t> seen;
  // This procedure leaves SearchStop alone, so the search passes every hit and ends with 0, as if
  // nothing were found. RecNo is already the hit's record when the procedure runs.
  table::SetSearchMatchProc([&] { seen.push_back(table::RecNo()); });
  EXPECT_EQ(Find("ulm"), 0);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3}));

  seen.clear();
  table::SetSearchMatchProc([&] {
    seen.push_back(table::RecNo());
    // False at the first hit and true at the second, which makes record 2 the result and leaves
    // record 3 unvisited.
    table::SearchStop = seen.size() == 2;
  });
  EXPECT_EQ(Find("ulm"), 2);
  EXPECT_EQ(table::RecNo(), 2);
}

TEST_F(SearchTest, ScansTablesLargerThanOneBlock) {
  // 5000 records of 28 bytes are three blocks of at most 65,520 bytes.
  std::vector<std::string> records(5000, PlaceImage("Name", "Ort"));
  records[2339] = PlaceImage("Name", "Zielort");  // last record of block 1
  records[2340] = PlaceImage("Zielname", "Ort");  // first record of block 2
  records[4999] = PlaceImage("Letzter", "Ort");
  OpenPlaces(records);
  // Guards the layout the test depends on: with another record length, records 2340 and 2341 would
  // no longer lie on either side of the block border.
  ASSERT_EQ(65520 / kPlaceRecordLength, 2340u);
  EXPECT_EQ(Find("zielort"), 2);
  EXPECT_EQ(table::RecNo(), 2340);
  // "ziel" also occurs in record 2340, so a hit in 2341 shows that the search resumes behind the
  // current record, right at the start of block 2.
  EXPECT_EQ(Find("ziel", 0, false), 1);
  EXPECT_EQ(table::RecNo(), 2341);
  EXPECT_EQ(Find("letzter"), 1);
  EXPECT_EQ(table::RecNo(), 5000);
}

TEST_F(SearchTest, EscBreaksOffWhenTheEscOptionIsOn) {
  OpenPlaces({PlaceImage("Ulm", "A")});
  table::EngineHooks.GetsEscapeOn = [] { return true; };
  // The key waits before the search begins, so even the matching first record is not reported;
  // GetsExitKey tells this 0 from a plain failure.
  platform_.keys().Add({27, 1});
  EXPECT_EQ(Find("ulm"), 0);
  EXPECT_EQ(table::GetsExitKey, 27);
  // Another key is dropped and the search goes on.
  platform_.keys().Add({'x', 0x2D});
  EXPECT_EQ(Find("ulm"), 1);
  EXPECT_EQ(table::GetsExitKey, 0);
}

TEST_F(SearchTest, TooLittleMemoryRaises217) {
  OpenPlaces({PlaceImage("Ulm", "A")});
  // Leaves 4000 bytes of heap once the table is open, too few for the search.
  platform_.heap().SetLimit(platform_.heap().Used() + 4000);
  EXPECT_EQ(Find("ulm"), 0);
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "[Search]");
}

TEST_F(SearchTest, NoTableRaises215) {
  // Starts nonzero, so that the 0 below must have been written by Search.
  std::uint8_t field = 3;
  table::Search("x", field, true);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(support::ErrorResult, 215);
}

// The codes above 0x7F are code page 437. Characters without a capital there, such as 0xE1 (ß) and
// 0x83 (â), stay as they are.
TEST(SearchTextTest, UpcaseChar) {
  const std::pair<unsigned char, unsigned char> pairs[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {0x81, 0x9A}, {0x82, 0x90},
      {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
      {0xE1, 0xE1}, {0x83, 0x83}, {0x9A, 0x9A}, {0x00, 0x00}, {0xFF, 0xFF}};
  for (auto [from, to] : pairs) {
    EXPECT_EQ(static_cast<unsigned char>(table::UpcaseChar(static_cast<char>(from))), to) << +from;
  }
}

TEST(SearchTextTest, LongestWord) {
  // "alten" and "Markt" are equally long, and the first wins. Positions count from 1, so 0 is free
  // to mean that there is no word.
  EXPECT_EQ(table::LongestWord("am alten Markt").word, "alten");
  EXPECT_EQ(table::LongestWord("am alten Markt").position, 4u);
  EXPECT_EQ(table::LongestWord("  ab cd").word, "ab");
  EXPECT_EQ(table::LongestWord("  ab cd").position, 3u);
  EXPECT_EQ(table::LongestWord("Wort").position, 1u);
  EXPECT_EQ(table::LongestWord("   ").position, 0u);
  EXPECT_EQ(table::LongestWord("").word, "");
}

TEST(SearchTextTest, FindText) {
  const std::string block =
      "xxM\x9A"
      "LLERxx";
  EXPECT_EQ(table::FindText(block.data(), block.size(), "m\x81ller"), 3u);
  EXPECT_EQ(table::FindText(block.data(), block.size(), "xx"), 1u);
  // A match may end on the last byte, here at 8 to 10 of 10; one more character would run past the
  // block and gives 0.
  EXPECT_EQ(table::FindText(block.data(), block.size(), "rxx"), 8u);
  EXPECT_EQ(table::FindText(block.data(), block.size(), "rxxx"), 0u);
  EXPECT_EQ(table::FindText(block.data(), block.size(), ""), 0u);
  EXPECT_EQ(table::FindText(block.data(), 0, "x"), 0u);
}

class PeekPokeTest : public EngineTest {};

TEST_F(PeekPokeTest, PeekReadsRawBytesOfAnyRecord) {
  OpenPhotos(5, {3});
  table::GO(1);
  // Field 0 is the deletion mark; record 3 was made deleted.
  EXPECT_EQ(table::Peek(0, 3), "*");
  EXPECT_EQ(table::Peek(0, 2), " ");
  EXPECT_EQ(table::Peek(1, 4), "Foto4     ");
  EXPECT_EQ(table::Peek(2, 5), "   5");
  // Reading other records moves neither the current record nor the values bound to it.
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(record_.nr(), 1);
  for (auto [n, r] : {std::pair{1, 0}, {1, 6}, {4, 1}, {1, -1}}) {
    EXPECT_EQ(table::Peek(static_cast<std::uint8_t>(n), r), "") << n << "," << r;
  }
}

TEST_F(PeekPokeTest, PokeWritesAtMostTheFieldWithoutPadding) {
  OpenPhotos(3);
  table::GO(2);
  const std::string image = Area().RecordBuffer.str();
  // Cut to the ten bytes of field 1, so that "KLMN" does not spill into field 2.
  table::Poke("ABCDEFGHIJKLMN", 1, 3);
  // Replaces one byte only: "   3" becomes "7  3".
  table::Poke("7", 2, 3);
  // The mark is one byte wide, so just the star is written and the fields of record 1 stay intact.
  table::Poke("*deleted", 0, 1);
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 3), " ABCDEFGHIJ7  3          ");
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 1)[0], '*');
  EXPECT_EQ(StoredRecord("FOTOS.DBF", 1).substr(1), table_test::PhotoImage(1).substr(1));
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(Area().RecordBuffer, image);

  const std::string before = files().Get("FOTOS.DBF");
  // A record or field number outside the table writes nothing.
  table::Poke("x", 1, 4);
  table::Poke("x", 4, 1);
  table::Poke("x", 1, 0);
  EXPECT_EQ(files().Get("FOTOS.DBF"), before);
}

TEST_F(PeekPokeTest, WithoutATableNothingHappens) {
  EXPECT_EQ(table::Peek(0, 1), "");
  EXPECT_EQ(support::ErrorResult, 215);
}

}  // namespace
