/*
 * Carries the browse's one-line dialogue on the message row: refusals, not-found notes and yes/no
 * questions, with engine errors shown in a box instead. A MessageLine pushes a window over that
 * row when built and pops it when destroyed, so it has to live as long as its text or prompt is
 * needed.
 */
#include "browse/message_line.h"

#include <algorithm>
#include <cstdint>

#include "browse/browse_state.h"
#include "browse/paint.h"
#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/get_fields.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/error_box.h"
#include "screen/window_stack.h"
#include "support/errors.h"
#include "support/keys.h"

namespace browse {
namespace {

constexpr std::uint8_t kRefusalAttr = 0x0E;  // yellow on black
constexpr int kScreenColumns = 80;

std::string Cut(std::string_view text, int width) {
  return std::string(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
}

// Zero-based (row, column), as everywhere in the browse.
void WriteLine(std::string_view text, std::uint8_t attr) {
  const BrowseLayout& l = State.layout;
  // The row is blanked first so that a shorter text leaves nothing of a longer one behind it.
  forms::WriteAt(std::string(static_cast<std::size_t>(l.width), ' '), l.message_row + 1, l.left + 1,
                 attr);
  forms::WriteAt(Cut(text, l.width), l.message_row + 1, l.left + 1, attr);
}

}  // namespace

void AwaitKey() {
  platform::Current().keyboard().FlushInput();
  // A first 0 announces an extended key; its second byte is taken too, or it would be read as the
  // next key.
  if (support::WaitKey() == 0) support::WaitKey();
}

void RefuseCommand(std::string_view what) {
  platform::Current().keyboard().FlushInput();
  // Under NOPROMPT the waiting keys are still dropped, but nothing is shown or waited for.
  if (State.options.no_prompt) return;
  MessageLine line;
  WriteLine(std::string(what) + " nicht erlaubt. Taste drücken..."_cp437, kRefusalAttr);
  AwaitKey();
}

MessageLine::MessageLine() {
  const int row = State.layout.message_row + 1;
  screen::PushWindow(1, row, kScreenColumns, row);
  WriteLine("", screen::SayColor);
}

MessageLine::~MessageLine() {
  screen::PopWindow();
}

void MessageLine::Show(std::string_view text) {
  WriteLine(text, screen::SayColor);
}

void MessageLine::NotFound(std::string_view text) {
  Show(std::string(text) + " NICHT gefunden. Taste drücken..."_cp437);
  AwaitKey();
}

void MessageLine::Read(const std::function<void()>& define) {
  forms::SetColors(14, 0, 0, 7);
  WriteLine("", screen::SayColor);
  // define lays out the GETs that ReadGets then runs, so variables they point to must live until
  // it returns.
  define();
  forms::ReadGets();
  RestoreBrowseColors();
}

int MessageLine::PromptRow() {
  return State.layout.message_row;
}

int MessageLine::PromptColumn() {
  return State.layout.left;
}

std::string PromptText(std::string_view prompt, int reserve) {
  // With width 80 and reserve 1 the prompt is cut to 79 characters, leaving a cell for the answer.
  return Cut(prompt, State.layout.width - reserve);
}

bool AskYesNo(std::string_view prompt) {
  // Starts at 0, so a read that stores nothing counts as no.
  std::uint8_t answer = 0;
  MessageLine line;
  line.Read([&] {
    forms::SayGet(MessageLine::PromptRow(), MessageLine::PromptColumn(), PromptText(prompt, 1),
                  &answer, forms::kGetLogical, 1, 0);
  });
  return answer != 0;
}

bool EngineFailed() {
  if (support::ErrorResult == 0) return false;
  forms::Bell();
  screen::ErrorMessageBox();
  return true;
}

}  // namespace browse
