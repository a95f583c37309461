/*
 * Runs a menu over text already on the screen. RunMenu and RunLibraryMenu set the bar attribute
 * and work out screen rows, then RunMenuOver scans the rectangle and MenuRun loops over keys until
 * an item is chosen or Esc ends it. Bar draws the highlight and puts the covered cells back.
 * Results, hooks and switches are shared variables, so they are updated before a hook is called.
 * StartMenus must run before PopLib can start menus.
 */
#include "screen/menu.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/video.h"
#include "screen/attributes.h"
#include "screen/cursor.h"
#include "screen/library.h"
#include "screen/menu_keys.h"
#include "screen/menu_scan.h"
#include "screen/menu_stack.h"
#include "screen/screen_error.h"
#include "screen/settings.h"
#include "screen/video_info.h"

namespace screen {

namespace {

constexpr std::uint8_t kInvertColours = 0x77;

bool IsExitCode(bool vertical, std::uint8_t code) {
  if (vertical) return code == kExitLeft || code == kExitRight;
  return code == kExitUp || code == kExitDown || code == kExitPgUp || code == kExitPgDn ||
         code == kExitHome || code == kExitEnd;
}

// These codes are not looked up as item letters, since Move has already acted on them.
bool IsMovementCode(std::uint8_t code) {
  return code == kMenuUp || code == kMenuDown || code == kMenuLeft || code == kMenuRight;
}

void ClearResults() {
  ChoiceNumber = 0;
  ChoiceLetter = ' ';
  ChoiceText.clear();
}

// The procedure may run a menu of its own, which overwrites MenuBarAttr.
void CallKeepingBarAttr(const MenuProc& proc) {
  if (!proc) return;
  const std::uint8_t bar = MenuBarAttr;
  proc();
  MenuBarAttr = bar;
}

// The highlight: the cells under it are kept and written back on removal.
class Bar {
 public:
  void Show(const MenuLayout& layout, const MenuItem& item) {
    // The old cells must return first, or the new bar could save highlighted cells as the original
    // ones.
    Hide();
    row_ = item.row;
    if (layout.vertical) {
      first_ = layout.left;
      last_ = layout.right;
    } else {
      // A horizontal bar is one column wider on each side where there is room: a word in columns
      // 10-14 gets a bar over 9-15.
      first_ = item.first > layout.left ? item.first - 1 : item.first;
      last_ = std::min(item.last + 1, platform::Video::kColumns);
    }
    saved_.resize(static_cast<std::size_t>(last_ - first_ + 1));
    const int address = ScreenAddress(row_, first_);
    CopyFromScreen(address, saved_.data(), static_cast<int>(saved_.size()));
    // Without a usable bar colour the first cell's attribute is inverted for the whole bar: 07h
    // becomes 70h. Bits 3 and 7 keep their values.
    const std::uint8_t attr = MenuBarAttr == 0 || MonoMapping
                                  ? static_cast<std::uint8_t>(saved_.front().attr ^ kInvertColours)
                                  : MenuBarAttr;
    PaintAttr(static_cast<int>(saved_.size()), row_, first_, attr);
  }

  void Hide() {
    // Non-empty saved_ means a bar is showing. Anything a hook wrote under the bar is replaced
    // here by the saved cells.
    if (saved_.empty()) return;
    CopyToScreen(saved_.data(), ScreenAddress(row_, first_), static_cast<int>(saved_.size()));
    saved_.clear();
  }

 private:
  int row_ = 0, first_ = 0, last_ = 0;
  std::vector<platform::Cell> saved_;
};

class MenuRun {
 public:
  explicit MenuRun(MenuLayout layout) : layout_(std::move(layout)) {}

