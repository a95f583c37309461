// Opening index files into slots, the controlling order, REINDEX and the
// refusals of damaged or foreign files.
#include <filesystem>

#include "index/index_format.h"
#include "index/verify.h"
#include "index_fixture.h"
#include "platform/cp437.h"
#include "platform/host_test_dir.h"

namespace index_test {
namespace {

using ndx::Set_Index_To;
using ndx::SET_ORDER_TO;

// Index k takes the k-th character of each record as its key, which gives three different orders:
// 2, 1, 3 for K1, then 1, 3, 2 for K2 and 3, 2, 1 for K3. The record list alone therefore tells
// which file is in control. The constructor only builds the files; a test opens them itself or
// through OpenAll.
class IndexSetsTest : public IndexTest {
 protected:
  IndexSetsTest() {
    SetRecords({"b1c", "a3b", "c2a"});
    for (int k = 0; k < 3; ++k) {
      // k is copied, as the loop variable is gone when the key is computed. Past the end Current()
      // gives blanks as long as the first record, so the subscript stays valid while the table has
      // records.
      keys_[k] = [this, k] {
        return std::string(1, table_.Current()[static_cast<std::size_t>(k)]);
      };
      ndx::MakeIndex(keys_[k], "K" + std::to_string(k + 1));
    }
  }
  void OpenAll() {
    for (int k = 0; k < 3; ++k) Set_Index_To(keys_[k], "k" + std::to_string(k + 1), k + 1);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
  ndx::KeyFunction keys_[3];
};

TEST_F(IndexSetsTest, OrderSlotsFollowTheOpeningOrder) {
  EXPECT_EQ(ndx::CurrentOrder(), 0);
  OpenAll();
  EXPECT_EQ(ndx::CurrentOrder(), 1);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{2, 1, 3}));
  SET_ORDER_TO(3);
  EXPECT_EQ(ndx::CurrentOrder(), 3);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{3, 2, 1}));
  // The index put in control changes places with the one in slot 1, so K1 now answers to 3. The
  // next SET_ORDER_TO first undoes that exchange: after order 2, K3 is back in 3, and K1 and K2
  // have changed places.
  EXPECT_EQ(ndx::IndexFileName(3), "/K1.IND");
  SET_ORDER_TO(2);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{1, 3, 2}));
  EXPECT_EQ(ndx::IndexFileName(1), "/K2.IND");
  EXPECT_EQ(ndx::IndexFileName(3), "/K3.IND");
  EXPECT_EQ(ndx::IndexFileName(2), "/K1.IND");
}

TEST_F(IndexSetsTest, OrderChangeKeepsTheRecordOrTheEnd) {
  OpenAll();
  table_.recno = 3;
  // The record number was set behind the index's back; this brings the index position to record 3
  // before the order changes.
  table::EngineHooks.IxSync();
  SET_ORDER_TO(2);
  EXPECT_EQ(table_.recno, 3);
  // The K2 order is 1, 3, 2, so 2 follows record 3: the new index was positioned on the kept
  // record.
  EXPECT_EQ(table::EngineHooks.IxNext(), 2);
  // No key matches, so the position is past the end, record 4 in a table of three, and the change
  // of order has to keep it there.
  ndx::FIND("zz");
  SET_ORDER_TO(3);
  EXPECT_EQ(table_.recno, 4);
  EXPECT_TRUE(table::EngineHooks.IxEof());
}

TEST_F(IndexSetsTest, ReplaceAfterOrderChangeWritesTheRightFiles) {
  OpenAll();
  table_.recno = 1;
  table::EngineHooks.IxSync();
  // Switching away and back moves the open files between slots; the replace below must still put
  // each key into its own file.
  SET_ORDER_TO(2);
  SET_ORDER_TO(1);
  table_.recno = 2;
  // Called while the record still holds its old text, in the same sequence as ReplaceRecord of the
  // fixture.
  table::EngineHooks.IxRefreshKeys();
  // The new keys are z, 0 and z: record 2 goes last in K1, first in K2 and last in K3, which the
  // three lists below show.
  table_.records[1] = "z0z";
  table::EngineHooks.IxReplaceKeys();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{1, 3, 2}));
  SET_ORDER_TO(2);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{2, 1, 3}));
  SET_ORDER_TO(3);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{3, 1, 2}));
}

