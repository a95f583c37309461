/*
 * Turns a browse command into the column table, headings, options and layout rows held in State.
 * ParseCommand sets the order: the text is normalized and the table preset, then a FIELDS list is
 * cut out of the text and fills the columns, and a DataDefinitionProc, if there is one, replaces
 * them. Options are searched only after that, because they match anywhere in the text and would
 * otherwise be found inside a field name. FIRSTFIELD comes last, as it searches the finished
 * columns. Field names are looked up in the selected work area, so the browse's area must be
 * selected on entry.
 */
#include "browse/command.h"

#include <algorithm>
#include <charconv>

#include "browse/browse_state.h"
#include "browse/columns.h"
#include "forms/text.h"
#include "screen/upcase_german.h"
#include "support/errors.h"
#include "table/field_info.h"
#include "table/work_areas.h"

namespace browse {
namespace {

constexpr std::size_t kCommandLimit = 255;
constexpr std::string_view kFieldsOption = "FIELDS ";
constexpr std::string_view kFieldListStart = "FIELDS [";

bool Has(const std::string& command, std::string_view option) {
  return command.find(option) != std::string::npos;
}

// The word right after the option (leading blanks skipped), empty when the
// option is missing.
std::string WordAfter(const std::string& command, std::string_view option) {
  std::size_t pos = command.find(option);
  if (pos == std::string::npos) return {};
  pos = command.find_first_not_of(' ', pos + option.size());
  if (pos == std::string::npos) return {};
  const std::size_t end = command.find(' ', pos);
  return command.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

void PresetColumns() {
  auto& s = State;
  // Slot i shows field i, so a command without a list needs only a count afterwards. Slot 0 has
  // field 0, which means no field.
  for (int i = 0; i < static_cast<int>(s.columns.size()); ++i) {
    BrowseColumn& column = s.columns[static_cast<std::size_t>(i)];
    column = BrowseColumn{};
    column.field = static_cast<std::uint8_t>(std::min(i, kMaxColumns));
    column.area = s.area;
  }
  s.column_count = 0;
  s.headings.clear();
  s.rows.fill(0);
  s.top = s.current = 0;
}

bool AlreadyShown(std::uint8_t field) {
  for (int c = 1; c <= State.column_count; ++c) {
    const BrowseColumn& column = State.columns[static_cast<std::size_t>(c)];
    if (column.field == field && column.area == State.area && !column.calculated) return true;
  }
  return false;
}

// The text between "FIELDS [" and "]" with blanks made regular; the option
// is removed from the command.
std::string TakeFieldList(std::string& command) {
  const std::size_t start = command.find(kFieldListStart);
  if (start == std::string::npos) return {};
  const std::size_t open = start + kFieldListStart.size();
  const std::size_t close = command.find(']', open);
  std::string list;
  // Without a closing bracket the list takes the rest of the command, and options written there
  // are not read.
  if (close == std::string::npos) {
    list = command.substr(open);
    command.erase(start);
  } else {
    list = command.substr(open, close - open);
    command.erase(start, close + 1 - start);
  }
  std::replace(list.begin(), list.end(), ',', ' ');
  // The loop in AddListedColumns cuts words at the blank behind them, so the last word needs one
  // too.
  list = forms::TrimLeft(forms::TrimRight(list)) + ' ';
  // Runs of blanks are collapsed while those inside quotes are still byte 0, so a heading keeps
  // its own spacing.
  for (std::size_t pos; (pos = list.find("  ")) != std::string::npos;) list.erase(pos, 1);
  std::replace(list.begin(), list.end(), '\0', ' ');
  return list;
}

void AddListedColumns(std::string list) {
  auto& s = State;
  // If both are fields, NAME "Full name" -CITY makes column 1 with the heading Full name and
  // column 2, which is not editable. Unknown or repeated fields add no column.
  for (std::size_t space; (space = list.find(' ')) != std::string::npos;) {
    std::string word = list.substr(0, space);
    bool editable = true;
    if (!word.empty() && word[0] == '-') {
      word.erase(0, 1);
      editable = false;
    }
    const std::uint8_t field = word.empty() ? 0 : table::FieldNo(word);
    if (field != 0 && !AlreadyShown(field) && s.column_count < kMaxColumns) {
      ++s.column_count;
      BrowseColumn& column = s.columns[static_cast<std::size_t>(s.column_count)];
      column = BrowseColumn{};
      column.field = field;
      column.area = s.area;
      column.editable = editable;
      const std::size_t quote = space + 1;
      // A heading counts only when its quote directly follows the field's word and is closed; it
      // is then erased so that its words are not looked up as fields.
      const std::size_t closing =
          quote < list.size() && list[quote] == '"' ? list.find('"', quote + 1) : std::string::npos;
      if (closing != std::string::npos) {
        s.headings.push_back(ColumnHeading{static_cast<std::uint8_t>(s.column_count), s.area, field,
                                           list.substr(quote + 1, closing - quote - 1)});
        list.erase(quote, closing + 1 - quote);
      }
    }
    list.erase(0, space + 1);
  }
}

// The columns the DataDefinitionProc answers for 1, 2, ...; the first
// answer that defines no column ends the list, so the count is the number
// of columns defined.
void DefineColumnsByProc() {
  auto& s = State;
  s.headings.clear();
  s.column_count = 0;
  for (int i = 1; i <= kMaxColumns; ++i) {
    const DataDefinitionBlock answer = AskDataDefinition(i);
    const std::string name = forms::TrimLeft(forms::TrimRight(answer.field_name));
    BrowseColumn column;
    // The calculated text decides first, so such an answer makes a calculated column even if it
    // names a field too.
    if (answer.calculated.empty()) {
      if (name.empty()) break;
      std::string alias = forms::TrimLeft(forms::TrimRight(answer.alias));
      if (alias.empty()) alias = table::Alias();
      table::SelectAlias(alias);
      if (support::ErrorResult != 0) {
        table::Select(s.area);
        break;
      }
      // Area and field number are both taken while the alias's area is selected, because the
      // number belongs to that area.
      column.area = table::SelectedArea();
      column.field = table::FieldNo(name);
      column.editable = !answer.read_only;
      table::Select(s.area);
      if (column.field == 0) break;
    } else {
      column.area = 0;
      column.field = 0;
      column.editable = false;
      column.calculated = true;
    }
    s.columns[static_cast<std::size_t>(i)] = column;
    // A blank heading of a field is not stored, so HeadingText falls back to the field's name.
    if (!forms::TrimLeft(forms::TrimRight(answer.heading)).empty() || column.calculated) {
      s.headings.push_back(
          ColumnHeading{static_cast<std::uint8_t>(i), column.area, column.field, answer.heading});
    }
    s.column_count = i;
  }
}

void ReadOptions(const std::string& command) {
  BrowseOptions& o = State.options;
  // PLAIN switches on the four options tested with it; those from NOAPPEND to NOFOLLOW have to be
  // named themselves.
  o.plain = Has(command, "PLAIN");
  o.no_menu = o.plain || Has(command, "NOMENU");
  o.no_status = o.plain || Has(command, "NOSTATUS");
  o.no_modify = o.plain || Has(command, "NOMODIFY");
  o.no_prompt = o.plain || Has(command, "NOPROMPT");
  o.no_append = Has(command, "NOAPPEND");
  o.no_pack = Has(command, "NOPACK");
  o.no_delete = Has(command, "NODELETE");
  o.no_follow = Has(command, "NOFOLLOW");
  o.command_allowed = Has(command, "COMMAND");
  if (Has(command, "FREEZE ")) {
    const std::string word = WordAfter(command, "FREEZE ");
    const std::uint8_t field = word.empty() ? 0 : table::FieldNo(word);
    o.freeze = field != 0;
    o.freeze_field = field;
  }
}

void ApplyLayoutOptions() {
  const BrowseOptions& o = State.options;
  // Starting from the frame, not the last layout, keeps the shifts below from adding up when a
  // command is parsed again. With menu row 0, status row 23 and message row 24 the data rows run
  // from 2 to 22; PLAIN makes that 1 to 24 and moves the status row to 25.
  BrowseLayout layout = State.frame;
  layout.heading_row = o.no_menu ? layout.menu_row : layout.menu_row + 1;
  layout.first_data_row = layout.heading_row + 1;
  layout.last_data_row = o.no_status ? layout.message_row - 1 : layout.status_row - 1;
  if (o.no_prompt) {
    ++layout.last_data_row;
    layout.status_row = layout.last_data_row + 1;
  }
  layout.data_rows = std::clamp(layout.last_data_row - layout.first_data_row + 1, 0, kRowSlots);
  State.layout = layout;
}

int LockedColumns(const std::string& command) {
  if (!Has(command, "LOCK ")) return 0;
  const std::string word = WordAfter(command, "LOCK ");
  int n = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), n);
  // A word that is no number, a negative number or one above the field count locks nothing.
  if (result.ec != std::errc{} || n < 0 || n > table::FieldCount()) return 0;
  return n;
}

// The column that shows the named field of the browse's own work area.
int FirstFieldColumn(const std::string& command) {
  if (!Has(command, "FIRSTFIELD=")) return 0;
  const std::string word = WordAfter(command, "FIRSTFIELD=");
  const std::uint8_t field = word.empty() ? 0 : table::FieldNo(word);
  if (field == 0) return 0;
  const int count = State.column_count != 0 ? State.column_count : table::FieldCount();
  for (int c = 1; c <= count; ++c) {
    const BrowseColumn& column = State.columns[static_cast<std::size_t>(c)];
    if (!column.calculated && column.area == State.area && column.field == field) return c;
  }
  return 0;
}

}  // namespace

