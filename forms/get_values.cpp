/*
 * Converts between a field's variable and the text in its cells, and judges that text.
 * FieldValueText reads the variable by type and lays the characters over the template; ValueOfText
 * takes them out again for WithinRange and StoreFieldText. DateTextAcceptable and
 * NormalizeTimeText work on the cell text itself. StoreFieldText refuses nothing, so the checks
 * that apply have to run before it. The type in the record must match the variable, because access
 * goes through an untyped pointer.
 */
#include "forms/get_values.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "forms/country.h"
#include "forms/numbers.h"
#include "forms/picture.h"
#include "forms/text.h"
#include "support/country.h"
#include "support/dates.h"
#include "support/text.h"
#include "table/field_values.h"
#include "table/real48.h"

namespace forms {

namespace {

// Variables may sit at any address inside a record: read and write them
// byte-wise.
template <typename T>
T Load(const void* variable) {
  T value{};
  std::memcpy(&value, variable, sizeof value);
  return value;
}

template <typename T>
void Save(void* variable, T value) {
  std::memcpy(variable, &value, sizeof value);
}

std::string LoadShortText(const void* variable) {
  const auto* bytes = static_cast<const std::uint8_t*>(variable);
  // The length is taken from byte 0 and not from a terminator, so zero characters inside the text
  // are kept.
  return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

void SaveShortText(void* variable, std::string_view text) {
  auto* bytes = static_cast<std::uint8_t*>(variable);
  // A length byte counts to 255 at most, so the rest of a longer text is cut. The variable needs
  // room for the text and its length byte.
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  bytes[0] = static_cast<std::uint8_t>(length);
  std::memcpy(bytes + 1, text.data(), length);
}

bool IsNumeric(GetType type) {
  switch (type) {
    case kGetByte:
    case kGetReal:
    case kGetWord:
    case kGetInteger:
    case kGetShortInt:
    case kGetLongInt:
      return true;
    default:
      return false;
  }
}

double NumberOf(const GetRecord& get) {
  const void* v = get.variable;
  switch (get.type) {
    case kGetByte:
      return Load<std::uint8_t>(v);
    case kGetReal:
      return table::Real48ToDouble(Load<table::Real48>(v));
    case kGetWord:
      return Load<std::uint16_t>(v);
    case kGetInteger:
      return Load<std::int16_t>(v);
    case kGetShortInt:
      return Load<std::int8_t>(v);
    default:
      // Long integers end here. FieldValueText sends only numeric types this way; another type
      // would be read as 32 bits.
      return Load<std::int32_t>(v);
  }
}

std::string NumberText(const GetRecord& get) {
  const double value = NumberOf(get);
  const auto width = static_cast<std::size_t>(get.width);
  // With the Z function a zero shows as an empty field.
  if (value == 0 && (get.function == 'Z' || get.function == 'z')) return std::string(width, ' ');
  std::string text = get.type == kGetReal ? RealToText(value, get.width, get.decimals)
                                          : IntToText(static_cast<long long>(value), get.width);
  // Stars instead of cut digits, which would read as another number: 12345 in width 4 shows ****.
  if (text.size() > width) text.assign(width, '*');
  return text;
}

// Lays the value's characters over the template: into the input positions
// only with the "R" function, position by position otherwise; literals
// always show.
std::string OverTemplate(const GetRecord& get, std::string_view value) {
  std::string text(static_cast<std::size_t>(get.width), ' ');
  std::size_t next = 0;
  for (int i = 0; i < get.width; ++i) {
    // Where / is the literal in 99/99/99, "010203" with the R function gives 01/02/03, because
    // next advances only at input positions. Without it the value must hold the slashes itself, as
    // index i is used for both texts.
    const bool input = IsInputPosition(get, i);
    if (get.r_function) {
      if (input && next < value.size()) text[i] = value[next++];
    } else if (static_cast<std::size_t>(i) < value.size()) {
      text[i] = value[i];
    }
    // Positions beyond the template count as input, so this index stays inside the picture.
    if (!input) text[i] = get.picture[i];
  }
  return text;
}

std::int64_t IntegerValue(GetType type, std::string_view text) {
  switch (type) {
    case kGetByte:
      // Clamped before StoreFieldText narrows the result: 300 in a byte field becomes 255, where
      // the cast alone would give 44.
      return std::clamp<std::int64_t>(TextToInt(text), 0, 255);
    case kGetWord:
      return std::clamp<std::int64_t>(TextToLong(text), 0, 65535);
    case kGetInteger:
      return TextToInt(text);
    case kGetShortInt:
      return std::clamp<std::int64_t>(TextToInt(text), -128, 127);
    default:
      return TextToLong(text);
  }
}

// Month, day and year parts of a date text by the date style.
struct DateParts {
  std::string month, day, year;
};

DateParts SplitDate(std::string_view text) {
  const std::size_t year_length = text.size() >= 10 ? 4 : 2;
  auto part = [&](std::size_t at, std::size_t length) {
    // substr throws when its start lies past the end, so a part missing from a short text comes
    // back empty and counts as blank.
    return at < text.size() ? std::string(text.substr(at, length)) : std::string();
  };
  switch (support::DateStyle) {
    case 0:
      return {part(0, 2), part(3, 2), part(6, year_length)};
    case 1:
      // The year comes first here, so its length shifts the rest: in 2024.03.15 the month is at 4
      // + 1 = 5 and the day at 4 + 4 = 8.
      return {part(year_length + 1, 2), part(year_length + 4, 2), part(0, year_length)};
    default:
      return {part(3, 2), part(0, 2), part(6, year_length)};
  }
}

bool Blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

int DigitCount(std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

int YearOf(const std::string& year) {
  // A two-digit year is completed for the leap year test: "24" behind the century "20" gives 2024.
  // Other characters than digits are skipped.
  const std::string full = year.size() == 2 ? support::CurrentCentury() + year : year;
  int value = 0;
  for (const char c : full) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string FieldValueText(const GetRecord& get) {
  const auto width = static_cast<std::size_t>(get.width);
  std::string text;
  switch (get.type) {
    case kGetLogical:
      text = std::string(1, Load<std::uint8_t>(get.variable) != 0 ? TrueLetter : FalseLetter);
      break;
    case kGetChar:
      text = std::string(1, Load<char>(get.variable));
      break;
    case kGetMemo:
      text = Load<std::int32_t>(get.variable) != 0 ? "MEMO" : "memo";
      break;
    case kGetDate:
    case kGetTime:
    case kGetText:
      text = LoadShortText(get.variable);
      break;
    default:
      text = NumberText(get);
      break;
  }
  // The word is cut or padded without a template: width 2 shows "ME" or "me".
  if (get.type == kGetMemo) {
    text.resize(width, ' ');
    return text;
  }
  return OverTemplate(get, text);
}

std::string ValueOfText(const GetRecord& get, std::string_view text) {
  // Without the R function the literals belong to the value: 12/34 is stored with its slash, with
  // R as 1234.
  if (!get.r_function) return std::string(text);
  std::string value;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    if (IsInputPosition(get, i)) value += text[i];
  }
  return value;
}

bool DateTextAcceptable(const GetRecord& get, std::string_view text) {
  if (get.picture.empty()) return true;
  bool empty = true;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    if (IsInputPosition(get, i) && text[i] != ' ') empty = false;
  }
  // Only literals are left, so the date is empty, which is allowed.
  if (empty) return true;
  const DateParts date = SplitDate(text);
  if (Blank(date.year) || Blank(date.month) || Blank(date.day)) return false;
  // Both sides have two characters, so for digits the text comparison orders them as numbers do.
  if (date.month < "01" || date.month > "12" || date.day < "01" || date.day > "31") return false;
  if ((date.month == "04" || date.month == "06" || date.month == "09" || date.month == "11") &&
      date.day > "30") {
    return false;
  }
  if (date.month == "02") {
    if (date.day > "29") return false;
    // 29 February passes for 2024 and is refused for 2023.
    if (date.day > "28" && !support::IsLeapYear(YearOf(date.year))) return false;
  }
  // A year typed as "24" and two blanks has too few digits when four are shown.
  return !(support::FourDigitYears && DigitCount(date.year) < 4);
}

bool NormalizeTimeText(const GetRecord& get, std::string& text) {
  // Changes the caller's text even when the answer is false: " 9: 5" becomes "09:05".
  std::replace(text.begin(), text.end(), ' ', '0');
  // A text comparison of two characters: "59" passes and "60" does not. A text too short to hold
  // the part passes.
  auto above_59 = [&](std::size_t at) {
    return text.size() >= at + 2 && text.substr(at, 2) > "59";
  };
  if (get.width == 5) return !above_59(3) && (get.twelve_hour || !above_59(0));
  return !above_59(3) && !above_59(6);
}

bool WithinRange(const GetRecord& get, std::string_view text) {
  if (!get.range_on) return true;
  const std::string value = ValueOfText(get, text);
  if (IsNumeric(get.type)) {
    const double number =
        get.type == kGetReal ? TextToReal(value) : static_cast<double>(TextToLong(value));
    // Both bounds are inclusive. The test for an empty bound comes first, so an open side is never
    // parsed.
    return (get.low.empty() || number >= TextToReal(get.low)) &&
           (get.high.empty() || number <= TextToReal(get.high));
  }
  if (get.type == kGetDate) {
    // Compared in stored form, because the shown text does not sort by time: 02.01.2025 would come
    // before 31.12.2024.
    const std::string stored = table::StoredFromDateText(value);
    // An empty date lies in every range, in line with DateTextAcceptable.
    if (Blank(stored)) return true;
    return (get.low.empty() || stored >= table::StoredFromDateText(get.low)) &&
           (get.high.empty() || stored <= table::StoredFromDateText(get.high));
  }
  // Times and characters compare as text. This orders times because their parts have a fixed
  // width: "09:30" is below "10:00".
  return (get.low.empty() || value >= get.low) && (get.high.empty() || value <= get.high);
}

void StoreFieldText(const GetRecord& get, std::string_view text) {
  const std::string value = ValueOfText(get, text);
  void* v = get.variable;
  switch (get.type) {
    case kGetLogical: {
      // An empty value counts as a blank, which no style has among its true letters, so it stores
      // 0.
      const char first = value.empty() ? ' ' : value.front();
      // Upcased first, since the true letters are capitals: "y" is found in "TY" and stores 1.
      Save<std::uint8_t>(
          v, TrueLetters.find(static_cast<char>(UpcaseGerman(static_cast<std::uint8_t>(first)))) !=
                 std::string::npos);
      break;
    }
    case kGetChar:
      Save<char>(v, value.empty() ? ' ' : value.front());
      break;
    case kGetDate:
    case kGetTime:
    case kGetText:
      SaveShortText(v, value);
      break;
    case kGetReal:
      Save(v, table::DoubleToReal48(TextToReal(value)));
      break;
    case kGetByte:
      Save(v, static_cast<std::uint8_t>(IntegerValue(get.type, value)));
      break;
    case kGetWord:
      Save(v, static_cast<std::uint16_t>(IntegerValue(get.type, value)));
      break;
    case kGetInteger:
      Save(v, static_cast<std::int16_t>(IntegerValue(get.type, value)));
      break;
    case kGetShortInt:
      Save(v, static_cast<std::int8_t>(IntegerValue(get.type, value)));
      break;
    case kGetLongInt:
      Save(v, static_cast<std::int32_t>(IntegerValue(get.type, value)));
      break;
    // The cells show only the word for a memo, so there is nothing to store and the block number
    // stays.
    case kGetMemo:
      break;
  }
}

}  // namespace forms