  // Needs at least one item, which RunMenuOver ensures; the index arithmetic fails with none.
  void Run() {
    const std::size_t count = layout_.items.size();
    // DefaultChoice counts from 1 and is limited to the last item: 7 in a menu of three gives
    // index 2.
    highlighted_ = DefaultChoice >= 1 ? std::min<std::size_t>(DefaultChoice, count) - 1 : 0;
    HideCursor();
    bar_.Show(layout_, Item(highlighted_));
    SetResults(highlighted_);
    CallKeepingBarAttr(MenuMoveHook);
    // The hook may have turned the cursor on again.
    HideCursor();

    std::optional<std::size_t> choice;
    bool esc = false;
    bool exit_key = false;
    do {
      const MenuKey key = ReadMenuKey(layout_.vertical, Item(highlighted_).letter);
      LastKey = key.code;
      Move(key.code);
      if (key.enter) {
        // Enter takes the highlighted item directly, because an earlier item may have the same
        // letter.
        choice = highlighted_;
        LastKey = kEnterCode;
      } else if (key.esc) {
        esc = true;
      } else if (IsExitCode(layout_.vertical, key.code)) {
        choice = highlighted_;
        // Left or Right in a vertical menu ends it like a normal choice; only a horizontal exit
        // skips the new DefaultChoice and the final hook call.
        exit_key = !layout_.vertical;
      } else if (!key.hot_key && !IsMovementCode(key.code)) {
        choice = ItemWithLetter(key.code);
      }
      SetResults(highlighted_);
      if (!choice && !esc) {
        CallKeepingBarAttr(MenuMoveHook);
        if (key.hot_key && MenuHotKeyProc) MenuHotKeyProc();
        // Looked at only after a key has been handled, so setting MenuStop in the idle procedure
        // takes effect with the next key. Horizontal menus ignore it.
        if (layout_.vertical && MenuStop) choice = highlighted_;
      }
    } while (!choice && !esc);

    bar_.Hide();
    if (esc) {
      ClearResults();
    } else if (exit_key) {
      bar_.Show(layout_, Item(highlighted_));
    } else {
      // Bar has no destructor that restores cells, so the chosen item stays highlighted after the
      // menu ends.
      bar_.Show(layout_, Item(*choice));
      SetResults(*choice);
      DefaultChoice = ChoiceNumber;
      CallKeepingBarAttr(MenuMoveHook);
    }
    RestoreCursor();
  }

 private:
  const MenuItem& Item(std::size_t index) const { return layout_.items[index]; }

  void Move(std::uint8_t code) {
    const std::size_t count = layout_.items.size();
    const bool forward = layout_.vertical ? code == kMenuDown : code == kMenuRight;
    const bool back = layout_.vertical ? code == kMenuUp : code == kMenuLeft;
    if (!forward && !back) return;
    // Wraps at both ends. Adding count before subtracting keeps the unsigned index from going
    // below zero: 0 of 3 steps back to 2.
    highlighted_ = forward ? (highlighted_ + 1) % count : (highlighted_ + count - 1) % count;
    bar_.Show(layout_, Item(highlighted_));
  }

  // Only real items carry a letter: a code can never choose a blank row.
  std::optional<std::size_t> ItemWithLetter(std::uint8_t code) const {
    for (std::size_t i = 0; i < layout_.items.size(); ++i) {
      if (layout_.items[i].letter == code) return i;
    }
    return std::nullopt;
  }

  // ChoiceNumber counts from 1, which leaves 0 to mean no choice.
  void SetResults(std::size_t index) {
    ChoiceNumber = static_cast<std::int16_t>(index + 1);
    ChoiceLetter = Item(index).letter;
    ChoiceText = Item(index).text;
  }

  MenuLayout layout_;
  std::size_t highlighted_ = 0;
  Bar bar_;
};

void RunMenuOver(int left, int top, int right, int bottom) {
  MenuStop = false;
  MenuLayout layout = ScanMenu(left, top, right, bottom);
  if (layout.items.empty()) {
    ScreenError(254, "FEHLER: Keine Menüwahl gefunden."_cp437);
    ClearResults();
    return;
  }
  MenuRun(std::move(layout)).Run();
}

// The bar attribute was translated by ShowScreenImage and must not go through AttrTable again.
// Subtracting row_shift matches the drawing: stored row 5 with a shift of 1 is screen row 4.
void RunLibraryMenu(const LibraryMenu& menu) {
  MenuBarAttr = menu.bar_attr;
  RunMenuOver(menu.left, menu.top - menu.row_shift, menu.right, menu.bottom - menu.row_shift);
}

}  // namespace

void RunMenu(int left, int top, int right, int bottom, int bar_fg, int bar_bg) {
  // Foreground 0 on background 7 gives 0 + 7 * 16 = 70h before translation.
  MenuBarAttr = TranslateAttr(static_cast<std::uint8_t>(bar_fg + bar_bg * 16));
  RowShift = 0;
  RunMenuOver(left, top, right, bottom);
}

void SetMenuMoveHook(MenuProc hook) {
  MenuMoveHook = std::move(hook);
}

void StartMenus() {
  ChoiceNumber = 0;
  ChoiceLetter = ' ';
  ChoiceText.clear();
  LastKey = 0;
  DefaultChoice = 1;
  MenuEscAllowed = true;
  MenuLeftRightExit = true;
  MenuUpDownExit = true;
  MenuExitKeys.clear();
  MenuTimeout = 0;
  MenuIdleProc = nullptr;
  MenuMoveHook = nullptr;
  MenuHotKeyProc = nullptr;
  MenuStop = false;
  MenuBarAttr = 0x70;
  ClearMenuStack();
  LibraryMenuRunner = RunLibraryMenu;
}

}  // namespace screen
