#include "screen/menu_keys.h"

#include "platform/platform.h"
#include "screen/menu_state.h"
#include "screen/upcase_german.h"
#include "support/keys.h"

namespace screen {

namespace {

namespace scan {
constexpr std::uint8_t kShiftTab = 0x0F;
constexpr std::uint8_t kHome = 0x47;
constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kPgUp = 0x49;
constexpr std::uint8_t kLeft = 0x4B;
constexpr std::uint8_t kRight = 0x4D;
constexpr std::uint8_t kEnd = 0x4F;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kPgDn = 0x51;
}  // namespace scan

constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kEnterKey = 0x0D;
constexpr std::uint8_t kEscKey = 0x1B;
constexpr std::uint32_t kTicksPerMenuSecond = 18;
constexpr std::uint32_t kTicksPerDay = 0x1800B0;
// Pause between two looks at the keyboard, as in every key wait.
constexpr int kWaitStepMs = 10;

MenuKey Code(std::uint8_t code) {
  return MenuKey{code, false, false, false};
}

MenuKey Esc() {
  if (!MenuEscAllowed) return Code(kMenuNoAction);
  return MenuKey{kEscCode, false, true, false};
}

// An exit code when the switch allows it, else no action.
MenuKey ExitIf(bool allowed, std::uint8_t code) {
  return Code(allowed ? code : kMenuNoAction);
}

MenuKey Extended(std::uint8_t key, bool vertical) {
  switch (key) {
    case scan::kUp:
      return vertical ? Code(kMenuUp) : ExitIf(MenuUpDownExit, kExitUp);
    case scan::kShiftTab:
      return Code(vertical ? kMenuUp : kMenuLeft);
    case scan::kDown:
      return vertical ? Code(kMenuDown) : ExitIf(MenuUpDownExit, kExitDown);
    case scan::kLeft:
      return vertical ? ExitIf(MenuLeftRightExit, kExitLeft) : Code(kMenuLeft);
    case scan::kRight:
      return vertical ? ExitIf(MenuLeftRightExit, kExitRight) : Code(kMenuRight);
    case scan::kPgUp:
      return ExitIf(!vertical && MenuUpDownExit, kExitPgUp);
    case scan::kPgDn:
      return ExitIf(!vertical && MenuUpDownExit, kExitPgDn);
    case scan::kHome:
      return ExitIf(!vertical && MenuUpDownExit, kExitHome);
    case scan::kEnd:
      return ExitIf(!vertical && MenuUpDownExit, kExitEnd);
    default:
      if (MenuExitKeys.find(static_cast<char>(key)) != std::string::npos) {
        return MenuKey{key, false, false, true};
      }
      return Code(kMenuNoAction);
  }
}

// A procedure run while the menu waits may show its own menu; the bar
// colour of this one survives it.
void RunKeepingBarAttr(const MenuProc& proc) {
  const std::uint8_t bar = MenuBarAttr;
  proc();
  MenuBarAttr = bar;
}

// Waits until a key is waiting; false when MenuTimeout ran out first. The
// keyboard is an enhanced one (separate cursor keys), so Num Lock is left
// as the user set it and the lock states need no restoring.
bool WaitForKey() {
  auto& services = platform::Current();
  const std::uint32_t start = services.timer().BiosTicks();
  for (;;) {
    if (MenuIdleProc) RunKeepingBarAttr(MenuIdleProc);
    if (MenuTimeout > 0) {
      const std::uint32_t elapsed =
          (services.timer().BiosTicks() + kTicksPerDay - start) % kTicksPerDay;
      if (elapsed / kTicksPerMenuSecond > MenuTimeout) return false;
    }
    if (support::KeyReady()) return true;
    services.Pump();
    services.Delay(kWaitStepMs);
  }
}

}  // namespace

MenuKey TranslateMenuKey(std::uint8_t ascii, std::uint8_t scan, bool vertical,
                         std::uint8_t highlighted_letter) {
  if (ascii == 0) return Extended(scan, vertical);
  switch (ascii) {
    case ' ':
    case kTab:
      return Code(vertical ? kMenuDown : kMenuRight);
    case kEnterKey:
      return MenuKey{highlighted_letter, true, false, false};
    case kEscKey:
      return Esc();
    default:
      return Code(UpcaseGerman(ascii));
  }
}

MenuKey ReadMenuKey(bool vertical, std::uint8_t highlighted_letter) {
  if (!WaitForKey()) return Esc();
  const std::uint8_t ascii = support::WaitKey();
  const std::uint8_t scan = ascii == 0 ? support::WaitKey() : 0;
  return TranslateMenuKey(ascii, scan, vertical, highlighted_letter);
}

}  // namespace screen
