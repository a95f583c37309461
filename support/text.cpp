#include "support/text.h"

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace support {

namespace {

constexpr std::size_t kMaxExtension = 3;

}  // namespace

std::string TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string CurrentCentury() {
  return std::to_string(platform::Current().clock().Now().year).substr(0, 2);
}

int LastPos(char ch, std::string_view text) {
  const std::size_t pos = text.rfind(ch);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

// Only the last path component counts: the dot of a directory name such as
// FOTOS.98 in FOTOS.98\KAMBRI is no extension. Backslash and slash both
// separate directories.
std::string DefaultExtension(std::string_view name, std::string_view extension) {
  const std::size_t separator = name.find_last_of("\\/");
  const std::size_t component = separator == std::string_view::npos ? 0 : separator + 1;
  if (name.find('.', component) != std::string_view::npos) return std::string(name);
  std::string result(name);
  result += '.';
  result += extension.substr(0, kMaxExtension);
  return result;
}

std::string GroupedNumber(std::int64_t n) {
  std::string digits = std::to_string(n);
  // A minus sign is no digit: the first group starts behind it.
  const std::ptrdiff_t first = n < 0 ? 1 : 0;
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > first; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ".");
  }
  return digits;
}

}  // namespace support
