// The index engine's operations without their recovery points. They abandon
// the operation through Fail() at the first error; the public entries of
// index.h and the hook routines call them inside Guarded().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "index/index_state.h"

namespace ndx {

inline constexpr int kWrongKeyLength = 216;
inline constexpr int kIndexParameter = 220;
inline constexpr int kIndexNotOpen = 221;
inline constexpr int kNoTable = 215;
inline constexpr int kOutOfMemory = 217;

// A name argument split into the file name and its options.
struct IndexName {
  std::string Path;  // full path, file name upper-cased, ".IND" when it had no extension
  bool NoCache = false;
  bool Soundex = false;
  bool Descending = false;
};
IndexName ParseIndexName(std::string_view name);

// Opening and closing (index files of the current area unless an area is
// given).
void OpenIndex(const table::KeyFunction& key_function, const std::string& name, int slot,
               bool cache_wanted, bool soundex, bool descending);
void CloseIndex(int area, int slot);
void CheckIndexNotOpen(int slot, bool creating, const std::string& name);
// Whether any slot of any area holds the named file.
bool IndexOpenAnywhere(const std::string& name);

// Navigation on the index in slot NavigationOrder.
void Find(std::string_view key);
std::int32_t FindFirstRec();
std::int32_t FindLastRec();
std::int32_t NextKey();
std::int32_t PrevKey();
void SyncIndexToRecord();
void SetPastEnd();
// One checked step of a walk: to the right or left child, to the parent.
void Descend(IndexFile& file, bool right);
void Climb(IndexFile& file);

// Key maintenance.
void RefreshCurrentKeys();
void AppendKeys();
void ReplaceKeys();
void MarkIndexesChanging();
void MarkIndexesDamaged();
void InsertKey(IndexFile& file, const std::string& key);
void FindLeaf(IndexFile& file, const std::string& key);
// Returns the new node's depth, in links below the root.
std::int32_t AttachNode(IndexFile& file, const std::string& key);
void DeleteNode(IndexFile& file);

// Index sets.
std::string ComputeKey(const IndexFile& file);
// The 216 text for a key of the wrong length, ending in `tail`.
[[noreturn]] void FailKeyLength(const IndexFile& file, const std::string& key,
                                const std::string& tail);
void SetIndexTo(const table::KeyFunction& key_function, std::string_view name, int order);
void SetOrderTo(int order);
std::uint8_t CurrentOrderOf();
void Reindex();
void BuildIndex(const table::KeyFunction& key_function, std::string_view name);
// Builds an open file's tree afresh from the table, in place (for a file
// left damaged); the file stays open in its slot, marked unfinished until
// it is closed. The table is back on its record afterwards.
void RebuildInPlace(IndexFile& file);

}  // namespace ndx
