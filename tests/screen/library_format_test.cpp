/*
 * Pins down the bytes of screen records, directory entries and library files. Hand-made records go
 * through the decoder, encoded images are decoded again and compared, and built files are read at
 * fixed offsets. Any change to the layout in library_format.h shows up here as a changed number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "library_fixture.h"
#include "screen/library_format.h"

namespace screen_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record head for the rectangle, then the given cell units. The record
// is sized once and filled: g++ 12 at -O2 reports a false -Warray-bounds
// for a vector::insert that grows a short vector.
Bytes Record(int top, int left, int bottom, int right, const Bytes& units, bool menu = false) {
  // The head is 12 bytes: signature, 3, rectangle, border 4, bar attribute 70h, mode 9, two zero
  // bytes and the menu flag. DecodesEveryUnitKind expects these same border, bar and mode values
  // back.
  const std::uint8_t head[] = {'S',
                               3,
                               static_cast<std::uint8_t>(top),
                               static_cast<std::uint8_t>(left),
                               static_cast<std::uint8_t>(bottom),
                               static_cast<std::uint8_t>(right),
                               4,
                               0x70,
                               9,
                               0,
                               0,
                               static_cast<std::uint8_t>(menu ? 1 : 0)};
  Bytes record(std::size(head) + units.size());
  const auto rest = std::copy(std::begin(head), std::end(head), record.begin());
  std::copy(units.begin(), units.end(), rest);
  return record;
}

screen::RecordStatus Decode(const Bytes& record, screen::ScreenImage& image) {
  return screen::DecodeScreenRecord(record, image);
}

TEST(LibraryFormat, DecodesEveryUnitKind) {
  // A single cell, a repeat of 3, a literal run of 2 (attributes 00h and
  // FFh, which only runs can carry).
  const Bytes record =
      Record(1, 1, 1, 6, {'a', 0x1E, 3, 0xFF, 0xC4, 0x07, 2, 0x00, 'b', 0x00, 'c', 0xFF});
  screen::ScreenImage image;
  ASSERT_EQ(Decode(record, image), screen::RecordStatus::kOk);
  // 1 + 3 + 2 cells fill columns 1 to 6. The second byte of a unit selects its kind: FFh repeats
  // the cell that follows, 00h announces that many literal cells, and other values are the
  // attribute of a single cell.
  const std::vector<platform::Cell> want = {{'a', 0x1E},  {0xC4, 0x07}, {0xC4, 0x07},
                                            {0xC4, 0x07}, {'b', 0x00},  {'c', 0xFF}};
  EXPECT_EQ(image.cells, want);
  EXPECT_EQ(image.border, 4);
  EXPECT_EQ(image.bar_attr, 0x70);
  EXPECT_EQ(image.mode, 9);
  EXPECT_FALSE(image.has_menu);
}

TEST(LibraryFormat, RepeatOf80GivesAFullLine) {
  screen::ScreenImage image;
  ASSERT_EQ(Decode(Record(3, 1, 3, 80, {80, 0xFF, 0xC4, 0x07}), image), screen::RecordStatus::kOk);
  EXPECT_EQ(image.cells, std::vector<platform::Cell>(80, platform::Cell{0xC4, 0x07}));
}

TEST(LibraryFormat, MenuRectangleFollowsTheCells) {
  screen::ScreenImage image;
  // The last four bytes are top, left, bottom, right. They carry no marker, so the decoder finds
  // them only by stopping once the rectangle's two cells are filled.
  ASSERT_EQ(Decode(Record(2, 2, 2, 3, {'a', 7, 'b', 7, 2, 3, 2, 9}, true), image),
            screen::RecordStatus::kOk);
  EXPECT_TRUE(image.has_menu);
  EXPECT_EQ(image.menu, (screen::ScreenRect{2, 3, 2, 9}));
}

TEST(LibraryFormat, RejectsRecordsThatClaimMoreThanTheyHold) {
  struct Case {
    const char* what;
    Bytes record;
    screen::RecordStatus status;
  };
  // Cases that start from a proper head break one thing each. A wrong second byte has its own
  // status, while a record too short for its head counts as corrupt even though it begins with
  // 'S'. The difference matters to PopLib, which stays silent on a wrong signature and reports
  // corruption.
  const std::vector<Case> cases = {
      {"wrong signature",
       {'S', 2, 1, 1, 1, 1, 0, 0, 9, 0, 0, 0, 'a', 7},
       screen::RecordStatus::kWrongSignature},
      {"head cut short", {'S', 3, 1, 1, 1}, screen::RecordStatus::kCorrupt},
      {"one byte", {'S'}, screen::RecordStatus::kCorrupt},
      {"cells missing", Record(1, 1, 1, 4, {'a', 7, 'b', 7}), screen::RecordStatus::kCorrupt},
      {"half a unit", Record(1, 1, 1, 2, {'a', 7, 'b'}), screen::RecordStatus::kCorrupt},
      {"repeat without its cell", Record(1, 1, 1, 4, {4, 0xFF}), screen::RecordStatus::kCorrupt},
      {"repeat beyond the rectangle", Record(1, 1, 1, 4, {5, 0xFF, 'a', 7}),
       screen::RecordStatus::kCorrupt},
      {"literal longer than the record", Record(1, 1, 1, 4, {4, 0x00, 'a', 7, 'b', 7}),
       screen::RecordStatus::kCorrupt},
      {"literal beyond the rectangle", Record(1, 1, 1, 1, {2, 0x00, 'a', 7, 'b', 7}),
       screen::RecordStatus::kCorrupt},
      {"menu rectangle missing", Record(1, 1, 1, 1, {'a', 7, 1, 1}, true),
       screen::RecordStatus::kCorrupt},
      {"inverted rectangle", Record(5, 1, 4, 1, {'a', 7}), screen::RecordStatus::kCorrupt},
  };
  for (const Case& c : cases) {
    screen::ScreenImage image;
    EXPECT_EQ(Decode(c.record, image), c.status) << c.what;
  }
}

TEST(LibraryFormat, EncodingRoundTripsAndRunsStopAtRowEnds) {
  // Three rows of ten cells: indexes 3 and 4 lie in the first row, 15 is the sixth cell of the
  // second, and the third stays uniform. Four blanks follow the 'c' in the second row, so a run
  // crossing the row end would count 14 instead of the 10 expected below.
  screen::ScreenImage window = Image(5, 10, 7, 19, ' ', 0x17);
  window.cells[3] = {'a', 0x00};  // needs a literal run
  window.cells[4] = {'b', 0xFF};
  window.cells[15] = {'c', 0x1E};  // a single unit between repeats
  window.has_menu = true;
  window.menu = {6, 11, 6, 18};
  const Bytes record = screen::EncodeScreenRecord(window);
  screen::ScreenImage decoded;
  ASSERT_EQ(Decode(record, decoded), screen::RecordStatus::kOk);
  EXPECT_EQ(decoded.cells, window.cells);
  EXPECT_EQ(decoded.menu, window.menu);
  // Runs stop at row ends: the last row is one repeat of its 10 cells, just
  // before the menu rectangle.
  EXPECT_EQ(Bytes(record.end() - 8, record.end() - 4), (Bytes{10, 0xFF, ' ', 0x17}));
}

TEST(LibraryFormat, FullScreenIsOneStream) {
  // The image spans all 80 columns, so runs may cross row ends here, unlike in the narrower window
  // above. A count is one byte and stops at 255.
  const screen::ScreenImage full = Image(1, 1, 24, 80, ' ', 0x17);
  const Bytes record = screen::EncodeScreenRecord(full);
  // 1,920 equal cells: seven repeats of 255 and one of 135, no row breaks.
  EXPECT_EQ(record.size(), screen::kScreenRecordHead + 8 * 4);
  screen::ScreenImage decoded;
  ASSERT_EQ(Decode(record, decoded), screen::RecordStatus::kOk);
  EXPECT_EQ(decoded.cells, full.cells);
}

TEST(LibraryFormat, DirectoryOffsetIsPackedDecimal) {
  // The offset takes three bytes with two decimal digits each, highest first, so six digits are
  // the most it can hold. The length after it is plain binary, low byte first: 3999 is 0F9Fh,
  // stored as 9Fh 0Fh.
  screen::DirectoryEntry entry{Name("SCR10"), 123456, 3999};
  std::array<std::uint8_t, screen::kDirectoryEntrySize> bytes{};
  screen::EncodeDirectoryEntry(entry, bytes);
  EXPECT_EQ(bytes[8], 0x12);
  EXPECT_EQ(bytes[9], 0x34);
  EXPECT_EQ(bytes[10], 0x56);
  EXPECT_EQ(bytes[11] | bytes[12] << 8, 3999);
  const screen::DirectoryEntry back = screen::DecodeDirectoryEntry(bytes);
  EXPECT_EQ(back.name, entry.name);
  EXPECT_EQ(back.offset, 123456u);
  EXPECT_EQ(back.length, 3999);
}

TEST(LibraryFormat, BuildSortsTheDirectoryAndRefusesLongRecords) {
  const std::string file = LibraryBytes({{Name("SW"), Image(1, 1, 1, 1)},
                                         {Name("SCR10"), Image(1, 1, 1, 1)},
                                         {Name("SCR1"), Image(1, 1, 1, 1)}});
  // The directory starts at byte 46 and each entry takes 15 bytes. SCR1 comes before SCR10 because
  // its padding blank (20h) sorts below '0' (30h).
  EXPECT_EQ(file.substr(46, 8), "SCR1    ");
  EXPECT_EQ(file.substr(61, 8), "SCR10   ");
  EXPECT_EQ(file.substr(76, 8), "SW      ");

  // 2,000 cells that differ from their neighbours need 4,000 bytes of
  // units plus the head.
  screen::ScreenImage busy = Image(1, 1, 25, 80);
  // Alternating 'a' and 'b' leaves no equal neighbours, so no repeat can shorten the record: 2,000
  // * 2 + 12 = 4,012 bytes.
  for (std::size_t i = 0; i < busy.cells.size(); ++i) {
    busy.cells[i].ch = static_cast<std::uint8_t>('a' + i % 2);
  }
  const screen::LibraryBuild build = screen::BuildLibraryFile({{Name("BUSY"), busy}});
  EXPECT_EQ(build.error, screen::BuildError::kRecordTooLong);
  // A refused build still tells the size that was too long, but hands back no file bytes.
  EXPECT_EQ(build.record_size, 4012u);
  EXPECT_TRUE(build.file.empty());

  // Name turns both "A" and "a" into the same padded upper-case name, so they collide.
  const screen::LibraryBuild twice =
      screen::BuildLibraryFile({{Name("A"), Image(1, 1, 1, 1)}, {Name("a"), Image(1, 1, 1, 1)}});
  EXPECT_EQ(twice.error, screen::BuildError::kDuplicateName);
}

TEST(LibraryFormat, LookupNameIsCutUpperCasedAndPadded) {
  const auto text = [](const screen::ScreenName& n) { return std::string(n.data(), n.size()); };
  EXPECT_EQ(text(Name("scr4")), "SCR4    ");
  EXPECT_EQ(text(Name("SW")), "SW      ");
  // The name ends at the first blank; without one, as in the next case, it ends after eight
  // characters.
  EXPECT_EQ(text(Name("SCR10 und mehr")), "SCR10   ");
  EXPECT_EQ(text(Name("ABCDEFGHIJ")), "ABCDEFGH");
  // Upper-casing works on code page 437: ä (84h) becomes Ä (8Eh), while ß (E1h) has no capital
  // there and stays.
  EXPECT_EQ(text(Name("mäß"_cp437)), "M\x8E\xE1     ");
}

}  // namespace
}  // namespace screen_test
