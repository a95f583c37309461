/*
 * Applies one row of a style table to the letters of logical fields and to the number separators.
 * SetCountry also hands the values to the support and table modules, so they hold the same style
 * as the GET fields.
 */
#include "forms/country.h"

#include <array>

#include "support/country.h"
#include "table/field_info.h"

namespace forms {

namespace {

struct CountryLetters {
  // Upper case only: StoreFieldText upcases the typed letter before it searches here.
  const char* true_letters;
  const char* false_letters;
  const char* accepted;
  char shown_false, shown_true;
  char decimal_point, thousands;
};

constexpr CountryLetters kEnglish{"TY", " FN", "FNTYfnty", 'N', 'Y', '.', ','};

// By style 0-6; style 1 is never applied (it changes only the style number).
constexpr std::array<CountryLetters, 7> kStyles = {{
    kEnglish,
    kEnglish,
    kEnglish,
    {"SV", " IN", "INSVinsv", 'N', 'S', ',', '.'},
    {"OV", " IN", "INOVinov", 'N', 'O', ',', '.'},
    {"JR", " FN", "FJNRfjnr", 'N', 'J', ',', '.'},
    {"SV", " FN", "FNSVfnsv", 'N', 'S', ',', '.'},
}};

}  // namespace

void SetCountry(int style) {
  if (style < 0 || style >= static_cast<int>(kStyles.size())) style = 0;
  support::DateStyle = static_cast<std::uint8_t>(style);
  support::CountryDateStyle = support::DateStyle;
  // The letters and separators of the style before stay: going from 3 to 1 keeps the comma as
  // decimal point.
  if (style == 1) return;
  const CountryLetters& letters = kStyles[style];
  TrueLetters = letters.true_letters;
  FalseLetters = letters.false_letters;
  LogicalLettersAccepted = letters.accepted;
  FalseLetter = letters.shown_false;
  TrueLetter = letters.shown_true;
  table::LogicalLetters = {FalseLetter, TrueLetter};
  support::DecimalPoint = letters.decimal_point;
  support::ThousandsSeparator = letters.thousands;
}

}  // namespace forms
