// Tests that check the program's files with other programs of the system
// (dbview, python3-dbfread): the output of a shell command.
#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace platform {

// Runs the command through the shell; its standard output is appended to
// output. False when it could not run or exited with an error.
inline bool RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::array<char, 256> chunk{};
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
    output.append(chunk.data(), got);
  }
  return pclose(pipe) == 0;
}

}  // namespace platform
