// The text screen as the PC's video memory holds it: one linear array of
// 80 x Rows() cells, each a CP437 character and an attribute byte
// (foreground + 16 x background, bit 7 blink or bright background).
// Being linear, column 81 of a row is column 1 of the next. Any access
// outside the array is dropped (writes) or reads as a blank in 07h.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Cursor shape as the BIOS holds it: start line in the high byte, end line
// in the low byte; 2020h hides the cursor.
inline constexpr std::uint16_t kCursorHidden = 0x2020;

// Receives the screen when the program wants it shown (the terminal
// backend); the memory backend has none.
class ScreenRenderer {
 public:
  virtual ~ScreenRenderer() = default;
  virtual void Render(const class Video& video) = 0;
};

class Video {
 public:
  static constexpr int kColumns = 80;

  explicit Video(int rows = 25);

  int Rows() const { return rows_; }
  int CellCount() const { return kColumns * rows_; }

  // index = row * 80 + column, both 0-based.
  Cell Read(int index) const;
  void Write(int index, Cell cell);
  void WriteChar(int index, std::uint8_t ch);
  void WriteAttr(int index, std::uint8_t attr);
  // Block copies; the part outside the array is dropped / read as blanks.
  void ReadCells(int index, Cell* out, int count) const;
  void WriteCells(int index, const Cell* cells, int count);
  void Fill(int index, int count, Cell cell);

  // Cursor, 0-based column and row on the whole screen.
  int CursorX() const { return cursor_x_; }
  int CursorY() const { return cursor_y_; }
  void SetCursor(int x, int y);
  std::uint16_t CursorShape() const { return cursor_shape_; }
  void SetCursorShape(std::uint16_t shape);

  // BIOS video mode: 3 (colour text) or 7 (monochrome text).
  int Mode() const { return mode_; }
  void SetMode(int mode) { mode_ = mode; }
  // A monochrome display whatever the mode (the user said so): the
  // renderer then shows every cell without colour, as in mode 7.
  bool MonoDisplay() const { return mono_display_; }
  void SetMonoDisplay(bool mono);
  // true: attribute bit 7 blinks; false: it selects a bright background.
  bool BlinkMode() const { return blink_; }
  void SetBlinkMode(bool blink);
  std::uint8_t Border() const { return border_; }
  void SetBorder(std::uint8_t colour) { border_ = colour; }

  // Counts every change; a renderer compares it to skip idle flushes.
  std::uint64_t Generation() const { return generation_; }

  void SetRenderer(ScreenRenderer* renderer) { renderer_ = renderer; }
  // Shows the screen now (before key waits and sleeps).
  void Flush();
  // Shows the screen when it changed and the last flush is older than
  // ~30 ms (called from the periodic pump during long work).
  void FlushIfDue(std::uint64_t now_ms);

 private:
  int rows_;
  std::vector<Cell> cells_;
  int cursor_x_ = 0;
  int cursor_y_ = 0;
  std::uint16_t cursor_shape_ = 0x0607;
  int mode_ = 3;
  bool mono_display_ = false;
  bool blink_ = true;
  std::uint8_t border_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t flushed_generation_ = ~0ull;
  std::uint64_t last_flush_ms_ = 0;
  ScreenRenderer* renderer_ = nullptr;
};

}  // namespace platform
