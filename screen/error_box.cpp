#include "screen/error_box.h"

#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"
#include "support/errors.h"

namespace screen {
namespace {

// The widest line a message box shows.
constexpr std::size_t kBoxLine = 76;

// The context as lines of the box: its line feeds end lines, as on the
// error screen, and a line wider than the box goes on in the next one —
// after a blank or a directory separator where there is one — so that the
// file it names is shown whole.
std::string ContextLines(const std::string& context) {
  std::string lines;
  std::size_t from = 0;
  while (from <= context.size()) {
    std::size_t end = context.find('\n', from);
    if (end == std::string::npos) end = context.size();
    std::string_view line(context.data() + from, end - from);
    while (line.size() > kBoxLine) {
      std::size_t cut = line.substr(0, kBoxLine).find_last_of(" \\/");
      cut = (cut == std::string_view::npos || cut < kBoxLine / 2) ? kBoxLine : cut + 1;
      lines.append(line.substr(0, cut)).push_back(';');
      line.remove_prefix(cut);
    }
    lines.append(line).push_back(';');
    from = end + 1;
  }
  return lines;
}

}  // namespace

void ErrorMessageBox() {
  if (support::ErrorResult == 0) return;
  std::string text = support::ErrorLine(support::ErrorResult) + ";";
  if (!support::ErrorContext.empty()) text += ContextLines(support::ErrorContext);
  text += "Weiter: Taste drücken."_cp437;
  support::ErrorContext.clear();
  platform::Current().keyboard().FlushInput();
  MessageBox(text, "");
}

}  // namespace screen
