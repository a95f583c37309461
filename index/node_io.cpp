#include "index/node_io.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "index/index.h"
#include "index/recovery.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace ndx {
namespace {

constexpr int kInternalError = 254;
// A batch fills a gap of at most this many bytes between two nodes it
// holds with the records the node copies hold there, so that one write
// takes both; a write costs about as much as that many bytes more.
constexpr std::size_t kGapBytes = 4096;
// The most one write of a batch takes.
constexpr std::size_t kRunBytes = 256u << 10;

// Room for size bytes of records on their way to or from the file.
std::uint8_t* RecordBytes(std::size_t size) {
  static std::vector<std::uint8_t> bytes;
  if (bytes.size() < size) bytes.resize(size);
  return bytes.data();
}

// Records n .. n + count - 1 from bytes, in one write; the node copies
// are left to the caller.
void SendRecords(IndexFile& file, std::int32_t n, std::int32_t count, const std::uint8_t* bytes) {
  auto& fs = platform::Current().files();
  const std::size_t size = file.NodeSize * static_cast<std::size_t>(count);
  std::size_t written = 0;
  int rc = fs.Seek(file.File, static_cast<std::int64_t>(n) * file.NodeSize);
  if (rc == 0) rc = fs.Write(file.File, bytes, size, written);
  if (rc == 0 && written != size) rc = platform::dos::kDiskFull;
  if (rc != 0) {
    // Part of the records may have reached the file. A node cut short
    // leaves a tree that cannot be trusted. Record 0 begins with the
    // version mark: whatever part of a failed header write reached the
    // file leaves it marked unfinished or refused as a foreign file.
    for (std::int32_t k = 0; k < count; ++k) file.NodeCopies.Drop(n + k);
    if (n + count > 1) file.Damaged = true;
    Fail(rc, "Fehler beim Schreiben der Indexdatei: " + file.Name);
  }
  if (n + count > file.Records) {
    file.Records = n + count;
    file.NodeCopies.FileGrew(file.Records);
  }
}

void WriteRecord(IndexFile& file, std::int32_t n, const std::uint8_t* bytes) {
  SendRecords(file, n, 1, bytes);
  file.NodeCopies.Put(n, bytes);
}

bool ValidLink(const IndexFile& file, std::int32_t link) {
  return link >= 0 && link < file.Records;
}

// Node n's bytes into the batch the file holds; a node past the end adds
// to the file's records.
void Hold(IndexFile& file, std::int32_t n, const std::uint8_t* record) {
  std::memcpy(file.Pending.Put(n), record, file.NodeSize);
  if (n >= file.Records) {
    file.Records = n + 1;
    file.NodeCopies.FileGrew(file.Records);
  }
}

// Whether the node copies hold every record from `from` to `to` (less
// than `records`, the records on the file).
bool CopiesHold(const IndexFile& file, std::int32_t from, std::int32_t to, std::int32_t records) {
  if (to >= records) return false;
  for (std::int32_t n = from; n <= to; ++n) {
    if (file.NodeCopies.Held(n) == nullptr) return false;
  }
  return true;
}

}  // namespace

void FailCorrupt(const IndexFile& file, const std::string& detail) {
  Fail(kCorruptIndex, "Beschädigte Indexdatei. "_cp437 + file.Name + detail);
}

int SlotOf(const IndexFile& file) {
  const AreaIndexes& area = CurrentAreaIndexes();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (area.Slot[static_cast<std::size_t>(slot)] == &file) return slot;
  }
  return 0;
}

bool UsesCache(const IndexFile& file) {
  const AreaIndexes& area = CurrentAreaIndexes();
  return area.Slot[1] == &file && !area.Cache.empty();
}

