// Key maintenance when the table engine appends or rewrites a record: the
// hooks and the tree operations under them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "index/index.h"
#include "index/key_changes.h"
#include "index/node_io.h"
#include "index/operations.h"
#include "index/rebalance.h"
#include "index/recovery.h"
#include "index/table_link.h"
#include "platform/cp437.h"

namespace ndx {
namespace {

constexpr int kInternalError = 254;

[[noreturn]] void FailDelete(const IndexFile& file, const char* line) {
  Fail(kInternalError,
       "Fehler beim Knotenlöschen:  L:"_cp437 + std::string(line) + " " + file.Name);
}

NodeImage Read(IndexFile& file, std::int32_t n) {
  NodeImage image;
  ReadNode(file, n, image);
  return image;
}

void SetParent(IndexFile& file, std::int32_t n, std::int32_t parent) {
  if (n == 0) return;
  NodeImage node = Read(file, n);
  node.Parent = parent;
  WriteNode(file, n, node);
}

// Replaces the parent's link to `from` by `to`.
void Relink(IndexFile& file, std::int32_t parent, std::int32_t from, std::int32_t to,
            const char* line) {
  NodeImage node = Read(file, parent);
  if (node.Right == from) {
    node.Right = to;
  } else if (node.Left == from) {
    node.Left = to;
  } else {
    FailDelete(file, line);
  }
  WriteNode(file, parent, node);
}

void Free(IndexFile& file, std::int32_t n, const char* line) {
  if (Module().FreedNode != 0) FailDelete(file, line);
  Module().FreedNode = n;
}

// Room for every slot in place: gathering keys allocates nothing but them.
class SlotKeys {
 public:
  void Add(IndexFile* file, std::string key) { entries_[count_++] = {file, std::move(key)}; }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.begin() + count_; }

 private:
  std::array<std::pair<IndexFile*, std::string>, kSlotCount> entries_;
  std::ptrdiff_t count_ = 0;
};

// The keys of every open index of the current area for the current record,
// each checked for its file's key length.
SlotKeys KeysOfCurrentRecord(const char* tail) {
  SlotKeys keys;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    IndexFile* file = SlotFile(slot);
    if (file == nullptr) continue;
    std::string key = ComputeKey(*file);
    if (key.size() != file->KeyLength) FailKeyLength(*file, key, tail);
    keys.Add(file, std::move(key));
  }
  return keys;
}

// Rotation for a root N with one child C (number x): C's record and key
// move into node 1, N's into node x below it; then x is the node to delete.
void RotateRoot(IndexFile& file, const NodeImage& root) {
  const bool right = root.Right != 0;
  const std::int32_t x = right ? root.Right : root.Left;
  const NodeImage child = Read(file, x);
  const std::int32_t cl = child.Left;
  const std::int32_t cr = child.Right;

  NodeImage top = child;
  top.Own = 1;
  top.Parent = 0;
  NodeImage below = root;
  below.Own = x;
  below.Parent = 1;
  if (right) {
    top.Left = x;
    top.Right = cr;
    below.Left = 0;
    below.Right = cl;
  } else {
    top.Left = cl;
    top.Right = x;
    below.Left = cr;
    below.Right = 0;
  }
  WriteNode(file, x, below);
  WriteNode(file, 1, top);
  SetParent(file, cl, right ? x : 1);
  SetParent(file, cr, right ? 1 : x);
  LoadNode(file, x);
  file.NodeBuffer = *file.Cursor;
  file.Cursor = &file.NodeBuffer;
}

// Works on the stored keys of one file: navigation on its slot, FIND
// without transforming the key again (it is stored transformed) and
// without moving the table; all of it restored on leaving.
class OnStoredKeys {
 public:
  explicit OnStoredKeys(IndexFile& file)
      : file_(file), soundex_(file.Soundex), descending_(file.Descending), found_(FoundFlag) {
    file.Soundex = false;
    file.Descending = false;
    Module().InternalSeek = true;
    Module().NavigationOrder = SlotOf(file);
  }
  ~OnStoredKeys() {
    file_.Soundex = soundex_;
    file_.Descending = descending_;
    FoundFlag = found_;
    Module().NavigationOrder = 1;
    Module().InternalSeek = false;
  }
  OnStoredKeys(const OnStoredKeys&) = delete;
  OnStoredKeys& operator=(const OnStoredKeys&) = delete;

 private:
  IndexFile& file_;
  bool soundex_;
  bool descending_;
  bool found_;
};

// Puts the cursor on the node that stores `key` for the current record.
void SeekStoredKey(IndexFile& file, const std::string& key) {
  const std::string missing =
      "Gespeicherter Schlüssel "_cp437 + key + " nicht gefunden. " + file.Name + " [REPLACE]";
  Find(key);
  if (!FoundFlag) Fail(kInternalError, missing);
  const std::int32_t recno = db::RecNo();
  for (std::int32_t steps = 0; file.Cursor->RecNo != recno; ++steps) {
    if (steps > file.Records) FailCorrupt(file, " (Zyklus im Baum).");
    const std::int32_t before = file.Cursor->Own;
    NextKey();
    if (file.Cursor->Own == before || file.Cursor->Key() != key) Fail(kInternalError, missing);
  }
}

