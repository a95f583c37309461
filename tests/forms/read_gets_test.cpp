/*
 * Drives whole forms from a script of keys and checks what ReadGets leaves behind: variables, exit
 * code and key, screen, bells and form level. A test binds variables with SayGet, attaches
 * pictures or procedures to the field just made, queues the keys and then calls ReadGets, which
 * consumes them. The queue has to be complete before that call, and it must contain a way out of
 * the form. Options such as InsertMode, DisplayAfterRead and the colours are globals, so tests
 * that loop or read twice set them again between forms.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gets_fixture.h"
#include "platform/cp437.h"
#include "table/engine_hooks.h"
#include "table/real48.h"

namespace forms_test {
namespace {

class ReadGetsTest : public GetsTest {
 protected:
  // Three text fields of width 5 in rows 1-3, preset "aaaaa", "bbbbb",
  // "ccccc".
  void ThreeFields() {
    for (int i = 0; i < 3; ++i) {
      vars_[i].Set(std::string(5, static_cast<char>('a' + i)));
      forms::SayGet(1, i + 1, "", vars_[i].ptr(), forms::kGetText, 5, 0);
    }
  }
  // The fields hold pointers to these variables, so they are members and outlive ThreeFields until
  // ReadGets has stored into them.
  TextVar vars_[3];
};

// Keys that end a form of three fields, typed on field 1 unless they need
// a way there.
struct ExitCase {
  std::string name;
  std::vector<platform::BiosKey> keys;
  // 0 means confirmed or left past the last field, 0xFE left backwards, 0xFF PgDn, 1 ^Q and 2 Esc.
  std::uint8_t exit_code;
  // Cursor keys are reported as control codes: Up and Shift-Tab both give 0x05, Down 0x18, Left
  // 0x13. Ctrl-End gives the same 0x17 as ^W.
  std::uint8_t exit_key;
  std::string first_field;  // field 1 afterwards ('Z' typed first)
};

// In the typing case two Downs reach field 3 and five characters fill its five columns, so the
// last one leaves the form and becomes the exit key. Field 1 keeps its preset there, as it does
// after ^Q and Esc, which drop the edit in progress.
TEST_F(ReadGetsTest, ExitCodesAndExitKeys) {
  const platform::BiosKey z{'Z', 0x2C};
  const std::vector<ExitCase> cases = {
      {"Up on field 1", {z, key::kUp}, 0xFE, 0x05, "Zaaaa"},
      {"Shift-Tab on field 1", {z, key::kShiftTab}, 0xFE, 0x05, "Zaaaa"},
      {"Left before the first column", {key::kLeft}, 0xFE, 0x13, "aaaaa"},
      {"Enter through all", {z, key::kEnter, key::kEnter, key::kEnter}, 0, 0x0D, "Zaaaa"},
      {"^J through all", {key::Ctrl('J'), key::Ctrl('J'), key::Ctrl('J')}, 0, 0x0A, "aaaaa"},
      {"Down through all", {key::kDown, key::kDown, key::kDown}, 0, 0x18, "aaaaa"},
      {"^W", {z, key::Ctrl('W')}, 0, 0x17, "Zaaaa"},
      {"Ctrl-End", {z, key::kCtrlEnd}, 0, 0x17, "Zaaaa"},
      {"PgDn", {z, key::kPgDn}, 0xFF, 0xF1, "Zaaaa"},
      {"PgUp", {z, key::kPgUp}, 0xFE, 0xF2, "Zaaaa"},
      {"^Q", {z, key::Ctrl('Q')}, 1, 0x11, "aaaaa"},
      {"Esc", {z, key::kEsc}, 2, 0x1B, "aaaaa"},  // the field edited is not stored
      {"typing past the last field", {key::kDown, key::kDown, z, z, z, z, z}, 0, 'Z', "aaaaa"},
      {"Down, Up, Up", {key::kDown, key::kUp, key::kUp}, 0xFE, 0x05, "aaaaa"},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeFields();
    for (const platform::BiosKey& k : c.keys) platform_.keys().Add(k);
    forms::ReadGets();
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_EQ(forms::GetsExitCode, c.exit_code);
    EXPECT_EQ(forms::GetsExitKey, c.exit_key);
    EXPECT_EQ(vars_[0].str(), c.first_field);
    // Reading empties the list of fields, which lets the next case build its form from nothing.
    EXPECT_TRUE(forms::CurrentGets().empty());
  }
}

TEST_F(ReadGetsTest, FunctionKeysEndTheFormOnlyWhenInTheExitKeySet) {
  ThreeFields();
  // Extended keys are numbered as scan code plus 0x80, so F1 is 0x3B + 0x80 = 0xBB, the value
  // found in GetsExitKey below. F10 is not in the set and is passed over.
  forms::GetsExitKeys.set(0x3B + 0x80);
  Keys({key::kF10, key::kAltX, key::kCtrlLeft, key::kCtrlRight});
  Type("Q");
  Keys({key::kF1});
  forms::ReadGets();
  EXPECT_EQ(forms::GetsExitCode, 0);
  EXPECT_EQ(forms::GetsExitKey, 0xBB);
  EXPECT_EQ(vars_[0].str(), "Qaaaa");  // stored: nothing but F1 acted
}

// Editing keys on one text field: (preset, keys, result).
struct EditCase {
  std::string name;
  std::string preset;
  std::vector<platform::BiosKey> keys;
  std::string expected;
};

// The scan code is the same for all characters; only the character code tells them apart.
constexpr platform::BiosKey Ch(char c) {
  return platform::BiosKey{static_cast<std::uint8_t>(c), 0x1E};
}

// Most cases end with a typed character that marks where the cursor stood. After ^U, for instance,
// Right and 'Y' give "aYcdef", which shows that ^U also returns the cursor to the first column. A
// case that turns insert on and types turns it off again.
TEST_F(ReadGetsTest, EditingKeys) {
  const std::vector<EditCase> cases = {
      {"overwrite", "abcdef", {Ch('X'), Ch('Y')}, "XYcdef"},
      {"Right then type", "abcdef", {key::kRight, key::kRight, Ch('X')}, "abXdef"},
      {"Left then type", "abcdef", {key::kRight, key::kRight, key::kLeft, Ch('X')}, "aXcdef"},
      {"End then type", "abcdef", {key::kEnd, Ch('X')}, "abcdeX"},
      {"Home", "abcdef", {key::kRight, key::kRight, key::kHome, Ch('X')}, "Xbcdef"},
      {"Del", "abcdef", {key::kRight, key::kDel}, "acdef "},
      {"Backspace", "abcdef", {key::kRight, key::kRight, key::kBackspace}, "acdef "},
      {"Backspace on the first column", "abcdef", {key::kBackspace}, "abcdef"},
      {"Ins inserts", "abcdef", {key::kRight, key::kIns, Ch('X'), key::kIns}, "aXbcde"},
      {"^G deletes", "abcdef", {key::Ctrl('G')}, "bcdef "},
      {"^S and ^D move",
       "abcdef",
       {key::Ctrl('D'), key::Ctrl('D'), key::Ctrl('S'), Ch('X')},
       "aXcdef"},
      {"^K is Home", "abcdef", {key::kRight, key::Ctrl('K'), Ch('X')}, "Xbcdef"},
      {"^V toggles insert", "abcdef", {key::Ctrl('V'), Ch('X'), key::Ctrl('V')}, "Xabcde"},
      {"^Y blanks to the end", "abcdef", {key::kRight, key::kRight, key::Ctrl('Y')}, "ab    "},
      {"^U discards the changes",
       "abcdef",
       {Ch('X'), key::Ctrl('U'), key::kRight, Ch('Y')},
       "aYcdef"},
      {"^T deletes a word", "ab cd", {key::Ctrl('T')}, " cd   "},
      {"^T deletes blanks", "ab  cd", {key::kRight, key::kRight, key::Ctrl('T')}, "abcd  "},
      {"^T stops at a punctuation mark", "ab,cd", {key::Ctrl('T')}, ",cd   "},
      {"^T on a punctuation mark deletes nothing", "a.b", {key::kRight, key::Ctrl('T')}, "a.b"},
      {"^T on a dash deletes nothing",
       "ab-cd",
       {key::kRight, key::kRight, key::Ctrl('T')},
       "ab-cd"},
      {"^T takes umlauts and digits as letters", "Tür7-x"_cp437, {key::Ctrl('T')}, "-x    "},
      {"^F to the next word", "ab cd", {key::Ctrl('F'), Ch('X')}, "ab Xd "},
      {"^F behind the last word", "ab cd", {key::Ctrl('F'), key::Ctrl('F'), Ch('X')}, "ab cdX"},
      {"^A to the previous word", "ab cd", {key::kEnd, key::Ctrl('A'), Ch('X')}, "ab Xd "},
      {"^A twice", "ab cd", {key::kEnd, key::Ctrl('A'), key::Ctrl('A'), Ch('X')}, "Xb cd "},
      {"Ctrl-Left and Ctrl-Right do nothing",
       "abcdef",
       {key::kCtrlLeft, key::kCtrlRight, Ch('X')},
       "Xbcdef"},
      {"Ctrl-Home outside a memo does nothing", "abcdef", {key::kCtrlHome, Ch('X')}, "Xbcdef"},
      {"Tab is refused", "abcdef", {platform::BiosKey{0x09, 0x0F}, Ch('X')}, "Xbcdef"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Insert mode is a global that outlasts a form, so a case that left it on would change the
    // results of those after it.
    forms::InsertMode = false;
    TextVar text(c.preset);
    TextVar next("");
    forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 6, 0);
    // Typing on the last column leaves the field: the form goes on here.
    forms::SayGet(1, 2, "", next.ptr(), forms::kGetText, 1, 0);
    for (const platform::BiosKey& k : c.keys) platform_.keys().Add(k);
    Keys({key::Ctrl('W')});
    forms::ReadGets();
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_EQ(text.str(), c.expected);
  }
}

// With insert on, the 9 pushes the 1 to the right and the 2 drops out at the literal, giving
// "91-34" instead of moving the 3. End and Del then remove the 4 and a blank fills the last
// column.
TEST_F(ReadGetsTest, InsertMovesOnlyTheCurrentSegment) {
  TextVar text("12-34");
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 5, 0);
  forms::PICTURE("99-99");
  Keys({key::kIns, Ch('9'), key::kIns, key::kEnd, key::kDel, key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_EQ(text.str(), "91-3 ");
}

TEST_F(ReadGetsTest, InsToggleShowsTheInsertCursor) {
  TextVar text("ab");
  std::vector<std::uint16_t> shapes;
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 2, 0);
  // The procedure runs whenever field 1 is left, so it samples the cursor twice: after the first
  // Enter with insert off, and after Up, Ins and Enter with insert on. The high byte is the first
  // scan line, 4 instead of 6, hence a taller cursor.
  forms::SetValid([&] {
    shapes.push_back(platform_.video().CursorShape());
    return true;
  });
  forms::SayGet(1, 2, "", text.ptr(), forms::kGetText, 2, 0);
  // Hidden before reading, so that the last check can tell a restored shape from one that ReadGets
  // merely left behind.
  forms::CursorOff();
  Keys({key::kEnter, key::kUp, key::kIns, key::kEnter, key::kIns, key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_EQ(shapes, (std::vector<std::uint16_t>{0x0607, 0x0407}));
  EXPECT_FALSE(forms::InsertMode);
  EXPECT_EQ(platform_.video().CursorShape(), platform::kCursorHidden);  // restored
}

// Up and Down are ignored and Right stops at the last column. Typing there does not leave the
// field either: X lands on column 5 and Y overwrites it, giving "aaaaY". Enter still moves on to
// field 2.
TEST_F(ReadGetsTest, ConfineToFieldKeepsUpDownAndRightInside) {
  forms::ConfineToField = true;
  ThreeFields();
  Keys({key::kUp, key::kDown, key::kEnd, key::kRight, Ch('X'), Ch('Y'), key::kEnter});
  Keys({key::kLeft, key::kLeft});  // Left still leaves: to field 1, then out
  forms::ReadGets();
  EXPECT_EQ(vars_[0].str(), "aaaaY");
  EXPECT_EQ(forms::GetsExitCode, 0xFE);
}

TEST_F(ReadGetsTest, ColoursWhileEditingAndAfterReading) {
  forms::SayColor = 0x07;
  forms::GetColor = 0x70;
  forms::SetActiveGetColor(4, 1);
  std::string during;
  ThreeFields();
  // The validation procedure runs while the field still has its editing colour, so it can read the
  // attribute: foreground 4 on background 1 is 0x14.
  forms::CurrentGets()[0]->valid = [&] {
    during = Attrs(1, 1, 1);
    return true;
  };
  Keys({key::kEnter, key::kEsc});
  forms::ReadGets();
  EXPECT_EQ(during, "14");
  EXPECT_EQ(Attrs(1, 1, 5), "0707070707");  // shown as SAY text after reading
  forms::SetActiveGetColor(0, 0);

  // Without the redisplay the fields keep the GET colour 0x70. The active colour was reset above,
  // since it is a global as well.
  forms::DisplayAfterRead = false;
  ThreeFields();
  Keys({key::kEsc});
  forms::ReadGets();
  EXPECT_EQ(Attrs(1, 1, 5), "7070707070");
}

// The delimiters take a column each, so the text "ab" starts in column 2 and the field covers four
// columns.
TEST_F(ReadGetsTest, DelimitersBecomeBlanksAfterReading) {
  forms::SetGetDelimiters("[", "]");
  TextVar text("ab");
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 2, 0);
  EXPECT_EQ(Text(1, 1, 4), "[ab]");
  Keys({key::kEsc});
  forms::ReadGets();
  EXPECT_EQ(Text(1, 1, 4), " ab ");
}

// The fields are filled in the order of their rows, so a text that is one character short or long
// would shift all input after it into the wrong fields.
TEST_F(ReadGetsTest, ConversionsBackIntoTheVariables) {
  forms::SetCountry(5);
  std::uint8_t byte = 0;
  std::uint16_t word = 0;
  std::int16_t integer = 0;
  std::int8_t short_int = 0;
  std::int32_t long_int = 0;
  table::Real48 real = table::DoubleToReal48(0);
  char ch = 'a';
  std::uint8_t flag = 1;
  TextVar date("");
  TextVar time("");
  forms::SayGet(1, 1, "", &byte, forms::kGetByte, 3, 0);
  forms::SayGet(1, 2, "", &word, forms::kGetWord, 5, 0);
  forms::SayGet(1, 3, "", &integer, forms::kGetInteger, 6, 0);
  forms::SayGet(1, 4, "", &short_int, forms::kGetShortInt, 4, 0);
  forms::SayGet(1, 5, "", &long_int, forms::kGetLongInt, 11, 0);
  forms::SetRange("-99999999999", "99999999999");  // clamped to the 32-bit limits
  forms::SayGet(1, 6, "", real.data(), forms::kGetReal, 8, 2);
  forms::SayGet(1, 7, "", &ch, forms::kGetChar, 1, 0);
  forms::SayGet(1, 8, "", &flag, forms::kGetLogical, 1, 0);
  forms::SayGet(1, 9, "", date.ptr(), forms::kGetDate, 0, 0);
  forms::SayGet(1, 10, "", time.ptr(), forms::kGetTime, 8, 0);
  Type("200");  // each text below fills its field, which leaves it
  Type("65535");
  // The preset 0 stands at the right end of the six columns. Without blanking it first, the five
  // characters "-1234" would leave it in place and read as -12340.
  Keys({key::Ctrl('Y')});
  Type("-1234");
  Keys({key::kEnter});
  Type("-128");
  Keys({key::Ctrl('Y')});
  Type("-2000000000");
  // Sign and four digits fill the columns before the comma, the cursor passes over it, and 5 and 6
  // become the decimals: -1234,56 in eight columns.
  Type("-123456");  // the decimal comma is passed over
  Type("z");
  Type("n");
  Type("241288");
  Type("1 3 ");  // blanks become zeros
  Keys({key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_TRUE(platform_.keys().Empty());
  EXPECT_EQ(byte, 200);
  EXPECT_EQ(word, 65535);
  EXPECT_EQ(integer, -1234);
  EXPECT_EQ(short_int, -128);
  EXPECT_EQ(long_int, -2000000000);
  EXPECT_EQ(real, table::DoubleToReal48(-1234.56));
  EXPECT_EQ(ch, 'z');
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(date.str(), "24.12.88");
  EXPECT_EQ(time.str(), "10:30:00");
  EXPECT_EQ(Text(6, 1, 8), "-1234,56");
}

// The idle procedure takes no arguments, so the row and the platform reach it through these two
// globals.
std::string captured_row;
platform::MemoryPlatform* capture_platform = nullptr;

// Idle procedure: the message row as it stands while a key is awaited.
void CaptureMessageRow() {
  // Only the first capture counts; later idle calls must not overwrite the message with the row as
  // it looks once given back. TextRow counts from 0, so 23 is row 24 of the screen.
  if (captured_row.empty()) captured_row = capture_platform->TextRow(23);
}

TEST_F(ReadGetsTest, OutOfRangeShowsTheMessageAndKeepsTheField) {
  forms::MessageRow = 24;
  std::uint8_t byte = 7;
  forms::SayGet(1, 1, "", &byte, forms::kGetByte, 3, 0);
  forms::Say(1, 24, "row 24");
  captured_row.clear();
  capture_platform = &platform_;
  support::IdleProc = CaptureMessageRow;
  // 300 fills the three columns and so tries to leave the field, but it exceeds 255 and brings up
  // the message. The x is swallowed by the message; Home and "12 " then refill the field, which
  // leaves it with 12.
  Type("300");
  // The pause gives the idle procedure its turn while the message waits for a key.
  platform_.keys().Pause();
  Type("x");  // the key that ends the message
  Keys({key::kHome});
  Type("12 ");
  forms::ReadGets();
  // The procedure uses a pointer to this fixture's platform and must not stay installed beyond the
  // test.
  support::IdleProc = nullptr;
  const std::string expected = "Reichweite = 0 bis 255   Taste drücken...";  // UTF-8 of the row
  EXPECT_EQ(captured_row.substr(0, expected.size() + 2), expected + "  ");
  EXPECT_EQ(byte, 12);
  EXPECT_EQ(Text(24, 1, 6), "row 24");  // given back
}

// A wholly blank date passes, but a partly blank one does not. February follows the Gregorian
// rule: 29.02.1900 is refused because 1900 is not divisible by 400, 29.02.2000 is accepted.
TEST_F(ReadGetsTest, DateFieldsRefuseImpossibleDates) {
  forms::SetCountry(5);
  support::FourDigitYears = true;
  struct Case {
    std::string typed;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"24121988", true},  {"        ", true},  {"31041988", false}, {"30041988", true},
      {"29021988", true},  {"29021900", false}, {"29022000", true},  {"30022000", false},
      {"00121988", false}, {"24131988", false}, {"2412    ", false}, {"2412198 ", false},
      {" 1121988", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TextVar date("");
    forms::SayGet(1, 1, "", date.ptr(), forms::kGetDate, 0, 0);
    const int bells = Bells();
    Keys({key::Ctrl('Y')});
    Type(c.typed);  // fills the field
    // A refused date keeps the cursor in the field, so Esc is needed to end the form, which gives
    // exit code 2. An accepted one leaves the only field and ends it with 0.
    if (!c.accepted) Keys({key::kEsc});
    forms::ReadGets();
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_EQ(Bells() - bells, c.accepted ? 0 : 1);
    EXPECT_EQ(forms::GetsExitCode, c.accepted ? 0 : 2);
  }
}

// In a five-column field both pairs are limited to 59, unless the picture "H" lifts the limit from
// the first, so that 60:00 passes. In an eight-column field the first pair is free and 99:59:59
// passes.
TEST_F(ReadGetsTest, TimeFieldsRefuseMinutesAndSecondsAbove59) {
  struct Case {
    int width;
    bool twelve_hour;
    std::string typed;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {5, false, "5959", true},    {5, false, "6000", false},  {5, false, "0060", false},
      {5, true, "6000", true},     {8, false, "995959", true}, {8, false, "006000", false},
      {8, false, "000060", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TextVar time("");
    forms::SayGet(1, 1, "", time.ptr(), forms::kGetTime, c.width, 0);
    if (c.twelve_hour) forms::PICTURE("H");
    Type(c.typed);
    if (!c.accepted) Keys({key::kEsc});
    forms::ReadGets();
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_EQ(forms::GetsExitCode, c.accepted ? 0 : 2);
  }
}

TEST_F(ReadGetsTest, ValidationKeepsTheUserInTheFieldAndChoosesTheNextField) {
  ThreeFields();
  int calls = 0;
  forms::CurrentGets()[0]->valid = [&] {
    ++calls;
    // The variable is stored before the procedure is called, so it can judge the new value there.
    // A refusal keeps the user in the field but does not undo the store.
    if (vars_[0].str() == "aaaaa") return false;  // refused until changed
    forms::SGNextField = 3;
    return true;
  };
  Keys({key::kEnter, Ch('Q'), key::kEnter});  // refused, then on to field 3
  Type("Z");
  Keys({key::kUp, key::kUp, key::Ctrl('W')});  // field 3 → 2 → 1
  forms::ReadGets();
  // Called for the refused Enter, for the Enter after Q, and once more for ^W, because confirming
  // the form on field 1 validates that field too.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(vars_[0].str(), "Qaaaa");
  EXPECT_EQ(vars_[1].str(), "bbbbb");
  EXPECT_EQ(vars_[2].str(), "Zcccc");
}

// The form has three fields, so 4 lies one beyond the range. The error context names both the
// value and the range that follows from the number of fields.
TEST_F(ReadGetsTest, NextFieldOutOfRangeIsReported) {
  ThreeFields();
  forms::CurrentGets()[0]->valid = [] {
    forms::SGNextField = 4;
    return true;
  };
  Keys({key::kEnter, key::kEsc});
  forms::ReadGets();
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext, "SGNextField = 4\nGültiger Bereich = 1..3 [ReadGets]"_cp437);
}

// The refusal works in both directions: Enter goes from field 1 straight to field 3, and Up from
// there back to field 1. The cursor returns to the first column, so Z replaces the X.
TEST_F(ReadGetsTest, WhenProcedurePassesOverAField) {
  ThreeFields();
  forms::CurrentGets()[1]->when = [] { return false; };
  Type("X");
  Keys({key::kEnter});
  Type("Y");
  Keys({key::kUp});  // back over field 2 to field 1
  Type("Z");
  Keys({key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_EQ(vars_[0].str(), "Zaaaa");
  EXPECT_EQ(vars_[1].str(), "bbbbb");
  EXPECT_EQ(vars_[2].str(), "Ycccc");
}

TEST_F(ReadGetsTest, NestedFormInsideAValidationProcedure) {
  TextVar outer("out");
  TextVar inner("in");
  int level_inside = 0;
  forms::SayGet(1, 1, "", outer.ptr(), forms::kGetText, 3, 0);
  forms::SetValid([&] {
    // Must come before the inner SayGet: it opens a new level, so that the inner field does not
    // join the form being read. The inner ReadGets closes that level again.
    forms::PrepareNestedGets();
    level_inside = forms::GetsLevel();
    forms::SayGet(1, 5, "", inner.ptr(), forms::kGetText, 2, 0);
    forms::ReadGets();
    return true;
  });
  forms::SayGet(1, 2, "", outer.ptr(), forms::kGetText, 3, 0);
  // Both forms read from the same queue, so the keys of the inner form stand between those of the
  // outer one.
  Keys({key::kEnter});  // leaves field 1: the nested form
  Type("XY");           // fills the inner field
  Keys({key::kEsc});    // ends the outer form on field 2
  forms::ReadGets();
  EXPECT_EQ(level_inside, 2);
  EXPECT_EQ(inner.str(), "XY");
  EXPECT_EQ(forms::GetsLevel(), 1);
  EXPECT_EQ(forms::GetsExitCode, 2);
  EXPECT_TRUE(platform_.keys().Empty());
}

TEST_F(ReadGetsTest, MemoFieldsOpenTheEditorThroughTheEngineSlot) {
  std::string options;
  int level_inside = 0;
  // The hook receives the picture text as its options and the block number by reference. What it
  // assigns is written back to the record, where 42 appears in the lowest byte, record[1].
  table::EngineHooks.MemoEdit = [&](std::int32_t& block, const std::string& opts) {
    options = opts;
    level_inside = forms::GetsLevel();
    block = 42;
  };
  std::uint8_t record[5] = {};  // an unaligned block number, as in a record
  forms::SayGet(1, 1, "", record + 1, forms::kGetMemo, 0, 0);
  forms::PICTURE("NOSAVE");
  EXPECT_EQ(Text(1, 1, 4), "memo");
  Type("ab");  // typing does nothing in a memo field
  Keys({key::kDel, key::kCtrlHome, key::Ctrl('W')});
  forms::ReadGets();
  // The lambda refers to locals of this test, so the hook is cleared before they go out of scope.
  table::EngineHooks.MemoEdit = nullptr;
  EXPECT_EQ(options, "NOSAVE");
  EXPECT_EQ(level_inside, 2);
  EXPECT_EQ(forms::GetsLevel(), 1);
  EXPECT_EQ(record[1], 42);
  // The caption turns to capitals once the block number is no longer 0.
  EXPECT_EQ(Text(1, 1, 4), "MEMO");
}

TEST_F(ReadGetsTest, AFormWithoutFieldsReturnsAtOnce) {
  forms::ReadGets();
  EXPECT_EQ(forms::GetsLevel(), 1);
  // This raises the level even though no field follows, so ReadGets has to lower it again on its
  // early return.
  forms::PrepareNestedGets();
  forms::ReadGets();  // closes the empty nested level
  EXPECT_EQ(forms::GetsLevel(), 1);
}

TEST_F(ReadGetsTest, HeapIsGivenBackAfterReading) {
  // Measured before the fields exist, so that the comparison covers both the fields and the
  // picture, here on the way out through Esc.
  const std::size_t used = platform_.heap().Used();
  ThreeFields();
  forms::PICTURE("@!");
  Keys({key::kEsc});
  forms::ReadGets();
  EXPECT_EQ(platform_.heap().Used(), used);
}

}  // namespace
}  // namespace forms_test
