#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gets_fixture.h"
#include "platform/cp437.h"
#include "table/real48.h"

namespace forms_test {
namespace {

class PictureTest : public GetsTest {
 protected:
  // One text field with the picture, preset, read with the typed text and
  // then the keys given.
  std::string Read(int width, const std::string& picture, const std::string& preset,
                   const std::string& typed, std::initializer_list<platform::BiosKey> then) {
    TextVar text(preset);
    forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, width, 0);
    if (!picture.empty()) forms::PICTURE(picture);
    Type(typed);
    Keys(then);
    forms::ReadGets();
    EXPECT_TRUE(platform_.keys().Empty()) << "keys left over";
    return text.str();
  }
};

struct PictureCase {
  int width;
  std::string picture;
  std::string preset;
  std::string typed;
  bool confirm;  // ^W after the typing (else the typing leaves the field)
  std::string expected;
  int bells;
};

TEST_F(PictureTest, TemplatesAndFunctionsShapeWhatIsTyped) {
  const std::vector<PictureCase> cases = {
      {5, "", "", "abc", true, "abc  ", 0},
      {5, "@!", "", "ab\x84", true, "AB\x8E  ", 0},    // ä becomes Ä
      {6, "999-99", "", "12345", false, "123-45", 0},  // the cursor passes the literal
      {6, "@R 999-99", "", "12345", false, "12345", 0},
      {3, "AAA", "", "a1b", true, "AB ", 1},
      {3, "aaa", "", "xY", true, "xY ", 0},
      {2, "99", "", "a1", true, "1 ", 1},
      {2, "99", "", "a", true, "", 1},  // an untouched field keeps its variable
      {3, "###", "", "-,5", true, "-5 ", 1},
      {1, "L", "", "xt", false, "t", 1},
      {1, "Y", "", "qy", false, "Y", 1},
      {3, "!!!", "", "a-b", false, "A-B", 0},
      {3, "XXX", "", "a-b", false, "a-b", 0},
      {3, "xx", "", "a-b", false, "a-b", 0},  // beyond the template anything goes
      {4, "@K", "old", "n", true, "n   ", 0},
      {5, "@E", "ab", "c", true, "abc  ", 0},
      {5, "@! XX-X", "", "abc", true, "AB-C ", 0},
      {3, "@9", "", "1a2", true, "12 ", 1},
      {3, "", "", "\x15", true, "\x15  ", 0},  // § types §
      {3, "", "", "\xF0", true, "\xF0  ", 0},  // ≡ is no End key, but a character
      {3, "", "", "\xE1", true, "\xE1  ", 0},  // ß
      // Every character of the upper half a terminal can type: é ç á ° ½ £ ■.
      {8, "", "", "\x82\x87\xA0\xF8\xAB\x9C\xFE", true, "\x82\x87\xA0\xF8\xAB\x9C\xFE ", 0},
      // @! upper-cases as the German rules do: é ç å æ ñ to É Ç Å Æ Ñ; á
      // has no capital in the code page and stays.
      {7, "@!", "", "\x82\x87\x86\x91\xA4\xA0", true, "\x90\x80\x8F\x92\xA5\xA0 ", 0},
      {3, "!!!", "", "\x82\x94\xF8", false, "\x90\x99\xF8", 0},
      {3, "AAA", "", "\x82\xF8", true, "\x90  ", 1},  // ° is no letter
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE("picture \"" + c.picture + "\" typed \"" + c.typed + "\"");
    const int bells_before = Bells();
    const std::string result = c.confirm
                                   ? Read(c.width, c.picture, c.preset, c.typed, {key::Ctrl('W')})
                                   : Read(c.width, c.picture, c.preset, c.typed, {});
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(Bells() - bells_before, c.bells);
  }
}

TEST_F(PictureTest, LiteralsShowAndAreSkippedByTheCursor) {
  TextVar text("");
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 6, 0);
  forms::PICTURE("@R 99/99");
  Type("1");
  Keys({key::kRight, key::kLeft, key::kLeft});
  Type("9");
  forms::DisplayAfterRead = false;
  Keys({key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_EQ(Text(1, 1, 6), "9 /   ");
  EXPECT_EQ(text.str(), "9    ");  // the picture is 5 long, the field 6 takes any
}

TEST_F(PictureTest, ReplaceOnFirstKeyClearsTheFieldBeforeTheFirstCharacter) {
  TextVar text("abc-de");
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 6, 0);
  forms::PICTURE("XXX-XX");
  forms::ReplaceOnFirstKey();
  Keys({key::kRight});
  Type("z");
  Keys({key::Ctrl('W')});
  forms::ReadGets();
  EXPECT_EQ(text.str(), " z -  ");
}

TEST_F(PictureTest, LogicalFieldsTakeTheLettersOfTheCountry) {
  forms::SetCountry(5);
  std::uint8_t flag = 0;
  forms::SayGet(1, 1, "", &flag, forms::kGetLogical, 1, 0);
  EXPECT_EQ(Text(1, 1, 1), "N");
  Type("yj");
  forms::ReadGets();
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(Text(1, 1, 1), "J");
  EXPECT_EQ(Bells(), 1);  // y is no letter of style 5
  Type("f");
  forms::SayGet(1, 1, "", &flag, forms::kGetLogical, 1, 0);
  forms::ReadGets();
  EXPECT_EQ(flag, 0);
}

TEST_F(PictureTest, NumberFieldsTakeDigitsSignAndDecimalPointOnly) {
  forms::SetCountry(5);
  table::Real48 real = table::DoubleToReal48(0);
  std::uint16_t word = 0;
  forms::SayGet(1, 1, "", real.data(), forms::kGetReal, 6, 2);
  forms::SayGet(1, 2, "", &word, forms::kGetWord, 5, 0);
  Type("-1x25");  // x refused, the decimal comma passed over
  Keys({key::kEnter});
  Type("-4000");  // '-' refused in a word field; the 0 shown stays last
  Keys({key::kEnter});
  forms::ReadGets();
  EXPECT_DOUBLE_EQ(table::Real48ToDouble(real), -12.5);
  EXPECT_EQ(word, 40000);  // beyond the 16-bit signed range
  EXPECT_EQ(Bells(), 2);
}

}  // namespace
}  // namespace forms_test
