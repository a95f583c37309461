// Node input and output for the open index files of the current work
// area. Every read is checked before it is trusted: a node that is missing,
// numbered wrongly, links outside the file or carries another key length
// abandons the operation with 222, so a damaged file never leads to a
// read past a buffer or a walk without end.
#pragma once

#include <cstdint>
#include <string>

#include "index/index_state.h"

namespace ndx {

inline constexpr int kCorruptIndex = 222;

// 222 "Beschädigte Indexdatei. " + name + detail.
[[noreturn]] void FailCorrupt(const IndexFile& file, const std::string& detail);

// Reads node n of the file (as a batch of the file holds it) into image.
void ReadNode(IndexFile& file, std::int32_t n, NodeImage& image);
// The same checks, giving the record's NodeSize bytes in place of an
// image. They stay valid only until the next read or write of the file.
const std::uint8_t* NodeRecord(IndexFile& file, std::int32_t n);
// Node n's record will be read soon: the memory of its node copy is asked
// for now, so that the read does not wait for it. Changes nothing.
void PrefetchNode(const IndexFile& file, std::int32_t n);
// Writes image as node n (through the NodeCache when the file controls
// the area), then flushes when FlushIndexWrites is on. Inside a batch of
// the file the node is held until the batch is complete.
void WriteNode(IndexFile& file, std::int32_t n, const NodeImage& image);
// The same with image's record already encoded (EncodeNode) in `record`.
void WriteNode(IndexFile& file, std::int32_t n, const NodeImage& image, const std::uint8_t* record);
// Whether node n holds `record` (NodeSize bytes) now, with the writes of a
// batch of the file: compared with the node copies where they hold it.
bool NodeHolds(IndexFile& file, std::int32_t n, const std::uint8_t* record);

// The node writes of one change of a file's keys, held (PendingNodes)
// until Complete sends them to the file in runs of neighbouring records:
// a change that rewrites a subtree, or a leaf and the node added below it,
// then costs the file a few writes instead of one for each node. The
// unfinished mark reaches the file at the first node write, before any
// node. With FlushIndexWrites the file is committed once the batch's nodes
// are written. Only the outermost batch of a file holds. A batch left
// without Complete (the change was abandoned, or a write of Complete
// failed) drops the nodes it did not send: the file keeps the records it
// had, the file's record count is that of before, and the NodeCache
// entries of those nodes are read again when next loaded. A write that
// fails leaves the file damaged, as any failed node write does.
class NodeWriteBatch {
 public:
  explicit NodeWriteBatch(IndexFile& file);
  ~NodeWriteBatch();
  NodeWriteBatch(const NodeWriteBatch&) = delete;
  NodeWriteBatch& operator=(const NodeWriteBatch&) = delete;

  void Complete();

 private:
  IndexFile& file_;
  bool holding_;
  std::size_t sent_ = 0;  // held nodes, in ascending order, that reached the file
};
// Points the file's cursor at node n: -1 the position after the last key
// (nothing read), a NodeCache entry for the controlling index, otherwise
// the file's node buffer.
void LoadNode(IndexFile& file, std::int32_t n);
// Writes the cursor image to its own node number.
void WriteCursorNode(IndexFile& file);
// Makes the cursor the ScratchNode (the file's node buffer when the file
// does not control the area): own number -1, parent as given, all else 0.
void SetCursorPastEnd(IndexFile& file, std::int32_t parent);

// The header copy changed: modified, and on disk the file is marked
// unfinished until it is closed (a crash leaves a file that is rebuilt).
// With FlushIndexWrites the header fields are written at once.
void HeaderChanged(IndexFile& file);
// Writes record 0: the header copy, with the version mark when `closing`
// and the file is not damaged, else with the unfinished mark. A failed
// node write leaves the file damaged.
void WriteIndexHeader(IndexFile& file, bool closing);
void FlushFile(IndexFile& file);

// Slot number of the file in the current area (0 when not slotted).
int SlotOf(const IndexFile& file);
bool UsesCache(const IndexFile& file);

}  // namespace ndx
