// The error screen: written through the console (the CRT window), not the
// window stack, so it works whatever state the screen layer is in. The same
// text goes to stderr, which the terminal backend shows once the terminal is
// given back.
#include "support/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "support/program_end.h"

namespace support {

namespace {

constexpr std::uint8_t kErrorAttr = 0x0E;  // yellow on black
constexpr int kRuleWidth = 80;

// Every line feed of the context adds a line, and the key prompt one more.
int CountLines(const std::string& context) {
  return 1 + static_cast<int>(std::count(context.begin(), context.end(), '\n')) +
         (WaitAfterError ? 1 : 0);
}

void WriteToStderr(const std::string& error_line, const std::string& context) {
  std::string text = "Programmhalt.\n" + platform::Cp437ToUtf8(error_line) + "\n";
  if (!context.empty()) text += platform::Cp437ToUtf8(context) + "\n";
  std::fputs(text.c_str(), stderr);
}

void WaitForAnyKey(platform::Platform& p) {
  platform::Keyboard& keyboard = p.keyboard();
  keyboard.FlushInput();
  p.video().Flush();
  keyboard.ReadBiosKey();
  keyboard.FlushInput();
}

}  // namespace

void ShowErrorAndHalt() {
  if (UserErrorProc != nullptr) {
    UserErrorProc();
    return;
  }
  if (ErrorResult == 0) return;

  const int code = ErrorResult;
  const std::string error_line = ErrorLine(code);
  platform::Platform& p = platform::Current();
  platform::Console& console = p.console();
  console.Write("\a");
  console.WriteLn();

  // A context with more line feeds than the screen has rows would make an
  // invalid window; the window then stops at the last row.
  const int rows = p.video().Rows();
  const int lines = CountLines(ErrorContext);
  console.SetWindow(1, 1, kRuleWidth, std::min(lines + 5, rows));
  console.SetTextAttr(kErrorAttr);
  console.ClrScr();
  console.WriteLn();
  console.WriteLn("Programmhalt.");
  console.WriteLn(error_line);
  console.WriteLn(ErrorContext);
  WriteToStderr(error_line, ErrorContext);
  ErrorContext.clear();
  if (WaitAfterError) console.WriteLn("Weiter: Taste drücken."_cp437);
  console.Write(std::string(kRuleWidth, '-'));
  if (WaitAfterError) WaitForAnyKey(p);

  console.ResetWindow();
  console.GotoXY(1, std::min(lines + 6, rows));
  EndProgram(code);
}

}  // namespace support
