// The check never holds the file or all of its keys: a first pass over
// the file keeps each node's three links, the walk gives every reached
// node its place in key order (16 bytes a node together), and the keys
// are then compared in rounds over the file, each round taking the keys
// of one stretch of places (or of record numbers) into what the heap
// budget has left. So a check takes the budget and a few bit sets, however
// large the file; its findings and their order are those of a walk over
// the whole file in memory.
#include "index/verify.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "index/index_format.h"
#include "index/node_stream.h"
#include "index/rebalance.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/text.h"

namespace ndx {
namespace {

constexpr std::size_t kMaxFindings = 20;
// Keys a round takes at least, however little memory is free.
constexpr std::size_t kLeastKeysPerRound = 256;
// Kept free in the budget for whatever the check's caller takes meanwhile.
constexpr std::size_t kKeptFree = 64u << 10;
constexpr std::uint32_t kNoPlace = UINT32_MAX;

std::int32_t Int32At(const std::uint8_t* at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
  return static_cast<std::int32_t>(v);
}

class Verifier {
 public:
  Verifier(std::int32_t record_count, const KeyOfRecord& key_of)
      : record_count_(record_count), key_of_(key_of) {}

  std::vector<std::string> Run(const std::string& path);

 private:
  // What the check keeps of a node: its links and its place in key
  // order, kNoPlace when the walk did not get to it.
  struct Links {
    std::int32_t left;
    std::int32_t right;
    std::int32_t parent;
    std::uint32_t place;
  };
  // One key of a round: the node, its record number, the stored length
  // byte and the key's characters.
  static constexpr std::size_t kSlotHead = 9;

  // An index of no keys holds node 1 alone, and nothing else is checked.
  bool EmptyIndex() const { return record_count_ == 0 && header_.KeyCount == 0; }
  bool Full() const { return findings_.size() >= kMaxFindings; }
  void Add(std::string finding) {
    if (!Full()) findings_.push_back(std::move(finding));
  }
  std::string Node(std::int32_t n) const { return "Knoten " + std::to_string(n); }
  // The key as a decoded image reads it: the stored length byte's count of
  // characters, those past the file's key length zero bytes.
  std::string_view KeyOf(const std::uint8_t* length_byte, std::string& spare) const;
  // Takes the check's memory: the links of every node, then as many
  // keys for the rounds as the budget has room for.
  void TakeMemory();
  bool ReadLinks();
  bool Walk();
  bool MarkWrongKeys();
  bool CompareInKeyOrder();
  void CheckAfterKeys();

