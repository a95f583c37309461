// The module-wide record of the one browse that can run at a time: window
// and layout, column table, row table, options and colours. All screen
// positions here are zero-based (row, column) pairs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace browse {

inline constexpr int kMaxColumns = 128;
inline constexpr int kRowSlots = 67;

// Rows and columns of the table on the screen.
struct BrowseLayout {
  int menu_row = 0;
  int heading_row = 1;
  int first_data_row = 2;
  int last_data_row = 22;
  int status_row = 23;
  int message_row = 24;
  int data_rows = 21;
  int left = 0;
  int right = 79;
  int width = 80;
};

struct WindowRect {
  int left = 0, top = 0, right = 79, bottom = 24;
};

struct BrowseColumn {
  std::uint8_t field = 0;  // field number in its work area; 0 when calculated
  std::uint8_t area = 0;
  bool editable = true;
  bool calculated = false;
  std::uint8_t width = 0;       // width on the screen
  std::uint8_t base_width = 0;  // width of the value alone
  int x = 0;                    // first screen column before horizontal scrolling
};

// A heading that replaces a column's field name.
struct ColumnHeading {
  std::uint8_t column = 0;
  std::uint8_t area = 0;
  std::uint8_t field = 0;
  std::string text;
};

struct BrowseOptions {
  bool no_modify = false;
  bool no_append = false;
  bool no_pack = false;
  bool no_delete = false;
  bool no_follow = false;
  bool no_menu = false;
  bool no_status = false;
  bool no_prompt = false;
  bool plain = false;
  bool command_allowed = false;
  bool freeze = false;
  std::uint8_t freeze_field = 0;
};

struct BrowseColors {
  int deleted_fg = 0, deleted_bg = 4;
  int deleted_current_fg = 14, deleted_current_bg = 4;
  int line_fg = 0, line_bg = 7;
};

// The highlighted cell as painted, so that it can be taken back.
struct HighlightedCell {
  bool shown = false;
  int row = 0, column = 0, width = 0;
  std::uint8_t attr = 0;  // the attribute found there before
  bool deleted = false;   // the record was deleted: it gets the deleted colours back
};

struct BrowseState {
  // Rows and columns the window gives; the options derive `layout` from it.
  BrowseLayout frame;
  BrowseLayout layout;
  WindowRect window;
  std::uint8_t frame_style = 0;
  std::string title;
  BrowseColors colors;

  // Entry 0 holds the browse's own work area.
  std::array<BrowseColumn, kMaxColumns + 2> columns{};
  int column_count = 0;
  int locked = 0;
  int first_shown = 1;  // leftmost scrolled column shown
  int last_shown = 0;
  int current_column = 1;
  int first_field_column = 0;  // column named by "FIRSTFIELD=", 0 without
  std::vector<ColumnHeading> headings;

  // Record number shown on each data row (0: empty row); the current
  // record stands on row current - top.
  std::array<std::int32_t, kRowSlots> rows{};
  std::int32_t top = 0;
  std::int32_t current = 0;

  BrowseOptions options;
  bool index_open = false;

  std::uint8_t area = 1;
  // The browse's own copy of the command string (at most 255 characters);
  // the command change edits it, the caller's stays as it was.
  std::string command;
  std::int32_t start_record = 0;
  bool redraw_menu = false;
  // The form layer's normal (SAY) and enhanced (GET) attributes at the start.
  std::uint8_t normal_attr = 0x07;
  std::uint8_t enhanced_attr = 0x70;
  platform::TextWindow caller_window;
  bool caller_coord_mode = false;
  // The GET layer's delimiters and Esc option, cleared while the browse
  // runs.
  std::string caller_left_delimiter;
  std::string caller_right_delimiter;
  bool caller_escape_on = false;
  std::uint8_t caller_message_row = 0;
  HighlightedCell highlight;
  std::optional<char> saved_enter_advance;

  int level = 0;
  bool nested_at_end = false;
};

inline BrowseState State;

// Leaves the browse from any depth (the table became empty); caught by
// BROWSE, which then runs its exit step.
struct EndOfBrowse {};

}  // namespace browse
