/*
 * Narrows the table to the records whose sort field starts with a typed value. SelectRecords
 * prompts, stores the value in FilterText, installs FilterBySortField and moves to the first
 * match; the table engine then tests records through that function. The two share FilterText and
 * SortOrder, so changing either while the filter stands changes which records pass.
 */
#include "app/select_records.h"

#include <cstdint>
#include <string>

#include "app/catalogue_keys.h"
#include "app/engine_errors.h"
#include "app/table_view.h"
#include "forms/colors.h"
#include "forms/get_fields.h"
#include "forms/picture.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "forms/text.h"
#include "platform/cp437.h"
#include "screen/message_box.h"
#include "table/navigation.h"

namespace app {
namespace {

// The sort field of an order, as the record holds it.
std::string SortField(int order) {
  switch (order) {
    case 1:
      return Record.NR.str();
    case 2:
      return Record.DATUM.str();
    case 3:
      return Record.MOTIV.str();
    case 4:
      return Record.ORT.str();
    case 5:
      return Record.FORMAT.str();
    default:
      return {};
  }
}

void RemoveFilter() {
  table::Set_Filter_To(nullptr);
}

}  // namespace

bool FilterBySortField() {
  // SortField gives an empty text for an unknown order, so such orders are refused first. With
  // order 3 and FilterText HAF, a MOTIV of "Hafen 12" becomes "HAFEN 12" and passes.
  if (SortOrder < 1 || SortOrder > kSortOrders) return false;
  return forms::UpperText(SortField(SortOrder)).starts_with(FilterText.str());
}

RecordSelection SelectRecords() {
  if (table::RecCount() == 0) {
    TableEmptyMessage();
    return RecordSelection::kNone;
  }
  forms::PushColors();
  forms::SetColors(7, 0, 0, 7);
  forms::ClearToEol(1, 25);
  // Edited as a copy, so that an abandoned or emptied prompt leaves the last FilterText alone.
  ShortText<33> value = FilterText;
  // The prompt names FILM whatever the sort order: the program's own text.
  forms::SayGet(1, 25, " Bitte Filterwert für FILM eingeben : "_cp437, &value, forms::kGetText, 8,
                1);
  forms::PICTURE("@!");
  forms::ReplaceOnFirstKey();
  forms::ReadGets();
  forms::PopColors();
  forms::ClearToEol(1, 25);
  const bool completed = static_cast<std::int8_t>(forms::GetsExitCode) <= 0;
  const std::string typed = forms::TrimRight(value.str());
  if (!completed || typed.empty()) {
    RemoveFilter();
    return completed ? RecordSelection::kAll : RecordSelection::kNone;
  }
  FilterText.assign(typed);
  screen::MessageBox("Suche ersten Datensatz auf den der Filterwert zutrifft...",
                     std::string(1, screen::NoWaitKey1));
  table::Set_Filter_To(FilterBySortField);
  // The filter is already in force: GoTop stops at the first passing record, or at the end when
  // none passes.
  table::GoTop();
  screen::CloseMessageBox();
  EngineFailed();
  if (!table::dEOF()) return RecordSelection::kFiltered;
  screen::MessageBox("Keinen entsprechenden Datensatz gefunden.;Bitte eine Taste... CENTERTEXT",
                     "");
  // Removed before GoTop, which would otherwise find no record again.
  RemoveFilter();
  table::GoTop();
  EngineFailed();
  return RecordSelection::kNone;
}

}  // namespace app