const std::uint8_t* NodeRecord(IndexFile& file, std::int32_t n) {
  const auto fail_corrupt = [&] { FailCorrupt(file, " (Knoten " + std::to_string(n) + ")."); };
  if (n < 1 || n >= file.Records) fail_corrupt();
  const std::uint8_t* bytes = file.Pending.Find(n);
  if (bytes == nullptr) bytes = file.NodeCopies.Find(n);
  if (bytes == nullptr) {
    NodeRecords& copies = file.NodeCopies;
    const NodeRecords::Reading reading = copies.Missed(n, file.Records, file.NodeSize);
    const std::size_t wanted = file.NodeSize * static_cast<std::size_t>(reading.Count);
    std::uint8_t* read = reading.Into != nullptr ? reading.Into : RecordBytes(wanted);
    auto& fs = platform::Current().files();
    std::size_t got = 0;
    int rc = fs.Seek(file.File, static_cast<std::int64_t>(reading.From) * file.NodeSize);
    if (rc == 0) rc = fs.Read(file.File, read, wanted, got);
    if (rc != 0) {
      // A read straight into the copies may have left any bytes there.
      if (reading.Into != nullptr) copies.Release();
      Fail(rc, "Fehler beim Lesen der Indexdatei: " + file.Name);
    }
    const auto complete = static_cast<std::int32_t>(got / file.NodeSize);
    if (reading.Into != nullptr) {
      copies.Placed(reading.From, complete);
    } else {
      for (std::int32_t k = 0; k < complete; ++k) {
        copies.Put(reading.From + k, read + static_cast<std::size_t>(k) * file.NodeSize);
      }
    }
    if (n - reading.From >= complete) fail_corrupt();
    bytes = read + static_cast<std::size_t>(n - reading.From) * file.NodeSize;
  }
  // The checks hold for a held copy too: it is what the file holds. An
  // image takes only a record that passed them (a NodeCache entry is
  // trusted from then on).
  const NodeLinks node = DecodeLinks(bytes);
  if (node.Own != n || node.KeyLen != file.KeyLength || !ValidLink(file, node.Right) ||
      !ValidLink(file, node.Left) || !ValidLink(file, node.Parent) || node.RecNo < 0 ||
      node.Right == n || node.Left == n || node.Parent == n) {
    fail_corrupt();
  }
  return bytes;
}

void ReadNode(IndexFile& file, std::int32_t n, NodeImage& image) {
  DecodeNode(NodeRecord(file, n), file.KeyLength, image);
}

void PrefetchNode(const IndexFile& file, std::int32_t n) {
  file.NodeCopies.Prefetch(n);
}

void WriteNode(IndexFile& file, std::int32_t n, const NodeImage& image) {
  std::uint8_t bytes[NodeSize(kMaxKeyLength)];
  EncodeNode(image, file.KeyLength, bytes);
  WriteNode(file, n, image, bytes);
}

void WriteNode(IndexFile& file, std::int32_t n, const NodeImage& image,
               const std::uint8_t* record) {
  if (!file.MarkedUnfinished) WriteIndexHeader(file, false);
  ++file.NodeWrites;
  if (file.Pending.Holding()) {
    Hold(file, n, record);
  } else {
    WriteRecord(file, n, record);
  }
  if (UsesCache(file) && n >= 1 && n <= kCacheEntries) {
    NodeImage& entry = CurrentAreaIndexes().Cache[static_cast<std::size_t>(n - 1)];
    if (&entry != &image) entry = image;
  }
  if (FlushIndexWrites && !file.Pending.Holding()) FlushFile(file);
  file.Modified = true;
}

bool NodeHolds(IndexFile& file, std::int32_t n, const std::uint8_t* record) {
  const std::uint8_t* held = file.Pending.Find(n);
  if (held == nullptr) held = file.NodeCopies.Held(n);
  if (held == nullptr) held = NodeRecord(file, n);
  return std::memcmp(held, record, file.NodeSize) == 0;
}

NodeWriteBatch::NodeWriteBatch(IndexFile& file) : file_(file), holding_(!file.Pending.Holding()) {
  if (holding_) file.Pending.Begin(file.NodeSize, file.Records);
}

NodeWriteBatch::~NodeWriteBatch() {
  if (!holding_) return;
  PendingNodes& pending = file_.Pending;
  if (UsesCache(file_)) {
    std::vector<NodeImage>& cache = CurrentAreaIndexes().Cache;
    const std::vector<std::int32_t>& nodes = pending.Sorted();
    for (std::size_t k = sent_; k < nodes.size() && nodes[k] <= kCacheEntries; ++k) {
      cache[static_cast<std::size_t>(nodes[k] - 1)] = NodeImage{};
    }
  }
  file_.Records = pending.RecordsBefore();
  pending.End();
}

