/*
 * Draws GET fields at the absolute positions stored in their records. ShowField gets the cell text
 * from FieldValueText, then draws the cells and the delimiters around them; PlaceCursor turns a
 * field position into a screen cell.
 */
#include "forms/get_display.h"

#include <string>

#include "forms/get_levels.h"
#include "forms/get_values.h"
#include "forms/say.h"
#include "platform/platform.h"
#include "screen/video_info.h"

namespace forms {

namespace {

// The cell index of a field position: the screen is linear, so a field
// running past column 80 continues on the next row.
int CellOf(const GetRecord& get, int position) {
  return screen::ScreenAddress(get.row, get.field_column) + position;
}

}  // namespace

void ShowField(int number) {
  auto& fields = CurrentGets();
  // Also covers level 0, where CurrentGets is empty.
  if (number < 1 || number > static_cast<int>(fields.size())) return;
  const GetRecord& get = *fields[static_cast<std::size_t>(number - 1)];
  DrawFieldText(get, FieldValueText(get), get.get_color);
  DrawDelimiters(get, false);
}

void DrawFieldText(const GetRecord& get, std::string_view text, std::uint8_t attr) {
  std::string cells(text.substr(0, static_cast<std::size_t>(get.width)));
  // The blanks clear what a longer text left in the cells: "AB" in width 5 is followed by three.
  cells.resize(static_cast<std::size_t>(get.width), ' ');
  WriteAt(cells, get.row, get.field_column, attr);
}

void DrawDelimiters(const GetRecord& get, bool blank) {
  if (!get.left_delimiter.empty()) {
    // Each delimiter sits one column outside the field; SayGet kept this column free for the left
    // one.
    WriteAt(blank ? " " : get.left_delimiter, get.row, get.field_column - 1, get.say_color);
  }
  if (!get.right_delimiter.empty()) {
    WriteAt(blank ? " " : get.right_delimiter, get.row, get.last_column + 1, get.say_color);
  }
}

void PlaceCursor(const GetRecord& get, int position) {
  const int cell = CellOf(get, position);
  // With 80 columns, cell 165 is column 5 of row 2, both counted from 0.
  platform::Current().video().SetCursor(cell % platform::Video::kColumns,
                                        cell / platform::Video::kColumns);
}

}  // namespace forms
