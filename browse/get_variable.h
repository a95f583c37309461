// The variable of a GET the browse lays out: for texts and dates a length
// byte and at most 255 characters, for logicals and numbers the bytes of
// the value.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace browse {

using GetVariable = std::array<std::uint8_t, 256>;

inline void PutText(GetVariable& v, std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  v[0] = static_cast<std::uint8_t>(length);
  std::memcpy(v.data() + 1, text.data(), length);
}

inline std::string TextOf(const GetVariable& v) {
  return std::string(reinterpret_cast<const char*>(v.data() + 1), v[0]);
}

}  // namespace browse
