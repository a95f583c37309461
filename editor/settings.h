// The editor's settings that outlive an editing run: set once at start-up
// (StartEditor) and kept until the program ends, never saved to disk.
// What stays true: 2 <= wrap_width <= 128 once the user set it (an option
// word may give any width above 0); printer_port is '1'-'4'.
#pragma once

#include <cstdint>
#include <string>

namespace editor {

struct EditorSettings {
  int wrap_width = 80;
  int left_margin = 10;     // characters before each printed line
  int top_margin = 6;       // empty lines at the top of each printed page
  int lines_per_page = 54;  // 1-99; anything else prints as the default
  char printer_port = '1';
  // Directory the editing runs work in; empty: the program's own.
  std::string current_dir;
  std::string help_file = "EDITOR.HLP";
};

inline constexpr int kDefaultLinesPerPage = 54;

inline EditorSettings Settings;

}  // namespace editor
