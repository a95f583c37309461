#include "editor/options.h"

#include <string_view>

#include "forms/text.h"

namespace editor {
namespace {

constexpr std::size_t kMaxCommand = 79;

bool Take(std::string& command, std::string_view word) {
  const std::string key = " " + std::string(word);
  const std::size_t at = command.find(key);
  if (at == std::string::npos) return false;
  command.erase(at, key.size());
  return true;
}

}  // namespace

EditOptions ParseOptions(const std::string& given) {
  std::string command =
      " " + forms::UpperText(forms::TrimLeft(forms::TrimRight(given.substr(0, kMaxCommand))));
  EditOptions options;
  options.show = Take(command, "SHOW");
  options.no_restore = Take(command, "NORESTORE");
  options.no_status = Take(command, "NOSTATUS");
  options.no_edit = Take(command, "NOEDIT");
  options.no_resize = Take(command, "NORESIZE");
  options.full_screen = Take(command, "FULLSCREEN");
  const std::size_t at = command.find(" WRAP=");
  if (at != std::string::npos) {
    std::size_t end = at + 6;
    int width = 0;
    while (end < command.size() && command[end] >= '0' && command[end] <= '9') {
      if (width < 1000) width = width * 10 + (command[end] - '0');
      ++end;
    }
    command.erase(at, end - at);
    options.wrap = true;
    options.wrap_width = width;
  } else if (Take(command, "WRAP")) {
    options.wrap = true;
  }
  options.rest = forms::TrimLeft(forms::TrimRight(command));
  return options;
}

}  // namespace editor
