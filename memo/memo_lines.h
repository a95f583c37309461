// The memo text state shared by the memo store and the text editor: the
// lines of the memo (or text file) being edited and the switches around
// them. The memo store fills the line table before it calls the editor in
// memo mode and takes the lines back afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/heap.h"

namespace memo {

// A line holds at most this many characters, its SoftBreakMark included:
// the editor can always put the cursor one column past a line's end.
inline constexpr std::size_t kMaxLineLength = 254;
// With SoftBreakMarks on, a line carrying this character (CP437 "«") ends
// in a soft (word-wrap) break.
inline constexpr char kSoftBreakMark = '\xAE';

// Number of line slots of the line table.
inline std::uint16_t MemoMaxLines = 1024;
// Lines in use, at least 1 and at most MemoMaxLines.
inline std::uint16_t MemoLineCount = 1;
// A memo (not a file) is in the editor.
inline bool MemoEditing = false;
// The SHOW option is in force: the text is only displayed.
inline bool MemoView = false;
inline bool SoftBreakMarks = false;
// Storing a line failed for lack of memory.
inline bool MemoLowMemory = false;
// Text rows of the editor window (set by the editor).
inline std::uint8_t MemoViewLines = 0;
// Set by the editor on exit.
inline constexpr std::uint16_t kStoreText = 0;
inline constexpr std::uint16_t kNothingToStore = 1;
inline constexpr std::uint16_t kRemoveMemo = 2;
inline std::uint16_t MemoEditResult = kStoreText;
// The lines hold text typed in an earlier editing run of the same memo
// that could not be stored: the editor counts it as changed.
inline bool MemoTextUnsaved = false;

// The line table: MemoMaxLines slots (4 bytes each charged to the heap
// budget), each line's text charged as a block of the smallest multiple of
// 16 that is at least its length + 1. A line is stored only while more
// than 1000 bytes remain free; otherwise it stays without storage (empty)
// and MemoLowMemory is set.
class MemoLineTable {
 public:
  // Takes the table of MemoMaxLines empty slots; false when the budget is
  // short (nothing taken).
  bool Allocate();
  // Frees every line and the table; MemoLineCount := 1.
  void Free();
  bool Allocated() const { return !slots_.empty(); }
  std::size_t Capacity() const { return slots_.size(); }

  // Line n (1-based); empty for a line without storage or outside the table.
  const std::string& Line(std::size_t n) const;
  // Stores the first kMaxLineLength characters of text as line n, freeing
  // its old storage first. False (line n without storage, MemoLowMemory
  // set) when memory is short or n lies outside the table.
  bool SetLine(std::size_t n, std::string_view text);
  // Stores text as line n only when its storage can be had; otherwise the
  // line keeps its old text (and storage), MemoLowMemory is set and the
  // result is false. A text that fits the line's present block always
  // succeeds. Longer texts than kMaxLineLength are refused whole.
  bool ReplaceLine(std::size_t n, std::string_view text);
  // Exchanges lines a and b with their storage (nothing outside the table).
  void SwapLines(std::size_t a, std::size_t b);
  // Frees line n; MemoLowMemory is evaluated again.
  void FreeLine(std::size_t n);
  // Frees every line and keeps the table; MemoLineCount := 1.
  void FreeLines();

 private:
  struct Slot {
    std::string text;
    platform::HeapBlock charge;
  };
  std::vector<Slot> slots_;
  platform::HeapBlock table_charge_;
};

inline MemoLineTable MemoLines;

}  // namespace memo
