// The coordinate mode of SAY/GET output, applied by every routine that
// positions text: with support::CoordMode on, a call gives (row, column)
// 0-based; the pair becomes a 1-based column and row clamped to the screen.
#pragma once

namespace screen {

struct ScreenPoint {
  int column = 1;
  int row = 1;
};

// (a, b) as the caller gave them → (column, row), 1-based. CoordMode off:
// column a, row b unchanged. On: column b + 1, row a + 1, then 0 → 1,
// column above 80 → 80, row beyond ScreenRows() → the last row.
ScreenPoint FromCoordMode(int a, int b);

}  // namespace screen
