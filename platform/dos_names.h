// File names as the DOS calls take them, shared by the file backends: a
// drive letter is dropped, '\' and '/' both separate directories, and names
// compare without regard to case (ASCII and the accented letters of code
// page 437). Internal to the platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DosPath {
  bool absolute = false;
  std::vector<std::string> parts;  // no empty parts, no "."; ".." kept
};

DosPath ParseDosPath(std::string_view name);

// The upper-case form of a CP437 name, as the comparison of names uses it.
std::string FoldDosName(std::string_view name);
bool SameDosName(std::string_view a, std::string_view b);

// DOS wildcards: '*' any run of characters, '?' one character; "*.*"
// matches every name, with or without an extension.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

}  // namespace platform
