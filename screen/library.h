// Screen libraries: files of named, compressed screen images. Up to ten
// libraries are open at a time (numbers 1-10); PopLib shows a screen by
// name and, for a screen stored with a menu rectangle, hands it to the
// menu module through LibraryMenuRunner. Every failure goes to ScreenError
// and the caller continues.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

inline constexpr int kMaxLibraries = 10;

// Reads header and directory of the file (name in CP437, kept whole: a
// path cut to DOS's 64 characters would name another file). keep_open:
// the file stays open between calls; otherwise each PopLib opens and
// closes it. Opening a number that is open closes it first.
void OpenLibrary(int number, std::string_view file_name, bool keep_open);
// Releases the directory and closes a kept-open file.
void CloseLibrary(int number);
// Whether the library's header and directory were read (and it has not
// been closed since).
bool LibraryIsOpen(int number);
// Shows the screen: the name's first 8 characters, upper-cased, cut before
// a blank. A library that is not open shows nothing and says nothing.
void PopLib(int number, std::string_view screen_name);
// Forgets every library without touching files (start-up of the module).
void ClearLibraryTable();

// The menu of a library screen, as PopLib hands it over: the stored
// rectangle (moved with a placement), the screen's bar attribute (through
// AttrTable when set) and the RowShift the screen was drawn with; the menu
// takes its rows as row - row_shift.
struct LibraryMenu {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::uint8_t bar_attr = 0x70;
  int row_shift = 0;
};

// Filled by the menu module; runs the menu and leaves its results in the
// menu variables. While it is empty PopLib only draws, and the results
// keep their values (0 after start-up).
inline void (*LibraryMenuRunner)(const LibraryMenu& menu) = nullptr;

}  // namespace screen
