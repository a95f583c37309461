// Copying a record image or a field (mostly a few hundred bytes or less)
// with fixed-size moves. The library's copy of a variable length starts a
// string instruction for such lengths, and on current processors that
// takes longer than the copy itself; the engine copies every record it
// reads and every text field of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace table {

// Copies count bytes; touches nothing outside [to, to + count) and reads
// nothing outside [from, from + count). The moves may overlap.
inline void CopyShort(void* to, const void* from, std::size_t count) {
  auto* const out = static_cast<unsigned char*>(to);
  const auto* const in = static_cast<const unsigned char*>(from);
  const auto move = [&](std::size_t at, auto chunk) {
    std::memcpy(&chunk, in + at, sizeof chunk);
    std::memcpy(out + at, &chunk, sizeof chunk);
  };
  using Chunk16 = std::array<std::uint64_t, 2>;
  if (count >= 16) {
    for (std::size_t at = 0; at < count - 16; at += 16) move(at, Chunk16{});
    move(count - 16, Chunk16{});
  } else if (count >= 8) {
    move(0, std::uint64_t{});
    move(count - 8, std::uint64_t{});
  } else if (count >= 4) {
    move(0, std::uint32_t{});
    move(count - 4, std::uint32_t{});
  } else if (count > 0) {
    out[0] = in[0];
    out[count / 2] = in[count / 2];
    out[count - 1] = in[count - 1];
  }
}

}  // namespace table
