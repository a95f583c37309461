/*
 * Holds the slots of the work areas and moves CurrentArea among them. Selecting changes only that
 * number and opens nothing. Closing acts on the current area, so closing all of them means making
 * each one current in turn. Failures are left in support::ErrorResult and ErrorContext, which the
 * closing functions save and put back so that a later step does not hide an earlier error.
 */
#include "table/work_areas.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/cp437.h"
#include "support/errors.h"
#include "support/made_on_first_use.h"
#include "support/text.h"
#include "table/area_slots.h"
#include "table/dbf.h"
#include "table/engine_hooks.h"

namespace table {
namespace {

constexpr int kAreaError = 220;
constexpr int kNoTable = 215;

// A walk asks for the current area once or twice a record.
std::array<AreaSlot, kAreaCount + 1>& Slots() {
  // One element more than there are areas, so that area numbers index the array directly and
  // element 0 is left for numbers out of range.
  return support::MadeOnFirstUse<std::array<AreaSlot, kAreaCount + 1>>();
}

bool IsArea(int n) {
  return n >= 1 && n <= kAreaCount;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string NormalisedAlias(std::string_view alias) {
  std::string text = support::TrimRight(alias);
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  for (char& c : text) c = Upper(c);
  return text;
}

}  // namespace

AreaSlot& Slot(int n) {
  // Numbers outside 1-30 share element 0, so Slot(0) and Slot(31) give the same valid reference.
  // AreaTable checks the range itself and returns nullptr for them.
  return Slots()[static_cast<std::size_t>(IsArea(n) ? n : 0)];
}

void ResetAreaTable() {
  // Unlike CloseArea, this runs neither the closing hooks nor CloseDbf; it only empties the slots,
  // element 0 included.
  for (AreaSlot& slot : Slots()) slot = AreaSlot{};
}

WorkArea* AreaTable(int n) {
  return IsArea(n) ? Slot(n).area.get() : nullptr;
}

WorkArea* CurrentWorkArea() {
  return AreaTable(CurrentArea);
}

bool NoTableInArea(std::string_view operation) {
  if (CurrentWorkArea() != nullptr) return false;
  support::RaiseError(kNoTable, "Keine Datenbank (bzw.kein Arbeitsbereich) geöffnet. ["_cp437 +
                                    std::string(operation) +
                                    "]  WorkArea = " + std::to_string(CurrentArea));
  return true;
}

void Select(int n) {
  support::ErrorResult = 0;
  if (IsArea(n)) {
    CurrentArea = static_cast<std::uint8_t>(n);
    return;
  }
  if (n != 0) {
    support::RaiseError(kAreaError,
                        "Ungültiger Arbeitsbereich = [Select("_cp437 + std::to_string(n) + ")]");
    return;
  }
  // With tables in areas 1, 2 and 4, area 3 becomes current. It stays free until a table is opened
  // there, so a second Select(0) before that gives 3 again.
  for (int area = 1; area <= kAreaCount; ++area) {
    if (!AreaTable(area)) {
      CurrentArea = static_cast<std::uint8_t>(area);
      return;
    }
  }
  support::RaiseError(kAreaError, "Kein Arbeitsbereich frei [Select(0)]");
}

void SelectAlias(std::string_view alias) {
  support::ErrorResult = 0;
  const std::string wanted = NormalisedAlias(alias);
  for (int area = 1; area <= kAreaCount; ++area) {
    const WorkArea* open = AreaTable(area);
    // Only the wanted name is normalised: " kunden " is looked up as "KUNDEN". An area's own Alias
    // must already be in upper case to match, and Upper changes no letters but a-z.
    if (open != nullptr && open->Alias == wanted) {
      CurrentArea = static_cast<std::uint8_t>(area);
      return;
    }
  }
  support::RaiseError(kAreaError, "Alias Name \"" + wanted + "\" nicht gefunden. [SelectAlias]");
}

std::uint8_t SelectedArea() {
  return CurrentArea;
}

std::string Alias() {
  const WorkArea* area = CurrentWorkArea();
  return area != nullptr ? area->Alias : std::string();
}

void CloseArea() {
  AreaSlot& slot = Slot(CurrentArea);
  // A free area returns before ErrorResult is cleared, so an earlier error is still there
  // afterwards.
  if (!slot.area) return;
  support::ErrorResult = 0;
  WorkArea& area = *slot.area;
  // Indexes and memo file are closed while the slot still holds the table, since the hooks take no
  // argument and have only the current area to go by.
  if (IndexModulePresent && EngineHooks.IxCloseAll) EngineHooks.IxCloseAll();
  if (area.HasMemo && EngineHooks.MemoClose) EngineHooks.MemoClose();
  const std::int16_t index_or_memo_error = support::ErrorResult;
  const std::string index_or_memo_context = support::ErrorContext;
  CloseDbf(area);
  slot = AreaSlot{};
  // An error from CloseDbf takes precedence; the one saved from the hooks is reported only when
  // the table itself closed without error.
  if (support::ErrorResult == 0 && index_or_memo_error != 0) {
    support::ErrorResult = index_or_memo_error;
    support::ErrorContext = index_or_memo_context;
  }
}

// Every area is closed even after a failure; the first failure is the one
// reported.
void CloseDatabases() {
  support::ErrorResult = 0;
  std::int16_t first_error = 0;
  std::string first_context;
  for (int area = 1; area <= kAreaCount; ++area) {
    CurrentArea = static_cast<std::uint8_t>(area);
    support::ErrorResult = 0;
    CloseArea();
    // If areas 2 and 7 both fail, the code and context of area 2 are kept and area 7 is still
    // closed.
    if (first_error == 0 && support::ErrorResult != 0) {
      first_error = support::ErrorResult;
      first_context = support::ErrorContext;
    }
  }
  CurrentArea = 1;
  support::ErrorResult = first_error;
  if (first_error != 0) support::ErrorContext = first_context;
}

}  // namespace table
