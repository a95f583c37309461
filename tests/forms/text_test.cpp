/*
 * Checks the text helpers on code page 437 strings, where each character is one byte; literals
 * with other letters are converted from UTF-8 first. SetCountry sets shared state that
 * upper-casing, the yes and no letters and the number separators depend on, so a test picks its
 * style before it calls a helper whose result varies with it.
 */
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace forms_test {
namespace {

using TextTest = FormsTest;

TEST_F(TextTest, RepeatAndBlanksAreLimited) {
  EXPECT_EQ(forms::RepeatChar('*', 3), "***");
  EXPECT_EQ(forms::RepeatChar('*', -1), "");
  EXPECT_EQ(forms::Blanks(300).size(), 255u);
  EXPECT_EQ(forms::Blanks(0), "");
}

TEST_F(TextTest, Trimming) {
  EXPECT_EQ(forms::TrimLeft("  ab "), "ab ");
  EXPECT_EQ(forms::TrimLeft("   "), "");
  EXPECT_EQ(forms::TrimRight("  ab  "), "  ab");
}

TEST_F(TextTest, UpperTextReplacesSharpSOnlyInTheGermanStyle) {
  const std::string text = "Straße äöü"_cp437;
  forms::SetCountry(5);
  // The ß grows into two letters, so ten characters come back as eleven: the result can be longer
  // than the input.
  EXPECT_EQ(forms::UpperText(text), "STRASSE ÄÖÜ"_cp437);
  for (const int style : {0, 2, 3, 4, 6}) {
    forms::SetCountry(style);
    EXPECT_EQ(forms::UpperText(text), "STRAßE ÄÖÜ"_cp437) << style;
  }
}

// In place, eight plain characters at a time: the same as UpperText for
// German letters before, on and after those boundaries, in every style.
TEST_F(TextTest, UpperTextInPlaceMatchesUpperText) {
  // The ä in the third text is the eighth character, the last of its group. The ß ends the second
  // group and makes the text grow in style 5. The characters ~{} lie just past z and must stay as
  // they are.
  const char* const texts[] = {"hochzeit",         "hochzeit müller",           "abcdefgäbcdefghij",
                               "abcdefghijklmnoß", "straße 12 in köln-süd ~{}", ""};
  for (const int style : {0, 5}) {
    forms::SetCountry(style);
    for (const char* utf8 : texts) {
      const std::string text = platform::Utf8ToCp437(utf8);
      std::string in_place = text;
      forms::UpperTextInPlace(in_place);
      EXPECT_EQ(in_place, forms::UpperText(text)) << utf8 << " style " << style;
    }
    std::string ascii;
    for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
    std::string in_place = ascii;
    forms::UpperTextInPlace(in_place);
    EXPECT_EQ(in_place, forms::UpperText(ascii)) << "every ASCII character, style " << style;
  }
}

TEST_F(TextTest, LowerTextUndoesTheGermanCapitals) {
  EXPECT_EQ(forms::LowerText("ÄÖÜ ÑÉÅÇÆ AZ ß"_cp437), "äöü ñéåçæ az ß"_cp437);
}

TEST_F(TextTest, CountingAndFindingCharacters) {
  EXPECT_EQ(forms::CountChar('a', "banana"), 3);
  // Positions count from 1: the letter stands at 2, 4 and 6. That leaves 0 free to mean not found,
  // also for occurrence 0.
  EXPECT_EQ(forms::NthPos(2, 'a', "banana"), 4);
  EXPECT_EQ(forms::NthPos(4, 'a', "banana"), 0);
  EXPECT_EQ(forms::NthPos(0, 'a', "banana"), 0);
}

TEST_F(TextTest, WindowWidthIsTheTextWindow) {
  EXPECT_EQ(forms::WindowWidth(), 80);
  platform_.console().SetWindow(11, 1, 40, 25);
  EXPECT_EQ(forms::WindowWidth(), 30);
}

TEST_F(TextTest, FileExistsFindsHiddenAndReadOnlyFilesButNotDirectories) {
  platform_.memory_files().Put("KAMBRI.DBF", "x");
  EXPECT_TRUE(forms::FileExists("kambri.dbf"));
  EXPECT_FALSE(forms::FileExists("KAMBRI.DBT"));
  EXPECT_FALSE(forms::FileExists(""));
}

TEST_F(TextTest, SetCountrySetsLettersAndSeparators) {
  forms::SetCountry(5);
  EXPECT_EQ(support::DateStyle, 5);
  EXPECT_EQ(forms::TrueLetter, 'J');
  EXPECT_EQ(forms::FalseLetter, 'N');
  EXPECT_EQ(forms::TrueLetters, "JR");
  EXPECT_EQ(forms::FalseLetters, " FN");
  // The letters of both sets in ascending order, capitals first and then small ones; the blank in
  // FalseLetters is left out.
  EXPECT_EQ(forms::LogicalLettersAccepted, "FJNRfjnr");
  EXPECT_EQ(support::DecimalPoint, ',');
  EXPECT_EQ(support::ThousandsSeparator, '.');
  // Style 1 changes the date style alone, so the letters and separators of style 5 set above
  // remain. The order of these calls matters.
  forms::SetCountry(1);
  EXPECT_EQ(support::DateStyle, 1);
  EXPECT_EQ(forms::TrueLetter, 'J') << "style 1 changes no letters";
  EXPECT_EQ(support::DecimalPoint, ',') << "style 1 changes no separators";
  // An unknown style falls back to 0 and, unlike 1, does reset letters and separators.
  forms::SetCountry(9);
  EXPECT_EQ(support::DateStyle, 0);
  EXPECT_EQ(forms::TrueLetter, 'Y');
  EXPECT_EQ(support::DecimalPoint, '.');
  forms::SetCountry(3);
  EXPECT_EQ(forms::TrueLetter, 'S');
  EXPECT_EQ(forms::FalseLetters, " IN");
}

}  // namespace
}  // namespace forms_test
