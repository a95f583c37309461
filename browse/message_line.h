// The message row under the browse: refusals, the prompts of the commands,
// the answers of the finds, and the engine's errors. The row is opened as
// a window, so whatever it covered comes back when it closes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace browse {

// "<what> nicht erlaubt. Taste drücken..." until a key is pressed; nothing
// is shown with NOPROMPT (or PLAIN). Waiting keys are dropped either way,
// so that the key that asked for the command does nothing more.
void RefuseCommand(std::string_view what);

// The message row saved and blanked while the object lives.
class MessageLine {
 public:
  MessageLine();
  ~MessageLine();
  MessageLine(const MessageLine&) = delete;
  MessageLine& operator=(const MessageLine&) = delete;

  // Blanks the row and writes the text, cut to the window width, at the
  // left column.
  void Show(std::string_view text);
  // text + " NICHT gefunden. Taste drücken...", then waits for a key.
  void NotFound(std::string_view text);
  // Lays out one GET on the row through `define` (which calls SayGet at
  // PromptRow(), PromptColumn()) in the prompt colours and reads it; the
  // browse's colours come back afterwards.
  void Read(const std::function<void()>& define);

  static int PromptRow();
  static int PromptColumn();
};

// A logical GET with the prompt (cut to the window width - 1), initially
// false, on the message row; true when it was answered true.
bool AskYesNo(std::string_view prompt);

// Waits for a key, dropping the keys that were waiting.
void AwaitKey();

// When the engine call just made left an error: the bell and the error
// box, which waits for a key. True then.
bool EngineFailed();

// The prompt text cut to the window width less `reserve` characters.
std::string PromptText(std::string_view prompt, int reserve);

}  // namespace browse
