// The editor window EditMemo uses.
#pragma once

#include <cstdint>
#include <string>

namespace memo {

struct MemoWindowRec {
  std::uint8_t X1 = 1;
  std::uint8_t Y1 = 1;
  std::uint8_t X2 = 80;
  std::uint8_t Y2 = 25;
  std::uint8_t Frame = 1;
  std::string Title;  // at most 80 characters
};

inline MemoWindowRec MemoWindow;

// Sets MemoWindow; with the form coordinate mode on (row before column)
// each pair is given as (row, column) and exchanged first. The title is
// cut to 80 characters.
void SetMemoWindow(int x1, int y1, int x2, int y2, int frame, const std::string& title);

}  // namespace memo
