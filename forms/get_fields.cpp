/*
 * Builds the fields of a form and attaches their templates, ranges and procedures. SayGet fills a
 * record from its arguments and the current colours, delimiters and text window, charges it to the
 * heap budget, appends it to the current level and only then draws it. The refining calls act on
 * the record LastGet returns, so they belong directly after their SayGet and do nothing while the
 * level has no field.
 */
#include "forms/get_fields.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "forms/colors.h"
#include "forms/get_display.h"
#include "forms/get_levels.h"
#include "forms/numbers.h"
#include "forms/say.h"
#include "platform/platform.h"
#include "screen/coordinates.h"
#include "support/country.h"
#include "support/dates.h"
#include "support/errors.h"
#include "table/engine_hooks.h"

namespace forms {

namespace {

constexpr std::size_t kRecordSize = 71;
constexpr int kMaxWidth = 255;

struct Limits {
  long long low, high;
};

// The limits of the types whose range is clamped.
std::optional<Limits> TypeLimits(GetType type) {
  switch (type) {
    case kGetByte:
      return Limits{0, 255};
    case kGetWord:
      return Limits{0, 65535};
    case kGetInteger:
      return Limits{-32768, 32767};
    case kGetShortInt:
      return Limits{-128, 127};
    case kGetLongInt:
      return Limits{-2147483648LL, 2147483647LL};
    default:
      // Without limits, SetRange keeps the bounds as given, as it does for reals, dates and times.
      return std::nullopt;
  }
}

// For numbers only a width of 0 picks the default. Dates ignore the width they are given, and
// times know only 5 and 8, so a time of width 6 gets 8. Logical, character and real fields keep
// their width; SayGet raises a 0 to 1.
int DefaultWidth(GetType type, int width, const void* variable) {
  switch (type) {
    case kGetByte:
    case kGetShortInt:
      return width == 0 ? 3 : width;
    case kGetDate:
      return support::FourDigitYears ? 10 : 8;
    case kGetTime:
      return width == 5 ? 5 : 8;
    case kGetText:
      // The length byte at the time of the call: a variable holding "Berlin" gets 6 cells. The
      // variable must therefore have its value before SayGet runs.
      return width == 0 ? *static_cast<const std::uint8_t*>(variable) : width;
    case kGetWord:
      return width == 0 ? 5 : width;
    case kGetInteger:
      return width == 0 ? 6 : width;
    case kGetLongInt:
      return width == 0 ? 11 : width;
    case kGetMemo:
      return width == 0 ? 4 : width;
    default:
      return width;
  }
}

std::string DateTemplate() {
  const bool four = support::FourDigitYears;
  switch (support::DateStyle) {
    case 0:
    case 2:
      return four ? "99/99/9999" : "99/99/99";
    case 1:
      return four ? "9999.99.99" : "99.99.99";
    case 3:
      return four ? "99-99-9999" : "99-99-99";
    case 4:
    case 5:
    case 6:
      return four ? "99.99.9999" : "99.99.99";
    default:
      return "";
  }
}

std::string RealTemplate(int width, int decimals) {
  std::string templ(static_cast<std::size_t>(width), '#');
  // Width 8 with 2 decimals puts the separator at index 8 - 2 - 1 = 5, five places before it and
  // two behind. Decimals that leave no room for it give a template without one.
  if (decimals > 0 && decimals < width) {
    templ[static_cast<std::size_t>(width - decimals - 1)] = support::DecimalPoint;
  }
  return templ;
}

void SetDefaultRange(GetRecord& get, std::string low, std::string high) {
  get.range_on = true;
  get.low = std::move(low);
  get.high = std::move(high);
}

// The template and range SayGet gives each type.
void ApplyTypeDefaults(GetRecord& get) {
  const int w = get.width;
  switch (get.type) {
    case kGetByte:
      if (w == 2) SetDefaultRange(get, "0", "99");
      if (w >= 3) SetDefaultRange(get, "0", "255");
      break;
    case kGetDate:
      get.picture = DateTemplate();
      // The template decides the width. An unknown date style gives an empty template, so the
      // width of DefaultWidth stays and DateTextAcceptable accepts any text.
      if (!get.picture.empty()) get.width = static_cast<int>(get.picture.size());
      break;
    case kGetTime:
      get.picture = w == 5 ? "99:99" : "99:99:99";
      get.decimals = 0;
      break;
    case kGetReal:
      get.picture = RealTemplate(w, get.decimals);
      break;
    case kGetWord:
      // The upper bound is the largest number that fits: width 3 gives 0 to 999.
      if (w >= 2 && w <= 4)
        SetDefaultRange(get, "0", std::string(static_cast<std::size_t>(w), '9'));
      if (w >= 5) SetDefaultRange(get, "0", "65535");
      break;
    case kGetInteger:
      // Five cells hold a sign and four digits, so the low side stops at -9999 while 32767 fits
      // whole. The same reasoning gives -99 for a short integer of width 3 and -999999999 for a
      // long integer of width 10.
      if (w == 5) SetDefaultRange(get, "-9999", "32767");
      if (w >= 6) SetDefaultRange(get, "-32768", "32767");
      break;
    case kGetShortInt:
      if (w == 3) SetDefaultRange(get, "-99", "127");
      if (w >= 4) SetDefaultRange(get, "-128", "127");
      break;
    case kGetLongInt:
      if (w == 10) SetDefaultRange(get, "-999999999", "2147483647");
      if (w >= 11) SetDefaultRange(get, "-2147483648", "2147483647");
      break;
    default:
      break;
  }
}

// Takes the field's heap blocks; false (nothing kept) on a shortage.
bool TakeBlocks(GetRecord& get) {
  platform::HeapBudget& heap = platform::Current().heap();
  if (heap.MaxAvail() > kRecordSize) get.record_block = platform::HeapBlock(kRecordSize);
  if (!get.record_block) return false;
  get.prompt_block = platform::HeapBlock(get.prompt.size() + 1);
  // Blocks taken so far stay in the record; SayGet drops the whole record on false, so the level
  // is unchanged.
  if (!get.prompt_block) return false;
  // These are the types that ApplyTypeDefaults gives a template. It may change the width of a
  // date, so it has to run before the block is sized here.
  if (get.type == kGetDate || get.type == kGetTime || get.type == kGetReal) {
    get.template_block = platform::HeapBlock(static_cast<std::size_t>(get.width) + 1);
    if (!get.template_block) return false;
  }
  return true;
}

std::string Bound(std::string_view text) {
  return std::string(text.substr(0, kMaxBoundLength));
}

}  // namespace

void SetGetDelimiters(std::string_view left, std::string_view right) {
  // An empty argument gives an empty delimiter. Fields already created keep the copies they took.
  GetLeftDelimiter = std::string(left.substr(0, 1));
  GetRightDelimiter = std::string(right.substr(0, 1));
}

void SayGet(int column, int row, std::string_view prompt, void* variable, GetType type, int width,
            int decimals) {
  // DefaultWidth and FieldValueText read through the variable, so a null pointer must not get past
  // here.
  if (GetsLevel() == 0 || variable == nullptr) return;
  auto& fields = CurrentGets();
  if (static_cast<int>(fields.size()) >= kMaxGetsPerLevel) {
    Say(column, row, "Zu viele GETs");
    return;
  }
  if (type == kGetMemo && !table::EngineHooks.MemoEdit) {
    support::RaiseError(220, "Memo Unit nicht ins Program eingebunden. [SayGet]");
    return;
  }
  const screen::ScreenPoint at = screen::FromCoordMode(column, row);
  const platform::TextWindow window = platform::Current().console().Window();
  auto get = std::make_unique<GetRecord>();
  get->prompt = std::string(prompt.substr(0, kMaxWidth));
  get->type = type;
  get->variable = variable;
  get->decimals = std::max(decimals, 0);
  // The clamp comes before ApplyTypeDefaults, which builds templates and ranges from the width.
  get->width = std::clamp(DefaultWidth(type, width, variable), 1, kMaxWidth);
  ApplyTypeDefaults(*get);
  if (!TakeBlocks(*get)) {
    platform::Current().console().GotoXY(at.column, std::max(at.row, 1));
    support::RaiseError(217, "[SayGet]");
    return;
  }
  // From window to screen position: row 3 in a window with top 5 is 3 + 5 - 1 = 7. A row below 1
  // counts as 1.
  get->row = std::max(at.row, 1) + window.top - 1;
  get->prompt_column = at.column + window.left - 1;
  get->left_delimiter = GetLeftDelimiter;
  get->right_delimiter = GetRightDelimiter;
  // Copies, so a later SetColors affects only fields created after it.
  get->say_color = SayColor;
  get->get_color = GetColor;
  // The prompt "Name" at column 10 with a left delimiter starts the field at 10 + 4 + 1 = 15; with
  // width 20 its last column is 34.
  get->field_column = get->prompt_column + static_cast<int>(get->prompt.size()) +
                      (get->left_delimiter.empty() ? 0 : 1);
  get->last_column = get->field_column + get->width - 1;
  get->number = static_cast<int>(fields.size()) + 1;
  // The move leaves get empty, so the record is reached through made from here on. ShowField looks
  // the field up by number and needs it on the level already.
  fields.push_back(std::move(get));
  const GetRecord& made = *fields.back();
  WriteAt(made.prompt, made.row, made.prompt_column, made.say_color);
  ShowField(made.number);
  if (made.last_column < platform::Video::kColumns) {
    platform::Current().video().SetCursor(made.last_column + 1, made.row - 1);
  }
}

void SetRange(std::string_view low, std::string_view high) {
  GetRecord* get = LastGet();
  // Text fields are passed over too, like logical and memo ones.
  if (get == nullptr || get->type == kGetLogical || get->type == kGetText ||
      get->type == kGetMemo) {
    return;
  }
  get->range_on = true;
  get->low = Bound(low);
  get->high = Bound(high);
  if (const std::optional<Limits> limits = TypeLimits(get->type)) {
    // An empty bound is not parsed, since it means an open side. On a byte field "-5" to "300"
    // becomes "0" to "255", while "10" to "20" stays as typed.
    if (!get->low.empty() && TextToReal(get->low) < static_cast<double>(limits->low)) {
      get->low = std::to_string(limits->low);
    }
    if (!get->high.empty() && TextToReal(get->high) > static_cast<double>(limits->high)) {
      get->high = std::to_string(limits->high);
    }
  }
}

void SetValid(GetValidProc procedure) {
  // A second call for the same field replaces the procedure of the first.
  if (GetRecord* get = LastGet()) get->valid = std::move(procedure);
}

void SetWhen(GetWhenProc procedure) {
  if (GetRecord* get = LastGet()) get->when = std::move(procedure);
}

void ReplaceOnFirstKey() {
  if (GetRecord* get = LastGet()) get->replace_on_first_key = true;
}

void SetRFunction() {
  if (GetRecord* get = LastGet()) get->r_function = true;
}

}  // namespace forms
