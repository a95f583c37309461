#include "index/verify.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "index/index_format.h"
#include "index/rebalance.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/text.h"

namespace ndx {
namespace {

constexpr std::size_t kMaxFindings = 20;

enum class Reading : std::uint8_t { kRead, kUnreadable, kTooManyNodes };

// The whole file, unless its header gives more nodes than node numbers
// reach (a sparse file of that length is never read into memory).
Reading ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
  auto& fs = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(path, platform::Access::kRead, platform::Share::kDenyNone, h) != 0) {
    return Reading::kUnreadable;
  }
  std::int64_t size = 0;
  std::uint8_t head[kHeaderBytes] = {};
  std::size_t got = 0;
  bool ok = fs.Size(h, size) == 0 && fs.Read(h, head, sizeof head, got) == 0;
  if (ok && got == sizeof head && DecodeHeader(head).KeyLength <= kMaxKeyLength &&
      size / static_cast<std::int64_t>(NodeSize(DecodeHeader(head).KeyLength)) >= INT32_MAX) {
    fs.Close(h);
    return Reading::kTooManyNodes;
  }
  bytes.assign(ok ? static_cast<std::size_t>(size) : 0, 0);
  ok = ok && fs.Seek(h, 0) == 0 &&
       (bytes.empty() || (fs.Read(h, bytes.data(), bytes.size(), got) == 0 && got == bytes.size()));
  fs.Close(h);
  return ok ? Reading::kRead : Reading::kUnreadable;
}

class Verifier {
 public:
  Verifier(std::int32_t record_count, const KeyOfRecord& key_of)
      : record_count_(record_count), key_of_(key_of) {}

  std::vector<std::string> Run(const std::string& path);

 private:
  void Add(std::string finding) {
    if (findings_.size() < kMaxFindings) findings_.push_back(std::move(finding));
  }
  std::string Node(std::int32_t n) const { return "Knoten " + std::to_string(n); }
  void Walk();

  std::int32_t record_count_;
  const KeyOfRecord& key_of_;
  std::vector<std::uint8_t> bytes_;
  IndexHeader header_;
  std::size_t node_size_ = 0;
  std::int32_t nodes_ = 0;  // records of the file, header included
  // Node numbers in key order; their images are decoded again when needed,
  // so that a file of a million nodes takes 4 MB here, not 120.
  std::vector<std::int32_t> inorder_;
  NodeImage In(std::size_t i) const {
    return DecodeNode(bytes_.data() + static_cast<std::size_t>(inorder_[i]) * node_size_,
                      header_.KeyLength);
  }
  std::vector<std::string> findings_;
};

std::vector<std::string> Verifier::Run(const std::string& path) {
  switch (ReadWhole(path, bytes_)) {
    case Reading::kUnreadable:
      return {"Indexdatei nicht lesbar"};
    case Reading::kTooManyNodes:
      return {"mehr Knoten als adressierbar"};
    case Reading::kRead:
      break;
  }
  if (bytes_.size() < kHeaderBytes) return {"Indexdatei kürzer als ihr Kopf"_cp437};
  header_ = DecodeHeader(bytes_.data());
  if (header_.Version == kUnfinishedMark) {
    Add("Indexdatei unvollständig geschrieben oder nicht geschlossen"_cp437);
  } else if (header_.Version != kVersionMark) {
    return {"falsche Versionskennung (nicht \"1T\")"};
  }
  if (header_.KeyLength > kMaxKeyLength) return {"Schlüssellänge über 100"_cp437};
  node_size_ = NodeSize(header_.KeyLength);
  nodes_ = static_cast<std::int32_t>(bytes_.size() / node_size_);
  if (bytes_.size() % node_size_ != 0) Add("letzter Knoten unvollständig"_cp437);
  if (header_.KeyCount != record_count_) {
    Add("Schlüsselzahl "_cp437 + std::to_string(header_.KeyCount) + " statt " +
        std::to_string(record_count_) + " (Datensätze der Tabelle)"_cp437);
  }
  if (nodes_ < 2) {
    Add("Knoten 1 fehlt");
    return findings_;
  }
  Walk();
  return findings_;
}

