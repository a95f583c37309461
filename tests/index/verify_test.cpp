// VerifyIndexFile: the findings for each kind of damage, in their order,
// the same whatever memory the check may take (a small budget makes it go
// over the file in several rounds).
#include <functional>
#include <string>
#include <vector>

#include "chain_file.h"
#include "index/index_format.h"
#include "index/verify.h"
#include "index_fixture.h"
#include "platform/cp437.h"

namespace index_test {
namespace {

// Builds an index over 3000 distinct keys, damages a copy of its bytes in one way at a time and
// compares the complete list that VerifyIndexFile returns. IndexBytes does the damage: it decodes
// a node or the header, lets a lambda change it and encodes it back in place. The damaged copy
// replaces the file at the shared path and is checked twice, under the default heap limit and
// under a tight one. The literal node and record numbers expected depend on the record count, the
// fixture's key formula and the build's node numbering, so a change to one of these changes them.
constexpr std::int32_t kRecords = 3000;
constexpr const char* kPath = "C:\\CHECK.IND";

// The file's bytes with helpers to change one node or the header.
struct IndexBytes {
  std::string bytes;

  // A node takes 21 bytes besides its key: five 4-byte numbers and the length byte. With the
  // 5-character keys here that makes 26, so node 2 starts at byte 52. Byte 10 is read again on
  // every call, so damage to it shifts what At() returns afterwards.
  std::size_t NodeBytes() const { return static_cast<std::uint8_t>(bytes.at(10)) + 21; }
  // Slot 0 holds the header; nodes count from 1. The pointer leads into the string's buffer and
  // must not be kept across a resize.
  std::uint8_t* At(std::int32_t n) {
    return reinterpret_cast<std::uint8_t*>(bytes.data()) +
           static_cast<std::size_t>(n) * NodeBytes();
  }
  ndx::NodeImage Node(std::int32_t n) { return ndx::DecodeNode(At(n), NodeBytes() - 21); }
  // Neighbouring nodes are not adjusted, so the expected findings also include what a change
  // causes in them.
  void Change(std::int32_t n, const std::function<void(ndx::NodeImage&)>& change) {
    ndx::NodeImage node = Node(n);
    change(node);
    ndx::EncodeNode(node, NodeBytes() - 21, At(n));
  }
  void ChangeHeader(const std::function<void(ndx::IndexHeader&)>& change) {
    ndx::IndexHeader header = ndx::DecodeHeader(At(0));
    change(header);
    ndx::EncodeHeader(header, At(0));
  }
  // A node whose left child is a leaf: the leaf is its key's predecessor.
  std::int32_t AboveLeftLeaf() {
    // The search has no upper bound, so the file must hold such a node. In the 3000-key build it
    // stops at node 18, whose left child is node 20.
    for (std::int32_t n = 1;; ++n) {
      const ndx::NodeImage node = Node(n);
      if (node.Left != 0 && Node(node.Left).Left == 0 && Node(node.Left).Right == 0) return n;
    }
  }
};

// The findings, then "Datensatz r fehlt im Index" for r = 1 .. last.
std::vector<std::string> WithMissing(std::vector<std::string> findings, int last) {
  for (int r = 1; r <= last; ++r)
    findings.push_back("Datensatz " + std::to_string(r) + " fehlt im Index");
  return findings;
}

// The list is compared as a whole: an extra, absent or reordered finding fails the case, and an
// empty list means the check must find nothing.
struct Damage {
  const char* what;
  std::function<void(IndexBytes&)> damage;
  std::vector<std::string> findings;
};

class VerifyTest : public IndexTest {
 protected:
  VerifyTest() {
    // Keys that all differ, in no order of the records.
    std::vector<std::string> records;
    // 7 and 3000 have no common factor, so each value 0..2999 comes up exactly once. Record r gets
    // (r - 1) * 7 % 3000: record 1 "00000", record 2 "00007", record 430 "00003".
    for (std::int32_t r = 0; r < kRecords; ++r) records.push_back(Number(r * 7 % kRecords));
    SetRecords(records);
  }
  static std::string Number(std::int32_t v) {
    // The zeros make text order equal number order. The unsigned count would wrap for a number of
    // more than five digits.
    std::string text = std::to_string(v);
    return std::string(5 - text.size(), '0') + text;
  }
  std::vector<std::string> Verify() {
    // Record numbers start at 1, the vector's positions at 0.
    return ndx::VerifyIndexFile(kPath, table_.Count(), [this](std::int32_t r) {
      return table_.records[static_cast<std::size_t>(r - 1)];
    });
  }
};

TEST_F(VerifyTest, EveryDamageIsFoundInItsOrderWithAnyMemory) {
  // Node 1 holds the middle key 1499, nodes 2 and 3 the keys 749 and 2249; so node 3 belongs to
  // record 1608, as 1607 * 7 % 3000 = 2249. Missing records follow the findings on nodes, in
  // ascending order, and the list ends at twenty. In "node reached twice" node 6 loses its left
  // subtree with the keys 0..185, which include those of records 1 to 27; after three other
  // findings there is room for 17 of them.
  const Damage damages[] = {
      {"intact", [](IndexBytes&) {}, {}},
      {"node number",
       [](IndexBytes& f) { f.Change(2, [](auto& n) { n.Own = 9; }); },
       {"Knoten 2 trägt die Nummer 9"_cp437, "Knoten 4: Elternverweis 2 statt 9",
        "Knoten 5: Elternverweis 2 statt 9"}},
      {"key length byte",
       [](IndexBytes& f) { f.Change(3, [](auto& n) { n.KeyLen = 3; }); },
       {"Knoten 3: falsches Längenbyte des Schlüssels"_cp437,
        "Knoten 3 steht nicht in Schlüsselfolge"_cp437,
        "Knoten 3: Schlüssel passt nicht zu Datensatz 1608"_cp437}},
      {"parent link",
       [](IndexBytes& f) { f.Change(4, [](auto& n) { n.Parent = 7; }); },
       {"Knoten 4: Elternverweis 7 statt 2"}},
      {"child outside the file",
       [](IndexBytes& f) { f.Change(1500, [](auto& n) { n.Right = 999999; }); },
       {"Knoten 999999 liegt außerhalb der Datei"_cp437}},
      {"node reached twice", [](IndexBytes& f) { f.Change(6, [](auto& n) { n.Left = 3; }); },
       WithMissing({"Knoten 3: Elternverweis 1 statt 6", "Knoten 3 mehrfach erreichbar",
                    "Knoten 6 steht nicht in Schlüsselfolge"_cp437},
                   17)},
      {"record numbers out of range",
       [](IndexBytes& f) {
         // Nodes 7 and 8 hold the keys 561 and 92, so node 8 is reported first. Their own records,
         // 2224 and 2157, then stand in no node and count as missing.
         f.Change(7, [](auto& n) { n.RecNo = 0; });
         f.Change(8, [](auto& n) { n.RecNo = kRecords + 1; });
       },
       {"Knoten 8: Datensatznummer 3001 ungültig"_cp437,
        "Knoten 7: Datensatznummer 0 ungültig"_cp437, "Datensatz 2157 fehlt im Index",
        "Datensatz 2224 fehlt im Index"}},
      {"record twice",
       [](IndexBytes& f) {
         const std::int32_t twice = f.Node(10).RecNo;
         // Node 2900 belonged to record 2130 with the key "02903". It now names node 10's record
         // 436, so that record appears twice, the key left in the node does not fit it, and record
         // 2130 is gone.
         f.Change(2900, [&](auto& n) { n.RecNo = twice; });
       },
       {"Datensatz 436 mehrfach im Index",
        "Knoten 2900: Schlüssel passt nicht zu Datensatz 436"_cp437,
        "Datensatz 2130 fehlt im Index"}},
      {"keys exchanged",
       [](IndexBytes& f) {
         const ndx::NodeImage a = f.Node(11);
         const ndx::NodeImage b = f.Node(2500);
         // Node 11 gets "02492" in place of "00139". That is still above its predecessor, so the
         // order finding falls on the next node in key order, 156. Node 2500 gets the small key
         // and is itself below its predecessor.
         f.Change(11, [&](auto& n) { n.KeyChars = b.KeyChars; });
         f.Change(2500, [&](auto& n) { n.KeyChars = a.KeyChars; });
       },
       {"Knoten 11: Schlüssel passt nicht zu Datensatz 878"_cp437,
        "Knoten 156 steht nicht in Schlüsselfolge"_cp437,
        "Knoten 2500 steht nicht in Schlüsselfolge"_cp437,
        "Knoten 2500: Schlüssel passt nicht zu Datensatz 357"_cp437}},
      {"equal key in a left subtree",
       [](IndexBytes& f) {
         // A leaf directly before its parent keeps the key sequence from falling when it takes the
         // parent's key. Only the rule that a left subtree is strictly smaller breaks, besides the
         // mismatch with record 1, whose key is "00000".
         const std::int32_t above = f.AboveLeftLeaf();
         const ndx::NodeImage node = f.Node(above);
         f.Change(node.Left, [&](auto& n) { n.KeyChars = node.KeyChars; });
       },
       {"Knoten 20: Schlüssel passt nicht zu Datensatz 1"_cp437,
        "Knoten 18: gleicher Schlüssel im linken Teilbaum"_cp437}},
      {"key count",
       [](IndexBytes& f) { f.ChangeHeader([](auto& h) { h.KeyCount = 2999; }); },
       {"Schlüsselzahl 2999 statt 3000 (Datensätze der Tabelle)"_cp437}},
      {"first and last",
       [](IndexBytes& f) { f.ChangeHeader([](auto& h) { std::swap(h.First, h.Last); }); },
       {"erster Datensatz im Kopf falsch", "letzter Datensatz im Kopf falsch"}},
      {"unfinished",
       [](IndexBytes& f) { f.ChangeHeader([](auto& h) { h.Version = 0; }); },
       {"Indexdatei unvollständig geschrieben oder nicht geschlossen"_cp437}},
      {"foreign version",
       [](IndexBytes& f) { f.bytes.replace(0, 2, "XY"); },
       {"falsche Versionskennung (nicht \"1T\")"}},
      {"key length over 100",
       [](IndexBytes& f) { f.bytes[10] = 101; },
       {"Schlüssellänge über 100"_cp437}},
      {"last node cut",
       [](IndexBytes& f) { f.bytes.pop_back(); },
       {"letzter Knoten unvollständig"_cp437, "Knoten 3000 liegt außerhalb der Datei"_cp437,
        "Datensatz 858 fehlt im Index", "letzter Datensatz im Kopf falsch"}},
      {"only the header", [](IndexBytes& f) { f.bytes.resize(f.NodeBytes()); }, {"Knoten 1 fehlt"}},
      {"shorter than the header",
       [](IndexBytes& f) { f.bytes.resize(10); },
       {"Indexdatei kürzer als ihr Kopf"_cp437}},
      {"every parent link wrong",
       [](IndexBytes& f) {
         // The root has no parent and is left out.
         for (std::int32_t n = 2; n <= kRecords; ++n)
           f.Change(n, [](auto& node) { ++node.Parent; });
       },
       // The first twenty findings only, in the order of the walk.
       {"Knoten 2: Elternverweis 2 statt 1",    "Knoten 4: Elternverweis 3 statt 2",
        "Knoten 6: Elternverweis 5 statt 4",    "Knoten 8: Elternverweis 7 statt 6",
        "Knoten 10: Elternverweis 9 statt 8",   "Knoten 12: Elternverweis 11 statt 10",
        "Knoten 14: Elternverweis 13 statt 12", "Knoten 16: Elternverweis 15 statt 14",
        "Knoten 18: Elternverweis 17 statt 16", "Knoten 20: Elternverweis 19 statt 18",
        "Knoten 21: Elternverweis 19 statt 18", "Knoten 22: Elternverweis 22 statt 21",
        "Knoten 19: Elternverweis 17 statt 16", "Knoten 23: Elternverweis 20 statt 19",
        "Knoten 25: Elternverweis 24 statt 23", "Knoten 24: Elternverweis 20 statt 19",
        "Knoten 26: Elternverweis 25 statt 24", "Knoten 17: Elternverweis 15 statt 14",
        "Knoten 27: Elternverweis 18 statt 17", "Knoten 29: Elternverweis 28 statt 27"}},
      {"a chain",
       [](IndexBytes& f) { f.bytes = AsChain(f.bytes); },
       {"Baum zu tief (3.000 Ebenen), --repair baut neu auf"}},
  };
  ndx::MakeIndex(TextKey(), kPath);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  const std::string built = files().Get(kPath);
  for (const Damage& d : damages) {
    // Each case starts from the built bytes, so damage does not add up.
    IndexBytes file{built};
    d.damage(file);
    files().Put(kPath, file.bytes);
    EXPECT_EQ(Verify(), d.findings) << d.what;
    // Room for a few hundred keys at a time only.
    platform_.heap().SetLimit(platform_.heap().Used() + 4000);
    EXPECT_EQ(Verify(), d.findings) << d.what << ", little memory";
    // The next case's first check needs the full limit again.
    platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
  }
}

// A key of another length than the file's is another key, in whichever
// round its record comes.
TEST_F(VerifyTest, AKeyOfAnotherLengthIsNotTheRecordsKey) {
  ndx::MakeIndex(TextKey(), kPath);
  IndexBytes file{files().Get(kPath)};
  // The loop ends because a freshly built index holds every record.
  std::int32_t node_of_5 = 1;
  while (file.Node(node_of_5).RecNo != 5) ++node_of_5;
  const auto key_of = [this](std::int32_t r) {
    const std::string& text = table_.records[static_cast<std::size_t>(r - 1)];
    // The file has "00028" for record 5, the table now "00028x". Comparing only the file's five
    // characters would take them for equal.
    return r == 5 ? text + "x" : text;
  };
  const std::vector<std::string> expected{"Knoten " + std::to_string(node_of_5) +
                                          ": Schlüssel passt nicht zu Datensatz 5"_cp437};
  EXPECT_EQ(ndx::VerifyIndexFile(kPath, table_.Count(), key_of), expected);
  platform_.heap().SetLimit(platform_.heap().Used() + 4000);
  EXPECT_EQ(ndx::VerifyIndexFile(kPath, table_.Count(), key_of), expected);
  platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
}

TEST_F(VerifyTest, AnEmptyIndexHoldsTheEmptyNodeOne) {
  SetRecords({});
  ndx::MakeIndex(TextKey(), kPath);
  EXPECT_EQ(Verify(), std::vector<std::string>{});
  IndexBytes file{files().Get(kPath)};
  // An index without records still has node 1. A record number in it contradicts the empty table.
  file.Change(1, [](auto& n) { n.RecNo = 5; });
  files().Put(kPath, file.bytes);
  EXPECT_EQ(Verify(), std::vector<std::string>{"leerer Index ohne leeren Knoten 1"});
}

}  // namespace
}  // namespace index_test
