// Index sets of a work area: opening into order slots, the controlling
// order and rebuilding every index of an area.
#include <cstdio>

#include "index/index.h"
#include "index/node_io.h"
#include "index/operations.h"
#include "index/recovery.h"
#include "index/table_link.h"
#include "platform/cp437.h"
#include "support/errors.h"
#include "support/text.h"

namespace ndx {
namespace {

std::string RightAligned3(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", value);
  return text;
}

bool AreaHasIndex(const AreaIndexes& area) {
  for (const IndexFile* file : area.Slot) {
    if (file != nullptr) return true;
  }
  return false;
}

// A file that leaves slot 1 keeps its position in its own node buffer, so
// that it no longer points into the cache or the ScratchNode.
void DetachCursor(IndexFile& file) {
  if (file.Cursor != &file.NodeBuffer) {
    file.NodeBuffer = *file.Cursor;
    file.Cursor = &file.NodeBuffer;
  }
}

}  // namespace

std::string ComputeKey(const IndexFile& file) {
  // Not const: the plain key is moved out, not copied (a key for every
  // index whenever a record becomes current).
  std::string key = file.KeyFunc ? file.KeyFunc() : std::string();
  if (file.Soundex) return SoundexCode(key);
  if (file.Descending) return InvertKey(key);
  return key;
}

void FailKeyLength(const IndexFile& file, const std::string& key, const std::string& tail) {
  Fail(kWrongKeyLength,
       "Benützer-definierte Schlüsselfunktion gibt unkorrekte Schlüssellänge."_cp437 + "\r\n" +
           "Erwartete Schlüssellänge= "_cp437 + RightAligned3(file.KeyLength) + "\r\n" +
           "Schlüssel= "_cp437 + "[" + key + "] " + file.Name + tail);
}

void SetIndexTo(const table::KeyFunction& key_function, std::string_view name, int order) {
  support::ErrorResult = 0;
  const std::string given(name);
  if (order < 1 || order > kSlotCount) {
    Fail(kIndexParameter,
         "Indexdatei-Anordnungsparameter außer Reichweite [Set_Index_To(<>,"_cp437 + given + "," +
             std::to_string(order) + ")]");
  }
  if (support::TrimRight(name).empty()) {
    CloseIndex(CurrentAreaNumber(), order);
    return;
  }
  const IndexName parsed = ParseIndexName(name);
  const std::string tag =
      "[SET_INDEX_TO(<>," + UpperAscii(given) + "," + std::to_string(order) + ")]";
  if (!key_function) {
    Fail(kIndexParameter, "Versuch die Indexdatei mit NIL-Zeiger zu öffnen. "_cp437 + tag);
  }
  if (db::TableName().empty()) {
    Fail(kNoTable, "Versuch die Indexdatei "_cp437 + parsed.Path +
                       " ohne offene DBF Datei zu öffnen. "_cp437 + tag);
  }
  IndexModule& m = Module();
  m.NavigationOrder = order;
  CloseIndex(CurrentAreaNumber(), order);
  OpenIndex(key_function, parsed.Path, order, !parsed.NoCache, parsed.Soundex, parsed.Descending);
  m.NavigationOrder = 1;
  RefreshCurrentKeys();
}

std::uint8_t CurrentOrderOf() {
  if (db::TableName().empty()) {
    Fail(kNoTable, "Keine Datei im aktuellen Arbeitsbereich geöffnet [CurrentOrder]"_cp437);
  }
  const AreaIndexes& area = CurrentAreaIndexes();
  return AreaHasIndex(area) ? area.CurrentOrderTable : 0;
}

void SetOrderTo(int order) {
  support::ErrorResult = 0;
  const std::string tag = " [SET_ORDER_TO(" + std::to_string(order) + ")]";
  const std::string table_name = db::TableName();
  if (table_name.empty()) {
    Fail(kNoTable, "Keine Datei im aktuellen Arbeitsbereich geöffnet"_cp437 + tag);
  }
  AreaIndexes& area = CurrentAreaIndexes();
  const std::string dbf = " (DBF=" + table_name + ")";
  if (area.Slot[1] == nullptr)
    Fail(kIndexNotOpen, "Primärer Index nicht geöffnet."_cp437 + dbf + tag);
  if (order < 1 || order > kSlotCount) {
    Fail(kIndexParameter, "Unzulässige Indexdatei-Folge: SET_ORDER_TO."_cp437 + dbf + tag);
  }
  if (order == CurrentOrderOf()) return;
  const std::size_t chosen = static_cast<std::size_t>(order);
  if (area.OpeningOrder[chosen] == nullptr) {
    Fail(kIndexNotOpen, "Indexdatei nicht geöffnet.."_cp437 + dbf + tag);
  }
  const bool was_at_end = area.Slot[1]->AtEnd;
  DetachCursor(*area.Slot[1]);

  area.Slot = area.OpeningOrder;
  std::swap(area.Slot[1], area.Slot[chosen]);
  IndexFile& controlling = *area.Slot[1];
  DetachCursor(controlling);
  for (NodeImage& entry : area.Cache) entry = NodeImage{};

  // The order is the new one from here on, also when positioning on the
  // new controlling index fails below.
  area.CurrentOrderTable = static_cast<std::uint8_t>(order);
  IndexModule& m = Module();
  m.NavigationOrder = 1;
  if (db::RecCount() == 0) {
    RefreshCurrentKeys();
  } else if (was_at_end) {
    db::GoRecord(db::RecCount() + 1);
    FindLastRec();
    controlling.AtEnd = true;
    SetCursorPastEnd(controlling, controlling.Cursor->RecNo != 0 ? controlling.Cursor->Own : 0);
    RefreshCurrentKeys();
  } else {
    SyncIndexToRecord();
    RefreshCurrentKeys();
  }
}

void Reindex() {
  const std::string table_name = db::TableName();
  if (table_name.empty()) {
    Fail(kNoTable, "Keine Datei im aktuellen Arbeitsbereich geöffnet [REINDEX]"_cp437);
  }
  AreaIndexes& area = CurrentAreaIndexes();
  if (!AreaHasIndex(area)) {
    Fail(kIndexNotOpen, "Keine Indexdatei geöfnnet mit "_cp437 + table_name + " [REINDEX]");
  }
  const std::uint8_t remembered = CurrentOrderOf();
  // With its own recovery point: the indexes are stale (that is why they
  // are rebuilt), so positioning on index 1 may fail; the rebuild goes on.
  Guarded([] { SetOrderTo(1); });
  support::ErrorResult = 0;
  // The builds sort in whatever memory is free: the node copies of the
  // files still open give theirs back (the rebuilt files start afresh).
  for (const auto& file : area.Owned) file->NodeCopies.Release();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const IndexFile* file = area.Slot[static_cast<std::size_t>(slot)];
    if (file == nullptr) continue;
    const bool had_cache = !area.Cache.empty();
    const std::string options =
        std::string(file->Soundex ? " SOUNDEX" : "") + (file->Descending ? " DESCENDING" : "");
    const table::KeyFunction key_function = file->KeyFunc;
    const std::string name = file->Name;
    CloseIndex(CurrentAreaNumber(), slot);
    BuildIndex(key_function, name + options);
    SetIndexTo(key_function, name + options + (had_cache ? "" : " NOCACHE"), slot);
  }
  SetOrderTo(remembered);
}

}  // namespace ndx
