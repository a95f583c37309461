/*
 * Holds the text of the edited memo and books its memory against a heap budget. Each slot pairs a
 * string with the HeapBlock that pays for it, so clearing or swapping a slot keeps both together.
 * Callers count lines from 1; the slot index is one less.
 */
#include "memo/memo_lines.h"

#include <algorithm>
#include <utility>

#include "platform/platform.h"

namespace memo {
namespace {

constexpr std::size_t kSlotSize = 4;
// A line is stored only while more than this remains free.
constexpr std::size_t kLineReserve = 1000;

std::size_t LineBlockSize(std::size_t length) {
  return (length + 16) / 16 * 16;
}

bool MemoryShort() {
  return platform::Current().heap().MaxAvail() <= kLineReserve;
}

}  // namespace

bool MemoLineTable::Allocate() {
  Free();
  platform::HeapBlock charge(std::size_t{MemoMaxLines} * kSlotSize);
  if (!charge) return false;
  table_charge_ = std::move(charge);
  slots_.resize(MemoMaxLines);
  return true;
}

void MemoLineTable::Free() {
  slots_.clear();
  table_charge_.Release();
  MemoLineCount = 1;
}

const std::string& MemoLineTable::Line(std::size_t n) const {
  static const std::string kNoText;
  return n >= 1 && n <= slots_.size() ? slots_[n - 1].text : kNoText;
}

bool MemoLineTable::SetLine(std::size_t n, std::string_view text) {
  if (n < 1 || n > slots_.size()) return false;
  Slot& slot = slots_[n - 1];
  // The old text is gone from here on, even when the new one finds no memory, so text must not
  // point into this line.
  slot = Slot{};
  text = text.substr(0, kMaxLineLength);
  if (!MemoryShort()) {
    platform::HeapBlock charge(LineBlockSize(text.size()));
    if (charge) {
      slot.text.assign(text);
      slot.charge = std::move(charge);
      return true;
    }
  }
  MemoLowMemory = true;
  return false;
}

bool MemoLineTable::ReplaceLine(std::size_t n, std::string_view text) {
  if (n < 1 || n > slots_.size() || text.size() > kMaxLineLength) return false;
  Slot& old = slots_[n - 1];
  // A text that fits the line's block needs no memory: it never fails.
  if (old.charge && LineBlockSize(text.size()) <= old.charge.size()) {
    old.charge.Release();
    old.charge = platform::HeapBlock(LineBlockSize(text.size()));
    old.text.assign(text);
    return true;
  }
  // The new block is charged while the old one is still held, so a failure leaves the line intact.
  if (!MemoryShort()) {
    platform::HeapBlock charge(LineBlockSize(text.size()));
    if (charge) {
      Slot& slot = slots_[n - 1];
      slot.charge = std::move(charge);
      slot.text.assign(text);
      return true;
    }
  }
  MemoLowMemory = true;
  return false;
}

void MemoLineTable::SwapLines(std::size_t a, std::size_t b) {
  if (a < 1 || b < 1 || a > slots_.size() || b > slots_.size()) return;
  std::swap(slots_[a - 1], slots_[b - 1]);
}

void MemoLineTable::FreeLine(std::size_t n) {
  if (n >= 1 && n <= slots_.size()) slots_[n - 1] = Slot{};
  // Also runs for n outside the table, where it only refreshes the flag.
  MemoLowMemory = MemoryShort();
}

void MemoLineTable::FreeLines() {
  for (Slot& slot : slots_) slot = Slot{};
  MemoLineCount = 1;
}

}  // namespace memo
