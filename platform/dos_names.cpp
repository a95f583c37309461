/*
 * Splits DOS-style names into directory parts and compares or matches names without regard to
 * case. Comparison and wildcard matching both go through FoldChar, one byte at a time, so they
 * agree on which letters are equal.
 */
#include "platform/dos_names.h"

#include <cstdint>
#include <utility>

namespace platform {

namespace {

// Lower/upper pairs of the accented letters of code page 437.
constexpr std::pair<std::uint8_t, std::uint8_t> kAccentedCase[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
    {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
};

char FoldChar(char c) {
  // The accented codes lie above 7Fh and would be negative where char is signed, so the tables are
  // compared with the unsigned byte.
  const auto byte = static_cast<std::uint8_t>(c);
  if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
  for (const auto& [lower, upper] : kAccentedCase) {
    if (byte == lower) return static_cast<char>(upper);
  }
  return c;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

DosPath ParseDosPath(std::string_view name) {
  DosPath path;
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    name.remove_prefix(2);
  }
  // Tested after the drive is removed: "C:\A" is absolute, "C:A" is relative.
  path.absolute = !name.empty() && IsSeparator(name.front());
  std::size_t start = 0;
  // The last pass may start at the very end, where substr yields an empty part that is skipped. So
  // "\A\.\B\" gives the parts A and B, and an empty name gives none.
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string_view part = name.substr(start, end - start);
    if (!part.empty() && part != ".") path.parts.emplace_back(part);
    start = end + 1;
  }
  return path;
}

std::string FoldDosName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  // Greedy match with one backtrack point: the last '*' seen.
  std::size_t n = 0, p = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldChar(pattern[p]) == FoldChar(name[n]))) {
      ++n;
      ++p;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching restarts behind it. For
      // "ABAC" against "*AC", the try at the first A fails on B, and the one at the second A
      // succeeds.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform
