// Moving over the table with the keys of the browse, and the keys that end
// it.
#include "browse/key_reader.h"
#include "browse/paint.h"
#include "browse_fixture.h"

namespace browse_test {
namespace {

using Keys = std::vector<platform::BiosKey>;

struct MoveCase {
  const char* name;
  Keys keys;
  std::int32_t top_record;
  std::int32_t current_record;
};

class BrowseMoveTest : public BrowseTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BrowseMoveTest, KeysMoveOverHundredRecords) {
  OpenPhotos(100);
  Browse(GetParam().keys);
  EXPECT_EQ(RowRecord(0), GetParam().top_record);
  EXPECT_EQ(table::RecNo(), GetParam().current_record);
  EXPECT_EQ(RowRecord(browse::State.current - browse::State.top), table::RecNo());
}

constexpr platform::BiosKey kUp{0, 72}, kDown{0, 80}, kPgUp{0, 73}, kPgDn{0, 81}, kHome{0, 71},
    kEnd{0, 79}, kCtrlHome{0, 119}, kCtrlEnd{0, 117}, kCtrlE{5, 18}, kCtrlX{24, 45};

Keys Repeat(platform::BiosKey key, int n) {
  return Keys(static_cast<std::size_t>(n), key);
}

Keys Join(std::initializer_list<Keys> parts) {
  Keys all;
  for (const Keys& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Fifteen data rows in the catalogue's window.
INSTANTIATE_TEST_SUITE_P(
    Moves, BrowseMoveTest,
    ::testing::Values(
        MoveCase{"Start", {}, 1, 1}, MoveCase{"DownWithinThePage", Repeat(kDown, 3), 1, 4},
        MoveCase{"DownScrollsOneLine", Repeat(kDown, 15), 2, 16},
        MoveCase{"UpScrollsBack", Join({Repeat(kDown, 15), Repeat(kUp, 15)}), 1, 1},
        MoveCase{"UpAtTheFirstRecord", {kUp}, 1, 1},
        MoveCase{"CtrlEAndCtrlX", {kCtrlX, kCtrlX, kCtrlE}, 1, 2},
        MoveCase{"PageDownMakesTheBottomRowTheTop", {kPgDn}, 15, 15},
        MoveCase{"TwoPagesDown", {kPgDn, kPgDn}, 29, 29},
        MoveCase{"PageDownFromARowBelowTheTop", {kDown, kDown, kDown, kPgDn}, 15, 15},
        MoveCase{"PageUpNearTheTopShowsTheFirstRecord", {kPgDn, kDown, kDown, kPgUp}, 1, 1},
        MoveCase{"PageUpAfterTwoPages", {kPgDn, kPgDn, kPgUp}, 15, 15},
        MoveCase{"EndShowsTheLastRecordOnTop", {kEnd}, 100, 100},
        MoveCase{"DownAtTheLastRecord", {kEnd, kDown}, 100, 100},
        MoveCase{"PageDownAtTheEnd", {kEnd, kPgDn}, 100, 100},
        MoveCase{"UpFromTheEnd", {kEnd, kUp}, 99, 99},
        MoveCase{"HomeWithoutIndexGoesToTheFirst", {kPgDn, kDown, kHome}, 1, 1},
        MoveCase{"CtrlHomeAndCtrlEndRunNothing", {kDown, kCtrlHome, kCtrlEnd}, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTest, FewerRecordsThanRowsKeepPageDownAndDownInPlace) {
  OpenPhotos(5);
  Browse({kPgDn});
  EXPECT_EQ(table::RecNo(), 1);
  Browse(Repeat(kDown, 10));
  EXPECT_EQ(table::RecNo(), 5);
  EXPECT_EQ(RowRecord(0), 1);
  EXPECT_EQ(RowRecord(5), 0);
}

TEST_F(BrowseTest, AnIndexOrdersTheRowsAndHomeReturnsToTheStartingRecord) {
  OpenPhotos(20);
  const table::KeyFunction by_number = [] { return table::FieldText(1); };
  ndx::MakeIndex(by_number, "NUMMERN");
  ndx::Set_Index_To(by_number, "NUMMERN", 1);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  // Index order: A1 A10 A11 ... A19 A2 A20 A3 ...
  table::GoTop();
  Browse({kDown});
  EXPECT_EQ(table::RecNo(), 10);
  table::GO(2);
  Browse({kDown, kDown});
  EXPECT_EQ(table::RecNo(), 3);
  table::GO(2);
  Browse({kDown, kDown, kHome});
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(RowRecord(0), 2);
  EXPECT_EQ(RowRecord(1), 20);
}

TEST_F(BrowseTest, LockedColumnsStayWhileRightScrollsTheOthers) {
  OpenPhotos(3);
  const std::string command = "Fields [DATUM MOTIV ORT NR FORMAT FARBE ] PLAIN LOCK 1";
  Browse({kRight, kRight}, command);
  EXPECT_EQ(browse::State.current_column, 3);
  EXPECT_EQ(browse::State.first_shown, 3);
  EXPECT_EQ(Text(6, 4, 20), "DATUM──────ORT───");
  EXPECT_EQ(Text(7, 4, 21), "02.02.1981│Berlin ");

  Browse({kRight, kRight, kRight, kLeft, kLeft}, command);
  EXPECT_EQ(browse::State.first_shown, 2);
  EXPECT_EQ(browse::State.current_column, 2);
  Browse({kRight, kRight, kRight, kLeft, kLeft, kLeft}, command);
  EXPECT_EQ(browse::State.first_shown, 2);  // into the locked column: only the highlight moves
  EXPECT_EQ(browse::State.current_column, 1);
}

TEST_F(BrowseTest, PageRightAndPageLeft) {
  OpenPhotos(3);
  const std::string command = "Fields [DATUM MOTIV ORT NR FORMAT FARBE ] PLAIN LOCK 1";
  Browse({kCtrlRight}, command);
  EXPECT_EQ(browse::State.first_shown, 3);
  EXPECT_EQ(browse::State.last_shown, 3);
  Browse({kCtrlRight, kCtrlRight}, command);
  EXPECT_EQ(browse::State.first_shown, 4);
  EXPECT_EQ(browse::State.last_shown, 6);
  EXPECT_EQ(Text(6, 4, 8) + Text(6, 15, 16) + Text(6, 26, 31) + Text(6, 47, 51),
            "DATUMNRFORMATFARBE");
  // Page left takes the columns to the left while they fit in the window:
  // ORT alone from NR on; from ORT on, MOTIV and the locked DATUM too, and
  // the table then shows unscrolled.
  Browse({kCtrlRight, kCtrlRight, kCtrlLeft}, command);
  EXPECT_EQ(browse::State.first_shown, 3);
  Browse({kCtrlRight, kCtrlLeft}, command);
  EXPECT_EQ(browse::State.first_shown, 1);
  EXPECT_EQ(Text(6, 4, 20), "DATUM──────MOTIV─");
}

TEST_F(BrowseTest, EnterAndEscEndTheBrowseAndStayInGetsExitKey) {
  OpenPhotos(3);
  platform_.keys().Add(kEnter);
  browse::BROWSE(kCatalogueCommand);
  EXPECT_EQ(table::GetsExitKey, 13);
  Browse({});
  EXPECT_EQ(table::GetsExitKey, 27);
}

TEST_F(BrowseTest, AnExtendedExitKeyIsItsScanCodePlus128) {
  OpenPhotos(3);
  browse::ExitKeys.set(68 + 128);
  platform_.keys().Add({0, 80});
  platform_.keys().Add({0, 68});
  browse::BROWSE(kCatalogueCommand);
  EXPECT_EQ(table::GetsExitKey, 68 + 128);
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_TRUE(platform_.keys().Empty());
}

// Ctrl+Up (scan code 141) and Alt+Left (155) plus 128 lie beyond the 256
// members of the key sets; cut to a byte they would be Enter and Esc.
TEST_F(BrowseTest, ExtendedKeysBeyondTheKeySetsNeitherEndTheBrowseNorAreHotKeys) {
  constexpr platform::BiosKey kCtrlUp{0, 141}, kAltLeft{0, 155};
  OpenPhotos(3);
  Browse({kCtrlUp, kAltLeft, kDown});
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(table::GetsExitKey, 27);

  std::vector<int> hot_keys_seen;
  browse::HotKeys.set(13);
  browse::HotKeys.set(27);
  browse::ExitKeys.reset();
  browse::ExitKeys.set('Q');
  browse::BrowseUserProc = [&] { hot_keys_seen.push_back(table::GetsExitKey); };
  for (const platform::BiosKey key : {kCtrlUp, kAltLeft, platform::BiosKey{'Q', 16}}) {
    platform_.keys().Add(key);
  }
  browse::BROWSE(kCatalogueCommand);
  EXPECT_EQ(hot_keys_seen, std::vector<int>{0});  // the start's call alone
  EXPECT_EQ(table::GetsExitKey, 'Q');
}

TEST_F(BrowseTest, PlainIgnoresFunctionKeysAndDropsTypedCharacters) {
  OpenPhotos(3);
  Browse({{0, 68}, {'x', 45}, kDown});
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(table::GetsExitKey, 27);
}

TEST_F(BrowseTest, EnterMovesRightWhenItIsNoExitKey) {
  OpenPhotos(3);
  browse::ExitKeys.reset(13);
  // MOTIV fills the window: the first move right from it scrolls it to
  // the left edge, the second one reaches ORT.
  Browse({kEnter, {9, 15}, {9, 15}});
  EXPECT_EQ(browse::State.current_column, 3);
  Browse({kEnter, {0, 15}});  // Shift+Tab
  EXPECT_EQ(browse::State.current_column, 1);
}

struct ExitTextCase {
  std::vector<int> keys;
  const char* text;
};

TEST_F(BrowseTest, ExitTextNamesTheExitKeys) {
  const ExitTextCase cases[] = {
      {{13, 27}, "Enter/ESC=Verlassen "},
      {{3, 13, 27, 'Q'}, "^C/Enter/ESC/Q=Verlas"},
      {{}, "Enter/Esc=Verlassen "},
  };
  for (const ExitTextCase& c : cases) {
    browse::ExitKeys.reset();
    for (const int key : c.keys) browse::ExitKeys.set(static_cast<std::size_t>(key));
    EXPECT_EQ(browse::ExitText(), c.text);
  }
}

}  // namespace
}  // namespace browse_test

namespace browse_test {
namespace {

// A character of the upper half typed on a cell starts the cell's edit,
// as the field then takes it: é, ç, °, ½ as ü; FFh does not.
TEST_F(BrowseTest, TypingAnyCharacterOfTheUpperHalfStartsTheCellsEdit) {
  OpenPhotos(3);
  browse::State.area = 1;
  browse::State.columns = {browse::BrowseColumn{.field = 3, .area = 1}};
  browse::State.current_column = 0;
  for (const std::uint8_t typed : {0x82, 0x87, 0xF8, 0xAB, 0xFE, 0x81, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(typed));
    platform_.keys().Add({typed, 0});
    EXPECT_EQ(browse::ReadBrowseKey(), typed == 0xFF ? typed << 8 : browse::kCmdTypedEdit);
    platform::Current().keyboard().FlushInput();
  }
}

}  // namespace
}  // namespace browse_test
