// Public settings of the table viewer: the keys that end it or go to the
// application, the application's procedures, the window and the colours.
// The module's start-up sets the defaults; callers change them freely
// between two browses.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string_view>

namespace browse {

// Key codes that end the browse: a typed character by its code, an
// extended key by its scan code + 128. Default {13, 27} (Enter, Esc). An
// extended key whose scan code is 128 or more (Ctrl+Up, Alt+Left ...) has
// no code in the set and never ends the browse.
inline std::bitset<256> ExitKeys;
// Key codes handed to the BrowseUserProc instead of being acted on (same
// coding as ExitKeys; empty by default).
inline std::bitset<256> HotKeys;
// Where the cursor goes after a cell edit ended with Enter: 'S' stays,
// 'R' one column right, 'D' one record down.
inline char EnterAdvance = 'S';
// Called after every move, change and hot key; it may move, change, append
// or delete records, and the browse follows.
inline std::function<void()> BrowseUserProc;
// Asked by F3 before the prompt and before anything is written: false
// refuses the append, the procedure having told the user why (a table
// whose keys number only so many records). Empty: every append goes on.
inline std::function<bool()> BrowseAppendProc;
// Called before each row is painted, between a push and a pop of the
// colour stack, so it can choose that row's colours.
inline std::function<void()> BrowseRowColorProc;
// 1 while the BrowseUserProc runs after a cell edit or a delete/recall,
// 0 after moves, hot keys and the start.
inline std::uint8_t BrowseChangeFlag = 0;

// The browse window: two corners in the caller's coordinate convention
// ((column, row) from 1 with CoordMode off, (row, column) from 0 with it
// on), a frame style (0 = no frame) and a title of at most 80 characters.
// The table takes the inside of the frame, or the whole rectangle without
// one: menu line, headings, records, status line and message row from top
// to bottom.
void SetBrowseWindow(int a, int b, int c, int d, std::uint8_t style, std::string_view title);

// Deleted-record cells (foreground, background), the highlighted cell of
// a deleted record, and the menu and status lines; each 0-15.
void SetBrowseColors(int deleted_fg, int deleted_bg, int deleted_current_fg, int deleted_current_bg,
                     int line_fg, int line_bg);

// The nesting level: 0 reads it; a change is added and the new level
// returned. Going below 0 is error 220 "Mis-matched PopBrowse" (result 0).
int BrowseLevel(int delta);

}  // namespace browse
