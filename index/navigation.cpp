// Key lookup and ordered navigation on the index in slot NavigationOrder.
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

constexpr int kKeyNotInIndex = 212;

// The first key.size() characters of the cursor's key.
std::string_view Prefix(const IndexFile& file, std::string_view key) {
  return file.Cursor->Key().substr(0, key.size());
}

// Counts the steps of one walk through the tree; a walk longer than the
// file has nodes can only go round a cycle of a damaged file.
class WalkGuard {
 public:
  explicit WalkGuard(const IndexFile& file) : file_(file) {}
  void Step() {
    // Records counts the header, record 0, too, so a proper walk stays below the limit: with
    // Records at 6 there are five nodes, and the seventh step fails.
    if (++steps_ > file_.Records) FailCorrupt(file_, " (Zyklus im Baum).");
  }

 private:
  const IndexFile& file_;
  std::int32_t steps_ = 0;
};

}  // namespace

// A step down checks the link back and the order of the two keys, a step
// up that the parent links to where the walk came from: on a damaged file
// a walk then either stays on a proper tree or stops with 222, and the
// in-order walk can never come round to a node it has passed.
void Descend(IndexFile& file, bool right) {
  // A copy, because LoadNode may read the child into the very buffer the cursor points to.
  const NodeImage parent = *file.Cursor;
  LoadNode(file, right ? parent.Right : parent.Left);
  const int c = CompareKeys(file.Cursor->Key(), parent.Key());
  // Left keys are strictly smaller, right keys equal or greater, so duplicates lie to the right;
  // the climbs in NextKey and PrevKey rely on this.
  if (file.Cursor->Parent != parent.Own || (right ? c < 0 : c >= 0)) {
    FailCorrupt(file, " (Knoten " + std::to_string(file.Cursor->Own) + ").");
  }
}

void Climb(IndexFile& file) {
  const std::int32_t child = file.Cursor->Own;
  LoadNode(file, file.Cursor->Parent);
  if (file.Cursor->Left != child && file.Cursor->Right != child) {
    FailCorrupt(file, " (Knoten " + std::to_string(file.Cursor->Own) + ").");
  }
}

namespace {

void Leftmost(IndexFile& file) {
  WalkGuard guard(file);
  while (file.Cursor->Left != 0) {
    guard.Step();
    Descend(file, false);
  }
}

void Rightmost(IndexFile& file) {
  WalkGuard guard(file);
  while (file.Cursor->Right != 0) {
    guard.Step();
    Descend(file, true);
  }
}

std::string TransformSearchKey(const IndexFile& file, std::string_view key) {
  std::string transformed = file.Soundex      ? SoundexCode(key)
                            : file.Descending ? InvertKey(key)
                                              : std::string(key);
  // A search longer than the stored keys could never equal a prefix: with KeyLength 10, twelve
  // characters are cut to ten.
  if (transformed.size() > file.KeyLength) transformed.resize(file.KeyLength);
  return transformed;
}

// Points the cursor back at a remembered position.
void ReturnTo(IndexFile& file, const NodeImage& position) {
  // Own is -1 after the last key, where the parent is needed for the way back; 0 marks an image
  // that holds no node, which leads to the root.
  if (position.Own == -1) {
    SetCursorPastEnd(file, position.Parent);
  } else if (position.Own > 0) {
    LoadNode(file, position.Own);
  } else {
    LoadNode(file, 1);
  }
}

IndexFile& NavigationFile(const char* operation) {
  IndexFile* file = NavFile();
  if (file == nullptr) Fail(kIndexNotOpen, "Indexdatei nicht geöffnet. ["_cp437 + operation + "]");
  return *file;
}

// The node of the last key, as the parent of the position after it.
std::int32_t LastKeyNode(const IndexFile& file) {
  // A root without a key has record number 0; parent 0 then sends NextKey to the first key and
  // tells PrevKey that nothing comes before.
  return file.Cursor->RecNo != 0 ? file.Cursor->Own : 0;
}

// The first or last key: from the root down the outer edge of the tree.
std::int32_t FindOuterRec(const char* context, void (*walk_down)(IndexFile&)) {
  IndexFile& file = NavigationFile(context);
  LoadNode(file, 1);
  walk_down(file);
  file.AtBeginning = file.Header.First == 0;
  file.AtEnd = file.Header.Last == 0;
  return file.Cursor->RecNo;
}

}  // namespace

