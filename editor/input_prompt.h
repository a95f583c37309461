// The editor's one-line input prompts: the prompt in a message box and a
// text field behind it.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// Shows the prompt (padded to 60 characters) in a message box with a
// field of 59 - prompt length characters behind it, filled with the
// offered text. The answer, trimmed; empty after Esc.
std::string AskText(std::string_view prompt, const std::string& offered);

}  // namespace editor
