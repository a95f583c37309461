// The text of each column in a detail line and its continuation lines:
// field values by type, wrapping of texts, memos and expression results,
// numbers with thousands separators, and the totals they feed.
#include <cstring>
#include <string>

#include "forms/numbers.h"
#include "memo/memo_files.h"
#include "platform/platform.h"
#include "report/report_form.h"
#include "report/report_run.h"
#include "support/keys.h"
#include "support/text.h"
#include "table/field_info.h"
#include "table/navigation.h"
#include "table/real48.h"

namespace report {
namespace {

// A column with this field number prints question marks; field number 0 marks an expression column
// instead.
constexpr std::uint8_t kMissingField = 255;
constexpr char kMemoEnd = 0x1A;

std::string Blanks(int n) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

// A text slot is a length byte followed by the characters.
std::string TextOf(std::uint8_t n) {
  const std::uint8_t* slot = table::FieldAddress(n);
  return slot == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(slot + 1), slot[0]);
}

// The declared decimals decide how the slot is stored: a Real48 when there are any, otherwise a
// 32-bit integer. The bytes are copied out because the slot need not be aligned for either type.
double NumberOf(std::uint8_t n) {
  const std::uint8_t* slot = table::FieldAddress(n);
  if (slot == nullptr) return 0;
  if (table::FieldDec(n) > 0) {
    table::Real48 real;
    std::memcpy(real.data(), slot, real.size());
    return table::Real48ToDecimal(real);
  }
  std::int32_t value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

std::int32_t MemoBlockOf(std::uint8_t n) {
  const std::uint8_t* slot = table::FieldAddress(n);
  std::int32_t block = 0;
  if (slot != nullptr) std::memcpy(&block, slot, sizeof block);
  return block;
}

// A number's text: its integer without decimals, else with `decimals`
// places and the local decimal point; no padding.
std::string NumberText(std::uint8_t n, double value, int decimals) {
  if (table::FieldDec(n) == 0) return std::to_string(static_cast<long long>(value));
  std::string text = forms::RealToText(value, 0, decimals);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// A date holding only separators and blanks counts as empty; a single digit makes it a date.
bool DateIsEmpty(std::string_view date) {
  for (const char c : date) {
    if (c >= '0' && c <= '9') return false;
  }
  return true;
}

// Cuts as well as pads, so the result is exactly width characters.
std::string Fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// Looks at the one byte at the read position without moving it. Position 0, a failed read, the end
// of the file and an end marker all mean that nothing follows.
bool MemoHasMore(const WrapState& state) {
  if (state.memo_read == 0) return false;
  const memo::MemoFile* memo_file = memo::CurrentMemoFile();
  if (memo_file == nullptr) return false;
  platform::FileSystem& files = platform::Current().files();
  char byte = kMemoEnd;
  std::size_t got = 0;
  if (files.Seek(memo_file->File, state.memo_read) != 0 ||
      files.Read(memo_file->File, &byte, 1, got) != 0 || got == 0) {
    return false;
  }
  return byte != kMemoEnd;
}

// The next memo line from the read position: up to a line feed, an end
// marker or the end of the file (where the position becomes 0); carriage
// returns and soft breaks are not part of it.
std::string ReadMemoLine(WrapState& state) {
  std::string line;
  const memo::MemoFile* memo_file = memo::CurrentMemoFile();
  if (state.memo_read == 0 || memo_file == nullptr) return line;
  platform::FileSystem& files = platform::Current().files();
  if (files.Seek(memo_file->File, state.memo_read) != 0) {
    state.memo_read = 0;
    return line;
  }
  char buffer[512];
  while (true) {
    std::size_t got = 0;
    if (files.Read(memo_file->File, buffer, sizeof buffer, got) != 0 || got == 0) {
      state.memo_read = 0;
      return line;
    }
    for (std::size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n' || c == kMemoEnd) {
        // A line feed is stepped over, but an end marker is left to be read again, so that
        // MemoHasMore() finds it. From position 1024, a line feed at i = 10 gives 1035 and an end
        // marker there gives 1034.
        state.memo_read += static_cast<std::uint32_t>(c == '\n' ? i + 1 : i);
        return line;
      }
      // Characters beyond 255 are dropped, yet the scan goes on to the line's end, so the next
      // call starts on a new line.
      if (c != '\r' && static_cast<unsigned char>(c) != 0x8D && line.size() < 255) line += c;
    }
    // The line goes on in the next block; the file is already positioned there, so no new seek is
    // needed.
    state.memo_read += static_cast<std::uint32_t>(got);
  }
}

// Stores the whole text for ContinuationLine() and returns its first piece. The position counts
// from 1, and 0 means that no text is left to print.
std::string WrappedFirst(WrapState& state, std::string text, int width) {
  state.text = support::TrimRight(text);
  state.position = 0;
  if (state.text.empty()) return Blanks(width);
  const WrapPiece piece = WrapText(state.text, width, 1);
  state.position = piece.next;
  return piece.piece;
}

// Separators are inserted before the width is checked, so they count: 12345 fits a width of 5 but
// turns into five asterisks once grouped. Blanking comes last, so a zero that is too wide also
// prints as blanks.
std::string NumberColumn(const ReportColumn& column, std::string text, double value) {
  if (column.GroupThousands) text = InsertThousands(text);
  if (static_cast<int>(text.size()) > column.Width) text = std::string(column.Width, '*');
  if (column.BlankIfEmpty && value == 0) text.clear();
  return Blanks(column.Width - static_cast<int>(text.size())) + text;
}

}  // namespace

// The callback runs under the caller's coordinate mode; the report itself works with the mode off,
// which is set again afterwards.
void ReportRun::CallProc(const std::function<void(std::string&)>& proc, std::string& text) {
  support::CoordMode = caller_coord_mode;
  proc(text);
  support::CoordMode = false;
}

// Must run for each record before its DetailLine(), which reads memos from the position set here.
// It also clears the wrap state left by the previous record.
void ReportRun::StartMemos() {
  for (std::size_t i = 0; i < form.Columns.size(); ++i) {
    const std::uint8_t n = form.Columns[i].FieldNumber;
    wrap[i] = WrapState{};
    if (n != 0 && n != kMissingField && table::FieldType(n) == 'M') {
      // Blocks are 512 bytes, so block 3 starts at 1536. Block 0 gives position 0, which the memo
      // readers take as no memo.
      wrap[i].memo_read = static_cast<std::uint32_t>(MemoBlockOf(n)) * 512u;
    }
  }
}

// Builds the first line of a record and leaves in wrap what did not fit, for HasMore() and
// ContinuationLine(). It also adds to the totals, so it must run just once for each printed
// record.
std::string ReportRun::DetailLine() {
  std::string out = margin + (table::Deleted() ? "* " : "  ");
  const std::size_t count = form.Columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ReportColumn& column = form.Columns[i];
    WrapState& state = wrap[i];
    const int width = column.Width;
    std::string value;
    double sum = 0;
    bool summed = false;
    const std::uint8_t n = column.FieldNumber;
    if (n == kMissingField) {
      value = std::string(width, '?');
    } else if (n == 0) {
      if (ReportExprProc) {
        std::string text;
        // The first character of the name is not passed on, as with the '@' in GroupValue(); an
        // empty name is passed as it is.
        ReportExprName =
            support::TrimRight(column.FieldName.substr(column.FieldName.empty() ? 0 : 1));
        ReportExprWidth = column.Width;
        CallProc(ReportExprProc, text);
        text = support::TrimRight(text);
        // The total takes its number from the whole result, before wrapping cuts it to the column
        // width.
        sum = forms::TextToReal(text);
        summed = true;
        value = WrappedFirst(state, text, width);
      } else {
        value = Blanks(width);
      }
    } else {
      switch (table::FieldType(n)) {
        case 'C':
          value = WrappedFirst(state, TextOf(n), width);
          break;
        case 'D': {
          std::string date = TextOf(n);
          if (column.BlankIfEmpty && DateIsEmpty(date)) date.clear();
          value = Fitted(date, width);
          break;
        }
        case 'N':
          sum = NumberOf(n);
          summed = true;
          value = NumberColumn(column, NumberText(n, sum, column.Decimals), sum);
          break;
        case 'L': {
          const std::uint8_t* slot = table::FieldAddress(n);
          const bool yes = slot != nullptr && *slot != 0;
          const char letter = yes ? 'T' : (column.BlankIfEmpty ? ' ' : 'F');
          // Centres the letter, leaning right in even widths: width 5 gives two blanks on each
          // side, width 4 gives two before and one behind.
          value = Blanks(width / 2) + letter + Blanks(width - width / 2 - 1);
          break;
        }
        case 'M':
          value = WrappedFirst(state, ReadMemoLine(state), width);
          // Asked after the line is read, because reading moves the position. The rest of the
          // present line is tracked separately in state.position.
          state.memo_continues = MemoHasMore(state);
          break;
        default:
          value = Blanks(width);
          break;
      }
    }
    if (summed && column.Totalled) {
      // One value feeds every total level in use; a level without entries is skipped, since
      // indexing it would go out of bounds.
      for (auto& level : totals) {
        if (!level.empty()) level[i] += sum;
      }
    }
    // Control codes are added outside the fitted value, so they take nothing from the column
    // width.
    out += ExpandControlCode(column.CodeBefore) + value;
    if (i + 1 < count) out += Blanks(column.Gap);
    out += ExpandControlCode(column.CodeAfter);
  }
  return support::TrimRight(out);
}