// Descends to some node whose key begins with the search key, backs up to the first such key and,
// for slot 1, steps on to a visible record. FoundFlag holds the result; a miss moves table and
// cursor past the end unless InternalSeek is set. An empty key or table leaves the cursor alone.
void Find(std::string_view key) {
  IndexModule& m = Module();
  support::ErrorResult = 0;
  const std::string table_name = db::TableName();
  if (table_name.empty()) Fail(kNoTable, "[FIND]");
  IndexFile* found_file = NavFile();
  if (found_file == nullptr) {
    Fail(kIndexNotOpen, "Indexdatei nicht geöffnet. beim Suchen von \""_cp437 + std::string(key) +
                            "\" in " + table_name + " [FIND]");
  }
  IndexFile& file = *found_file;
  FoundFlag = false;
  if (key.empty() || db::RecCount() == 0) return;
  if (file.Records < 1) FailCorrupt(file, " [FIND]");

  const NodeImage start = *file.Cursor;
  NodeImage candidate = start;
  LoadNode(file, 1);
  if (file.Cursor->RecNo != 0) candidate = *file.Cursor;
  const std::string search = TransformSearchKey(file, key);

  bool found = false;
  WalkGuard guard(file);
  for (;;) {
    guard.Step();
    // Only as many characters as were searched for count: "MEI" equals "MEIER", while "MEJ" is
    // greater and goes right.
    const int c = CompareKeys(search, Prefix(file, search));
    if (c == 0) {
      found = true;
      break;
    }
    const std::int32_t child = c > 0 ? file.Cursor->Right : file.Cursor->Left;
    if (child == 0) break;
    Descend(file, c > 0);
    if (m.SoftSeek && file.Cursor->RecNo > 0) candidate = *file.Cursor;
  }

  if (!found) {
    FoundFlag = false;
    ReturnTo(file, m.SoftSeek ? candidate : start);
  } else {
    FoundFlag = true;
    // The descent stops at the match nearest the root, which need not be the first in order. With
    // MA, MB, MC and the search M it may stop on MB, so PrevKey runs until a key differs or the
    // cursor stays put.
    WalkGuard back(file);
    for (;;) {
      back.Step();
      const std::int32_t before = file.Cursor->Own;
      PrevKey();
      if (file.Cursor->Own == before || Prefix(file, search) != search) break;
    }
    std::int32_t record = file.Cursor->RecNo;
    // The walk back went one key too far, unless it ended on the index's first key and that one
    // matches.
    if (Prefix(file, search) != search) record = NextKey();

    // SyncIndexToRecord sets InternalSeek when the table already stands on its record; the table
    // must not move then, nor hidden records be skipped.
    if (m.NavigationOrder == 1 && !m.InternalSeek) {
      bool visible = true;
      WalkGuard skip(file);
      for (;;) {
        skip.Step();
        db::GoRecord(record);
        visible = db::RecordVisible();
        if (visible) break;
        const std::int32_t before = file.Cursor->Own;
        record = NextKey();
        // Matches are adjacent in key order, so the first key that differs, or a cursor that no
        // longer moves, ends the search.
        if (file.Cursor->Own == before || Prefix(file, search) != search) break;
      }
      if (!visible) {
        FoundFlag = false;
        SetPastEnd();
        RefreshCurrentKeys();
        return;
      }
      RefreshCurrentKeys();
    }
  }
  if (!FoundFlag) SetPastEnd();
}

void SetPastEnd() {
  if (Module().InternalSeek) return;
  db::GoRecord(db::RecCount() + 1);
  // Called for the cursor, which LastKeyNode turns into the parent of the past-end position. AtEnd
  // is set only afterwards, since this call overwrites it.
  FindLastRec();
  IndexFile& file = NavigationFile("GoBottom/FindLastRec");
  file.AtEnd = true;
  SetCursorPastEnd(file, LastKeyNode(file));
}

std::int32_t FindFirstRec() {
  return FindOuterRec("GoTop/FindFirstRec", &Leftmost);
}

std::int32_t FindLastRec() {
  return FindOuterRec("GoBottom/FindLastRec", &Rightmost);
}

// On the last key the cursor stays where it is and AtEnd is set, so the loops in Find and
// SyncIndexToRecord notice the end by an unchanged Own.
std::int32_t NextKey() {
  IndexFile& file = NavigationFile("SKIP/NextKey");
  const std::int32_t record = file.Cursor->RecNo;
  if (db::RecCount() == 0) {
    file.AtEnd = true;
    file.AtBeginning = true;
    return record;
  }
  if (file.Cursor->Own == -1) {
    // After the last key nothing follows; before everything the first key.
    if (file.Cursor->Parent == 0) return FindFirstRec();
    file.AtEnd = true;
    return db::RecCount() + 1;
  }
  file.AtEnd = record == file.Header.Last;
  file.AtBeginning = false;
  if (file.AtEnd) return record;

  if (file.Cursor->Right != 0) {
    Descend(file, true);
    Leftmost(file);
  } else if (file.Cursor->Parent != 0) {
    const NodeImage start = *file.Cursor;
    const std::string_view key = start.Key();
    Climb(file);
    WalkGuard guard(file);
    // An ancestor with a smaller or equal key was left to the right on the way down. From 30,
    // right child of 20, itself left child of 40, the climb passes 20 and stops at 40.
    while (file.Cursor->Parent != 0 && CompareKeys(key, file.Cursor->Key()) >= 0) {
      guard.Step();
      Climb(file);
    }
    if (CompareKeys(key, file.Cursor->Key()) >= 0) ReturnTo(file, start);
  }
  return file.Cursor->RecNo;
}

