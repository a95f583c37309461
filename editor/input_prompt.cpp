/*
 * Runs a single text field inside a message box: the offered text goes into a length-prefixed
 * buffer, ReadGets edits it there, and the answer is read back from the same buffer.
 */
#include "editor/input_prompt.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "forms/get_fields.h"
#include "forms/read_gets.h"
#include "forms/text.h"
#include "screen/message_box.h"

namespace editor {
namespace {

constexpr std::size_t kPromptWidth = 60;

}  // namespace

std::string AskText(std::string_view prompt, const std::string& offered) {
  std::string line(prompt);
  line.resize(kPromptWidth, ' ');
  screen::MessageBox(line, std::string(1, screen::NoWaitKey1));
  // A prompt of 12 characters leaves a field of 47. The prompt must be shorter than 59 characters,
  // or no field is left.
  const int width = static_cast<int>(kPromptWidth - 1 - prompt.size());
  // A text field's variable: a length byte, then the characters.
  std::array<std::uint8_t, 256> value{};
  const std::string shown = offered.substr(0, static_cast<std::size_t>(width));
  value[0] = static_cast<std::uint8_t>(shown.size());
  std::copy(shown.begin(), shown.end(), value.begin() + 1);
  forms::SayGet(screen::MsgInputCol + 2 + static_cast<int>(prompt.size()) + 1,
                screen::MsgInputRow + 1, "", value.data(), forms::kGetText, width, 0);
  forms::ReadGets();
  screen::CloseMessageBox();
  // An empty result therefore means either Esc or an answer of blanks; callers cannot tell them
  // apart.
  if (forms::GetsExitCode == forms::kGetsEscape) return std::string();
  const std::string answer(value.begin() + 1, value.begin() + 1 + value[0]);
  return forms::TrimLeft(forms::TrimRight(answer));
}

}  // namespace editor
