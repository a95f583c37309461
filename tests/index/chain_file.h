// An index file turned into the tree an earlier version's key maintenance,
// which only added leaves, leaves after appends in key order: the same keys
// and header, the tree one chain of right children in key order, and the
// header's figure of levels 0 (not kept).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace index_test {

inline std::string AsChain(const std::string& file) {
  const std::size_t size = static_cast<std::uint8_t>(file.at(10)) + 21;
  const auto get = [&](std::int32_t n, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
      v = (v << 8) |
          static_cast<std::uint8_t>(file.at(static_cast<std::size_t>(n) * size + at + i));
    }
    return static_cast<std::int32_t>(v);
  };
  std::vector<std::int32_t> order;  // node numbers in key order
  std::vector<std::int32_t> path;
  for (std::int32_t n = 1; n != 0 || !path.empty();) {
    for (; n != 0; n = get(n, 12)) path.push_back(n);
    order.push_back(path.back());
    n = get(path.back(), 8);
    path.pop_back();
  }
  std::string chain = file.substr(0, size);
  for (int i = 17; i < 21; ++i) chain[static_cast<std::size_t>(i)] = '\0';
  const auto put = [&](std::string& node, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) node[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    std::string node = file.substr(static_cast<std::size_t>(order[k]) * size, size);
    const auto own = static_cast<std::int32_t>(k + 1);
    put(node, 4, own);
    put(node, 8, k + 1 < order.size() ? own + 1 : 0);
    put(node, 12, 0);
    put(node, 16, own - 1);
    chain += node;
  }
  return chain;
}

}  // namespace index_test