bool ReportRun::HasMore() const {
  for (const WrapState& state : wrap) {
    if (state.position != 0 || state.memo_continues) return true;
  }
  return false;
}

// Prints one further line for the record, to be called while HasMore() is true. Each column first
// uses up its wrapped text; only then does a memo column fetch its next line. Finished columns
// print blanks to keep the others in place.
std::string ReportRun::ContinuationLine() {
  std::string out = margin + "  ";
  const std::size_t count = form.Columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ReportColumn& column = form.Columns[i];
    WrapState& state = wrap[i];
    const int width = column.Width;
    out += ExpandControlCode(column.CodeBefore);
    if (state.position == 0 && !state.memo_continues) {
      out += Blanks(width);
    } else {
      if (state.position == 0) {
        state.text = support::TrimRight(ReadMemoLine(state));
        // An empty memo line leaves the position at 0 and prints as a blank line, while the memo
        // itself has still moved on.
        state.position = state.text.empty() ? 0 : 1;
      }
      std::string piece;
      if (state.position != 0) {
        const WrapPiece next = WrapText(state.text, width, state.position);
        piece = next.piece;
        state.position = next.next;
      }
      while (!piece.empty() && piece.front() == ' ') piece.erase(0, 1);
      // The piece has lost its leading blanks, so it is padded again to keep the following columns
      // aligned.
      out += Fitted(piece, width);
    }
    if (i + 1 < count) out += Blanks(column.Gap);
    out += ExpandControlCode(column.CodeAfter);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t n = form.Columns[i].FieldNumber;
    if (n != 0 && n != kMissingField && table::FieldType(n) == 'M') {
      // Worked out anew after all pieces are taken: a memo goes on while its present line has text
      // left or the file holds another line.
      wrap[i].memo_continues = wrap[i].position != 0 || MemoHasMore(wrap[i]);
    }
  }
  return support::TrimRight(out);
}

std::string ReportRun::GroupValue(std::string_view name) {
  const std::string trimmed = support::TrimRight(name);
  if (!trimmed.empty() && trimmed.front() == '@') {
    std::string text;
    if (ReportExprProc) {
      ReportExprName = trimmed.substr(1);
      // There is no column to fit here, so the width is given as 0.
      ReportExprWidth = 0;
      CallProc(ReportExprProc, text);
    }
    return text;
  }
  const std::uint8_t n = table::FieldNo(trimmed);
  // An unknown name has field number 0 and takes the default branch, giving an empty text without
  // a type lookup.
  switch (n == 0 ? ' ' : table::FieldType(n)) {
    case 'C':
    case 'D':
      return TextOf(n);
    case 'N':
      return NumberText(n, NumberOf(n), table::FieldDec(n));
    case 'L': {
      const std::uint8_t* slot = table::FieldAddress(n);
      return slot != nullptr && *slot != 0 ? "T" : "F";
    }
    case 'M':
      // Memo text is not read; each record gives the same ten dashes.
      return std::string(10, '-');
    default:
      return {};
  }
}

}  // namespace report
