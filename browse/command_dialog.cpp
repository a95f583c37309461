/*
 * Lets the user edit the browse's command in a framed box over the table, or refuses with a
 * message when the option is not set. The edited text returns to State.command without trailing
 * blanks and is not parsed here.
 */
#include "browse/command_dialog.h"

#include <algorithm>

#include "browse/browse_state.h"
#include "browse/get_variable.h"
#include "browse/message_line.h"
#include "forms/get_fields.h"
#include "forms/read_gets.h"
#include "forms/text.h"
#include "platform/cp437.h"
#include "screen/box.h"
#include "screen/video_info.h"
#include "screen/window_stack.h"

namespace browse {
namespace {

constexpr int kDialogRows = 6;
constexpr int kCommandWidth = 255;
constexpr std::uint8_t kDoubleFrame = 2;
constexpr int kLastColumn = 79;

}  // namespace

bool ChangeCommand() {
  auto& s = State;
  if (!s.options.command_allowed) {
    RefuseCommand("Änderung des BROWSE Befehls"_cp437);
    return false;
  }
  const int rows = std::max(screen::ScreenRows(), 25);
  // Moves the box up when it would not fit: with 25 rows and first data row 20 it starts at row
  // 19.
  const int r = std::min(s.layout.first_data_row, rows - kDialogRows);
  screen::PushWindow(1, r + 1, kLastColumn + 1, r + kDialogRows);
  screen::ExplodeBox(r, 0, r + kDialogRows - 1, kLastColumn, kDoubleFrame, "Browse Command");
  GetVariable text{};
  PutText(text, s.command);
  forms::SayGet(r + 1, 0, "", text.data(), forms::kGetText, kCommandWidth, 0);
  forms::ReadGets();
  screen::PopWindow();
  s.command = forms::TrimRight(TextOf(text));
  return true;
}

}  // namespace browse
