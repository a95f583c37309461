#include "browse/key_reader.h"

#include "browse/browse_state.h"
#include "browse/resync.h"
#include "browse/settings.h"
#include "platform/platform.h"
#include "support/keys.h"
#include "table/field_info.h"
#include "table/search.h"
#include "table/work_areas.h"

namespace browse {
namespace {

constexpr int kWaitStepMs = 10;
constexpr std::uint8_t kExtendedBase = 128;
constexpr std::uint8_t kScanShiftTab = 15;
constexpr std::uint8_t kScanIns = 82;
constexpr std::uint8_t kScanDel = 83;
constexpr std::uint8_t kScanCtrlHome = 119;
constexpr std::uint8_t kScanF1 = 59;
constexpr std::uint8_t kScanF10 = 68;

platform::BiosKey WaitAndLook() {
  auto& p = platform::Current();
  while (!support::KeyReady()) {
    p.Pump();
    p.Delay(kWaitStepMs);
  }
  return *p.keyboard().PeekBiosKey();
}

// Removes the looked-at key from the buffer.
void TakeKey(const platform::BiosKey& key) {
  support::WaitKey();
  if (key.Extended()) support::WaitKey();
}

std::uint16_t CharacterWord(std::uint8_t ch) {
  return static_cast<std::uint16_t>(ch << 8);
}

bool CurrentColumnIsMemo() {
  const BrowseColumn& column = State.columns[static_cast<std::size_t>(State.current_column)];
  if (column.calculated || column.field == 0) return false;
  table::Select(column.area);
  const bool memo = table::FieldType(column.field) == 'M';
  table::Select(State.area);
  return memo;
}

// A typed key that starts editing the current cell.
bool StartsEdit(std::uint8_t ch) {
  const bool typed = (ch >= 32 && ch <= 126) || (ch >= 1 && ch <= 26) || ch == 129 || ch == 132 ||
                     ch == 142 || ch == 148 || ch == 153 || ch == 154;
  const bool movement =
      ch == 5 || ch == 7 || ch == 9 || ch == 13 || ch == 21 || ch == 22 || ch == 24;
  return typed && !movement && !ExitKeys.test(ch);
}

}  // namespace

std::uint16_t ReadBrowseKey() {
  const platform::BiosKey key = WaitAndLook();
  const std::uint8_t code =
      key.Extended() ? static_cast<std::uint8_t>(key.scan + kExtendedBase) : key.ascii;

  if (HotKeys.test(code)) {
    TakeKey(key);
    table::GetsExitKey = code;
    BrowseChangeFlag = 0;
    ResyncAfterUserProc();
    table::GetsExitKey = 0;
    return kCmdNone;
  }
  if (ExitKeys.test(code)) {
    table::GetsExitKey = code;
    platform::Current().keyboard().FlushInput();
    return CharacterWord(code);
  }

  std::uint8_t looked = key.ascii;
  if (key.Extended()) {
    if (key.scan == kScanIns) looked = 22;
    if (key.scan == kScanDel) looked = 7;
    if (key.scan == kScanCtrlHome && CurrentColumnIsMemo()) {
      TakeKey(key);
      return kCmdEdit;
    }
    if (key.scan == kScanShiftTab) {
      TakeKey(key);
      return kCmdLeft;
    }
  }
  const BrowseColumn& column = State.columns[static_cast<std::size_t>(State.current_column)];
  if (!column.calculated && !CurrentColumnIsMemo() && StartsEdit(looked)) return kCmdTypedEdit;

  TakeKey(key);
  if (key.Extended()) {
    if (State.options.plain && key.scan >= kScanF1 && key.scan <= kScanF10) return kCmdNone;
    return key.scan;
  }
  std::uint8_t ch = key.ascii;
  if (ch == 21) return kCmdDeleteRecall;
  if (ch == 13) ch = 9;
  if (ch == 9) return kCmdRight;
  if (ch == 5) return kCmdUp;
  if (ch == 24) return kCmdDown;
  return CharacterWord(ch);
}

}  // namespace browse
