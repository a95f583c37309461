// The catalogue's five sort orders: their key functions and index files,
// building and opening them at start-up, and choosing the order in force.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "table/engine_hooks.h"

namespace app {

inline constexpr int kSortOrders = 5;

// Every key ends in the record number in 6 characters: the catalogue holds
// at most 999,999 records. The table engine knows nothing of it; every
// path that appends to the catalogue asks CatalogueFull first.
inline constexpr std::int32_t kMostRecords = 999'999;
// "Der Katalog ist voll: höchstens 999.999 Datensätze." (code page 437).
std::string CatalogueFullText();
// Whether `records` more records would take the catalogue of the current
// work area past kMostRecords.
bool CatalogueFull(std::int32_t records = 1);
// Asked before one record is appended to the catalogue (the record
// screen's 'N', the browse's F3): true while it fits; otherwise false
// after the bell and the message box of CatalogueFullText, which waits for
// a key.
bool MayAppendToCatalogue();

// The sort order in force (1-5): the controlling index.
inline int SortOrder = 1;

// "KAMBRI0.IND" ... "KAMBRI4.IND" for orders 1-5.
std::string CatalogueIndexFile(int order);
// Key of order 1-5 (NR, DATUM, MOTIV, ORT, FORMAT) for the current record:
// the upper-cased, normalised field text followed by RecNo right-aligned in
// 6 characters, so that every key is unique and equal fields keep
// record-number order.
std::string CatalogueKey(int order);
table::KeyFunction CatalogueKeyFunction(int order);

// Start-up: builds every index that is missing, and rebuilds one that
// cannot be used (a file left damaged, unfinished or not closed by a crash:
// 222, 223 or 216) or whose tree is too deep (ndx::IndexTooDeep), then
// opens the five as orders 1-5. `announce` runs
// before each build with the order number (the message box). Stops at the
// first index that can neither be built nor opened, its error left in the
// error state; the indexes opened before it stay open. A table of more
// records than the keys can number is refused (212) before anything is
// built or opened.
void OpenCatalogueIndexes(const std::function<void(int order)>& announce = {});

// Builds the five index files afresh from the table of the current area,
// as the start-up builds a missing one; none is opened. Stops at the first
// build that fails, its error left in the error state.
void BuildCatalogueIndexes();

// The index part of ShowSortOrder: order 1-5 becomes the controlling
// order.
void SelectSortOrder(int order);

}  // namespace app
