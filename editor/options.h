// The option words of an editing run's command.
#pragma once

#include <string>

namespace editor {

struct EditOptions {
  bool show = false;
  bool no_restore = false;
  bool no_status = false;
  bool no_edit = false;
  bool no_resize = false;
  bool full_screen = false;
  bool no_backup = false;
  bool autosave = false;
  bool no_create = false;
  bool ruler = false;  // never with full_screen
  bool wrap = false;
  int wrap_width = 0;  // 0: the text width
  std::string rest;    // what is left, as given: the file name in file mode
};

// Finds each word after a space in the command (at most 79 characters)
// without regard to case and removes it; the rest keeps its case.
EditOptions ParseOptions(const std::string& command);

}  // namespace editor