std::int32_t PrevKey() {
  IndexFile& file = NavigationFile("SKIP/PrevKey");
  const std::int32_t record = file.Cursor->RecNo;
  if (db::RecCount() == 0) {
    file.AtEnd = true;
    file.AtBeginning = true;
    return record;
  }
  file.AtBeginning = record == file.Header.First && file.Cursor->Own != -1;
  file.AtEnd = false;
  if (file.AtBeginning) return record;

  if (file.Cursor->Left != 0) {
    Descend(file, false);
    Rightmost(file);
  } else if (file.Cursor->Parent != 0) {
    // Here Parent names the last key's node, which has no link back to -1; Climb would report
    // damage, so the node is loaded directly.
    if (file.Cursor->Own == -1) {
      LoadNode(file, file.Cursor->Parent);
      return file.Cursor->RecNo;
    }
    const NodeImage start = *file.Cursor;
    const std::string_view key = start.Key();
    Climb(file);
    WalkGuard guard(file);
    // Strict, unlike NextKey: an equal ancestor comes before this key, so the climb stops there.
    while (file.Cursor->Parent != 0 && CompareKeys(key, file.Cursor->Key()) < 0) {
      guard.Step();
      Climb(file);
    }
    if (CompareKeys(key, file.Cursor->Key()) < 0) ReturnTo(file, start);
  } else if (file.Cursor->Own == -1) {
    file.AtBeginning = true;
  }
  return file.Cursor->RecNo;
}

// Brings slot 1's cursor to the table's current record, by its key first and then by record number
// among equal keys. Where it searches, NavigationOrder is left at 1.
void SyncIndexToRecord() {
  IndexFile* controlling = SlotFile(1);
  if (controlling == nullptr) return;
  IndexFile& file = *controlling;
  IndexModule& m = Module();
  const std::int32_t recno = db::RecNo();
  if (recno > db::RecCount()) {
    m.NavigationOrder = 1;
    FindLastRec();
    file.AtEnd = true;
    SetCursorPastEnd(file, LastKeyNode(file));
    return;
  }
  if (recno == 0) {
    file.AtBeginning = true;
    file.AtEnd = true;
    SetCursorPastEnd(file, 0);
    return;
  }
  const std::string key = ComputeKey(file);
  if (key.size() != file.KeyLength) FailKeyLength(file, key, " [GO]");

  const bool saved_found = FoundFlag;
  const bool soundex = file.Soundex;
  const bool descending = file.Descending;
  // The destructor puts the flags back on every way out, an exception included.
  struct Restore {
    IndexFile& file;
    bool soundex, descending, found;
    ~Restore() {
      file.Soundex = soundex;
      file.Descending = descending;
      FoundFlag = found;
      Module().InternalSeek = false;
    }
  } restore{file, soundex, descending, saved_found};
  // The computed key is compared with stored keys as it is, so Find must not transform it.
  file.Soundex = false;
  file.Descending = false;
  m.InternalSeek = true;
  m.NavigationOrder = 1;

  // Put together only for an error: GO runs this for every record it goes to.
  const auto shown = [&] {
    return "\"" + support::TrimRight(key) + "\" nicht in Indexdatei: " + file.Name + ". [GO]";
  };
  Find(key);
  if (!FoundFlag) Fail(kKeyNotInIndex, "Schlüssel: "_cp437 + shown());
  WalkGuard guard(file);
  // Find stops on the first of equal keys. With records 4, 9 and 12 in that order under one key
  // and recno 9, one NextKey gets there.
  while (file.Cursor->Key() == key && file.Cursor->RecNo != recno) {
    guard.Step();
    const std::int32_t before = file.Cursor->Own;
    NextKey();
    if (file.Cursor->Own == before) break;
  }
  if (file.Cursor->Key() != key || file.Cursor->RecNo != recno) {
    Fail(kKeyNotInIndex, "Datensatz mit Schlüssel: "_cp437 + shown());
  }
}

}  // namespace ndx