// The current record's key `from` becomes `to`, in one batch of writes.
void MoveKey(IndexFile& file, const std::string& from, const std::string& to) {
  NodeWriteBatch batch(file);
  if (db::RecCount() == 1) {
    file.Hints.Clear();
    LoadNode(file, 1);
    file.Cursor->SetKey(to);
    file.CurrentKey = to;
    WriteCursorNode(file);
  } else {
    const OnStoredKeys on(file);
    SeekStoredKey(file, from);
    DeleteNode(file);
    InsertKey(file, to);
  }
  batch.Complete();
}

// Takes the current record's key out again after AppendKeys stored it, in
// one batch of writes.
void RemoveKey(IndexFile& file, const std::string& key) {
  NodeWriteBatch batch(file);
  if (db::RecCount() == 1) {
    // Back to the placeholder root of the empty index.
    file.Hints.Clear();
    NodeImage& root = file.NodeBuffer;
    root = NodeImage{};
    root.Own = 1;
    root.KeyLen = file.KeyLength;
    file.Cursor = &root;
    WriteNode(file, 1, root);
  } else {
    const OnStoredKeys on(file);
    SeekStoredKey(file, key);
    DeleteNode(file);
    // The freed node stays unused: several files may give one back.
    Module().FreedNode = 0;
  }
  batch.Complete();
}

}  // namespace

void RefreshCurrentKeys() {
  for (auto& [file, key] : KeysOfCurrentRecord(" [REPLACE/APPEND]")) {
    file->CurrentKey = std::move(key);
  }
}

// A change of keys goes into every index or into none: when it is
// abandoned in one file, the files it already changed are brought back
// (key_changes.h).
void AppendKeys() {
  SlotKeys keys = KeysOfCurrentRecord("");
  KeyChanges done(true);
  for (auto& [file, key] : keys) {
    const FileBefore before(*file);
    try {
      NodeWriteBatch batch(*file);
      ++file->Header.KeyCount;
      HeaderChanged(*file);
      InsertKey(*file, key);
      batch.Complete();
    } catch (const IndexAbort&) {
      before.Abandoned(*file);
      done.TakeBack([](IndexFile& changed, const std::string& stored, const std::string&) {
        RemoveKey(changed, stored);
      });
      throw;
    }
    done.Add(*file, key, {}, before);
  }
}

void MarkIndexesChanging() {
  // An index left damaged by an earlier failure would take the change
  // wrongly, or refuse it: it is built afresh first. The builds sort in
  // whatever memory is free, so every file gives its node copies back.
  bool rebuilt = false;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    IndexFile* file = SlotFile(slot);
    if (file == nullptr || !file->Damaged) continue;
    if (!rebuilt) {
      for (const auto& owned : CurrentAreaIndexes().Owned) owned->NodeCopies.Release();
    }
    rebuilt = true;
    RebuildInPlace(*file);
  }
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    IndexFile* file = SlotFile(slot);
    if (file != nullptr && !file->MarkedUnfinished) WriteIndexHeader(*file, false);
  }
  if (rebuilt) RefreshCurrentKeys();
}

void MarkIndexesDamaged() {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (IndexFile* file = SlotFile(slot)) file->Damaged = true;
  }
}

void InsertKey(IndexFile& file, const std::string& key) {
  IndexModule& m = Module();
  if (db::RecCount() == 1) {
    file.Hints.Clear();
    file.AtBeginning = true;
    file.AtEnd = true;
    file.Header.First = 1;
    file.Header.Last = 1;
    file.Header.KeyCount = 1;
    file.Header.Levels = 1;
    HeaderChanged(file);
    NodeImage& node = file.NodeBuffer;
    node = NodeImage{};
    node.RecNo = 1;
    node.Own = 1;
    node.SetKey(key);
    file.Cursor = &node;
    WriteNode(file, 1, node);
    return;
  }
  FindLeaf(file, key);
  const std::int32_t depth = AttachNode(file, key);
  file.Modified = true;
  if (m.AtLastFlag && !m.AttachedLeft) {
    file.Header.Last = db::RecNo();
    HeaderChanged(file);
  }
  if (m.AtFirstFlag && m.AttachedLeft) {
    file.Header.First = db::RecNo();
    HeaderChanged(file);
  }
  file.AtEnd = false;
  const std::int32_t deepest = KeepBalanced(file, file.Cursor->Own, depth);
  if (file.Header.Levels != 0) file.Header.Levels = std::max(file.Header.Levels, deepest + 1);
}

