#include "screen/error_box.h"

#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"
#include "support/errors.h"

namespace screen {

void ErrorMessageBox() {
  if (support::ErrorResult == 0) return;
  // Line feeds of the context are lines of the box, as they are lines of
  // the error screen.
  std::string context = support::ErrorContext;
  for (char& c : context) {
    if (c == '\n') c = ';';
  }
  std::string text = support::ErrorLine(support::ErrorResult);
  if (!context.empty()) text += ";" + context;
  text += ";Weiter: Taste drücken."_cp437;
  support::ErrorContext.clear();
  platform::Current().keyboard().FlushInput();
  MessageBox(text, "");
}

}  // namespace screen
