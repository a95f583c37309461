#include "forms/picture.h"

#include <string>

#include "forms/country.h"
#include "forms/get_display.h"
#include "forms/get_levels.h"
#include "forms/text.h"
#include "platform/platform.h"
#include "support/country.h"
#include "support/errors.h"

namespace forms {

namespace {

constexpr std::string_view kInputCharacters = "9#AaLYXx!";
// Below 20h only § may be typed; the other control codes are no text of
// a field. Of the upper half every character a terminal can type: 80h-FEh
// (the accented letters, box and block characters, Greek letters, °, ½,
// £ ...); FFh, the non-breaking blank, would pass for a blank.
constexpr char kSection = '\x15';

char Upper(char c) {
  return static_cast<char>(UpcaseGerman(static_cast<std::uint8_t>(c)));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  const auto u = static_cast<std::uint8_t>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x80 && u <= 0x9A) ||
         (u >= 0xA0 && u <= 0xA7);
}

bool IsPrintable(char c) {
  const auto u = static_cast<std::uint8_t>(c);
  return (u >= 0x20 && u <= 0x7E) || (u >= 0x80 && u <= 0xFE) || c == kSection;
}

bool Contains(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

bool PassesTemplate(char templ, char c) {
  switch (templ) {
    case '9':
      return IsDigit(c) || c == ' ';
    case '#':
      return IsDigit(c) || c == ' ' || c == '-' || c == support::DecimalPoint;
    case 'A':
    case 'a':
      return IsLetter(c);
    case 'L':
      return Contains(LogicalLettersAccepted, c);
    case 'Y':
      return Upper(c) == FalseLetter || Upper(c) == TrueLetter;
    default:
      return true;
  }
}

bool PassesType(GetType type, char c) {
  switch (type) {
    case kGetLogical:
      return Contains(LogicalLettersAccepted, c);
    case kGetByte:
    case kGetWord:
      return IsDigit(c) || c == ' ';
    case kGetReal:
      return IsDigit(c) || c == ' ' || c == '-' || c == support::DecimalPoint;
    case kGetInteger:
    case kGetShortInt:
    case kGetLongInt:
      return IsDigit(c) || c == ' ' || c == '-';
    default:
      return true;
  }
}

bool IsFunctionPicture(std::string_view picture) {
  return picture.size() >= 2 && picture[0] == '@';
}

// Takes a template buffer of the size for the field; false when the heap
// is short (error 217 raised, the field keeps no template).
bool TakeTemplateBuffer(GetRecord& get, std::size_t size) {
  get.template_block.Release();
  get.picture.clear();
  if (platform::Current().heap().MaxAvail() >= size) get.template_block = platform::HeapBlock(size);
  if (get.template_block) return true;
  platform::Current().video().SetCursor(get.prompt_column - 1, get.row - 1);
  support::RaiseError(217, "[PICTURE]");
  return false;
}

void KeepTemplate(GetRecord& get, std::string_view picture) {
  if (get.type == kGetTime && !picture.empty() && Upper(picture[0]) == 'H') get.twelve_hour = true;
  // The third character, as the documented pictures have it; "@Z", the
  // function as every other type takes it, is understood too.
  const bool zero_blank = (picture.size() >= 3 && picture[2] == 'Z') || picture == "@Z";
  if (get.type == kGetReal && zero_blank) get.function = 'Z';
}

void ApplyFunction(GetRecord& get, std::string_view picture) {
  const char x = picture[1];
  const std::string_view part = picture.size() > 3 ? picture.substr(3) : std::string_view{};
  const std::size_t size = part.empty() ? static_cast<std::size_t>(get.width) + 1 : part.size() + 1;
  if (!TakeTemplateBuffer(get, size)) return;
  if (!Contains("EKRZ", Upper(x))) get.picture.assign(static_cast<std::size_t>(get.width), x);
  get.function = x;
  if (Upper(x) == 'R') get.r_function = true;
  if (!part.empty()) get.picture = std::string(part);
}

}  // namespace

void PICTURE(std::string_view picture) {
  GetRecord* get = LastGet();
  if (get == nullptr) return;
  if (get->type == kGetDate || get->type == kGetTime || get->type == kGetReal) {
    KeepTemplate(*get, picture);
  } else if (IsFunctionPicture(picture) && get->type != kGetMemo) {
    ApplyFunction(*get, picture);
  } else if (TakeTemplateBuffer(*get, picture.size() + 1)) {
    get->picture = std::string(picture);
  }
  if (Upper(get->function) == 'Z') ShowField(get->number);
}

bool IsInputPosition(const GetRecord& get, int position) {
  if (position < 0 || position >= static_cast<int>(get.picture.size())) return true;
  return Contains(kInputCharacters, get.picture[static_cast<std::size_t>(position)]);
}

std::optional<char> AcceptTyped(const GetRecord& get, int position, char c) {
  const bool templated = position >= 0 && position < static_cast<int>(get.picture.size());
  const char templ = templated ? get.picture[static_cast<std::size_t>(position)] : 'X';
  if (!PassesTemplate(templ, c) || !PassesType(get.type, c) || !IsPrintable(c)) return std::nullopt;
  if (templ == 'A' || templ == 'Y' || templ == '!' || get.function == '!') return Upper(c);
  return c;
}

}  // namespace forms
