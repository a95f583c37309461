// The coordinate convention of SAY/GET calls and the message row.
#pragma once

#include <cstdint>

#include "support/keys.h"

namespace forms {

// Off: (column, row), 1-based, relative to the text window; on: (row,
// column), 0-based.
using support::CoordMode;
// Screen row of one-line messages, kept in the current coordinate mode.
inline std::uint8_t MessageRow = 0;

// CoordMode := (flag = 1). Switching on with MessageRow above 0 moves it
// up by one (0-based from then on); every other call moves it down by one.
void SetCoordMode(int flag);

}  // namespace forms
