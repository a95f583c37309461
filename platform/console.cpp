/*
 * Writes text into a rectangular window of the video cells, wrapping and scrolling inside it.
 * Output runs from Write through Put, which stores one cell or acts on a control byte, to LineFeed
 * and, at the bottom row, ScrollUp. The cursor position lives in the video object, so the methods
 * read it from there and convert between its 0-based screen coordinates and the 1-based window.
 */
#include "platform/console.h"

#include "platform/devices.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int kBellHz = 800;

}  // namespace

// An invalid rectangle leaves both window and cursor as they were; a valid one homes the cursor.
// The limit on right also keeps a window row within the line buffers of ScrollUp and InsLine.
void Console::SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > Video::kColumns || bottom > video_.Rows() || left > right ||
      top > bottom) {
    return;
  }
  window_ = TextWindow{left, top, right, bottom};
  GotoXY(1, 1);
}

void Console::ResetWindow() {
  SetWindow(1, 1, Video::kColumns, video_.Rows());
}

void Console::GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > window_.right - window_.left + 1 ||
      y > window_.bottom - window_.top + 1) {
    return;
  }
  // Both systems start at different origins, hence the 2: with left 10, x = 1 gives screen column
  // 9.
  video_.SetCursor(window_.left - 2 + x, window_.top - 2 + y);
}

int Console::WhereX() const {
  return video_.CursorX() - window_.left + 2;
}
int Console::WhereY() const {
  return video_.CursorY() - window_.top + 2;
}

// The cursor is kept in 0-based screen coordinates, like the BIOS; the
// window is 1-based, so its edges are window_.left - 1 ... window_.right - 1.
void Console::Write(std::string_view cp437) {
  for (const char c : cp437) Put(static_cast<std::uint8_t>(c));
}

// Text that exactly fills the row has already wrapped, so the line end then leaves an empty row
// below it.
void Console::WriteLn(std::string_view cp437) {
  Write(cp437);
  Put('\r');
  Put('\n');
}

void Console::Put(std::uint8_t ch) {
  int x = video_.CursorX();
  int y = video_.CursorY();
  switch (ch) {
    case 0x07:
      if (speaker_ != nullptr) {
        speaker_->Sound(kBellHz);
        speaker_->NoSound();
      }
      return;
    case 0x08:
      if (x > window_.left - 1) video_.SetCursor(x - 1, y);
      return;
    case 0x0A:
      LineFeed();
      return;
    case 0x0D:
      video_.SetCursor(window_.left - 1, y);
      return;
    default:
      break;
  }
  video_.Write(y * Video::kColumns + x, Cell{ch, attr_});
  if (++x > window_.right - 1) {
    // The column is reset first because LineFeed keeps the column it finds. Filling the bottom
    // right cell therefore scrolls at once, not at the next character.
    video_.SetCursor(window_.left - 1, y);
    LineFeed();
  } else {
    video_.SetCursor(x, y);
  }
}

void Console::LineFeed() {
  const int x = video_.CursorX();
  const int y = video_.CursorY() + 1;
  if (y > window_.bottom - 1) {
    ScrollUp(window_.top - 1);
    video_.SetCursor(x, window_.bottom - 1);
  } else {
    video_.SetCursor(x, y);
  }
}

// Moves the window's rows from_row+1 ... bottom up by one and blanks the
// bottom row (0-based screen rows).
void Console::ScrollUp(int from_row) {
  const int left = window_.left - 1;
  const int width = window_.right - window_.left + 1;
  const int bottom = window_.bottom - 1;
  Cell line[Video::kColumns];
  // Runs downward so that each row is read before it is overwritten. When from_row is the bottom
  // row, nothing moves and only the blanking remains.
  for (int row = from_row; row < bottom; ++row) {
    video_.ReadCells((row + 1) * Video::kColumns + left, line, width);
    video_.WriteCells(row * Video::kColumns + left, line, width);
  }
  video_.Fill(bottom * Video::kColumns + left, width, Cell{' ', attr_});
}

void Console::ClrScr() {
  const int left = window_.left - 1;
  const int width = window_.right - window_.left + 1;
  for (int row = window_.top - 1; row <= window_.bottom - 1; ++row) {
    video_.Fill(row * Video::kColumns + left, width, Cell{' ', attr_});
  }
  GotoXY(1, 1);
}

void Console::ClrEol() {
  const int x = video_.CursorX();
  const int y = video_.CursorY();
  if (x > window_.right - 1) return;
  // The count includes the cursor's own cell: right 80 and x 78 blank columns 78 and 79.
  video_.Fill(y * Video::kColumns + x, window_.right - x, Cell{' ', attr_});
}

void Console::InsLine() {
  const int left = window_.left - 1;
  const int width = window_.right - window_.left + 1;
  const int cursor_row = video_.CursorY();
  if (cursor_row < window_.top - 1 || cursor_row > window_.bottom - 1) return;
  Cell line[Video::kColumns];
  // Copies from the bottom upward, the reverse of ScrollUp, since rows move down here and must be
  // read before they are replaced.
  for (int row = window_.bottom - 1; row > cursor_row; --row) {
    video_.ReadCells((row - 1) * Video::kColumns + left, line, width);
    video_.WriteCells(row * Video::kColumns + left, line, width);
  }
  video_.Fill(cursor_row * Video::kColumns + left, width, Cell{' ', attr_});
}

void Console::DelLine() {
  const int cursor_row = video_.CursorY();
  if (cursor_row < window_.top - 1 || cursor_row > window_.bottom - 1) return;
  ScrollUp(cursor_row);
}

}  // namespace platform