TEST_F(IndexSetsTest, RefusesBadOrdersAndNames) {
  const struct {
    int order;
    const char* name;
    int error;
    const char* context;
  } cases[] = {
      {0, "k1", 220, "Indexdatei-Anordnungsparameter außer Reichweite [Set_Index_To(<>,k1,0)]"},
      {17, "k1", 220, "Indexdatei-Anordnungsparameter außer Reichweite [Set_Index_To(<>,k1,17)]"},
      {1, "missing", 2, "Unfähig die Indexdatei: /MISSING.IND zu öffnen"},
  };
  for (const auto& c : cases) {
    Set_Index_To(keys_[0], c.name, c.order);
    EXPECT_EQ(support::ErrorResult, c.error) << c.name;
    // The engine words its messages in code page 437, so the expected UTF-8 text is converted
    // before comparing.
    EXPECT_EQ(support::ErrorContext, platform::Utf8ToCp437(c.context)) << c.name;
  }
  Set_Index_To(ndx::KeyFunction(), "k1", 1);
  EXPECT_EQ(support::ErrorResult, 220);
  Set_Index_To(keys_[0], "k1", 1);
  // The option after the name does not make it a different file: K1 is already open in slot 1 and
  // is refused for slot 2.
  Set_Index_To(keys_[0], "k1 nocache", 2);
  EXPECT_EQ(support::ErrorResult, 220);
  // 29 counts bytes in code page 437, where "ö" takes one; in UTF-8 the same text has 30.
  EXPECT_EQ(support::ErrorContext.substr(0, 29), "Indexdatei bereits geöffnet: "_cp437);
  SET_ORDER_TO(5);
  EXPECT_EQ(support::ErrorResult, 221);
}

TEST_F(IndexSetsTest, RefusesForeignAndDamagedFiles) {
  // Keys of one character make header and nodes 22 bytes each, so node 1 starts at 22, with its
  // right link at offset 8 and its left link at 12. In the header, byte 10 is the key length and
  // the number of keys starts at byte 13.
  const std::string good = files().Get("C:\\K1.IND");
  struct Case {
    const char* what;
    std::string bytes;
    int error;
  };
  std::string version = good;
  version[1] = 'X';
  std::string count = good;
  count[13] = 9;
  std::string unfinished = good;
  unfinished[0] = unfinished[1] = 0;
  std::string loop = good;
  loop[22 + 12] = 1;  // node 1 its own left child
  std::string link = good;
  link[22 + 8] = 77;  // right child outside the file
  std::string keylen = good;
  keylen[10] = 101;
  const Case cases[] = {
      {"version", version, 223},
      {"count", count, 222},
      {"unfinished", unfinished, 222},
      {"loop", loop, 222},
      {"link", link, 222},
      {"short", good.substr(0, 10), 222},
      {"short node", good.substr(0, 30), 222},
      {"key length", keylen, 222},
  };
  for (const Case& c : cases) {
    files().Put("C:\\BAD.IND", c.bytes);
    Set_Index_To(keys_[0], "bad", 1);
    EXPECT_EQ(support::ErrorResult, c.error) << c.what << ": " << support::ErrorContext;
    // A refused file must not stay behind as an open index.
    EXPECT_FALSE(table::EngineHooks.IxActive()) << c.what;
  }
}

// A file cut off by a full disk, its header finished and its key count
// right: refused at opening, however deep the missing nodes lie.
TEST_F(IndexSetsTest, RefusesAFileShorterThanItsNodes) {
  std::vector<std::string> records;
  for (int r = 0; r < 20; ++r) records.push_back(std::string(1, static_cast<char>('a' + r)));
  SetRecords(records);
  const ndx::KeyFunction key = [this] { return table_.Current(); };
  ndx::MakeIndex(key, "CUT");
  const std::string whole = files().Get("C:\\CUT.IND");
  // One byte, one whole node and three nodes are missing in turn, so cuts inside a node and
  // between nodes are both tried.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{22}, std::size_t{3 * 22}}) {
    files().Put("C:\\CUT.IND", whole.substr(0, whole.size() - cut));
    Set_Index_To(key, "cut", 1);
    EXPECT_EQ(support::ErrorResult, 222) << cut;
    // Error 222 covers other damage too; the word in the message shows that the length was the
    // reason.
    EXPECT_NE(support::ErrorContext.find("kürzer"_cp437), std::string::npos)
        << cut << ": " << support::ErrorContext;
    EXPECT_FALSE(table::EngineHooks.IxActive()) << cut;
    // The check of kambri-tool agrees.
    EXPECT_FALSE(ndx::VerifyIndexFile("C:\\CUT.IND", 20, {}).empty()) << cut;
  }
}

