/*
 * Chooses the attribute that reaches the display: a colour table wins over the monochrome
 * reduction, and without either the value passes through.
 */
#include "screen/attributes.h"

#include "platform/platform.h"
#include "screen/settings.h"

namespace screen {

namespace {

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kBackgroundBits = 0x70;
constexpr std::uint8_t kIntensityBit = 0x08;

}  // namespace

std::uint8_t TranslateAttr(std::uint8_t attr) {
  if (AttrTable == nullptr) return attr;
  // Bit 7 is left out of the index, so 128 entries suffice: 0x9E reads entry 0x1E and gets its
  // blink bit back.
  return static_cast<std::uint8_t>(AttrTable[attr & 0x7F] | (attr & kBlinkBit));
}

std::uint8_t MonoAttr(std::uint8_t attr) {
  std::uint8_t mono = 0x07;
  // Background is tested first: 0x1F becomes 0x70, while 0x0E becomes 0x0F.
  if ((attr & kBackgroundBits) != 0) {
    mono = 0x70;
  } else if ((attr & kIntensityBit) != 0) {
    mono = 0x0F;
  }
  return static_cast<std::uint8_t>(mono | (attr & kBlinkBit));
}

std::uint8_t ScreenAttr(std::uint8_t attr) {
  if (AttrTable != nullptr) return TranslateAttr(attr);
  if (MonoMapping) return MonoAttr(attr);
  return attr;
}

void ForceMono() {
  MonoMapping = true;
  platform::Current().video().SetMonoDisplay(true);
}

}  // namespace screen
