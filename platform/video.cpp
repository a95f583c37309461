/*
 * Holds the screen cells and ties changes to drawing through a generation counter. Cell, cursor
 * and display setters raise it only when a value really differs, and Flush() calls the renderer
 * only when the counter has moved since the last drawing. Block writes and fills go through
 * Write() and so share its checks. FlushIfDue() adds a minimum interval between its own flushes.
 */
#include "platform/video.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Cell kBlank{' ', 0x07};

}  // namespace

Video::Video(int rows) : rows_(std::max(rows, 1)), cells_(kColumns * rows_) {}

Cell Video::Read(int index) const {
  if (index < 0 || index >= CellCount()) return kBlank;
  return cells_[index];
}

void Video::Write(int index, Cell cell) {
  if (index < 0 || index >= CellCount()) return;
  if (cells_[index] == cell) return;
  cells_[index] = cell;
  ++generation_;
}

void Video::WriteChar(int index, std::uint8_t ch) {
  if (index < 0 || index >= CellCount()) return;
  Write(index, Cell{ch, cells_[index].attr});
}

void Video::WriteAttr(int index, std::uint8_t attr) {
  if (index < 0 || index >= CellCount()) return;
  Write(index, Cell{cells_[index].ch, attr});
}

void Video::ReadCells(int index, Cell* out, int count) const {
  for (int i = 0; i < count; ++i) {
    // The sum is formed in 64 bits, so an index near the int limit cannot overflow; negative
    // positions get their blank from Read().
    const long long at = static_cast<long long>(index) + i;
    out[i] = at < CellCount() ? Read(static_cast<int>(at)) : kBlank;
  }
}

void Video::WriteCells(int index, const Cell* cells, int count) {
  // Clipped to the array first, so a huge count costs nothing outside it.
  const int first = std::max(index, 0);
  const int last = std::min<long long>(static_cast<long long>(index) + count, CellCount());
  // The source stays aligned when the start is clipped: with index -3 the first cell written is 0,
  // taken from cells[3].
  for (int i = first; i < last; ++i) Write(i, cells[i - index]);
}

void Video::Fill(int index, int count, Cell cell) {
  const int first = std::max(index, 0);
  const int last = std::min<long long>(static_cast<long long>(index) + count, CellCount());
  for (int i = first; i < last; ++i) Write(i, cell);
}

void Video::SetCursor(int x, int y) {
  if (x == cursor_x_ && y == cursor_y_) return;
  cursor_x_ = x;
  cursor_y_ = y;
  ++generation_;
}

void Video::SetCursorShape(std::uint16_t shape) {
  if (shape == cursor_shape_) return;
  cursor_shape_ = shape;
  ++generation_;
}

void Video::SetMonoDisplay(bool mono) {
  if (mono == mono_display_) return;
  mono_display_ = mono;
  ++generation_;
}

void Video::SetBlinkMode(bool blink) {
  if (blink == blink_) return;
  blink_ = blink;
  ++generation_;
}

void Video::Flush() {
  // flushed_generation_ starts at ~0 and generation_ at 0, so the first flush draws even an
  // untouched screen.
  if (renderer_ == nullptr || generation_ == flushed_generation_) return;
  renderer_->Render(*this);
  flushed_generation_ = generation_;
}

void Video::FlushIfDue(std::uint64_t now_ms) {
  constexpr std::uint64_t kFlushIntervalMs = 30;
  if (renderer_ == nullptr || generation_ == flushed_generation_) return;
  if (now_ms - last_flush_ms_ < kFlushIntervalMs) return;
  Flush();
  last_flush_ms_ = now_ms;
}

}  // namespace platform
