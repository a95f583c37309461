// Console output as the DOS run-time's CRT unit gives it: a text window
// (1-based, inclusive screen coordinates), a text attribute, a cursor
// relative to the window, and writing with line wrap and scrolling inside
// the window. Control characters: 07h sounds the bell, 08h moves left,
// 0Ah moves down (scrolling at the bottom), 0Dh returns to column 1; every
// other byte is shown as its glyph.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class Video;
class Speaker;

struct TextWindow {
  int left = 1, top = 1, right = 80, bottom = 25;
};

class Console {
 public:
  Console(Video& video, Speaker* speaker) : video_(video), speaker_(speaker) {}

  void SetWindow(int left, int top, int right, int bottom);  // ignored when invalid
  TextWindow Window() const { return window_; }
  void ResetWindow();  // the whole screen

  std::uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(std::uint8_t attr) { attr_ = attr; }

  // Window-relative cursor, 1-based.
  void GotoXY(int x, int y);
  int WhereX() const;
  int WhereY() const;

  void Write(std::string_view cp437);
  void WriteLn(std::string_view cp437 = {});
  void ClrScr();
  void ClrEol();
  void InsLine();
  void DelLine();

 private:
  void Put(std::uint8_t ch);
  void LineFeed();
  void ScrollUp(int from_row);

  Video& video_;
  Speaker* speaker_;
  TextWindow window_;
  std::uint8_t attr_ = 0x07;
};

}  // namespace platform
