#include "forms/read_gets_keys.h"

#include "platform/platform.h"
#include "support/keys.h"

namespace forms {

namespace {

// As the keyboard wait of the support layer: a short pause between two
// looks, so a terminal does not spin.
constexpr int kWaitStepMs = 10;

constexpr std::uint8_t kFirstFunctionScan = 0x3B;  // F1
constexpr std::uint8_t kLastFunctionScan = 0x71;   // Alt-F10
// What a typed § arrives as: the character 15h without the scan code of
// a letter key (^U comes with the scan code of U).
constexpr std::uint8_t kSection = 0x15;

struct Translation {
  std::uint8_t scan;
  std::uint8_t code;
};

constexpr Translation kExtendedKeys[] = {
    {0x48, kKeyUp},        {0x0F, kKeyUp},  // Up, Shift-Tab
    {0x50, kKeyDown},      {0x4B, kKeyLeft},     {0x4D, kKeyRight},
    {0x47, kKeyHome},      {0x4F, kKeyEnd},      {0x52, kKeyInsert},
    {0x53, kKeyDelete},    {0x75, kKeyConfirm},  // Ctrl-End
    {0x51, kKeyPageDown},  {0x49, kKeyPageUp},   {0x73, kKeyCtrlLeft},
    {0x74, kKeyCtrlRight}, {0x77, kKeyCtrlHome},
};

// The BIOS key itself, not the DOS character stream: only it tells a
// typed character from a key with the same code.
platform::BiosKey WaitBiosKey() {
  platform::Platform& p = platform::Current();
  if (support::IdleProc != nullptr) {
    while (!support::KeyReady()) {
      p.Pump();
      p.Delay(kWaitStepMs);
    }
  }
  return p.keyboard().ReadBiosKey();
}

}  // namespace

EditKey ReadEditKey() {
  const platform::BiosKey key = WaitBiosKey();
  if (!key.Extended()) {
    const bool control = key.ascii < 0x20 && !(key.ascii == kSection && key.scan == 0);
    return {control ? EditKey::Kind::kCommand : EditKey::Kind::kCharacter, key.ascii};
  }
  for (const Translation& entry : kExtendedKeys) {
    if (entry.scan == key.scan) return {EditKey::Kind::kCommand, entry.code};
  }
  if (key.scan >= kFirstFunctionScan && key.scan <= kLastFunctionScan) {
    return {EditKey::Kind::kFunctionKey, key.scan};
  }
  return {EditKey::Kind::kIgnored, key.scan};
}

}  // namespace forms
