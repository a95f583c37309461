/*
 * Lets one menu run inside another by saving the menu variables on a stack and putting them back
 * afterwards. PushMenu copies them and gives the inner menu a fresh start; PopMenu writes the
 * newest copy back and drops it. A refused push or pop reports through ScreenError and leaves the
 * variables as they are.
 */
#include "screen/menu_stack.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "screen/menu.h"
#include "screen/screen_error.h"

namespace screen {

namespace {

// Heap an entry takes: the saved variables, ChoiceText in 80 characters,
// the hooks, reserved bytes and the link.
constexpr std::size_t kEntryBytes = 139;
constexpr std::size_t kKeptChoiceText = 80;

struct SavedMenu {
  platform::HeapBlock block;
  std::uint8_t default_choice = 1;
  std::uint8_t letter = ' ';
  std::uint8_t number = 0;
  std::string text;
  bool esc_allowed = true;
  MenuProc move_hook;
  MenuProc hot_key_proc;
  std::uint8_t bar_attr = 0x70;
};

// Newest entry last.
std::vector<SavedMenu> menu_stack;

}  // namespace

void PushMenu() {
  // The block must fit with at least one byte to spare: 139 free bytes are refused, 140 are
  // enough.
  if (platform::Current().heap().MaxAvail() <= kEntryBytes) {
    ScreenError(217, "Arbeitsspeicher ungenügend [PushMenu]"_cp437);
    return;
  }
  SavedMenu entry;
  entry.block = platform::HeapBlock(kEntryBytes);
  entry.default_choice = static_cast<std::uint8_t>(DefaultChoice);
  entry.letter = ChoiceLetter;
  entry.number = static_cast<std::uint8_t>(ChoiceNumber);
  // A longer ChoiceText comes back from PopMenu cut to 80 characters.
  entry.text = ChoiceText.substr(0, kKeptChoiceText);
  entry.esc_allowed = MenuEscAllowed;
  entry.move_hook = MenuMoveHook;
  entry.hot_key_proc = MenuHotKeyProc;
  entry.bar_attr = MenuBarAttr;
  menu_stack.push_back(std::move(entry));
  // Only these three are reset. The inner menu inherits the Esc setting and the bar attribute
  // until it changes them.
  DefaultChoice = 1;
  MenuMoveHook = nullptr;
  MenuHotKeyProc = nullptr;
}

void PopMenu() {
  if (menu_stack.empty()) {
    ScreenError(218, "Leeres Menü Stack [PopMenu]"_cp437);
    return;
  }
  // A reference into the vector, so the entry may be removed only after its last member has been
  // read.
  SavedMenu& entry = menu_stack.back();
  DefaultChoice = entry.default_choice;
  ChoiceLetter = entry.letter;
  ChoiceNumber = entry.number;
  ChoiceText = std::move(entry.text);
  MenuEscAllowed = entry.esc_allowed;
  MenuMoveHook = std::move(entry.move_hook);
  MenuHotKeyProc = std::move(entry.hot_key_proc);
  MenuBarAttr = entry.bar_attr;
  menu_stack.pop_back();
}

int MenuStackDepth() {
  return static_cast<int>(menu_stack.size());
}

void ClearMenuStack() {
  menu_stack.clear();
}

}  // namespace screen
