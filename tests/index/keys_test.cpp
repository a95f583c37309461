/*
 * Checks the key transformations against fixed texts: sound codes, complemented bytes, German
 * spelling and case. Texts with umlauts or ß go through the CP437 conversion first, so each of
 * these letters is one byte. The spelling depends on the global support::DateStyle, which the
 * tests set before they call NormalizeKey.
 */
#include <gtest/gtest.h>

#include "index/keys.h"
#include "platform/cp437.h"
#include "support/country.h"

namespace {

// In Tymczak the c, z and k all code to 2 and count once, even with a vowel before the k: 3, 5, 2,
// padded to 3520.
TEST(SoundexCode, CodesEveryLetterAndCollapsesRuns) {
  const struct {
    const char* text;
    const char* code;
  } cases[] = {{"Meier", "5600"}, {"Mayer", "5600"}, {"Schmidt", "2530"},
               {"Lloyd", "4300"}, {"", "0000"},      {"    ", "0000"},
               {"123", "0000"},   {"Bfpv", "1000"},  {"Tymczak", "3520"}};
  for (const auto& c : cases) EXPECT_EQ(ndx::SoundexCode(c.text), c.code) << c.text;
  EXPECT_EQ(ndx::SoundexCode("Müller"_cp437), "5460");
}

TEST(InvertKey, ComplementsEveryByte) {
  // The explicit length is needed because the leading zero byte would otherwise end the literal.
  EXPECT_EQ(ndx::InvertKey(std::string("\x00\x7F\xFF", 3)), std::string("\xFF\x80\x00", 3));
  EXPECT_EQ(ndx::InvertKey(""), "");
}

TEST(NormalizeKey, SpellsUmlautsOutUnderTheGermanStyleOnly) {
  support::DateStyle = 5;
  // The key keeps the text's length, so the added e pushes out one trailing blank.
  EXPECT_EQ(ndx::NormalizeKey("Müller    "_cp437), "mueller   ");
  EXPECT_EQ(ndx::NormalizeKey("STRAßE"_cp437), "strass");
  EXPECT_EQ(ndx::NormalizeKey("ÄÖÜ"_cp437), "aeo");
  support::DateStyle = 0;
  EXPECT_EQ(ndx::NormalizeKey("Müller    "_cp437), "Müller    "_cp437);
  support::DateStyle = 5;
}

// Texts are taken eight plain characters at a time: umlauts and ß before,
// on and after those boundaries, and at the end of the key.
TEST(NormalizeKey, SpellingAcrossEightCharacterRuns) {
  support::DateStyle = 5;
  const struct {
    const char* text;
    const char* spelt;  // cut to the text's length
  } cases[] = {
      {"Hochzeit", "hochzeit"},
      {"HOCHZEITüber", "hochzeitueber"},
      {"ABCDEFGäHIJKLMNOP", "abcdefgaehijklmnop"},
      {"ABCDEFGHIJKLMNOß", "abcdefghijklmnoss"},
      {"ABCDEFGHIJKLMNßX", "abcdefghijklmnssx"},
      {"Straße Nr. 12 in Köln-Süd", "strasse nr. 12 in koeln-sued"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string text = platform::Utf8ToCp437(c.text);
    const std::string key = ndx::NormalizeKey(text);
    EXPECT_EQ(key.size(), text.size()) << c.text;
    // The ß as 16th character spells to 17 letters, so the key ends in a single s.
    EXPECT_EQ(key, std::string(c.spelt).substr(0, text.size())) << c.text;
  }
}

TEST(CaseHelpers, LowerGermanAndUpperAscii) {
  EXPECT_EQ(ndx::LowerGerman("ÄÖÜ Ab"_cp437), "äöü ab"_cp437);
  EXPECT_EQ(ndx::UpperAscii("äb z"_cp437), "äB Z"_cp437);
  EXPECT_EQ(ndx::RepeatChar('x', 3), "xxx");
  EXPECT_EQ(ndx::RepeatChar('x', 0), "");
}

}  // namespace