  std::int32_t record_count_;
  const KeyOfRecord& key_of_;
  NodeStream file_;
  IndexHeader header_;
  std::size_t node_size_ = 0;
  std::int32_t nodes_ = 0;  // records of the file, header included
  // One block, so that the memory is the process's again once the check
  // is done: the links of the nodes at its start, the rounds' keys behind.
  std::vector<Links> memory_;
  std::span<Links> links_;
  std::span<std::uint8_t> round_;
  std::vector<bool> own_wrong_;     // the node carries another number
  std::vector<bool> length_wrong_;  // its key's length byte is not the file's
  std::uint32_t places_ = 0;
  std::int32_t levels_ = 0;
  // The node's key is not that of its record (set only with key_of).
  std::vector<bool> key_wrong_;
  std::vector<bool> present_;  // by record number
  // Findings of a left subtree's equal key, after those of the keys.
  std::vector<std::string> left_findings_;
  bool distinct_ = true;
  std::int32_t first_record_ = 0;
  std::int32_t last_record_ = 0;
  platform::HeapBlock charge_;
  std::vector<std::string> findings_;
};

std::string_view Verifier::KeyOf(const std::uint8_t* length_byte, std::string& spare) const {
  const std::size_t length = std::min<std::size_t>(*length_byte, kMaxKeyLength);
  const char* chars = reinterpret_cast<const char*>(length_byte + 1);
  if (length <= header_.KeyLength) return {chars, length};
  spare.assign(chars, header_.KeyLength);
  spare.resize(length, '\0');
  return spare;
}

// A round holds at least kLeastKeysPerRound keys, however little the
// budget has free, and at most every key (a key of a round of places takes
// the larger slot, so that one block serves both kinds of round).
void Verifier::TakeMemory() {
  const auto count = static_cast<std::size_t>(nodes_);
  const std::size_t link_bytes = count * sizeof(Links);
  const std::size_t slot = kSlotHead + header_.KeyLength;
  const std::size_t keys = std::max<std::size_t>(count - 1, std::max(record_count_, 0));
  const std::size_t free = platform::Current().heap().MaxAvail();
  const std::size_t room = free > link_bytes + kKeptFree ? free - link_bytes - kKeptFree : 0;
  const std::size_t round_bytes =
      std::min(std::max(room / slot, kLeastKeysPerRound), std::max<std::size_t>(keys, 1)) * slot;
  charge_ = platform::HeapBlock(std::min(free, link_bytes + round_bytes));
  memory_.assign(count + (round_bytes + sizeof(Links) - 1) / sizeof(Links),
                 Links{0, 0, 0, kNoPlace});
  links_ = std::span<Links>(memory_.data(), count);
  round_ =
      std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(memory_.data() + count), round_bytes);
}

std::vector<std::string> Verifier::Run(const std::string& path) {
  if (!file_.Open(path)) return {"Indexdatei nicht lesbar"};
  const std::int64_t size = file_.Size();
  std::uint8_t head[kHeaderBytes] = {};
  if (size >= static_cast<std::int64_t>(kHeaderBytes)) {
    if (!file_.ReadStart(head, sizeof head)) return {"Indexdatei nicht lesbar"};
    const IndexHeader header = DecodeHeader(head);
    if (header.KeyLength <= kMaxKeyLength &&
        size / static_cast<std::int64_t>(NodeSize(header.KeyLength)) >= INT32_MAX) {
      return {"mehr Knoten als adressierbar"};
    }
  }
  if (size < static_cast<std::int64_t>(kHeaderBytes))
    return {"Indexdatei kürzer als ihr Kopf"_cp437};
  header_ = DecodeHeader(head);
  if (header_.Version == kUnfinishedMark) {
    Add("Indexdatei unvollständig geschrieben oder nicht geschlossen"_cp437);
  } else if (header_.Version != kVersionMark) {
    return {"falsche Versionskennung (nicht \"1T\")"};
  }
  if (header_.KeyLength > kMaxKeyLength) return {"Schlüssellänge über 100"_cp437};
  node_size_ = NodeSize(header_.KeyLength);
  nodes_ = static_cast<std::int32_t>(size / static_cast<std::int64_t>(node_size_));
  file_.SetNodes(node_size_, nodes_);
  if (size % static_cast<std::int64_t>(node_size_) != 0) Add("letzter Knoten unvollständig"_cp437);
  if (header_.KeyCount != record_count_) {
    Add("Schlüsselzahl "_cp437 + std::to_string(header_.KeyCount) + " statt " +
        std::to_string(record_count_) + " (Datensätze der Tabelle)"_cp437);
  }
  if (nodes_ < 2) {
    Add("Knoten 1 fehlt");
    return findings_;
  }
  TakeMemory();
  if (!ReadLinks() || !Walk()) return {"Indexdatei nicht lesbar"};
  if (EmptyIndex() || Full()) return findings_;
  if (!MarkWrongKeys() || !CompareInKeyOrder()) return {"Indexdatei nicht lesbar"};
  if (!Full()) CheckAfterKeys();
  return findings_;
}

bool Verifier::ReadLinks() {
  const auto count = static_cast<std::size_t>(nodes_);
  own_wrong_.assign(count, false);
  length_wrong_.assign(count, false);
  return file_.ForEachNode([&](std::int32_t n, const std::uint8_t* record) {
    const NodeLinks node = DecodeLinks(record);
    const auto k = static_cast<std::size_t>(n);
    links_[k] = {node.Left, node.Right, node.Parent, kNoPlace};
    own_wrong_[k] = node.Own != n;
    length_wrong_[k] = node.KeyLen != header_.KeyLength;
  });
}

// In-order walk from node 1 with an explicit stack; every node is checked
// before it is followed, so a damaged file cannot lead it astray. A child's
// parent link must name the number its parent carries.
bool Verifier::Walk() {
  std::vector<bool> seen(static_cast<std::size_t>(nodes_), false);
  std::vector<std::uint8_t> record(node_size_);
  // The number node n carries, false when it cannot be read.
  auto own_of = [&](std::int32_t n, std::int32_t& own) {
    if (!own_wrong_[static_cast<std::size_t>(n)]) {
      own = n;
      return true;
    }
    if (!file_.ReadNode(n, record.data())) return false;
    own = DecodeLinks(record.data()).Own;
    return true;
  };
  bool unreadable = false;
  auto load = [&](std::int32_t n, std::int32_t parent, std::int32_t& own) {
    if (n < 1 || n >= nodes_) {
      Add(Node(n) + " liegt außerhalb der Datei"_cp437);
      return false;
    }
    const auto k = static_cast<std::size_t>(n);
    if (seen[k]) {
      Add(Node(n) + " mehrfach erreichbar");
      return false;
    }
    seen[k] = true;
    if (!own_of(n, own)) {
      unreadable = true;
      return false;
    }
    if (own != n) Add(Node(n) + " trägt die Nummer "_cp437 + std::to_string(own));
    if (length_wrong_[k]) Add(Node(n) + ": falsches Längenbyte des Schlüssels"_cp437);
    if (links_[k].parent != parent)
      Add(Node(n) + ": Elternverweis " + std::to_string(links_[k].parent) + " statt " +
          std::to_string(parent));
    return true;
  };

  std::int32_t root_own = 0;
  if (!load(1, 0, root_own)) return !unreadable;
  if (EmptyIndex()) {
    if (!file_.ReadNode(1, record.data())) return false;
    if (DecodeLinks(record.data()).RecNo != 0 || links_[1].left != 0 || links_[1].right != 0 ||
        header_.First != 0 || header_.Last != 0) {
      Add("leerer Index ohne leeren Knoten 1");
    }
    return true;
  }
  struct Frame {
    std::int32_t node;
    std::int32_t own;
    std::int32_t level;
    bool left_done;
  };
  std::vector<Frame> stack{{1, root_own, 1, false}};
  while (!stack.empty() && !Full()) {
    Frame& top = stack.back();
    const std::int32_t level = top.level;
    levels_ = std::max(levels_, level);
    const Links& links = links_[static_cast<std::size_t>(top.node)];
    std::int32_t own = 0;
    if (!top.left_done) {
      top.left_done = true;
      const std::int32_t parent = top.own;
      if (links.left != 0 && load(links.left, parent, own)) {
        stack.push_back({links.left, own, level + 1, false});
      }
      if (unreadable) return false;
      continue;
    }
    const Frame done = top;
    links_[static_cast<std::size_t>(done.node)].place = places_++;
    stack.pop_back();
    if (links.right != 0 && load(links.right, done.own, own)) {
      stack.push_back({links.right, own, level + 1, false});
    }
    if (unreadable) return false;
  }
  return true;
}

// With key_of: marks every node whose key is not that of its record, the
// records' keys taken in rounds of record numbers (so that the table is
// read in its order) and the file gone over once a round.
bool Verifier::MarkWrongKeys() {
  if (!key_of_) return true;
  key_wrong_.assign(static_cast<std::size_t>(nodes_), false);
  const std::size_t key_length = header_.KeyLength;
  // A flag byte (1: the key is of another length, kept aside) and the key.
  const std::size_t slot = 1 + key_length;
  const std::span<std::uint8_t> round = round_;
  // A round never holds more records than there are.
  const auto per_round = static_cast<std::int32_t>(
      std::min<std::size_t>(round.size() / slot, static_cast<std::size_t>(record_count_)));
  std::vector<std::pair<std::int32_t, std::string>> odd;
  std::string spare;
  for (std::int32_t first = 1; first <= record_count_;) {
    const std::int32_t last = first + std::min(per_round - 1, record_count_ - first);
    odd.clear();
    for (std::int32_t r = first; r <= last; ++r) {
      const std::string key = key_of_(r);
      std::uint8_t* at = round.data() + static_cast<std::size_t>(r - first) * slot;
      at[0] = key.size() == key_length ? 0 : 1;
      if (at[0] == 0) {
        std::memcpy(at + 1, key.data(), key_length);
      } else {
        odd.emplace_back(r, key);
      }
    }
    const bool read = file_.ForEachNode([&](std::int32_t n, const std::uint8_t* record) {
      if (links_[static_cast<std::size_t>(n)].place == kNoPlace) return;
      const std::int32_t r = Int32At(record);
      if (r < first || r > last) return;
      const std::string_view key = KeyOf(record + kNodeFixedBytes - 1, spare);
      const std::uint8_t* at = round.data() + static_cast<std::size_t>(r - first) * slot;
      bool same = false;
      if (at[0] == 0) {
        same = key.size() == key_length && std::memcmp(key.data(), at + 1, key_length) == 0;
      } else {
        const auto it =
            std::find_if(odd.begin(), odd.end(), [&](const auto& e) { return e.first == r; });
        same = key == it->second;
      }
      if (!same) key_wrong_[static_cast<std::size_t>(n)] = true;
    });
    if (!read) return false;
    if (last == record_count_) break;
    first = last + 1;
  }
  return true;
}

// The keys in key order, in rounds of places: each key against the one
// before it, each record number valid and present once.
bool Verifier::CompareInKeyOrder() {
  const std::size_t slot = kSlotHead + header_.KeyLength;
  const std::span<std::uint8_t> round = round_;
  const std::size_t per_round = round.size() / slot;
  present_.assign(static_cast<std::size_t>(std::max(record_count_, 0)) + 1, false);
  std::string before, spare;
  std::int32_t before_record = 0;
  for (std::uint32_t first = 0; first < places_;) {
    const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(places_, first + per_round));
    const bool read = file_.ForEachNode([&](std::int32_t n, const std::uint8_t* record) {
      const std::uint32_t place = links_[static_cast<std::size_t>(n)].place;
      if (place == kNoPlace || place < first || place >= end) return;
      std::uint8_t* at = round.data() + static_cast<std::size_t>(place - first) * slot;
      std::memcpy(at, &n, 4);
      std::memcpy(at + 4, record, 4);
      std::memcpy(at + 8, record + kNodeFixedBytes - 1, 1 + header_.KeyLength);
    });
    if (!read) return false;
    for (std::uint32_t place = first; place < end; ++place) {
      const std::uint8_t* at = round.data() + static_cast<std::size_t>(place - first) * slot;
      std::int32_t n = 0;
      std::memcpy(&n, at, 4);
      const std::int32_t r = Int32At(at + 4);
      const std::string_view key = KeyOf(at + 8, spare);
      if (place > 0) {
        const int c = CompareKeys(before, key);
        if (c > 0 || (c == 0 && before_record > r)) {
          Add(Node(n) + " steht nicht in Schlüsselfolge"_cp437);
        }
        if (c == 0) {
          distinct_ = false;
          // A left subtree holds only smaller keys: the in-order predecessor
          // of a node with a left child is the largest key of that subtree.
          if (links_[static_cast<std::size_t>(n)].left != 0 &&
              left_findings_.size() < kMaxFindings) {
            left_findings_.push_back(Node(n) + ": gleicher Schlüssel im linken Teilbaum"_cp437);
          }
        }
      } else {
        first_record_ = r;
      }
      last_record_ = r;
      before.assign(key);
      before_record = r;
      if (r < 1 || r > record_count_) {
        Add(Node(n) + ": Datensatznummer " + std::to_string(r) + " ungültig"_cp437);
      } else if (present_[static_cast<std::size_t>(r)]) {
        Add("Datensatz " + std::to_string(r) + " mehrfach im Index");
      } else {
        present_[static_cast<std::size_t>(r)] = true;
      }
      if (r >= 1 && r <= record_count_ && key_of_ && key_wrong_[static_cast<std::size_t>(n)]) {
        Add(Node(n) + ": Schlüssel passt nicht zu Datensatz "_cp437 + std::to_string(r));
      }
      if (Full()) return true;
    }
    first = end;
  }
  return true;
}

void Verifier::CheckAfterKeys() {
  for (std::string& finding : left_findings_) Add(std::move(finding));
  for (std::int32_t r = 1; r <= record_count_ && !Full(); ++r) {
    if (!present_[static_cast<std::size_t>(r)])
      Add("Datensatz " + std::to_string(r) + " fehlt im Index");
  }
  // Equal keys lie in right subtrees, a run of them in a chain: only a
  // tree of keys that all differ can be built low.
  if (distinct_ && !LevelsAllowed(levels_, static_cast<std::int64_t>(places_))) {
    Add("Baum zu tief (" + support::GroupedNumber(levels_) + " Ebenen), --repair baut neu auf");
  }
  if (places_ > 0) {
    if (header_.First != first_record_) Add("erster Datensatz im Kopf falsch");
    if (header_.Last != last_record_) Add("letzter Datensatz im Kopf falsch");
  }
}

}  // namespace

std::vector<std::string> VerifyIndexFile(const std::string& path, std::int32_t record_count,
                                         const KeyOfRecord& key_of) {
  return Verifier(record_count, key_of).Run(path);
}

}  // namespace ndx
