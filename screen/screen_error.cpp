/*
 * Records a failure in LastScreenError, shows it and holds the program until a key arrives.
 */
#include "screen/screen_error.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "support/keys.h"

namespace screen {

void ScreenError(int code, std::string_view text) {
  LastScreenError = {code, std::string(text)};
  auto& console = platform::Current().console();
  console.GotoXY(1, 1);
  console.ClrEol();
  char number[16];
  std::snprintf(number, sizeof number, "%3d", code);
  std::string line = "\aFehler # ";
  line += number;
  line += ' ';
  line += text;
  line += " Taste drücken..."_cp437;
  console.WriteLn(line);
  // A first result of 0 announces a two-part key, so its second part is read as well.
  if (support::WaitKey() == 0) support::WaitKey();
}

}  // namespace screen