std::string NormalizeCommand(std::string_view command) {
  std::string normal(command.substr(0, kCommandLimit));
  bool quoted = false;
  // Bytes are replaced in place, so the length stays: fields [name "My city"] becomes FIELDS [NAME
  // "My city"] with byte 0 between My and city.
  for (char& c : normal) {
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      if (c == ' ') c = '\0';
    } else {
      c = static_cast<char>(screen::UpcaseGerman(static_cast<std::uint8_t>(c)));
    }
  }
  return normal;
}

void ParseCommand(std::string_view command) {
  auto& s = State;
  std::string normal = NormalizeCommand(command);
  // ReadOptions sets the freeze fields only when FREEZE is given, so an earlier one is cleared
  // here.
  s.options = BrowseOptions{};
  s.index_open = IndexIsOpen();
  PresetColumns();
  // Noted before the list is cut out of the text: a list that matches no field leaves zero
  // columns, not all of them.
  const bool field_list = Has(normal, kFieldsOption);
  if (field_list) AddListedColumns(TakeFieldList(normal));
  const table::WorkArea* area = table::AreaTable(s.area);
  if (area != nullptr && area->DataDefinitionProc) {
    DefineColumnsByProc();
  } else if (!field_list) {
    s.column_count = table::FieldCount();
  }
  ReadOptions(normal);
  ApplyLayoutOptions();
  s.locked = LockedColumns(normal);
  s.first_field_column = FirstFieldColumn(normal);
}

}  // namespace browse
