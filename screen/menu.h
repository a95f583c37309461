// Menus read back from the screen: the text inside a rectangle is the
// menu. Each line (vertical menu) or each word (horizontal menu, a
// rectangle one row high) is an item, its hot key found from the way it is
// coloured; a bar moves over the items until the user chooses one. The
// results are left in the variables of menu_state.h.
#pragma once

#include <cstdint>

#include "screen/menu_state.h"

namespace screen {

// MenuBarAttr := barFg + barBg x 16 (through AttrTable when set), RowShift
// := 0, then the menu over the rectangle (1-based screen coordinates):
// vertical when top differs from bottom, horizontal otherwise.
void RunMenu(int left, int top, int right, int bottom, int bar_fg, int bar_bg);

// Saves the results, DefaultChoice, MenuEscAllowed, the move and hot-key
// hooks and MenuBarAttr (ChoiceText cut to 80 characters, ChoiceNumber and
// DefaultChoice as bytes), then DefaultChoice := 1 and both hooks := none.
// Heap below 140 bytes: ScreenError 217.
void PushMenu();
// Restores the newest saved entry; empty stack: ScreenError 218.
void PopMenu();
int MenuStackDepth();

void SetMenuMoveHook(MenuProc hook);

// Start-up of the menus (part of the screen module's start-up): every menu
// variable at its start value, an empty menu stack, and PopLib's menu slot
// filled.
void StartMenus();

}  // namespace screen
