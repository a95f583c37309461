// Upper case for CP437 text with the German and the few other accented
// letters the code page has in both cases.
#pragma once

#include <cstdint>

namespace screen {

// a-z → A-Z; ä ö ü ñ é å ç æ → Ä Ö Ü Ñ É Å Ç Æ; everything else unchanged.
std::uint8_t UpcaseGerman(std::uint8_t ch);

}  // namespace screen