void NodeWriteBatch::Complete() {
  if (!holding_) return;
  PendingNodes& pending = file_.Pending;
  const std::vector<std::int32_t>& nodes = pending.Sorted();
  const std::size_t size = file_.NodeSize;
  const auto most_gap = static_cast<std::int32_t>(kGapBytes / size);
  const auto most_run = static_cast<std::int32_t>(std::max<std::size_t>(kRunBytes / size, 1));
  const std::int32_t on_file = pending.RecordsBefore();
  std::uint8_t* bytes = RecordBytes(size * static_cast<std::size_t>(most_run));
  while (sent_ < nodes.size()) {
    const std::int32_t first = nodes[sent_];
    std::int32_t last = first;
    std::memcpy(bytes, pending.Find(first), size);
    std::size_t next = sent_ + 1;
    for (; next < nodes.size(); ++next) {
      const std::int32_t n = nodes[next];
      if (n - first >= most_run || n - last - 1 > most_gap) break;
      if (n - last > 1 && !CopiesHold(file_, last + 1, n - 1, on_file)) break;
      for (std::int32_t gap = last + 1; gap < n; ++gap) {
        std::memcpy(bytes + static_cast<std::size_t>(gap - first) * size,
                    file_.NodeCopies.Held(gap), size);
      }
      std::memcpy(bytes + static_cast<std::size_t>(n - first) * size, pending.Find(n), size);
      last = n;
    }
    SendRecords(file_, first, last - first + 1, bytes);
    // The records between the held nodes came from the node copies.
    for (; sent_ < next; ++sent_) {
      file_.NodeCopies.Put(nodes[sent_],
                           bytes + static_cast<std::size_t>(nodes[sent_] - first) * size);
    }
  }
  pending.End();
  holding_ = false;
  if (FlushIndexWrites && sent_ > 0) FlushFile(file_);
}

void LoadNode(IndexFile& file, std::int32_t n) {
  if (n == -1) {
    AreaIndexes& area = CurrentAreaIndexes();
    file.Cursor = area.Slot[1] == &file && area.Scratch ? area.Scratch.get() : &file.NodeBuffer;
    file.Cursor->Own = -1;
    return;
  }
  if (n == 0) {
    Fail(kInternalError, "Ungültige Knotennummer (0) im DBF Arbeitsbereich "_cp437 +
                             std::to_string(CurrentAreaNumber()) + ", Order " +
                             std::to_string(SlotOf(file)) + " " + file.Name);
  }
  if (UsesCache(file) && n >= 1 && n <= kCacheEntries) {
    NodeImage& entry = CurrentAreaIndexes().Cache[static_cast<std::size_t>(n - 1)];
    if (entry.Own == 0) ReadNode(file, n, entry);
    file.Cursor = &entry;
    return;
  }
  file.Cursor = &file.NodeBuffer;
  ReadNode(file, n, file.NodeBuffer);
}

void WriteCursorNode(IndexFile& file) {
  WriteNode(file, file.Cursor->Own, *file.Cursor);
}

void SetCursorPastEnd(IndexFile& file, std::int32_t parent) {
  LoadNode(file, -1);
  NodeImage& scratch = *file.Cursor;
  scratch = NodeImage{};
  scratch.Own = -1;
  scratch.Parent = parent;
}

void HeaderChanged(IndexFile& file) {
  file.Modified = true;
  if (!file.MarkedUnfinished || FlushIndexWrites) WriteIndexHeader(file, false);
}

void WriteIndexHeader(IndexFile& file, bool closing) {
  std::vector<std::uint8_t> bytes(file.NodeSize, 0);
  IndexHeader header = file.Header;
  // A damaged file keeps the unfinished mark when it is closed.
  const bool finished = closing && !file.Damaged;
  header.Version = finished ? kVersionMark : kUnfinishedMark;
  EncodeHeader(header, bytes.data());
  WriteRecord(file, 0, bytes.data());
  if (finished) {
    file.Modified = false;
    file.MarkedUnfinished = false;
  } else {
    file.MarkedUnfinished = true;
  }
}

void FlushFile(IndexFile& file) {
  const int rc = platform::Current().files().Commit(file.File);
  if (rc != 0) Fail(rc, "Ausschreibung(flush) unmöglich für die Datei  [Index4.FlushFile]"_cp437);
}

}  // namespace ndx
