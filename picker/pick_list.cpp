/*
 * Runs a modal scrolling list: PickList saves the screen, draws the frame, then redraws the rows
 * and reads a key in turn until one ends the choice. ReadListKey folds extended keys into control
 * codes, and List moves the selection and the scroll position together. Row texts are fetched from
 * the caller's function whenever they are drawn or searched. ListScope gives the console state
 * back whichever way PickList returns, while the saved screen and the cursor's visibility are
 * restored by PickList itself after the loop.
 */
#include "picker/pick_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "forms/colors.h"
#include "picker/pick_window.h"
#include "platform/platform.h"
#include "screen/box.h"
#include "screen/cursor.h"
#include "screen/upcase_german.h"
#include "screen/window_stack.h"
#include "support/keys.h"

namespace picker {
namespace {

// Keys as the list reads them: extended keys become these control codes,
// so that the WordStar keys act alike.
constexpr std::uint8_t kHomeKey = 1;
constexpr std::uint8_t kRightKey = 4;
constexpr std::uint8_t kUpKey = 5;
constexpr std::uint8_t kPgDnKey = 3;
constexpr std::uint8_t kEnterKey = 13;
constexpr std::uint8_t kPgUpKey = 18;
constexpr std::uint8_t kLeftKey = 19;
constexpr std::uint8_t kDownKey = 24;
constexpr std::uint8_t kEscKey = 27;
constexpr std::uint8_t kEndKey = 255;

struct ExtendedCode {
  std::uint8_t scan;
  std::uint8_t code;
};
constexpr ExtendedCode kExtendedCodes[] = {
    {0x47, kHomeKey},  {0x48, kUpKey},  {0x49, kPgUpKey}, {0x4B, kLeftKey},
    {0x4D, kRightKey}, {0x4F, kEndKey}, {0x50, kDownKey}, {0x51, kPgDnKey},
};

// An extended key arrives as 0 followed by a scan code, so it takes a second read. An unlisted
// scan code gives 0, which no case of the key loop takes and SearchKey refuses: the list is only
// redrawn.
std::uint8_t ReadListKey() {
  const std::uint8_t key = support::WaitKey();
  if (key != 0) return key;
  const std::uint8_t scan = support::WaitKey();
  for (const ExtendedCode& e : kExtendedCodes) {
    if (e.scan == scan) return e.code;
  }
  return 0;
}

std::uint8_t Attr(int fg, int bg) {
  // A foreground above 15 sets bit 7, the blink bit of text mode: 31 on background 1 gives 0x8F +
  // 0x10 = 0x9F. The background is held to three bits so that it cannot touch that bit.
  const int foreground = fg > 15 ? (fg & 0x0F) | 0x80 : fg & 0x0F;
  return static_cast<std::uint8_t>(foreground + (bg & 7) * 16);
}

// The bottom frame's line character of a frame style.
std::uint8_t FrameLine(std::uint8_t style) {
  switch (style & 0x3F) {
    case 0:
      return ' ';
    case 2:
      return 0xCD;
    case 3:
      return 0xDC;
    case 4:
    case 5:
      return 0xFF;
    default:
      return 0xC4;
  }
}

class List {
 public:
  List(const ItemText& item, std::int32_t first, std::int32_t last, std::int32_t start)
      : item_(item), first_(first), last_(last), current_(start), top_entry_(start) {
    const PickWindowRec& w = PickWindow;
    rows_ = std::max(w.bottom - w.top - 1, 1);
    normal_ = Attr(w.normal_fg, w.normal_bg);
    // With equal colors the selected row could not be told apart, so it then gets the normal ones
    // exchanged.
    high_ = w.high_fg == w.normal_fg && w.high_bg == w.normal_bg ? Attr(w.normal_bg, w.normal_fg)
                                                                 : Attr(w.high_fg, w.high_bg);
    // Keeps the last page full: entries 1 to 50 in 10 rows with start 45 give top 41, not 45. In a
    // list shorter than the window, last_ - rows_ + 1 falls below first_, and the maximum puts the
    // top back at first_.
    top_entry_ = std::max(first_, std::min(current_, last_ - rows_ + 1));
  }

  void Draw() const {
    for (int r = 0; r < rows_; ++r) DrawRow(r);
    DrawScrollMarks();
  }

  void Home() {
    current_ = first_;
    top_entry_ = first_;
  }
  void Up() {
    if (current_ > first_) --current_;
    if (current_ < top_entry_) top_entry_ = current_;
  }
  void Down() {
    if (current_ < last_) ++current_;
    if (current_ >= top_entry_ + rows_) top_entry_ = current_ - rows_ + 1;
  }
  void PageUp() {
    // Single steps keep the limits and the scrolling of Up: with 10 rows, top 21 and entry 25 lead
    // to entry 15, which is then also the top.
    for (int i = 0; i < rows_; ++i) Up();
  }
  void PageDown() {
    for (int i = 0; i < rows_; ++i) Down();
  }
  // A waiting key stops the walk before the last entry; unlike in Search, it is not flushed.
  void End() {
    while (current_ < last_ && !platform::Current().keyboard().KeyPressed()) Down();
  }

  // Steps down to the next entry whose text begins with ch, wrapping to
  // the first entry; type-ahead stops the search and is dropped.
  void Search(std::uint8_t ch) {
    // The search moves before it compares, so typing the same letter again goes on to the next
    // match. With entries Anna, Bert and Adam, an A typed at 1 leads to 3, and another wraps
    // through Home to 1. Without a match the walk ends at this entry again.
    const std::int32_t began = current_;
    platform::Keyboard& keyboard = platform::Current().keyboard();
    while (current_ < last_) {
      Down();
      if (Begins(current_, ch)) return;
      if (keyboard.KeyPressed()) {
        keyboard.FlushInput();
        return;
      }
    }
    Home();
    while (current_ != began && !Begins(current_, ch)) Down();
  }

