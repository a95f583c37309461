// How a kambri-tool command ends when it cannot do its work: one line on
// the error stream and its exit code (1 failed, 2 wrong use, with the
// command's usage).
#pragma once

#include <iostream>
#include <string>

namespace tools {

inline constexpr int kCommandFailed = 1;
inline constexpr int kCommandWrongUse = 2;

inline int Fail(const std::string& message) {
  std::cerr << "kambri-tool: " << message << "\n";
  return kCommandFailed;
}

inline int WrongUse(const std::string& message, const char* usage) {
  std::cerr << "kambri-tool: " << message << "\nAufruf:\n" << usage;
  return kCommandWrongUse;
}

}  // namespace tools
