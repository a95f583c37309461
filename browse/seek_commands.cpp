/*
 * Moves to a record by number, by index key or by text, and returns to the old record when that
 * fails. Each command notes the record number, reads its input on a MessageLine, and on success
 * repaints with the record reached on the top row. The text search also brings the column of the
 * hit into view, and passes over hits in fields that no column shows.
 */
#include "browse/seek_commands.h"

#include <cstdint>
#include <string>

#include "browse/browse_state.h"
#include "browse/columns.h"
#include "browse/get_variable.h"
#include "browse/message_line.h"
#include "browse/paint.h"
#include "forms/get_fields.h"
#include "forms/text.h"
#include "index/index.h"
#include "platform/cp437.h"
#include "support/errors.h"
#include "table/navigation.h"
#include "table/search.h"

namespace browse {
namespace {

constexpr int kRecordWidth = 6;
constexpr std::size_t kFindKeyLimit = 70;
constexpr std::size_t kSearchLimit = 100;
constexpr int kWideSearchWindow = 68;
constexpr int kWideSearchWidth = 60;
constexpr int kSearchPromptRoom = 8;

// Back to the record that was current before the command.
void GoBack(std::int32_t record) {
  table::GO(record);
  EngineFailed();
}

// The rightmost column that shows the field of the browse's work area; 0
// when no column shows it.
int ColumnShowing(std::uint8_t field) {
  const auto& s = State;
  for (int c = s.column_count; c >= 1; --c) {
    const BrowseColumn& column = s.columns[static_cast<std::size_t>(c)];
    if (!column.calculated && column.area == s.area && column.field == field) return c;
  }
  return 0;
}

// Searches from the record after the current one until a hit lies in a
// field some column shows; that column, or 0 when there is none.
int SearchShownField(const std::string& text) {
  for (;;) {
    std::uint8_t field = 0;
    // Cleared for each round, so that an error left from earlier is not taken for one of this
    // search.
    support::ErrorResult = 0;
    table::Search(text, field, false);
    // Field 0 means no further hit, and EngineFailed shows the error if there was one. A hit in a
    // field without a column goes round the loop and searches on from there.
    if (field == 0) {
      EngineFailed();
      return 0;
    }
    if (const int column = ColumnShowing(field); column != 0) return column;
  }
}

}  // namespace

void GoToRecord() {
  const std::int32_t before = table::RecNo();
  std::int32_t number = before;
  {
    // The inner block closes the message row, and what it covered comes back, before the record is
    // changed and the view repainted.
    MessageLine line;
    line.Read([&] {
      forms::SayGet(MessageLine::PromptRow(), MessageLine::PromptColumn(),
                    PromptText("Zum Datensatz ", kRecordWidth), &number, forms::kGetLongInt,
                    kRecordWidth, 0);
      forms::SetRange("1", std::to_string(table::RecCount()));
    });
  }
  table::GO(number);
  if (EngineFailed()) GoBack(before);
  RepaintFromCurrent();
}

void FindByKey() {
  if (!State.index_open) return RefuseCommand("Kein Index offen. Finde Datensätze"_cp437);
  const std::int32_t before = table::RecNo();
  // The current key is the text offered, and its length, at most 70, is the width of the GET.
  const std::string key = KeyText().substr(0, kFindKeyLimit);
  GetVariable text{};
  PutText(text, key);
  MessageLine line;
  line.Read([&] {
    forms::SayGet(MessageLine::PromptRow(), MessageLine::PromptColumn(), "Finde: ", text.data(),
                  forms::kGetText, static_cast<int>(key.size()), 0);
    forms::ReplaceOnFirstKey();
  });
  const std::string wanted = forms::TrimRight(TextOf(text));
  support::ErrorResult = 0;
  ndx::FIND(wanted);
  if (EngineFailed()) {
    GoBack(before);
  } else if (ndx::FoundFlag) {
    RepaintFromCurrent();
  } else {
    line.NotFound(wanted);
    GoBack(before);
  }
}

void SearchText() {
  auto& s = State;
  const std::int32_t before = table::RecNo();
  // From 68 columns on the entry is 60 wide; below that it is the window less 8, so 67 gives 59.
  const int width =
      s.layout.width >= kWideSearchWindow ? kWideSearchWidth : s.layout.width - kSearchPromptRoom;
  GetVariable text{};
  MessageLine line;
  line.Read([&] {
    forms::SayGet(MessageLine::PromptRow(), MessageLine::PromptColumn(), "Suche: ", text.data(),
                  forms::kGetText, width, 0);
  });
  const std::string wanted = forms::TrimRight(TextOf(text)).substr(0, kSearchLimit);
  // An empty entry leaves before the table is touched, so record and view stay as they are.
  if (wanted.empty()) return;
  line.Show(PromptText("Searching for " + wanted + "...", 1));
  const int column = SearchShownField(wanted);
  if (column == 0) {
    line.NotFound(wanted);
    GoBack(before);
    return;
  }
  s.first_shown = s.current_column = column;
  s.rows.fill(0);
  s.top = s.current = 0;
  // RepaintKeepTop starts at the record in rows[0], so the hit has to be entered there; with top
  // and current both 0 it is also the current row.
  s.rows[0] = table::RecNo();
  RepaintKeepTop();
}

}  // namespace browse