  std::int32_t Current() const { return current_; }

 private:
  bool Begins(std::int32_t entry, std::uint8_t ch) const {
    const std::string text = item_(entry);
    const std::size_t at = text.find_first_not_of(' ');
    return at != std::string::npos &&
           screen::UpcaseGerman(static_cast<std::uint8_t>(text[at])) == ch;
  }

  void DrawRow(int r) const {
    const PickWindowRec& w = PickWindow;
    const std::int32_t entry = top_entry_ + r;
    std::string text = entry <= last_ ? item_(entry) : std::string();
    text.resize(w.inner_width, ' ');
    const std::uint8_t attr = entry == current_ ? high_ : normal_;
    platform::Video& video = platform::Current().video();
    const int at = (w.top + 1 + r) * platform::Video::kColumns + w.left + 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      video.Write(at + static_cast<int>(i), {static_cast<std::uint8_t>(text[i]), attr});
    }
  }

  void DrawScrollMarks() const {
    if (last_ - first_ + 1 <= rows_) return;
    const PickWindowRec& w = PickWindow;
    platform::Video& video = platform::Current().video();
    const int at = w.bottom * platform::Video::kColumns + w.right - 3;
    const std::uint8_t line = FrameLine(w.style);
    // At either end of the list the frame's own line character replaces the arrow, which wipes out
    // one drawn earlier.
    video.WriteChar(at, current_ == first_ ? line : 0x18);
    video.WriteChar(at + 1, current_ == last_ ? line : 0x19);
  }

  // A reference, not a copy: the caller's function must outlive the List, as it does within
  // PickList.
  const ItemText& item_;
  std::int32_t first_, last_, current_, top_entry_;
  int rows_ = 1;
  std::uint8_t normal_ = 0x07, high_ = 0x70;
};

bool SearchKey(std::uint8_t upper) {
  // The key is already upper-cased, so the gap from 0x61 to 0x7A is where the small letters were.
  // Control codes and bytes above 0x7E do not start a search.
  return (upper >= 0x21 && upper <= 0x60) || (upper >= 0x7B && upper <= 0x7E);
}

// What PickList changes around itself and puts back.
class ListScope {
 public:
  ListScope() {
    platform::Platform& p = platform::Current();
    window_ = p.console().Window();
    cursor_x_ = p.video().CursorX();
    cursor_y_ = p.video().CursorY();
    support::CoordMode = true;
    forms::PushColors();
    p.console().ResetWindow();
  }
  ~ListScope() {
    platform::Platform& p = platform::Current();
    support::CoordMode = coord_mode_;
    p.console().SetWindow(window_.left, window_.top, window_.right, window_.bottom);
    p.video().SetCursor(cursor_x_, cursor_y_);
    forms::PopColors();
  }
  ListScope(const ListScope&) = delete;
  ListScope& operator=(const ListScope&) = delete;

 private:
  // Initialized before the constructor's body runs, so it holds the value from before CoordMode is
  // set to true.
  bool coord_mode_ = support::CoordMode;
  platform::TextWindow window_;
  int cursor_x_ = 0, cursor_y_ = 0;
};

}  // namespace

std::int16_t PickList(const ItemText& item, std::int32_t first, std::int32_t last,
                      std::int32_t start) {
  if (first > last) std::swap(first, last);
  start = std::clamp(start, first, last);
  const ListScope scope;
  const PickWindowRec& w = PickWindow;
  screen::WindowRec saved;
  if (PickSaveScreen) {
    const bool shadow = (w.style & screen::kShadowBit) != 0;
    // The saved area includes the shadow, three columns and one row: w.right 60 gives 64 with it
    // and 61 without, limited to the screen's edge.
    const int right = std::min(w.right + 1 + (shadow ? 3 : 0), platform::Video::kColumns);
    const int bottom =
        std::min(w.bottom + 1 + (shadow ? 1 : 0), platform::Current().video().Rows());
    screen::SaveScreenRect(saved, w.left + 1, w.top + 1, right, bottom);
    // This return comes before the first drawing, and the destructor of scope still puts the
    // console state back.
    if (!saved.Saved()) return kPickNoScreen;
  }
  const std::uint8_t say = screen::SayColor;
  screen::SayColor = Attr(w.normal_fg, w.normal_bg);
  screen::DrawBox(w.left + 1, w.top + 1, w.right + 1, w.bottom + 1, w.style, w.title);
  screen::SayColor = say;
  screen::HideCursor();

  List list(item, first, last, start);
  std::int16_t result = kPickEscape;
  for (;;) {
    list.Draw();
    const std::uint8_t key = ReadListKey();
    const std::uint8_t upper = screen::UpcaseGerman(key);
    if (key == kEnterKey) {
      result = static_cast<std::int16_t>(list.Current());
      break;
    }
    if (key == kEscKey) break;
    if (PickArrowExit && (key == kLeftKey || key == kRightKey)) {
      result = key == kLeftKey ? kPickLeft : kPickRight;
      break;
    }
    switch (key) {
      case kHomeKey:
        list.Home();
        break;
      case kUpKey:
        list.Up();
        break;
      case kDownKey:
        list.Down();
        break;
      case kPgUpKey:
        list.PageUp();
        break;
      case kPgDnKey:
        list.PageDown();
        break;
      case kEndKey:
        list.End();
        break;
      default:
        if (PickLetterSearch && SearchKey(upper)) list.Search(upper);
        break;
    }
  }
  if (saved.Saved()) screen::RestoreScreenRect(saved);
  screen::RestoreCursor();
  return result;
}

}  // namespace picker
