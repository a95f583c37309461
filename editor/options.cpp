#include "editor/options.h"

#include <string_view>

#include "forms/text.h"

namespace editor {
namespace {

constexpr std::size_t kMaxCommand = 79;

// Upper case character by character; a character whose capital is longer
// ('ß' as "SS") stays, so that positions match the text as given.
std::string SameLengthUpper(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    const std::string capital = forms::UpperText(std::string_view(&c, 1));
    if (capital.size() == 1) c = capital[0];
  }
  return upper;
}

// The command upper-cased for finding the words, and as given for the
// file name that remains: both keep the same positions.
struct Command {
  std::string upper;
  std::string given;

  void Erase(std::size_t at, std::size_t count) {
    upper.erase(at, count);
    given.erase(at, count);
  }
  bool Take(std::string_view word) {
    const std::string key = " " + std::string(word);
    const std::size_t at = upper.find(key);
    if (at == std::string::npos) return false;
    Erase(at, key.size());
    return true;
  }
};

}  // namespace

EditOptions ParseOptions(const std::string& given) {
  Command command;
  command.given = " " + forms::TrimLeft(forms::TrimRight(given.substr(0, kMaxCommand)));
  command.upper = SameLengthUpper(command.given);
  EditOptions options;
  options.show = command.Take("SHOW");
  options.no_restore = command.Take("NORESTORE");
  options.no_status = command.Take("NOSTATUS");
  options.no_edit = command.Take("NOEDIT");
  options.no_resize = command.Take("NORESIZE");
  options.full_screen = command.Take("FULLSCREEN");
  options.no_backup = command.Take("NOBACKUP");
  options.autosave = command.Take("AUTOSAVE");
  options.no_create = command.Take("NOCREATE");
  options.ruler = command.Take("RULER") && !options.full_screen;
  // PLAIN is a view that makes no file.
  if (command.Take("PLAIN")) options.no_edit = options.no_create = true;
  const std::string& upper = command.upper;
  const std::size_t at = upper.find(" WRAP=");
  if (at != std::string::npos) {
    std::size_t end = at + 6;
    int width = 0;
    while (end < upper.size() && upper[end] >= '0' && upper[end] <= '9') {
      if (width < 1000) width = width * 10 + (upper[end] - '0');
      ++end;
    }
    command.Erase(at, end - at);
    options.wrap = true;
    options.wrap_width = width;
  } else if (command.Take("WRAP")) {
    options.wrap = true;
  }
  options.rest = forms::TrimLeft(forms::TrimRight(command.given));
  return options;
}

}  // namespace editor
