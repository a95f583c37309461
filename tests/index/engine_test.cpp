// The index engine together with the real table engine: a table with a
// text field, its index kept in step by Append and Replace, navigation by
// GoTop, SKIP and GO through the hooks.
#include <gtest/gtest.h>

#include <random>

#include "index/index.h"
#include "index/verify.h"
#include "platform/cp437.h"
#include "platform/memory_platform.h"
#include "support/errors.h"
#include "table/dbf.h"
#include "table/engine_startup.h"
#include "table/field_info.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/use.h"
#include "table/user_slots.h"
#include "table/work_areas.h"

namespace {

// Both engines run on a memory platform with one open table, PEOPLE, whose single field is eight
// characters wide. platform_ and scoped_ are initialised before the constructor body runs, so the
// table is already created in memory, and they are destroyed only after the destructor body has
// closed it.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    // With the halt off, an engine error comes back in ErrorResult, where the tests can look at
    // it.
    support::DisableErrorHalt();
    support::ErrorResult = 0;
    table::StartTableEngine();
    ndx::StartIndexEngine();
    table::WorkArea area;
    const std::vector<table::FieldDesc> fields = {{"NAME", 'C', 8, 0, 0}};
    table::CreateDbf(area, "PEOPLE", fields);
    table::USE("PEOPLE", nullptr, 0);
    EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
  // The hooks and IndexModulePresent are globals that outlive the fixture, so they are reset for
  // the next test. The databases are closed first, while the hooks are still in place.
  ~EngineTest() override {
    table::CloseDatabases();
    table::EngineHooks = table::EngineHookTable{};
    table::IndexModulePresent = false;
  }

  // Static and without arguments, so that &Name can be handed over as a key function; it reads
  // whichever record is current at the time of the call.
  static std::string Name() { return table::FieldText(1); }
  static void AppendName(const std::string& name) {
    // The slot is filled to its full width: "BECK" gets four blanks. A name longer than eight
    // characters would make the unsigned subtraction wrap around, and the string constructor would
    // throw.
    table::WriteTextSlot(table::FieldAddress(1), 8, name + std::string(8 - name.size(), ' '));
    table::Append();
  }
  // Follows the controlling order, or the records' own order when no index is open. It moves the
  // record pointer and leaves it at the end, so callers need a GO or FIND before they touch a
  // record again.
  std::vector<std::string> Walk() {
    std::vector<std::string> names;
    for (table::GoTop(); !table::dEOF(); table::SKIP(1)) names.push_back(Name());
    return names;
  }

  // Declared before scoped_, which is bound to it and so has to be destroyed first.
  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
};

TEST_F(EngineTest, AppendReplaceAndNavigateInIndexOrder) {
  for (const char* name : {"MEIER", "ABEL", "ZORN"}) AppendName(name);
  // The first three keys get into the file when it is built; BECK arrives later through Append, so
  // both ways in are covered.
  ndx::MakeIndex(&Name, "NAMES");
  ndx::Set_Index_To(&Name, "NAMES", 1);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  AppendName("BECK");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(Walk(), (std::vector<std::string>{"ABEL    ", "BECK    ", "MEIER   ", "ZORN    "}));

  // Record 3 is ZORN, the third name appended. As AAAA it has to move from the last place in the
  // order to the first.
  table::GO(3);
  table::WriteTextSlot(table::FieldAddress(1), 8, "AAAA    ");
  table::Replace();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(Walk(), (std::vector<std::string>{"AAAA    ", "ABEL    ", "BECK    ", "MEIER   "}));

  // Part of a key is enough: "BE" lands on BECK, which was appended fourth and is therefore record
  // 4.
  ndx::FIND("BE");
  EXPECT_TRUE(ndx::FoundFlag);
  EXPECT_EQ(table::RecNo(), 4);
  table::SKIP(1);
  EXPECT_EQ(Name(), "MEIER   ");
  // Two steps back from MEIER pass BECK and end on ABEL.
  table::SKIP(-2);
  EXPECT_EQ(Name(), "ABEL    ");
}

