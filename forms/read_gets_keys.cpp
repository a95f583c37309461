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
constexpr std::uint8_t kLineEnd = 0x0D;            // a pasted line end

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
  const platform::TextInputScope text_input(p.keyboard());
  if (support::IdleProc != nullptr) {
    while (!support::KeyReady()) {
      p.Pump();
      p.Delay(kWaitStepMs);
    }
  }
  return p.keyboard().ReadBiosKey();
}

// Marked text before keys: a typed character that is no key never acts as
// one, and a paste holds nothing but characters.
EditKey Classify(const platform::BiosKey& key) {
  if (key.text == platform::KeyText::kForeign) return {EditKey::Kind::kRefused};
  if (key.text == platform::KeyText::kGlyph) return {EditKey::Kind::kCharacter, key.ascii};
  if (key.pasted) {
    const std::uint8_t blank = ' ';
    return {EditKey::Kind::kCharacter, key.ascii == kLineEnd ? blank : key.ascii};
  }
  if (!key.Extended()) {
    return {key.ascii < 0x20 ? EditKey::Kind::kCommand : EditKey::Kind::kCharacter, key.ascii};
  }
  for (const Translation& entry : kExtendedKeys) {
    if (entry.scan == key.scan) return {EditKey::Kind::kCommand, entry.code};
  }
  if (key.scan >= kFirstFunctionScan && key.scan <= kLastFunctionScan) {
    return {EditKey::Kind::kFunctionKey, key.scan};
  }
  return {EditKey::Kind::kIgnored, key.scan};
}

}  // namespace

EditKey ReadEditKey() {
  const platform::BiosKey key = WaitBiosKey();
  EditKey edit = Classify(key);
  edit.pasted = key.pasted;
  edit.paste_start = key.paste_start;
  return edit;
}

}  // namespace forms
