// Cursor, view and switches of the editing run. What stays true between
// two commands:
//   - 1 <= line <= LineCount(), top <= line < top + text rows, top >= 1;
//   - 1 <= column <= 255, first_column <= column < first_column + text
//     width;
//   - modified is set by every change of the text and cleared only by a
//     successful save in file mode.
#pragma once

#include <cstdint>
#include <string>

#include "editor/block.h"

namespace editor {

inline constexpr int kMaxColumn = 255;

struct EditorState {
  int line = 1;
  int top = 1;  // first line shown
  int column = 1;
  int first_column = 1;  // first column shown
  bool insert = true;
  int wrap_width = 80;
  bool modified = false;
  bool key_modified = false;  // the current key changed the text (set with modified)
  bool literal_next = false;
  bool no_edit = false;           // "NOEDIT"
  bool no_resize = false;         // "NORESIZE"
  bool show_status = true;        // not "NOSTATUS"
  bool no_backup = false;         // "NOBACKUP"
  bool autosave = false;          // "AUTOSAVE"
  int autosave_keys = 0;          // keys that changed the text since the last autosave
  bool no_create = false;         // "NOCREATE"
  bool ruler = false;             // "RULER"
  bool leave = false;             // an exit command ended the run
  bool empty_at_entry = true;     // the text held nothing but blanks at entry
  std::uint16_t cursor_line = 6;  // last scan line of the cursor (11 on mono)
  bool file_mode = false;         // the run loads and saves a text file itself
  std::string file_name;          // file mode: full path, or kNoName
  TextBlock block;                // the marked (or hidden) block
};

// The name of a file-mode text that has no file name yet.
inline constexpr char kNoName[] = "NONAME.TXT  ";

inline EditorState Ed;

// Every change of the text sets both flags: the key that made it counts
// for "AUTOSAVE".
inline void TextChanged() {
  Ed.modified = Ed.key_modified = true;
}

// Text area of the current window, whole-screen coordinates, 1-based.
struct TextArea {
  int left = 1, top = 1, right = 80, bottom = 25;
  int Width() const { return right - left + 1; }
  int Rows() const { return bottom - top + 1; }
};

inline TextArea Area;

}  // namespace editor
