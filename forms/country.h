// The country style: number separators and the letters of logical values.
#pragma once

#include <string>

namespace forms {

// Letters shown for false and true.
inline char FalseLetter = 'N';
inline char TrueLetter = 'Y';
// What a logical GET accepts: letters meaning true, letters meaning false
// (the blank among them), and every letter accepted.
inline std::string TrueLetters = "TY";
inline std::string FalseLetters = " FN";
inline std::string LogicalLettersAccepted = "FNTYfnty";

// Stores the style (outside 0-6: 0) as support::DateStyle and
// support::CountryDateStyle and sets the letters and separators of that
// style; style 1 changes only the number.
void SetCountry(int style);

}  // namespace forms
