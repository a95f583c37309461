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

// Reads node n of the file into image.
void ReadNode(IndexFile& file, std::int32_t n, NodeImage& image);
// Writes image as node n (through the NodeCache when the file controls
// the area), then flushes when FlushIndexWrites is on.
void WriteNode(IndexFile& file, std::int32_t n, const NodeImage& image);
// Writes count images as nodes first, first + 1, ... in one write, as
// WriteNode writes each.
void WriteNodes(IndexFile& file, std::int32_t first, const NodeImage* images, std::int32_t count);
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