void FindLeaf(IndexFile& file, const std::string& key) {
  // From a remembered node whose range holds the key the descent reaches
  // the leaf it reaches from the root.
  InsertHints::Start& descent = file.Hints.Begin(key);
  LoadNode(file, descent.Node);
  for (std::int32_t steps = 0;; ++steps) {
    if (steps > file.Records) FailCorrupt(file, " (Zyklus im Baum).");
    const NodeImage& node = *file.Cursor;
    const bool right = CompareKeys(key, node.Key()) >= 0;
    descent.Range.Narrow(node.Key(), right);
    if ((right ? node.Right : node.Left) == 0) break;
    Descend(file, right);
    ++descent.Depth;
  }
  IndexModule& m = Module();
  m.AtLastFlag = file.Cursor->RecNo == file.Header.Last;
  m.AtFirstFlag = file.Cursor->RecNo == file.Header.First;
}

std::int32_t AttachNode(IndexFile& file, const std::string& key) {
  IndexModule& m = Module();
  std::int32_t number = file.Records;
  if (m.FreedNode != 0) {
    number = m.FreedNode;
    m.FreedNode = 0;
  }
  NodeImage& leaf = *file.Cursor;
  m.AttachedLeft = CompareKeys(key, leaf.Key()) < 0;
  (m.AttachedLeft ? leaf.Left : leaf.Right) = number;
  WriteCursorNode(file);

  NodeImage node;
  node.SetKey(key);
  node.Own = number;
  node.RecNo = db::RecNo();
  node.Parent = leaf.Own;
  file.NodeBuffer = node;
  file.Cursor = &file.NodeBuffer;
  WriteNode(file, number, file.NodeBuffer);
  if (UsesCache(file) && number <= kCacheEntries) {
    file.Cursor = &CurrentAreaIndexes().Cache[static_cast<std::size_t>(number - 1)];
  }
  return file.Hints.Attached(number);
}

void ReplaceKeys() {
  // Every key is computed and checked before any file changes.
  SlotKeys keys = KeysOfCurrentRecord(" [REPLACE]");
  KeyChanges done(false);
  for (auto& [file, key] : keys) {
    if (key == file->CurrentKey) continue;
    const FileBefore before(*file);
    const std::string previous = file->CurrentKey;
    try {
      MoveKey(*file, previous, key);
    } catch (const IndexAbort&) {
      before.Abandoned(*file);
      done.TakeBack([](IndexFile& changed, const std::string& stored, const std::string& old) {
        MoveKey(changed, stored, old);
        changed.CurrentKey = old;
      });
      throw;
    }
    done.Add(*file, key, previous, before);
  }
}

void DeleteNode(IndexFile& file) {
  // A deletion relinks nodes and moves keys: no remembered range holds.
  file.Hints.Clear();
  const NodeImage removed = *file.Cursor;
  if (db::RecCount() == 1) {
    file.Header.First = 0;
    file.Header.Last = 0;
    HeaderChanged(file);
  } else {
    if (removed.RecNo == file.Header.First) {
      file.Header.First = NextKey();
      HeaderChanged(file);
      LoadNode(file, removed.Own);
    }
    if (removed.RecNo == file.Header.Last) {
      file.Header.Last = PrevKey();
      HeaderChanged(file);
      LoadNode(file, removed.Own);
    }
  }
  file.NodeBuffer = *file.Cursor;
  file.Cursor = &file.NodeBuffer;

  if (file.Cursor->Parent == 0 && !(file.Cursor->Left != 0 && file.Cursor->Right != 0)) {
    if (file.Cursor->Left == 0 && file.Cursor->Right == 0) FailCorrupt(file, " (Knoten 1).");
    RotateRoot(file, *file.Cursor);
  }

  const NodeImage n = *file.Cursor;
  if (n.Left == 0 && n.Right == 0) {
    Relink(file, n.Parent, n.Own, 0, "1644");
    Free(file, n.Own, "1651");
    return;
  }
  if (n.Left == 0 || n.Right == 0) {
    const std::int32_t child = n.Right != 0 ? n.Right : n.Left;
    SetParent(file, child, n.Parent);
    Relink(file, n.Parent, n.Own, child, "1686");
    Free(file, n.Own, "1692");
    return;
  }

  // Two children: the successor S (leftmost of the right subtree) takes
  // N's place; S's own node is freed.
  NodeImage s = Read(file, n.Right);
  for (std::int32_t steps = 0; s.Left != 0; ++steps) {
    if (steps > file.Records) FailCorrupt(file, " (Zyklus im Baum).");
    s = Read(file, s.Left);
  }
  if (s.RecNo == n.RecNo) FailDelete(file, "1708");
  if (s.Left != 0) FailDelete(file, "1715");
  Relink(file, s.Parent, s.Own, s.Right, "1738");
  SetParent(file, s.Right, s.Parent);
  NodeImage again = Read(file, n.Own);
  again.SetKey(s.Key());
  again.RecNo = s.RecNo;
  WriteNode(file, n.Own, again);
  Free(file, s.Own, "1760");
}

}  // namespace ndx
