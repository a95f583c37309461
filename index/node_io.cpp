#include "index/node_io.h"

#include <vector>

#include "index/index.h"
#include "index/recovery.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace ndx {
namespace {

constexpr int kInternalError = 254;

std::vector<std::uint8_t>& RecordBytes(std::size_t size) {
  static std::vector<std::uint8_t> bytes;
  bytes.assign(size, 0);
  return bytes;
}

void WriteRecord(IndexFile& file, std::int32_t n, const std::uint8_t* bytes) {
  auto& fs = platform::Current().files();
  std::size_t written = 0;
  int rc = fs.Seek(file.File, static_cast<std::int64_t>(n) * file.NodeSize);
  if (rc == 0) rc = fs.Write(file.File, bytes, file.NodeSize, written);
  if (rc == 0 && written != file.NodeSize) rc = platform::dos::kDiskFull;
  if (rc != 0) {
    // Part of the record may have reached the file.
    file.NodeCopies.Drop(n);
    Fail(rc, "Fehler beim Schreiben der Indexdatei: " + file.Name);
  }
  file.NodeCopies.Store(n, bytes, file.NodeSize);
  if (n >= file.Records) file.Records = n + 1;
}

bool ValidLink(const IndexFile& file, std::int32_t link) {
  return link >= 0 && link < file.Records;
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

void ReadNode(IndexFile& file, std::int32_t n, NodeImage& image) {
  const auto fail_corrupt = [&] { FailCorrupt(file, " (Knoten " + std::to_string(n) + ")."); };
  if (n < 1 || n >= file.Records) fail_corrupt();
  const std::uint8_t* bytes = file.NodeCopies.Find(n);
  if (bytes == nullptr) {
    auto& fs = platform::Current().files();
    std::vector<std::uint8_t>& read = RecordBytes(file.NodeSize);
    std::size_t got = 0;
    int rc = fs.Seek(file.File, static_cast<std::int64_t>(n) * file.NodeSize);
    if (rc == 0) rc = fs.Read(file.File, read.data(), file.NodeSize, got);
    if (rc != 0) Fail(rc, "Fehler beim Lesen der Indexdatei: " + file.Name);
    if (got != file.NodeSize) fail_corrupt();
    file.NodeCopies.Store(n, read.data(), file.NodeSize);
    bytes = read.data();
  }
  // The checks hold for a held copy too: it is what the file holds.
  const NodeImage node = DecodeNode(bytes, file.KeyLength);
  if (node.Own != n || node.KeyLen != file.KeyLength || !ValidLink(file, node.Right) ||
      !ValidLink(file, node.Left) || !ValidLink(file, node.Parent) || node.RecNo < 0 ||
      node.Right == n || node.Left == n || node.Parent == n) {
    fail_corrupt();
  }
  image = node;
}

void WriteNode(IndexFile& file, std::int32_t n, const NodeImage& image) {
  if (!file.MarkedUnfinished) WriteIndexHeader(file, false);
  std::vector<std::uint8_t>& bytes = RecordBytes(file.NodeSize);
  EncodeNode(image, file.KeyLength, bytes.data());
  WriteRecord(file, n, bytes.data());
  if (UsesCache(file) && n >= 1 && n <= kCacheEntries) {
    NodeImage& entry = CurrentAreaIndexes().Cache[static_cast<std::size_t>(n - 1)];
    if (&entry != &image) entry = image;
  }
  if (FlushIndexWrites) FlushFile(file);
  file.Modified = true;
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
  header.Version = closing ? kVersionMark : kUnfinishedMark;
  EncodeHeader(header, bytes.data());
  WriteRecord(file, 0, bytes.data());
  if (closing) {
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