TEST_F(EngineTest, ManyAppendsAndReplacesStayConsistent) {
  // Built while the table is still empty, so every key comes in through Append or Replace and none
  // through the initial build.
  ndx::MakeIndex(&Name, "NAMES");
  ndx::Set_Index_To(&Name, "NAMES", 1);
  // The fixed seed repeats the same names and the same record choices in each run.
  std::mt19937 random(3);
  for (int i = 0; i < 500; ++i) AppendName(std::to_string(random() % 100000));
  for (int i = 0; i < 300; ++i) {
    table::GO(static_cast<std::int32_t>(random() % 500 + 1));
    // At most five digits and three blanks, so the text never exceeds the eight characters of the
    // field.
    table::WriteTextSlot(table::FieldAddress(1), 8, std::to_string(random() % 100000) + "   ");
    table::Replace();
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
  const std::vector<std::string> names = Walk();
  ASSERT_EQ(names.size(), 500u);
  // The names compare as text, not as numbers, so "10" rightly stands before "9".
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  ndx::CloseAreaIndexes(1);
  // Equal names may stand in any record order after replaces; only the
  // structure is checked here.
  std::vector<std::string> keys;
  // With the index closed, GO reaches each record by its number, and record r ends up in keys[r -
  // 1], where the check below looks for it.
  for (std::int32_t r = 1; r <= 500; ++r) {
    table::GO(r);
    keys.push_back(Name());
  }
  auto findings = ndx::VerifyIndexFile(
      "NAMES.IND", 500, [&](std::int32_t r) { return keys[static_cast<std::size_t>(r - 1)]; });
  // The search text is converted to code page 437 because the findings are worded in it; a UTF-8
  // "ü" would never match.
  std::erase_if(findings, [](const std::string& f) {
    return f.find("Schlüsselfolge"_cp437) != std::string::npos;
  });
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(findings.empty()) << findings.front();
}

// A program killed after the table took a change but before the keys
// followed must leave indexes that the next opening refuses: the unfinished
// mark is on disk before the record is. When the mark cannot be written,
// nothing changes.
TEST_F(EngineTest, IndexesAreMarkedUnfinishedBeforeTheTableChanges) {
  for (const char* name : {"MEIER", "ABEL"}) AppendName(name);
  ndx::MakeIndex(&Name, "NAMES");
  ndx::Set_Index_To(&Name, "NAMES", 1);
  auto& files = platform_.memory_files();
  // Reads the file afresh at each call, so it shows what has been written by then and not what the
  // engine holds in memory.
  const auto mark = [&] { return files.Get("C:\\NAMES.IND").substr(0, 2); };
  ASSERT_EQ(mark(), "1T");

  const std::string table_before = files.Get("C:\\PEOPLE.DBF");
  const std::string index_before = files.Get("C:\\NAMES.IND");
  table::GO(1);
  table::WriteTextSlot(table::FieldAddress(1), 8, "ZORN    ");
  // Zero writes are let through, so the very first write of the Replace fails. Both files must
  // then equal their earlier copies byte for byte.
  files.FailWriteAfter(0, platform::FaultKind::kDiskFull);
  table::Replace();
  files.ClearFaults();
  EXPECT_NE(support::ErrorResult, 0);
  EXPECT_EQ(files.Get("C:\\PEOPLE.DBF"), table_before);
  EXPECT_EQ(files.Get("C:\\NAMES.IND"), index_before);

  std::string mark_when_keys_follow;
  // The hook is copied before it is overwritten; a wrapper that called through EngineHooks would
  // call itself without end.
  const auto replace_keys = table::EngineHooks.IxReplaceKeys;
  table::EngineHooks.IxReplaceKeys = [&] {
    mark_when_keys_follow = mark();
    replace_keys();
  };
  // The failed attempt changed nothing on disk, so the same change is made again from the start.
  table::GO(1);
  table::WriteTextSlot(table::FieldAddress(1), 8, "ZORN    ");
  table::Replace();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  // Two zero bytes in place of "1T" at the moment the keys are about to follow: the mark was
  // written before this hook ran.
  EXPECT_EQ(mark_when_keys_follow, std::string(2, '\0'));
  EXPECT_EQ(Walk(), (std::vector<std::string>{"ABEL    ", "ZORN    "}));
}

// A pack that fails part way has moved records: the index follows them, so
// every record not marked deleted is found once through it and the file
// checks out.
TEST_F(EngineTest, FailedPackLeavesAnIndexThatFollowsTheRecords) {
  auto& files = platform_.memory_files();
  for (int failing_write = 0; failing_write < 6; ++failing_write) {
    SCOPED_TRACE("failing write " + std::to_string(failing_write));
    // A table and index name of its own for each pass, as the files of earlier passes stay in the
    // memory file system.
    const std::string table = "PACK" + std::to_string(failing_write);
    table::CloseDatabases();
    table::WorkArea area;
    const std::vector<table::FieldDesc> fields = {{"NAME", 'C', 8, 0, 0}};
    table::CreateDbf(area, table, fields);
    table::USE(table, nullptr, 0);
    for (const char* name : {"H", "B", "G", "D", "F", "C", "E", "A"}) AppendName(name);
    // Records 2 and 5 are B and F, so six of the eight names have to survive.
    for (const std::int32_t deleted : {2, 5}) {
      table::GO(deleted);
      table::DeleteRec();
    }
    ndx::MakeIndex(&Name, table);
    ndx::Set_Index_To(&Name, table, 1);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    // Armed only after the setup, so the countdown covers the writes of Pack alone.
    files.FailWriteAfter(failing_write, platform::FaultKind::kIoError);
    // The result is not checked here: how far the pack gets depends on which write fails, and the
    // records must be reachable in each case.
    table::Pack();
    files.ClearFaults();
    // A pack that stopped early can leave marked records in the table. They are hidden for the
    // walk only; the global flag is cleared before the keys of all records are gathered.
    table::DeletedRecordsHidden = true;
    const std::vector<std::string> names = Walk();
    table::DeletedRecordsHidden = false;
    EXPECT_EQ(names, (std::vector<std::string>{"A       ", "C       ", "D       ", "E       ",
                                               "G       ", "H       "}));
    // Taken after the pack, since the number of records left depends on where it stopped.
    const std::int32_t count = table::RecCount();
    std::vector<std::string> keys;
    for (std::int32_t r = 1; r <= count; ++r) {
      table::GO(r);
      keys.push_back(Name());
    }
    ndx::CloseAreaIndexes(1);
    const auto findings = ndx::VerifyIndexFile(table + ".IND", count, [&](std::int32_t r) {
      return keys[static_cast<std::size_t>(r - 1)];
    });
    EXPECT_TRUE(findings.empty()) << findings.front();
  }
}

// Pack moves the records and rebuilds the indexes, under whatever order
// controls: the stale controlling index must not stop the rebuild, and
// afterwards every order walks the kept records and every file checks out.
TEST_F(EngineTest, PackRebuildsEveryIndexUnderEachOrder) {
  // Order k: the name rotated by k - 1 characters.
  const auto key = [](int order) -> ndx::KeyFunction {
    // The order is captured by value because the returned function outlives this call. For order
    // 3, "HANS    " becomes "NS    HA"; order 1 shifts by nothing and gives the plain name.
    return [order] {
      const std::string name = Name();
      const auto shift = static_cast<std::size_t>(order - 1);
      return name.substr(shift) + name.substr(0, shift);
    };
  };
  const std::vector<std::string> names = {"HANS", "BERT", "GRETE", "DORA", "FRIDA", "CARL"};
  for (int order = 1; order <= 5; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    table::CloseDatabases();
    const std::string table = "ORD" + std::to_string(order);
    table::WorkArea area;
    const std::vector<table::FieldDesc> fields = {{"NAME", 'C', 8, 0, 0}};
    table::CreateDbf(area, table, fields);
    table::USE(table, nullptr, 0);
    for (const std::string& name : names) AppendName(name);
    // All five indexes are open at once, each with its own file and slot, so a single Pack has to
    // rebuild them together.
    for (int k = 1; k <= 5; ++k) {
      const std::string file = table + "_" + std::to_string(k);
      ndx::MakeIndex(key(k), file);
      ndx::Set_Index_To(key(k), file, k);
    }
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    // HANS is marked deleted, which leaves five of the six names to be kept.
    table::GO(1);
    table::DeleteRec();
    // Chosen just before the pack, so that each index in turn is the stale one in control; Pack
    // must leave the same order selected.
    ndx::SET_ORDER_TO(order);
    table::Pack();
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    EXPECT_EQ(ndx::CurrentOrder(), order);
    for (int k = 1; k <= 5; ++k) {
      ndx::SET_ORDER_TO(k);
      std::vector<std::string> walked;
      // Collects the key of order k rather than the name, because only the rotated text is sorted
      // in that order.
      for (table::GoTop(); !table::dEOF(); table::SKIP(1)) walked.push_back(key(k)());
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
      EXPECT_EQ(walked.size(), names.size() - 1);
      EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    }
    // Six lists, so that k from 1 to 5 can serve as the index directly; list 0 stays empty.
    std::vector<std::vector<std::string>> keys(6);
    for (std::int32_t r = 1; r <= table::RecCount(); ++r) {
      table::GO(r);
      for (int k = 1; k <= 5; ++k) keys[static_cast<std::size_t>(k)].push_back(key(k)());
    }
    const std::int32_t count = table::RecCount();
    ndx::CloseAreaIndexes(1);
    for (int k = 1; k <= 5; ++k) {
      // Each file is compared with the keys computed from the packed records themselves, not with
      // what a walk through the index returned.
      const auto findings = ndx::VerifyIndexFile(
          table + "_" + std::to_string(k) + ".IND", count, [&](std::int32_t r) {
            return keys[static_cast<std::size_t>(k)][static_cast<std::size_t>(r - 1)];
          });
      EXPECT_TRUE(findings.empty()) << k << ": " << findings.front();
    }
  }
}

}  // namespace
