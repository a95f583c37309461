// Reading and writing one field of any record directly in the table file,
// without moving the record pointer or touching the RecordBuffer and the
// UserRecord (the memo store renumbers memo blocks this way while packing).
// The DOS result is left in ErrorResult.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace table {

// The raw bytes of field n (0: the deletion flag) of record r of the
// current area; empty for r outside 1-RecordCount or n above FieldCount.
std::string Peek(std::uint8_t n, std::int32_t r);
// Writes the first min(text length, field length) characters of text over
// field n (0: one character over the deletion flag) of record r, without
// padding; nothing for an invalid r or n.
void Poke(std::string_view text, std::uint8_t n, std::int32_t r);

}  // namespace table
