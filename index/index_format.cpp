/*
 * Converts index headers and nodes between their structs and the packed bytes of the index file,
 * and orders keys. Numbers are stored low byte first whatever the machine's own byte order.
 * Encoding and decoding share fixed offsets, so a layout change must be made on both sides. Buffer
 * sizes are not checked here; the caller provides the full record.
 */
#include "index/index_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ndx {
namespace {

void Put16(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value & 0xFF);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // A copy rather than a cast pointer, because fields such as the header's at offset 13 need not
  // be aligned.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bits, sizeof bits);
  } else {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

std::uint16_t Get16(const std::uint8_t* in) {
  return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

std::int32_t Get32(const std::uint8_t* in) {
  std::uint32_t bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Every node passed on a walk is decoded: one load instead of four.
    std::memcpy(&bits, in, sizeof bits);
  } else {
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | in[i];
  }
  return static_cast<std::int32_t>(bits);
}

}  // namespace

void NodeImage::SetKey(std::string_view key) {
  KeyLen = static_cast<std::uint8_t>(std::min(key.size(), kMaxKeyLength));
  // EncodeNode copies the file's key length, not KeyLen, so leftovers of a longer earlier key
  // would reach the file.
  KeyChars.fill(0);
  std::memcpy(KeyChars.data(), key.data(), KeyLen);
}

void EncodeHeader(const IndexHeader& header, std::uint8_t* out) {
  Put16(out, header.Version);
  Put32(out + 2, header.First);
  Put32(out + 6, header.Last);
  out[10] = header.KeyLength;
  Put16(out + 11, header.Reserved1);
  Put32(out + 13, header.KeyCount);
  // The last field ends the header at 21 bytes (17 + 4).
  Put32(out + 17, header.Levels);
}

IndexHeader DecodeHeader(const std::uint8_t* in) {
  IndexHeader header;
  header.Version = Get16(in);
  header.First = Get32(in + 2);
  header.Last = Get32(in + 6);
  header.KeyLength = in[10];
  header.Reserved1 = Get16(in + 11);
  header.KeyCount = Get32(in + 13);
  header.Levels = Get32(in + 17);
  return header;
}

void EncodeNode(const NodeImage& node, std::size_t key_length, std::uint8_t* out) {
  Put32(out, node.RecNo);
  Put32(out + 4, node.Own);
  Put32(out + 8, node.Right);
  Put32(out + 12, node.Left);
  Put32(out + 16, node.Parent);
  out[20] = node.KeyLen;
  const std::size_t kept = std::min(key_length, kMaxKeyLength);
  std::memcpy(out + kNodeFixedBytes, node.KeyChars.data(), kept);
  // Clears only what lies beyond kMaxKeyLength; for shorter keys the count is zero.
  std::memset(out + kNodeFixedBytes + kept, 0, key_length - kept);
}

NodeImage DecodeNode(const std::uint8_t* in, std::size_t key_length) {
  NodeImage node;
  DecodeNode(in, key_length, node);
  return node;
}

// Key characters past key_length keep their previous contents when node is reused.
void DecodeNode(const std::uint8_t* in, std::size_t key_length, NodeImage& node) {
  node.RecNo = Get32(in);
  node.Own = Get32(in + 4);
  node.Right = Get32(in + 8);
  node.Left = Get32(in + 12);
  node.Parent = Get32(in + 16);
  node.KeyLen = in[20];
  std::memcpy(node.KeyChars.data(), in + kNodeFixedBytes, std::min(key_length, kMaxKeyLength));
}

NodeLinks DecodeLinks(const std::uint8_t* in) {
  // Filled by position, so the order must match the members of NodeLinks.
  return {Get32(in), Get32(in + 4), Get32(in + 8), Get32(in + 12), Get32(in + 16), in[20]};
}

int CompareKeys(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  // An empty view may hold a null pointer, which memcmp must not receive.
  const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  // With equal leading bytes the shorter key comes first: "AB" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace ndx
