// Typed and pasted text in GET fields: a typed character is only ever a
// character, and a paste stays in its field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gets_fixture.h"
#include "platform/cp437.h"

namespace forms_test {
namespace {

class ReadGetsTextTest : public GetsTest {
 protected:
  // Two text fields: the first of the width and picture given, the second
  // of width 5, preset "zzzzz".
  void TwoFields(int width, const std::string& preset = "", const std::string& picture = "") {
    first_.Set(preset);
    second_.Set("zzzzz");
    forms::SayGet(1, 1, "", first_.ptr(), forms::kGetText, width, 0);
    if (!picture.empty()) forms::PICTURE(picture);
    forms::SayGet(1, 2, "", second_.ptr(), forms::kGetText, 5, 0);
  }
  TextVar first_;
  TextVar second_;
};

// What a terminal delivers for a character whose code page 437 code is a
// control code, and for one the code page lacks.
platform::BiosKey Glyph(std::uint8_t code) {
  return {code, 0, platform::KeyText::kGlyph};
}
constexpr platform::BiosKey kForeign{0, 0, platform::KeyText::kForeign};

struct TypedCase {
  std::string name;
  std::string preset;
  std::vector<platform::BiosKey> keys;  // then ^W
  std::string expected;
  int bells;
};

TEST_F(ReadGetsTextTest, TypedCharactersThatAreNoKeysStayCharacters) {
  const std::vector<TypedCase> cases = {
      // An untouched field keeps its variable as it was.
      {"← is no Esc", "", {Glyph(0x1B)}, "", 1},
      {"• is no Del", "abc", {Glyph(0x07)}, "abc", 1},
      {"◘ is no Backspace", "abc", {key::kRight, Glyph(0x08)}, "abc", 1},
      {"☺ and ♠ are no word moves", "ab cd", {key::kEnd, Glyph(0x01), Glyph(0x06)}, "ab cd", 2},
      {"⌂ is refused", "abc", {Glyph(0x7F)}, "abc", 1},
      {"§ is taken",
       "abc",
       {key::kRight, Glyph(0x15)},
       "a\x15"
       "c   ",
       0},
      {"a character the code page lacks is refused", "abc", {kForeign}, "abc", 1},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TwoFields(6, c.preset);
    const int bells = Bells();
    for (const platform::BiosKey& k : c.keys) platform_.keys().Add(k);
    Keys({key::Ctrl('W')});
    forms::ReadGets();
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_EQ(forms::GetsExitCode, forms::kGetsConfirmed);
    EXPECT_EQ(first_.str(), c.expected);
    EXPECT_EQ(Bells() - bells, c.bells);
  }
}

TEST_F(ReadGetsTextTest, TypingAnArrowRingsOnceAndNeverLeavesTheForm) {
  TwoFields(20);
  Type("Pfeil ← links"_cp437);
  Keys({key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_EQ(forms::GetsExitCode, forms::kGetsConfirmed);
  EXPECT_EQ(forms::GetsExitKey, 0x17);
  EXPECT_EQ(first_.str(), "Pfeil  links        ");
  EXPECT_EQ(second_.str(), "zzzzz");
  EXPECT_EQ(Bells(), 1);
}

struct PasteCase {
  std::string name;
  std::string picture;
  std::vector<std::string> pastes;
  std::string expected;
  int bells;
};

TEST_F(ReadGetsTextTest, APasteStaysInItsField) {
  const std::vector<PasteCase> cases = {
      {"what does not fit is dropped", "", {std::string(443, 'x')}, std::string(10, 'x'), 1},
      {"a paste that fits", "", {"Hochzeit"}, "Hochzeit  ", 0},
      {"line ends become blanks", "", {"ab\ncd\n"}, "ab cd     ", 0},
      {"no control code acts",
       "",
       {"a\x1B\x17\x0D"
        "b"},
       "ab        ",
       1},
      {"refused characters ring once", "9999999999", {"1a2b3c"}, "123       ", 1},
      {"each paste rings for itself", "9999999999", {"1a", "2b"}, "12        ", 2},
      {"pastes one after the other", "", {"j", "j"}, "jj        ", 0},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    TwoFields(10, "", c.picture);
    const int bells = Bells();
    for (const std::string& paste : c.pastes) platform_.keys().Paste(paste);
    Keys({key::Ctrl('W')});
    forms::ReadGets();
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_EQ(forms::GetsExitCode, forms::kGetsConfirmed);
    EXPECT_EQ(first_.str(), c.expected);
    EXPECT_EQ(second_.str(), "zzzzz");
    EXPECT_EQ(Bells() - bells, c.bells);
  }
}

// After a paste that filled the field, the user is still in it; typing
// then goes on as typing does.
TEST_F(ReadGetsTextTest, TypingAfterAFullPasteActsAsTyping) {
  TwoFields(4);
  platform_.keys().Paste("abcdef");
  Keys({key::kHome});
  Type("X");
  Keys({key::kEnd});
  Type("Y");  // the last column: the field is left forwards
  Type("q");
  Keys({key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_EQ(first_.str(), "XbcY");
  EXPECT_EQ(second_.str(), "qzzzz");
}

}  // namespace
}  // namespace forms_test