// In-order walk from node 1 with an explicit stack; every node is checked
// before it is followed, so a damaged file cannot lead it astray.
void Verifier::Walk() {
  std::vector<bool> seen(static_cast<std::size_t>(nodes_), false);
  auto load = [&](std::int32_t n, std::int32_t parent, NodeImage& node) {
    if (n < 1 || n >= nodes_) {
      Add(Node(n) + " liegt außerhalb der Datei"_cp437);
      return false;
    }
    if (seen[static_cast<std::size_t>(n)]) {
      Add(Node(n) + " mehrfach erreichbar");
      return false;
    }
    seen[static_cast<std::size_t>(n)] = true;
    node = DecodeNode(bytes_.data() + static_cast<std::size_t>(n) * node_size_, header_.KeyLength);
    if (node.Own != n) Add(Node(n) + " trägt die Nummer "_cp437 + std::to_string(node.Own));
    if (node.KeyLen != header_.KeyLength)
      Add(Node(n) + ": falsches Längenbyte des Schlüssels"_cp437);
    if (node.Parent != parent)
      Add(Node(n) + ": Elternverweis " + std::to_string(node.Parent) + " statt " +
          std::to_string(parent));
    return true;
  };

  const bool empty_index = record_count_ == 0 && header_.KeyCount == 0;
  struct Frame {
    NodeImage node;
    bool left_done;
    std::int32_t level;
    std::int32_t at;  // where the node lies in the file
  };
  std::vector<Frame> stack;
  NodeImage root;
  if (!load(1, 0, root)) return;
  if (empty_index) {
    if (root.RecNo != 0 || root.Left != 0 || root.Right != 0 || header_.First != 0 ||
        header_.Last != 0) {
      Add("leerer Index ohne leeren Knoten 1");
    }
    return;
  }
  std::int32_t levels = 0;
  stack.push_back({root, false, 1, 1});
  while (!stack.empty() && findings_.size() < kMaxFindings) {
    Frame& top = stack.back();
    const std::int32_t level = top.level;
    levels = std::max(levels, level);
    if (!top.left_done) {
      top.left_done = true;
      NodeImage child;
      if (top.node.Left != 0 && load(top.node.Left, top.node.Own, child)) {
        stack.push_back({child, false, level + 1, top.node.Left});
      }
      continue;
    }
    const NodeImage node = top.node;
    inorder_.push_back(top.at);
    stack.pop_back();
    NodeImage child;
    if (node.Right != 0 && load(node.Right, node.Own, child)) {
      stack.push_back({child, false, level + 1, node.Right});
    }
  }

  std::vector<int> present(static_cast<std::size_t>(record_count_) + 1, 0);
  for (std::size_t i = 0; i < inorder_.size(); ++i) {
    const NodeImage node = In(i);
    if (i > 0) {
      const NodeImage before = In(i - 1);
      const int c = CompareKeys(before.Key(), node.Key());
      if (c > 0 || (c == 0 && before.RecNo > node.RecNo)) {
        Add(Node(node.Own) + " steht nicht in Schlüsselfolge"_cp437);
      }
    }
    if (node.RecNo < 1 || node.RecNo > record_count_) {
      Add(Node(node.Own) + ": Datensatznummer " + std::to_string(node.RecNo) + " ungültig"_cp437);
      continue;
    }
    if (++present[static_cast<std::size_t>(node.RecNo)] > 1) {
      Add("Datensatz " + std::to_string(node.RecNo) + " mehrfach im Index");
    }
    if (key_of_ && key_of_(node.RecNo) != node.Key()) {
      Add(Node(node.Own) + ": Schlüssel passt nicht zu Datensatz "_cp437 +
          std::to_string(node.RecNo));
    }
  }
  // A left subtree holds only smaller keys: the in-order predecessor of a
  // node with a left child is the largest key of that subtree.
  for (std::size_t i = 1; i < inorder_.size(); ++i) {
    const NodeImage node = In(i);
    if (node.Left != 0 && CompareKeys(In(i - 1).Key(), node.Key()) == 0) {
      Add(Node(node.Own) + ": gleicher Schlüssel im linken Teilbaum"_cp437);
    }
  }
  for (std::int32_t r = 1; r <= record_count_; ++r) {
    if (present[static_cast<std::size_t>(r)] == 0)
      Add("Datensatz " + std::to_string(r) + " fehlt im Index");
  }
  // Equal keys lie in right subtrees, a run of them in a chain: only a
  // tree of keys that all differ can be built low.
  bool distinct = true;
  for (std::size_t i = 1; i < inorder_.size() && distinct; ++i) {
    distinct = CompareKeys(In(i - 1).Key(), In(i).Key()) != 0;
  }
  if (distinct && !LevelsAllowed(levels, static_cast<std::int64_t>(inorder_.size()))) {
    Add("Baum zu tief (" + support::GroupedNumber(levels) + " Ebenen), --repair baut neu auf");
  }
  if (!inorder_.empty()) {
    if (header_.First != In(0).RecNo) Add("erster Datensatz im Kopf falsch");
    if (header_.Last != In(inorder_.size() - 1).RecNo) Add("letzter Datensatz im Kopf falsch");
  }
}

}  // namespace

std::vector<std::string> VerifyIndexFile(const std::string& path, std::int32_t record_count,
                                         const KeyOfRecord& key_of) {
  return Verifier(record_count, key_of).Run(path);
}

}  // namespace ndx
