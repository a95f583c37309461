// Module-internal: the menu stack of PushMenu / PopMenu.
#pragma once

namespace screen {

// Drops every entry (start-up of the menus).
void ClearMenuStack();

}  // namespace screen
