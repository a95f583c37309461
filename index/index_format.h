// The ".IND" file format. A file is a sequence of records of one size, the
// node size (KeyLength + 21): record 0 holds the IndexHeader, records 1, 2,
// ... the nodes of a binary search tree whose root is node 1. All integers
// are little-endian. Keys compare as unsigned byte strings; a key equal to
// a node's key always lies in that node's right subtree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ndx {

inline constexpr std::uint16_t kVersionMark = 0x5431;  // bytes "1T"
// Written while a file is being built or has been changed since it was
// opened; a file still carrying it was not finished or not closed.
inline constexpr std::uint16_t kUnfinishedMark = 0x0000;
inline constexpr std::size_t kHeaderBytes = 21;
inline constexpr std::size_t kNodeFixedBytes = 21;
inline constexpr std::size_t kMaxKeyLength = 100;

struct IndexHeader {
  std::uint16_t Version = kVersionMark;
  std::int32_t First = 0;  // record number of the smallest key, 0 when empty
  std::int32_t Last = 0;   // record number of the largest key, 0 when empty
  std::uint8_t KeyLength = 0;
  std::uint16_t Reserved1 = 0;
  std::int32_t KeyCount = 0;  // table records the index holds
  // Levels of the tree at most (1 for a root alone), 0 when not known: the
  // second reserved field, which the format leaves to the writer and other
  // readers ignore. A build writes its tree's levels, key maintenance
  // keeps the figure at or above the deepest node.
  std::int32_t Levels = 0;
};

// One node in memory: the five numbers of the node record and the key as a
// length-prefixed text of at most 100 characters. An image whose Own is 0
// is an empty NodeCache entry; Own -1 marks the position after the last key
// (or before everything), see ScratchNode.
struct NodeImage {
  std::int32_t RecNo = 0;
  std::int32_t Own = 0;
  std::int32_t Right = 0;  // keys >= this key
  std::int32_t Left = 0;   // keys < this key
  std::int32_t Parent = 0;
  std::uint8_t KeyLen = 0;
  std::array<char, kMaxKeyLength> KeyChars{};

  std::string_view Key() const {
    return {KeyChars.data(), KeyLen < kMaxKeyLength ? KeyLen : kMaxKeyLength};
  }
  void SetKey(std::string_view key);
};

inline constexpr std::size_t NodeSize(std::size_t key_length) {
  return key_length + kNodeFixedBytes;
}

void EncodeHeader(const IndexHeader& header, std::uint8_t* out);
IndexHeader DecodeHeader(const std::uint8_t* in);

// Exactly NodeSize(key_length) bytes; the key is written as key_length
// characters (missing ones as zero bytes) after its length byte.
void EncodeNode(const NodeImage& node, std::size_t key_length, std::uint8_t* out);
// Reads NodeSize(key_length) bytes; the image takes the stored length byte
// and key_length characters.
NodeImage DecodeNode(const std::uint8_t* in, std::size_t key_length);
// The same into an image in place: the characters after the first
// key_length keep what they held.
void DecodeNode(const std::uint8_t* in, std::size_t key_length, NodeImage& node);

// The five numbers and the length byte of a node record, for checking a
// record before an image takes it.
struct NodeLinks {
  std::int32_t RecNo = 0;
  std::int32_t Own = 0;
  std::int32_t Right = 0;
  std::int32_t Left = 0;
  std::int32_t Parent = 0;
  std::uint8_t KeyLen = 0;
};
NodeLinks DecodeLinks(const std::uint8_t* in);

// Unsigned byte-wise comparison, as the keys of a file compare.
int CompareKeys(std::string_view a, std::string_view b);

}  // namespace ndx