TEST_F(IndexSetsTest, CountMismatchNamesBothFiles) {
  // Added without the index hooks: the file still has three keys while the table has four records.
  table_.records.push_back("d4d");
  Set_Index_To(keys_[0], "k1", 1);
  EXPECT_EQ(support::ErrorResult, 222);
  EXPECT_EQ(support::ErrorContext,
            "Beschädigte Indexdatei. \r\nUnstimmigkeit beim Datensatz-Zählen zwischen "
            "/K1.IND und /KAMBRI.DBF"_cp437);
}

TEST_F(IndexSetsTest, ReindexRebuildsAfterChangesBehindItsBack) {
  OpenAll();
  SET_ORDER_TO(2);
  // Written straight into the table, so all three files are stale. The first characters are now z,
  // a, c, which gives 2, 3, 1, and the second ones 9, 3, 2, which gives 3, 2, 1.
  table_.records[0] = "z9z";
  ndx::REINDEX();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(ndx::CurrentOrder(), 2);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{3, 2, 1}));
  SET_ORDER_TO(1);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{2, 3, 1}));
}

TEST_F(IndexSetsTest, ClosingWritesOnlyChangedHeaders) {
  OpenAll();
  const std::string before = files().Get("C:\\K2.IND");
  // An empty name closes the slot. Nothing was changed, so the file must be the same byte for
  // byte, and the index in slot 1 stays open.
  Set_Index_To(keys_[1], "", 2);
  EXPECT_EQ(files().Get("C:\\K2.IND"), before);
  EXPECT_TRUE(table::EngineHooks.IxActive());
  AppendRecord("d4d");
  ndx::CloseAreaIndexes(1);
  const std::string after = files().Get("C:\\K1.IND");
  EXPECT_EQ(after.substr(0, 2), "1T");
  // The header's number of keys, grown from 3 to 4 by the append and on disk once the area is
  // closed.
  EXPECT_EQ(Long(after, 13), 4);
  EXPECT_EQ(ndx::CurrentOrder(), 0);
}

// A (sparse) file with more nodes than node numbers reach is refused as
// damaged, as a cut-off file is, so that the start-up rebuilds it.
TEST(IndexFileSizeTest, MoreNodesThanNumbersReachAreRefused) {
  const platform::TempWorkDir dir;
  ASSERT_FALSE(dir.path().empty());
  // Real files in a temporary directory, because the file below is far too large to be held in
  // memory.
  platform::MemoryPlatform host(platform::MemoryOptions{.host_files = true});
  const platform::ScopedPlatform scoped(host);
  support::DisableErrorHalt();
  auto& hooks = table::EngineHooks;
  hooks = table::EngineHookTable{};
  // This test stands outside the fixture, so it fills the hooks itself, for a table without
  // records.
  hooks.DbRecCount = [] { return 0; };
  hooks.DbRecNo = [] { return 0; };
  hooks.DbGoRecord = [](std::int32_t) {};
  hooks.DbTableName = [] { return std::string("KAMBRI.DBF"); };
  ndx::StartIndexEngine();
  const ndx::KeyFunction key = [] { return std::string(); };
  ndx::MakeIndex(key, "HUGE");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  // The empty key has length 0, hence NodeSize(0). The product is computed in the widest unsigned
  // type, as it is far beyond 32 bits.
  std::filesystem::resize_file(dir.path() + "/HUGE.IND",
                               std::uintmax_t{ndx::NodeSize(0)} * INT32_MAX);
  Set_Index_To(key, "HUGE", 1);
  EXPECT_EQ(support::ErrorResult, 222);
  EXPECT_NE(support::ErrorContext.find("adressierbar"), std::string::npos) << support::ErrorContext;
  EXPECT_FALSE(hooks.IxActive());
  // The check says so without reading the file into memory.
  EXPECT_EQ(ndx::VerifyIndexFile("HUGE.IND", 0, {}),
            std::vector<std::string>{"mehr Knoten als adressierbar"});
  // No fixture destructor runs here, so the area and the global hooks are cleared by hand while
  // the host platform still exists.
  ndx::CloseAreaIndexes(1);
  hooks = table::EngineHookTable{};
  table::IndexModulePresent = false;
}

}  // namespace
}  // namespace index_test
