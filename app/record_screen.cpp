#include "app/record_screen.h"

#include <cstring>

#include "app/catalogue_keys.h"
#include "app/current_record.h"
#include "app/engine_errors.h"
#include "forms/get_fields.h"
#include "forms/get_levels.h"
#include "forms/picture.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "support/dates.h"
#include "table/field_access.h"
#include "table/navigation.h"
#include "table/record_changes.h"

namespace app {
namespace {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kLightGrey = 7;

// The label cells of the five key fields on SCR1: (column, row, cells).
struct LabelCells {
  int column, row, count;
};
constexpr LabelCells kSortLabels[kSortOrders] = {
    {8, 4, 8}, {8, 8, 7}, {8, 6, 7}, {8, 7, 7}, {8, 10, 7}};

template <std::size_t Capacity>
void TextGet(int column, int row, ShortText<Capacity>& field, bool upper = false) {
  forms::SayGet(column, row, "", &field, forms::kGetText, static_cast<int>(Capacity), 0);
  if (upper) forms::PICTURE("@!");
}

void LayOutFields(CatalogueRecord& r) {
  TextGet(21, 4, r.NR, true);
  forms::SayGet(58, 4, "", &r.VOM, forms::kGetDate, 10, 0);
  TextGet(17, 6, r.MOTIV);
  TextGet(17, 7, r.ORT);
  TextGet(17, 8, r.DATUM);
  forms::SayGet(17, 9, "", &r.FARBE, forms::kGetLogical, 1, 0);
  TextGet(17, 10, r.FORMAT);
  TextGet(56, 8, r.FILM);
  TextGet(56, 9, r.BELICHT);
  TextGet(56, 10, r.BLENDE);
  TextGet(30, 13, r.FOTOMAG, true);
  TextGet(56, 13, r.FOTOLAG, true);
  TextGet(30, 14, r.NEGAMAG, true);
  TextGet(56, 14, r.NEGALAG, true);
  TextGet(30, 15, r.VERLIEHEN);
}

// The mark of a record marked deleted: at the right end of the frame's
// top line, clear of every GET and label cell, in the labels' colours.
// The frame drawn again (each round of the command loop) takes it away.
// The record shown is the one in the record buffer, wherever the index's
// position is (past the end of the file the buffer is blank, unmarked).
constexpr int kDeletionMarkColumn = 71;
constexpr int kDeletionMarkRow = 2;

void ShowDeletionMark() {
  if (table::RecCount() == 0 || !table::Deleted()) return;
  const std::string mark = "GELÖSCHT"_cp437;
  forms::Say(kDeletionMarkColumn, kDeletionMarkRow, mark);
  forms::ColorArea(kDeletionMarkColumn, kDeletionMarkRow, static_cast<int>(mark.size()), kBlack,
                   kLightGrey);
}

// Confirmed, left with PgDn or upwards: the exit code read as a signed byte
// is 0 or below.
bool FormCompleted() {
  return static_cast<std::int8_t>(forms::GetsExitCode) <= 0;
}

bool EditCopyChanged(const CatalogueRecord& against) {
  return std::memcmp(&EditCopy, &against, sizeof EditCopy) != 0;
}

// Edits the laid-out edit copy until the form is left, or completed with
// a change that `store` then writes. A record the engine could not store
// is not taken as stored: the error is shown and the form comes back with
// the typed values, for another try (after space was freed, say) or Esc.
// True when the record was stored; Record is then the edit copy, and
// otherwise `original` again.
bool EditUntilStored(const CatalogueRecord& original, void (*store)()) {
  for (;;) {
    forms::ReadGets();
    if (!FormCompleted() || !EditCopyChanged(original)) break;
    Record = EditCopy;
    store();
    if (!EngineFailed()) return true;
    LayOutFields(EditCopy);
  }
  Record = original;
  return false;
}

}  // namespace

void RecordScreen(RecordScreenMode mode) {
  if (mode == RecordScreenMode::kEdit && !RecordIsShown()) {
    mode = RecordScreenMode::kAppend;
  }
  // Refused before the form opens: nothing typed is lost, nothing written.
  if (mode == RecordScreenMode::kAppend && !MayAppendToCatalogue()) return;
  if (mode == RecordScreenMode::kAppend) {
    table::ClearRecord();
    Record.VOM.assign(support::TodayText());
  }
  const CatalogueRecord original = Record;
  EditCopy = Record;
  if (mode != RecordScreenMode::kAppend) ShowDeletionMark();
  LayOutFields(EditCopy);
  switch (mode) {
    case RecordScreenMode::kShow:
      forms::ClearGets();
      return;
    case RecordScreenMode::kEdit:
      EditUntilStored(original, table::Replace);
      return;
    case RecordScreenMode::kAppend:
      // Nothing appended: the record that was current before comes back.
      if (!EditUntilStored(original, table::Append)) SkipFailed(0);
      return;
  }
}

void ShowSortOrder(int order) {
  SelectSortOrder(order);
  EngineFailed();
  for (int n = 1; n <= kSortOrders; ++n) {
    const LabelCells& cells = kSortLabels[n - 1];
    forms::ColorArea(cells.column, cells.row, cells.count, n == order ? kBlue : kBlack, kLightGrey);
  }
}

}  // namespace app
