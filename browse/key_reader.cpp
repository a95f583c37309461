#include "browse/key_reader.h"

#include <bitset>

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
// An extended key's code in ExitKeys and HotKeys: its scan code + 128,
// counted in a full int so that a scan code from 128 on (Ctrl+Up 141,
// Alt+Left 155) does not wrap onto a character such as Enter or Esc.
constexpr int kExtendedBase = 128;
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

int KeyCode(const platform::BiosKey& key) {
  return key.Extended() ? key.scan + kExtendedBase : key.ascii;
}

// A code past the set's 256 members is in no set.
bool InSet(const std::bitset<256>& set, int code) {
  return static_cast<std::size_t>(code) < set.size() && set.test(static_cast<std::size_t>(code));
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
  // The upper half as a field takes it typed (80h-FEh).
  const bool typed = (ch >= 32 && ch <= 126) || (ch >= 1 && ch <= 26) || (ch >= 128 && ch <= 254);
  const bool movement =
      ch == 5 || ch == 7 || ch == 9 || ch == 13 || ch == 21 || ch == 22 || ch == 24;
  return typed && !movement && !ExitKeys.test(ch);
}

}  // namespace

std::uint16_t ReadBrowseKey() {
  const platform::BiosKey key = WaitAndLook();
  const int code = KeyCode(key);

  if (InSet(HotKeys, code)) {
    TakeKey(key);
    table::GetsExitKey = static_cast<std::uint8_t>(code);
    BrowseChangeFlag = 0;
    ResyncAfterUserProc();
    table::GetsExitKey = 0;
    return kCmdNone;
  }
  if (InSet(ExitKeys, code)) {
    table::GetsExitKey = static_cast<std::uint8_t>(code);
    platform::Current().keyboard().FlushInput();
    return CharacterWord(static_cast<std::uint8_t>(code));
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
