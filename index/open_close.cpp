// Opening and closing one index file, and the checks around it.
#include <algorithm>
#include <cctype>
#include <vector>

#include "index/index.h"
#include "index/node_io.h"
#include "index/operations.h"
#include "index/rebalance.h"
#include "index/recovery.h"
#include "index/table_link.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/work_areas.h"

namespace ndx {
namespace {

constexpr int kInternalError = 254;
constexpr int kWrongVersion = 223;
const std::string kCrLf = "\r\n";

// Compares without regard to case. The cast to unsigned char is needed because toupper is
// undefined for negative char values, which bytes above 127 can be.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// Removes the first occurrence of option (found in the upper-cased copy).
bool TakeOption(std::string& text, std::string& upper, std::string_view option) {
  // The offset found in upper is used in text as well, so both must keep the same length: every
  // erase is done on both.
  const auto at = upper.find(option);
  if (at == std::string::npos) return false;
  text.erase(at, option.size());
  upper.erase(at, option.size());
  return true;
}

// The table file name of another area (the current one is restored).
std::string TableNameOfArea(int area) {
  // TableName takes no area, so CurrentArea is switched for the length of the call.
  const std::uint8_t saved = table::CurrentArea;
  table::CurrentArea = static_cast<std::uint8_t>(area);
  std::string name = db::TableName();
  table::CurrentArea = saved;
  return name;
}

// Gives back what an open took and empties the slot.
void Release(int area_number, int slot, IndexFile* file) {
  // Also undoes an open that failed half way, so the handle may still be kNoHandle. Slot 1 carries
  // the area's node cache and scratch node, which go with it.
  AreaIndexes& area = Module().Areas[static_cast<std::size_t>(area_number)];
  auto& fs = platform::Current().files();
  if (file->File != platform::kNoHandle) fs.Close(file->File);
  if (slot == 1) {
    area.Cache.clear();
    area.CacheCharge.Release();
    area.Scratch.reset();
    area.ScratchCharge.Release();
  }
  for (IndexFile*& entry : area.Slot) {
    if (entry == file) entry = nullptr;
  }
  for (IndexFile*& entry : area.OpeningOrder) {
    if (entry == file) entry = nullptr;
  }
  // This destroys the file object, so the plain pointers in Slot and OpeningOrder are cleared
  // first, and the caller must not use file afterwards.
  std::erase_if(area.Owned, [file](const auto& owned) { return owned.get() == file; });
  if (area.Owned.empty()) area.CurrentOrderTable = 1;
}

// Puts the file at its opening position; a file still open elsewhere that
// held that position moves to a free one, so every open file keeps one.
void RecordOpeningOrder(AreaIndexes& area, int slot, IndexFile* file) {
  // If position 2 holds an open file B and position 3 is the first empty one, a file opened in
  // slot 2 takes position 2 and B moves to 3.
  IndexFile* displaced = area.OpeningOrder[static_cast<std::size_t>(slot)];
  area.OpeningOrder[static_cast<std::size_t>(slot)] = file;
  if (displaced == nullptr) return;
  for (int k = 1; k <= kSlotCount; ++k) {
    if (area.OpeningOrder[static_cast<std::size_t>(k)] == nullptr) {
      area.OpeningOrder[static_cast<std::size_t>(k)] = displaced;
      return;
    }
  }
}

// The 21 header bytes of the named file; refuses files that are not
// finished index files of a key length the engine can hold.
IndexHeader ReadHeaderOf(const std::string& name) {
  auto& fs = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  std::uint8_t bytes[kHeaderBytes] = {};
  std::size_t got = 0;
  int rc = fs.Open(name, platform::Access::kRead, platform::Share::kDenyNone, h);
  // The handle is closed before any Fail below, so no refusal leaves it open. A file shorter than
  // the header is caught by the test of got.
  if (rc == 0) {
    rc = fs.Read(h, bytes, sizeof bytes, got);
    fs.Close(h);
  }
  if (rc != 0) Fail(rc, "Fehler beim Lesen der Indexdatei: " + name);
  const std::string corrupt = "Beschädigte Indexdatei. "_cp437 + name;
  if (got != sizeof bytes) Fail(kCorruptIndex, corrupt + " (Invalid node size).");
  const IndexHeader header = DecodeHeader(bytes);
  // Tested before the version, so that an unfinished file is reported as 222 and not as a wrong
  // version, 223.
  if (header.Version == kUnfinishedMark) {
    Fail(kCorruptIndex, corrupt + " (nicht vollständig geschrieben oder nicht geschlossen)."_cp437);
  }
  if (header.Version != kVersionMark) Fail(kWrongVersion, "Inkorrekte Indexversion: " + name);
  // The node size is computed from this length later, so it is bounded here.
  if (header.KeyLength > kMaxKeyLength) Fail(kCorruptIndex, corrupt + " (Invalid node size).");
  return header;
}

// The records of an opened file (header included), refusing a file that
// cannot hold the tree its header describes: one cut off (a last node
// only partly there, or fewer nodes than keys), or one with more nodes
// than node numbers reach (every new node is numbered by the count).
std::int32_t FileRecords(const IndexFile& file, std::int64_t size) {
  const auto node_size = static_cast<std::int64_t>(file.NodeSize);
  const std::int64_t records = size / node_size;
  if (records >= INT32_MAX) FailCorrupt(file, " (mehr Knoten als adressierbar).");
  // Record 0 is the header and an empty tree still has node 1, so at least two records are needed.
  // Ten keys need 11 records: with a node size of 512 that is 5632 bytes, and 5700 bytes are
  // refused for the remainder.
  const std::int64_t needed = std::max<std::int64_t>(file.Header.KeyCount, 1) + 1;
  if (size % node_size != 0 || records < needed) {
    FailCorrupt(file, " (Datei kürzer als ihre Knoten)."_cp437);
  }
  return static_cast<std::int32_t>(records);
}

}  // namespace

// Strips the options, in whatever order they stand, then splits the rest into directory and file
// name. "data\kunden NOCACHE" sets NoCache and gives "data\KUNDEN.IND" to FullPath: only the file
// name is upper-cased, the directory keeps its case.
IndexName ParseIndexName(std::string_view name) {
  IndexName parsed;
  std::string text(name);
  std::string upper = UpperAscii(text);
  parsed.NoCache = TakeOption(text, upper, " NOCACHE");
  parsed.Soundex = TakeOption(text, upper, " SOUNDEX");
  parsed.Descending = TakeOption(text, upper, " DESCENDING");
  text = support::TrimRight(text);
  // For an empty text find_first_not_of gives npos; min turns that into a length of 0.
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  const std::size_t base =
      text.find_last_of("\\/:") == std::string::npos ? 0 : text.find_last_of("\\/:") + 1;
  std::string file = UpperAscii(text.substr(base));
  // Only the part after the last separator is searched, so a dot in a directory name does not
  // suppress the extension.
  if (file.find('.') == std::string::npos) file += ".IND";
  parsed.Path = platform::Current().files().FullPath(text.substr(0, base) + file);
  return parsed;
}

// Compares with the names as stored at opening and resolves no path, so name must come in the same
// form, as ParseIndexName gives it.
bool IndexOpenAnywhere(const std::string& name) {
  for (int area = 1; area <= kAreaCount; ++area) {
    for (IndexFile* file : Module().Areas[static_cast<std::size_t>(area)].Slot) {
      if (file != nullptr && SameName(file->Name, name)) return true;
    }
  }
  return false;
}

void CheckIndexNotOpen(int slot, bool creating, const std::string& name) {
  const int current = CurrentAreaNumber();
  for (int area = 1; area <= kAreaCount; ++area) {
    const AreaIndexes& indexes = Module().Areas[static_cast<std::size_t>(area)];
    for (int k = 1; k <= kSlotCount; ++k) {
      const IndexFile* file = indexes.Slot[static_cast<std::size_t>(k)];
      if (file == nullptr || !SameName(file->Name, name)) continue;
      // The same name in the very slot being worked on is no conflict here; OpenIndex refuses an
      // occupied slot by its own test.
      if (area == current && k == slot) continue;
      Fail(kIndexParameter,
           "Indexdatei bereits geöffnet: "_cp437 + name + " für "_cp437 + TableNameOfArea(area) +
               kCrLf +
               (creating ? "Versuch Indexdatei gleichen Namens zu erstellen für "_cp437
                         : "Versuch Indexdatei gleichen Namens zu öffnen für "_cp437) +
               db::TableName() + ". [Index_On]");
    }
  }
}

// Works in two stages. Up to the point where the file enters area.Owned, a failure only has to
// drop local objects; from the try on, an IndexAbort is undone by Release, which closes the handle
// and empties the slot. NavigationOrder is restored on both ways out.
void OpenIndex(const table::KeyFunction& key_function, const std::string& name, int slot,
               bool cache_wanted, bool soundex, bool descending) {
  auto& fs = platform::Current().files();
  auto& heap = platform::Current().heap();
  CheckIndexNotOpen(slot, false, name);

  // A trial opening for reading and writing, closed at once: a file that is absent or
  // write-protected is reported before memory is charged or the slot is touched.
  platform::FileHandle probe = platform::kNoHandle;
  if (const int rc = fs.Open(name, platform::Access::kReadWrite, platform::Share::kDenyNone, probe);
      rc != 0) {
    Fail(rc, "Unfähig die Indexdatei: "_cp437 + name + " zu öffnen"_cp437);
  }
  if (const int rc = fs.Close(probe); rc != 0) {
    Fail(rc, "Fehler beim Schließen der Indexdatei: "_cp437 + name);
  }

  AreaIndexes& area = CurrentAreaIndexes();
  const std::size_t at = static_cast<std::size_t>(slot);
  if (area.Slot[at] != nullptr) {
    Fail(kInternalError, "Interner Fehler: IND-Zeiger bereits zugewiesen L:1145.");
  }
  const std::string no_memory = "Zu wenig Speicher zum Öffnen der Indexdatei: "_cp437 + name;
  if (heap.MaxAvail() <= kIndexFileBytes) Fail(kOutOfMemory, no_memory);
  auto owned = std::make_unique<IndexFile>();
  IndexFile* file = owned.get();
  file->Charge = platform::HeapBlock(kIndexFileBytes);
  file->Name = name;
  // Slot 1 is the controlling index, and the area's scratch node and cache are set up with it. The
  // scratch node is required; the cache is optional, and with too little memory the opening goes
  // on without it.
  if (slot == 1) {
    if (heap.MaxAvail() <= kNodeImageBytes) Fail(kOutOfMemory, no_memory);
    if (!area.Cache.empty()) {
      Fail(kInternalError, "Interner Fehler: Cache bereits zugewiesen  (L1275).");
    }
    area.Scratch = std::make_unique<NodeImage>();
    area.ScratchCharge = platform::HeapBlock(kNodeImageBytes);
    if (cache_wanted && heap.MaxAvail() > kCacheBytes) {
      area.CacheCharge = platform::HeapBlock(kCacheBytes);
      area.Cache.assign(kCacheEntries, NodeImage{});
    }
  }
  // Owned holds the object; Slot, OpeningOrder and the local pointer only refer to it. The object
  // itself stays where it is when the unique_ptr moves.
  area.Owned.push_back(std::move(owned));
  area.Slot[at] = file;
  RecordOpeningOrder(area, slot, file);
  file->Soundex = soundex;
  file->Descending = descending;

  IndexModule& m = Module();
  const int saved_order = m.NavigationOrder;
  try {
    // The header is read through a handle of its own, closed again before the exclusive opening
    // below. KeyLength must be known first, since NodeSize and then FileRecords depend on it.
    file->Header = ReadHeaderOf(name);
    file->KeyLength = file->Header.KeyLength;
    file->NodeSize = NodeSize(file->KeyLength);
    file->KeyFunc = key_function;
    if (const int rc =
            fs.Open(name, platform::Access::kReadWrite, platform::Share::kExclusive, file->File);
        rc != 0) {
      // Keeps Release from closing a handle that was never opened.
      file->File = platform::kNoHandle;
      Fail(rc, "Fehler beim Öffnen der Indexdatei: "_cp437 + name);
    }
    std::int64_t size = 0;
    if (const int rc = fs.Size(file->File, size); rc != 0) {
      Fail(rc, "Fehler beim Lesen der Indexdatei: " + name);
    }
    file->Records = FileRecords(*file, size);
    // Without a first or last node the tree is empty, and the position is at both ends at once.
    file->AtBeginning = file->Header.First == 0;
    file->AtEnd = file->Header.Last == 0;
    if (heap.MaxAvail() <= std::size_t{file->KeyLength} + 1) Fail(kOutOfMemory, no_memory);
    file->CurrentKeyCharge = platform::HeapBlock(std::size_t{file->KeyLength} + 1);
    file->Cursor = &file->NodeBuffer;
    // Must be set before FindFirstRec, which is given no slot.
    m.NavigationOrder = slot;
    // The index must hold one key for each record of the table; a table changed while this index
    // was closed shows up here if its record count differs.
    if (file->Header.KeyCount != db::RecCount()) {
      Fail(kCorruptIndex, "Beschädigte Indexdatei. "_cp437 + kCrLf +
                              "Unstimmigkeit beim Datensatz-Zählen zwischen "_cp437 + name +
                              " und " + db::TableName());
    }
    // A file without the figure of its levels (one written before the
    // figure was kept, or by another writer) is measured once: the close
    // writes the figure, so that later openings need not read every node.
    if (file->Header.Levels < 1 || file->Header.Levels >= file->Records) {
      // A file of 11 records has 10 nodes and so at most 10 levels: a figure of 0 or 11 is
      // measured, 10 is accepted.
      file->Header.Levels = MeasureLevels(*file);
      file->Modified = true;
    }
    if (db::RecCount() == 0) {
      // Node 1 is there even without keys, as FileRecords has demanded two records.
      LoadNode(*file, 1);
    } else {
      const std::int32_t first = FindFirstRec();
      // Only the controlling index moves the table to its first record; an index in another slot
      // leaves the table where it is.
      if (slot == 1) db::GoRecord(first);
    }
    // Tries the key function on the table's present position. A key of another length than the
    // file's means that expression and file do not belong together, and the opening is undone.
    const std::string key = ComputeKey(*file);
    if (key.size() != file->KeyLength) FailKeyLength(*file, key, " [Set_Index_To]");
    file->CurrentKey = key;
  } catch (const IndexAbort&) {
    Release(CurrentAreaNumber(), slot, file);
    m.NavigationOrder = saved_order;
    throw;
  }
  m.NavigationOrder = saved_order;
}

void CloseIndex(int area_number, int slot) {
  AreaIndexes& area = Module().Areas[static_cast<std::size_t>(area_number)];
  IndexFile* file = area.Slot[static_cast<std::size_t>(slot)];
  if (file == nullptr) return;
  bool header_failed = false;
  // An unchanged file is closed without a write. A damaged one is written too, but keeps the
  // unfinished mark, so ReadHeaderOf refuses it with 222 at the next opening.
  if (file->Modified || file->MarkedUnfinished || file->Damaged) {
    try {
      WriteIndexHeader(*file, true);
    } catch (const IndexAbort&) {
      // The failure is only noted, so that the handle is still closed and the slot emptied; it is
      // raised again afterwards and takes precedence over an error of the close.
      header_failed = true;
    }
  }
  // Copied because Release destroys the file object before the message below is built.
  const std::string name = file->Name;
  const int rc = platform::Current().files().Close(file->File);
  // Release would otherwise close the handle a second time.
  file->File = platform::kNoHandle;
  Release(area_number, slot, file);
  if (header_failed) throw IndexAbort{};
  if (rc != 0) Fail(rc, "Fehler beim Schließen der Indexdatei: "_cp437 + name);
}

// Each slot is closed under its own Guarded call with HaltOnError off, so a failure in one slot
// does not keep the following ones open. The caller's HaltOnError is put back at the end.
void CloseAreaIndexes(int area) {
  if (area < 1 || area > kAreaCount) return;
  const bool saved_halt = support::HaltOnError;
  support::HaltOnError = false;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    support::ErrorResult = 0;
    Guarded([&] { CloseIndex(area, slot); });
  }
  support::HaltOnError = saved_halt;
}

bool IndexTooDeep(int slot) {
  const IndexFile* file = SlotFile(slot);
  // Judges by the level figure in the header copy, which OpenIndex has measured if it was out of
  // range; no node is read. An empty slot counts as not too deep.
  return file != nullptr && !LevelsAllowed(file->Header.Levels, file->Header.KeyCount);
}

std::string IndexFileName(int slot) {
  const IndexFile* file = SlotFile(slot);
  return file != nullptr ? file->Name : std::string();
}

}  // namespace ndx
