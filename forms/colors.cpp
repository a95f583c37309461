/*
 * Keeps the SAY and GET colours as packed attribute bytes that new fields copy. SetColors packs
 * colour pairs into the bytes and GetColors takes them apart again. PushColors and PopColors
 * bracket code that changes colours; entries come back newest first, so each push needs its own
 * pop.
 */
#include "forms/colors.h"

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "support/errors.h"

namespace forms {

namespace {

// Heap an entry takes: four attributes and the link.
constexpr std::size_t kEntryBytes = 8;

struct SavedColors {
  platform::HeapBlock block;
  std::uint8_t say = 0, get = 0, active_get = 0, text = 0;
};

// Newest entry last.
std::vector<SavedColors> color_stack;

}  // namespace

std::uint8_t ColorAttr(int fg, int bg) {
  // Foreground 20 on background 1: 20 and 15 is 4, the blink bit makes 84h, and 1 x 16 brings it
  // to 94h.
  const int foreground = fg > 15 ? (fg & 0x0F) | 0x80 : fg & 0x0F;
  return static_cast<std::uint8_t>(foreground + (bg & 7) * 16);
}

void SetColors(int say_fg, int say_bg, int get_fg, int get_bg) {
  GetColor = ColorAttr(get_fg, get_bg);
  SayColor = ColorAttr(say_fg, say_bg);
  platform::Current().console().SetTextAttr(SayColor);
}

ColorPairs GetColors() {
  // The blink bit lands in the background nibble: 94h comes back as foreground 4, background 9.
  return ColorPairs{SayColor & 0x0F, SayColor >> 4, GetColor & 0x0F, GetColor >> 4};
}

void SetActiveGetColor(int fg, int bg) {
  ActiveGetColor = static_cast<std::uint8_t>(fg + bg * 16);
}

void PushColors() {
  if (platform::Current().heap().MaxAvail() <= kEntryBytes) {
    support::RaiseError(217, "[PushColors]");
    return;
  }
  SavedColors entry;
  entry.block = platform::HeapBlock(kEntryBytes);
  entry.say = SayColor;
  entry.get = GetColor;
  entry.active_get = ActiveGetColor;
  entry.text = platform::Current().console().TextAttr();
  color_stack.push_back(std::move(entry));
}

void PopColors() {
  if (color_stack.empty()) {
    support::RaiseError(217, "Leeres Farben Stack [PopColors]");
    return;
  }
  // A reference into the vector, so every value is read before pop_back destroys the entry.
  const SavedColors& entry = color_stack.back();
  SayColor = entry.say;
  GetColor = entry.get;
  ActiveGetColor = entry.active_get;
  platform::Current().console().SetTextAttr(entry.text);
  color_stack.pop_back();
}

int ColorStackDepth() {
  return static_cast<int>(color_stack.size());
}

}  // namespace forms
