/*
 * Runs the table viewer from the caller's screen and back to it. BROWSE saves the caller's
 * settings, partly in the shared State and partly in a local, then Setup turns the command string
 * into columns and a first painted page, and Loop reads keys until an exit key comes. RunCommand
 * hands each command to the movement, editing, record or search functions, which all work on
 * State. However the browse ends, by an exit key or by EndOfBrowse, control reaches the same
 * restoring steps at the end of BROWSE.
 */
#include "browse/browse.h"

#include <algorithm>

#include "browse/browse_state.h"
#include "browse/cell_edit.h"
#include "browse/columns.h"
#include "browse/command.h"
#include "browse/command_dialog.h"
#include "browse/key_reader.h"
#include "browse/movement.h"
#include "browse/paint.h"
#include "browse/record_commands.h"
#include "browse/resync.h"
#include "browse/seek_commands.h"
#include "forms/colors.h"
#include "forms/coordinates.h"
#include "forms/cursor.h"
#include "forms/get_fields.h"
#include "forms/read_gets.h"
#include "platform/platform.h"
#include "screen/box.h"
#include "support/keys.h"
#include "table/field_info.h"
#include "table/navigation.h"
#include "table/search.h"
#include "table/work_areas.h"

namespace browse {
namespace {

constexpr std::size_t kCommandLimit = 255;

// What BROWSE puts back when it ends.
struct CallerScreen {
  std::uint16_t cursor_shape = 0;
  bool cursor_hidden = false;
  int cursor_x = 0;
  int cursor_y = 0;
};

// Also run again after a command change.
void Setup() {
  auto& s = State;
  ParseCommand(s.command);
  s.redraw_menu = true;
  screen::ExplodeBox(s.window.top, s.window.left, s.window.bottom, s.window.right, s.frame_style,
                     s.title);
  // No columns chosen: the fields of the table are taken, at most kMaxColumns (128).
  if (s.column_count == 0) s.column_count = std::min<int>(table::FieldCount(), kMaxColumns);
  // Must precede the layout and the choice of first_shown, which both rely on it: LOCK 5 with 3
  // columns gives 3.
  s.locked = std::min(s.locked, s.column_count);
  ComputeColumnLayout();
  platform::Current().console().ResetWindow();
  // A first field beyond the locked columns starts both the scrolled part and the cell: with 2
  // locked, field column 4 gives 4 and 4. A locked one, or none (0), gives first_shown 3 and
  // current_column 1.
  if (s.first_field_column > s.locked) {
    s.first_shown = s.current_column = s.first_field_column;
  } else {
    s.first_shown = s.locked + 1;
    s.current_column = 1;
  }
  s.top = s.current = 0;
  // Forgets the old highlight without taking it back, since the cell it describes belongs to the
  // screen painted before.
  s.highlight = HighlightedCell{};
  RepaintFromCurrent();
  Highlight();
  forms::CursorOn();
  table::GetsExitKey = 0;
  BrowseChangeFlag = 0;
  ResyncAfterUserProc();
}

// The row and page moves report whether they moved; FinishRecordMove follows only then. GoFirst
// and GoLast are always finished. An unknown command does nothing.
void RunCommand(std::uint8_t command) {
  switch (command) {
    case kCmdUp:
      if (MoveUp()) FinishRecordMove();
      break;
    case kCmdDown:
      if (MoveDown()) FinishRecordMove();
      break;
    case kCmdPageUp:
      if (PageUp()) FinishRecordMove();
      break;
    case kCmdPageDown:
      if (PageDown()) FinishRecordMove();
      break;
    case kCmdHome:
      GoFirst();
      FinishRecordMove();
      break;
    case kCmdEnd:
      GoLast();
      FinishRecordMove();
      break;
    case kCmdLeft:
      ColumnLeft();
      break;
    case kCmdRight:
      ColumnRight();
      break;
    case kCmdPageLeft:
      PageLeft();
      break;
    case kCmdPageRight:
      PageRight();
      break;
    case kCmdEdit:
      EditCell(false);
      break;
    case kCmdTypedEdit:
      EditCell(true);
      break;
    case kCmdAppend:
      AppendRecord();
      break;
    case kCmdPack:
      PackTable();
      break;
    case kCmdDeleteRecall:
      DeleteOrRecall();
      break;
    case kCmdGoTo:
      GoToRecord();
      break;
    case kCmdFind:
      FindByKey();
      break;
    case kCmdSearch:
      SearchText();
      break;
    case kCmdChangeCommand:
      if (ChangeCommand()) {
        // Setup repaints from the current record, so going to the record of the top row first
        // keeps the page where it was; 0 marks an empty row.
        if (State.rows[0] != 0) table::GO(State.rows[0]);
        Setup();
      }
      break;
    default:
      break;
  }
}

// A key word has its character in the high byte and, when that is 0, a command in the low byte:
// 0x1B00 is character 27 and runs no command. The highlight is taken off before a command, which
// may move or repaint the cell, and is set again after each key.
void Loop() {
  for (;;) {
    const std::uint16_t word = ReadBrowseKey();
    const std::uint8_t character = static_cast<std::uint8_t>(word >> 8);
    if (character == 0) {
      Unhighlight();
      RunCommand(static_cast<std::uint8_t>(word & 0xFF));
    }
    WriteRecordStatus();
    Highlight();
    // Tested last, so the status line is up to date when the browse ends. Other characters are
    // simply passed over.
    if (character != 0 && ExitKeys.test(character)) return;
  }
}

}  // namespace

void BROWSE(std::string_view command) {
  const table::WorkArea* area = table::CurrentWorkArea();
  if (area == nullptr || area->FileName.empty()) return;
  if (table::RecCount() == 0 || table::dEOF()) return;

  auto& s = State;
  auto& platform = platform::Current();
  s.area = table::SelectedArea();
  s.normal_attr = forms::SayColor;
  s.enhanced_attr = forms::GetColor;
  s.caller_coord_mode = support::CoordMode;
  s.caller_message_row = forms::MessageRow;
  s.caller_window = platform.console().Window();
  // Read before Setup, which moves the cursor and changes its visibility.
  const CallerScreen caller{forms::GetCursorShape(), forms::CursorHidden,
                            platform.video().CursorX(), platform.video().CursorY()};
  s.start_record = table::RecNo();
  s.saved_enter_advance.reset();
  s.command = std::string(command.substr(0, kCommandLimit));
  s.caller_left_delimiter = forms::GetLeftDelimiter;
  s.caller_right_delimiter = forms::GetRightDelimiter;
  s.caller_escape_on = forms::GetsEscapeOn;
  // Only after the caller's delimiters and Esc option are saved above; the GETs of the cells run
  // without them.
  forms::SetGetDelimiters("", "");
  forms::GetsEscapeOn = false;
  EnterBrowseCoordinates();

  try {
    Setup();
    // Returns on an exit key; an emptied table throws EndOfBrowse instead, from any depth of the
    // calls.
    Loop();
  } catch (const EndOfBrowse&) {
  }

  // Commands and application procedures may have selected another work area; the caller gets back
  // the one the browse began in.
  table::Select(s.area);
  platform.console().SetWindow(s.caller_window.left, s.caller_window.top, s.caller_window.right,
                               s.caller_window.bottom);
  platform.video().SetCursor(caller.cursor_x, caller.cursor_y);
  LeaveBrowseCoordinates();
  forms::SetGetDelimiters(s.caller_left_delimiter, s.caller_right_delimiter);
  forms::GetsEscapeOn = s.caller_escape_on;
  forms::SetCursorShape(caller.cursor_shape);
  forms::CursorHidden = caller.cursor_hidden;
  s.headings.clear();
  s.nested_at_end = s.level != 0;
}

}  // namespace browse
