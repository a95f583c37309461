// Labels: the lines of a mask file with the placeholders "#NR#", "#DATUM#",
// "#MOTIV#", "#ORT#", "#FORMAT#", "#FOTOMAGAZIN#", "#FOTOLAGER#",
// "#NEGATIVMAGAZIN#" and "#NEGATIVLAGER#" replaced by the fields of the
// current catalogue record, printed on the printer port of the
// installation settings (the same port, destination and mode the lists
// use).
#pragma once

#include <string>

namespace app {

inline constexpr char kLabelMask[] = "KAMBRI.MSK";

// Print menu item 6: one label of the current record. False when nothing
// or not all was printed (the user has been told why).
bool PrintLabel(const std::string& mask_file);

// The labels of the current record and every visible record behind it,
// as one print job; the first failure (a missing mask, a printer that is
// not ready) stops the batch.
bool PrintLabelsToEnd(const std::string& mask_file);

// Replaces the first occurrence of placeholder in line by value without
// trailing blanks and one blank behind it; an all-blank value leaves
// nothing.
void ReplacePlaceholder(std::string& line, const std::string& value,
                        const std::string& placeholder);

// The German letters as the printer's national characters.
void GermanPrinterText(std::string& line);

}  // namespace app
