// The index engine: index files (.IND) holding one key per node of a binary
// search tree, a node cache for the controlling index, key lookup and
// ordered navigation, key maintenance on every record change, the
// sort-based build, index sets and the controlling order.
//
// The table engine reaches this module only through the EngineHooks slots
// its start-up fills. Every public operation leaves its outcome in
// support::ErrorResult (0 = success); nothing is thrown out of the module.
//
// A change of keys goes into every open index of the area or into none:
// when it fails in one file, the files it already changed take it back. A
// file that cannot be brought back (a node write failed, or taking back
// failed) is damaged: it is never marked finished again, so its next
// opening refuses it (222, which the catalogue's start-up answers with a
// rebuild), and it is rebuilt in place before the next change. Opening
// also refuses a file shorter than the nodes its header needs, and one
// with more nodes than node numbers reach.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "index/keys.h"
#include "table/engine_hooks.h"

namespace ndx {

using table::KeyFunction;

// Result of the last FIND.
inline bool FoundFlag = false;
// Force every node write to disk and write header changes at once.
inline bool FlushIndexWrites = false;
// Progress lines of MakeIndex on the console (off at start).
inline bool IndexProgress = false;
void IndexProgressOff();

// Start-up, after the table engine's: empty slot tables, the Ix* hooks
// filled, IndexModulePresent set, and an end-of-program handler that
// closes the indexes of every work area.
void StartIndexEngine();

// Prefix search in the controlling index of the current area; on success
// the first visible record whose key starts with key becomes current.
// Result in FoundFlag; a failed search leaves the table at its end.
void FIND(std::string_view key);

// Opens name (options " NOCACHE", " SOUNDEX", " DESCENDING" at its end, any
// case) as order slot `order` (1-16) of the current area, replacing what
// was there; an empty name closes the slot.
void Set_Index_To(const KeyFunction& key_function, std::string_view name, int order);
// Makes the index opened as `order` the controlling index.
void SET_ORDER_TO(int order);
// The order of the last SET_ORDER_TO (1 after opening), 0 without indexes.
std::uint8_t CurrentOrder();
// Rebuilds every open index of the current area.
void REINDEX();

// Builds name (".IND" added without extension; options " SOUNDEX",
// " DESCENDING", " NOCACHE") from the table of the current area. The file
// is not opened for use. A build that fails leaves no file behind.
void MakeIndex(const KeyFunction& key_function, std::string_view name);

// Whether the tree of the index in slot `slot` of the current area may be
// deeper than key maintenance lets a tree grow (2 * log2(n) + 2 levels for
// n keys): a file grown by an earlier version's maintenance, which only
// added leaves. A build makes it low again, when its keys differ.
bool IndexTooDeep(int slot);

// Full file name of the index in slot `slot` of the current area, empty
// when the slot is empty.
std::string IndexFileName(int slot);
// Closes every index of work area `area`, writing changed headers.
void CloseAreaIndexes(int area);

}  // namespace ndx
