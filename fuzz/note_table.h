// The small table the memo fuzz targets open their memo files with: NAME C
// 10 and NOTE M 10, one record "Foto" per given block number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline std::string NoteTable(const std::vector<std::uint32_t>& blocks) {
  std::string bytes(97, '\0');
  bytes[0] = static_cast<char>(0x83);
  bytes[1] = 99;
  bytes[2] = 1;
  bytes[3] = 1;
  bytes[4] = static_cast<char>(blocks.size());
  bytes[8] = 97;
  bytes[10] = 21;
  bytes.replace(32, 4, "NAME");
  bytes[43] = 'C';
  bytes[48] = 10;
  bytes.replace(64, 4, "NOTE");
  bytes[75] = 'M';
  bytes[80] = 10;
  bytes[96] = 0x0D;
  for (const std::uint32_t block : blocks) {
    const std::string note = std::to_string(block);
    bytes += " Foto      " + std::string(10 - note.size(), ' ') + note;
  }
  return bytes + '\x1A';
}

}  // namespace fuzz
