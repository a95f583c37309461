#include "browse/cell_edit.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "browse/browse_state.h"
#include "browse/columns.h"
#include "browse/get_variable.h"
#include "browse/message_line.h"
#include "browse/movement.h"
#include "browse/paint.h"
#include "browse/resync.h"
#include "browse/settings.h"
#include "forms/get_fields.h"
#include "forms/get_levels.h"
#include "forms/picture.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/settings.h"
#include "screen/video_info.h"
#include "screen/window_stack.h"
#include "support/errors.h"
#include "table/engine_hooks.h"
#include "table/field_info.h"
#include "table/field_values.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/user_slots.h"
#include "table/work_areas.h"

namespace browse {
namespace {

constexpr std::size_t kReal48Bytes = 6;
constexpr std::size_t kInt32Bytes = 4;

// Codes of the key that ended the GET which move on (as ^D, ^E, ^S, ^X);
// every other key counts as Enter.
constexpr std::uint8_t kKeyRight = 4;
constexpr std::uint8_t kKeyUp = 5;
constexpr std::uint8_t kKeyEnter = 13;
constexpr std::uint8_t kKeyLeft = 19;
constexpr std::uint8_t kKeyDown = 24;

// Where the record stood in the index order before the edit.
struct IndexPlace {
  std::string key;
  std::int32_t reference = 0;  // the record the display returns to with NOFOLLOW
  bool had_previous = false;
  std::int32_t previous = 0;
};

struct Predecessor {
  bool exists = false;
  std::int32_t record = 0;
};

// The record before the current one in the order in force; the current
// record is current again afterwards.
Predecessor PreviousRecord() {
  const std::int32_t record = table::RecNo();
  table::SKIP(-1);
  Predecessor p;
  p.exists = !table::dBOF();
  p.record = p.exists ? table::RecNo() : 0;
  table::GO(record);
  return p;
}

IndexPlace RememberIndexPlace() {
  const auto& s = State;
  IndexPlace place;
  place.key = KeyText();
  place.reference = s.rows[0];
  if (s.current == s.top && s.layout.data_rows > 1 && s.rows[1] != 0) place.reference = s.rows[1];
  const Predecessor p = PreviousRecord();
  place.had_previous = p.exists;
  place.previous = p.record;
  return place;
}

bool MovedInIndex(const IndexPlace& before) {
  if (KeyText() == before.key) return false;
  const Predecessor now = PreviousRecord();
  if (!now.exists) return before.had_previous;
  return !before.had_previous || now.record != before.previous;
}

// The edited text padded to the GET's width; a field wider than the GET
// keeps its characters beyond the GET after it, so a cut column keeps the
// hidden tail of the field. A shorter edited text never brings back
// characters of the old value within the width.
std::string ComposedText(const std::string& edited, const std::string& original, int width,
                         int field_length) {
  std::string text = edited;
  text.resize(static_cast<std::size_t>(width), ' ');
  if (field_length > width && original.size() > static_cast<std::size_t>(width)) {
    text += original.substr(static_cast<std::size_t>(width));
  }
  return text;
}

struct CellEdit {
  int column = 0;
  std::uint8_t field = 0;
  char type = ' ';
  int length = 0;
  int decimals = 0;
  int width = 0;
  int row = 0;
  int x = 0;
  std::string display;
};

// Defines the GET of a 'C', 'D', 'L' or 'N' cell.
void DefineGet(const CellEdit& cell, GetVariable& v, const std::uint8_t* slot,
               const std::optional<DataDefinitionBlock>& block) {
  forms::GetType type = forms::kGetText;
  int width = cell.width;
  switch (cell.type) {
    case 'C':
      PutText(v, cell.display.substr(0, static_cast<std::size_t>(cell.width)));
      break;
    case 'D':
      type = forms::kGetDate;
      PutText(v, cell.display);
      break;
    case 'L':
      type = forms::kGetLogical;
      width = 1;
      v[0] = table::ReadBoolSlot(slot) ? 1 : 0;
      break;
    default:
      type = cell.decimals > 0 ? forms::kGetReal : forms::kGetLongInt;
      std::memcpy(v.data(), slot, cell.decimals > 0 ? kReal48Bytes : kInt32Bytes);
      break;
  }
  forms::SayGet(cell.row, cell.x, "", v.data(), type, width, cell.decimals);
  if (cell.type == 'L' && block && !block->picture.empty()) forms::PICTURE(block->picture);
}

void ApplyDataDefinition(const DataDefinitionBlock& block) {
  if (!block.picture.empty()) forms::PICTURE(block.picture);
  if (!block.range_low.empty() || !block.range_high.empty()) {
    forms::SetRange(block.range_low, block.range_high);
  }
  if (block.get_flag_a) forms::ReplaceOnFirstKey();
  if (block.get_proc_a) forms::SetValid(block.get_proc_a);
  if (block.get_proc_b) forms::SetWhen(block.get_proc_b);
  if (block.get_flag_b) forms::SetRFunction();
}

// The edited value into the field's slot; false when it is the value the
// slot held (nothing to write).
bool StoreValue(const CellEdit& cell, const GetVariable& v, std::uint8_t* slot) {
  switch (cell.type) {
    case 'C': {
      const std::string text = ComposedText(TextOf(v), cell.display, cell.width, cell.length);
      if (text == table::ReadTextSlot(slot, static_cast<std::size_t>(cell.length))) return false;
      table::WriteTextSlot(slot, static_cast<std::size_t>(cell.length), text);
      return true;
    }
    case 'D': {
      const std::string text = TextOf(v);
      if (text == cell.display) return false;
      table::WriteTextSlot(slot, table::kMaxDateTextLength, text);
      return true;
    }
    case 'L': {
      const bool value = v[0] != 0;
      if (value == table::ReadBoolSlot(slot)) return false;
      table::WriteBoolSlot(slot, value);
      return true;
    }
    default: {
      const std::size_t size = cell.decimals > 0 ? kReal48Bytes : kInt32Bytes;
      if (std::memcmp(slot, v.data(), size) == 0) return false;
      std::memcpy(slot, v.data(), size);
      return true;
    }
  }
}

// The record as it stands on disk again, after a change the engine could
// not write; its row shows it.
void KeepRecordOnDisk() {
  table::GO(table::RecNo());
  EngineFailed();
  PaintRow();
}

// Writes the changed record; false (error shown, record re-read) when the
// engine failed.
bool WriteRecord() {
  table::Replace();
  if (!EngineFailed()) return true;
  KeepRecordOnDisk();
  return false;
}

// A note: the memo editor through the memo store's slot. Without the memo
// store the note is only shown. False when nothing more is to be done.
bool EditNote(const CellEdit& cell, std::uint8_t* slot) {
  const auto& edit = table::EngineHooks.MemoEdit;
  if (!edit) {
    forms::WriteAt(cell.display.substr(0, static_cast<std::size_t>(cell.width)), cell.row + 1,
                   cell.x + 1, screen::SayColor);
    platform::Current().keyboard().FlushInput();
    table::GetsExitKey = 0;
    return true;
  }
  std::int32_t block = table::ReadInt32Slot(slot);
  const std::int32_t before = block;
  // The editor takes the screen; the browse's comes back as it was.
  screen::PushWindow(1, 1, platform::Video::kColumns, std::max(screen::ScreenRows(), 25));
  edit(block, "");
  screen::PopWindow();
  if (EngineFailed()) {
    KeepRecordOnDisk();
    return false;
  }
  if (block == before) return true;
  table::WriteInt32Slot(slot, block);
  return WriteRecord();
}

// The move after the edit, by the key that ended it.
void MoveAfterEdit(std::uint8_t key) {
  if (key != kKeyRight && key != kKeyUp && key != kKeyLeft && key != kKeyDown) key = kKeyEnter;
  if (key == kKeyEnter) {
    const char advance = static_cast<char>(std::toupper(static_cast<unsigned char>(EnterAdvance)));
    key = advance == 'R' ? kKeyRight : advance == 'D' ? kKeyDown : 0;
  }
  switch (key) {
    case kKeyUp:
      if (MoveUp()) FinishRecordMove();
      break;
    case kKeyDown:
      if (MoveDown()) FinishRecordMove();
      break;
    case kKeyLeft:
      ColumnLeft();
      break;
    case kKeyRight:
      ColumnRight();
      break;
    default:
      break;
  }
}

}  // namespace

void EditCell(bool typed) {
  auto& s = State;
  const BrowseColumn& column = s.columns[static_cast<std::size_t>(s.current_column)];
  if (s.options.no_modify) return RefuseCommand("Editiere Datensätze"_cp437);
  if (!column.editable) return RefuseCommand("Editiere dieses Feld");
  if (s.options.freeze && column.field != s.options.freeze_field) {
    platform::Current().keyboard().FlushInput();
    return;
  }
  if (column.area != s.area || column.calculated) return RefuseCommand("Editiere dieses Feld");

  CellEdit cell;
  cell.column = s.current_column;
  cell.field = column.field;
  cell.type = table::FieldType(cell.field);
  cell.length = table::FieldLen(cell.field);
  cell.decimals = table::FieldDec(cell.field);
  cell.width = DisplayWidth(cell.column);
  cell.row = s.layout.first_data_row + (s.current - s.top);
  cell.x = ScreenColumn(cell.column);
  if (cell.type != 'C' && cell.type != 'D' && cell.type != 'L' && cell.type != 'N' &&
      cell.type != 'M') {
    return RefuseCommand("Editiere dieses Feld");
  }

  const std::optional<IndexPlace> place =
      s.index_open ? std::optional<IndexPlace>(RememberIndexPlace()) : std::nullopt;
  cell.display = table::FieldText(cell.field);
  std::uint8_t* slot = table::FieldAddress(cell.field);
  if (slot == nullptr) return;
  const table::WorkArea* area = table::CurrentWorkArea();
  std::optional<DataDefinitionBlock> block;
  if (area != nullptr && area->DataDefinitionProc) block = AskDataDefinition(cell.column);

  std::uint8_t last_key = 0;
  if (cell.type == 'M') {
    if (!EditNote(cell, slot)) return;
    last_key = table::GetsExitKey;
  } else {
    GetVariable value{};
    support::ErrorResult = 0;
    DefineGet(cell, value, slot, block);
    if (EngineFailed()) {
      forms::ClearGets();
      PaintRow();
      return;
    }
    if (!typed) forms::PICTURE("@E");
    if (block) ApplyDataDefinition(*block);
    forms::ReadGets();
    last_key = table::GetsExitKey;
    if (StoreValue(cell, value, slot) && !WriteRecord()) return;
  }

  if (place && MovedInIndex(*place)) {
    if (s.options.no_follow) {
      table::GO(place->reference);
      RepaintFromCurrent();
    } else {
      FollowRecord();
    }
  } else {
    PaintRow();
  }
  NotifyChange();
  MoveAfterEdit(last_key);
}

}  // namespace browse
