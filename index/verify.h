// A full consistency check of one index file against its table, for the
// integrity check of kambri-tool and for tests. Reads the file only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ndx {

// The stored (transformed) key of record r, 1-based. The check asks for
// each record once, in ascending order, so that a caller
// reading them from the table reads it from its start to its end.
using KeyOfRecord = std::function<std::string(std::int32_t record)>;

// Findings in German, one line each; empty when the file is consistent:
// a finished header of the table's record count with the right first and
// last record, every node reachable from node 1 exactly once with
// consistent parent links, keys in order (a left subtree strictly smaller,
// equal keys in record-number order), every record's key present once, and
// no more levels than key maintenance lets a tree have (2 * log2(n) + 2).
// The memory it takes is the heap budget's, however large the file: what
// the budget lacks for a file's keys the check makes up with more rounds
// over the file.
std::vector<std::string> VerifyIndexFile(const std::string& path, std::int32_t record_count,
                                         const KeyOfRecord& key_of);

}  // namespace ndx
