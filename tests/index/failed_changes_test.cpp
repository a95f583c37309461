// Key changes that fail part way: a write failure at every write position
// of an append or a replace with three indexes open. The change goes into
// every index or none; a file that cannot be brought back keeps the
// unfinished mark when it is closed, so that its next opening refuses it.
// Every file marked finished must pass the independent check.
#include <cstdio>
#include <numeric>

#include "index/index_format.h"
#include "index/verify.h"
#include "index_fixture.h"

namespace index_test {
namespace {

struct Failure {
  const char* name;
  platform::FaultKind kind;
  bool persistent;
};
constexpr Failure kFailures[] = {
    {"disk full from then on", platform::FaultKind::kDiskFull, true},
    {"one i/o error", platform::FaultKind::kIoError, false},
    {"one short write", platform::FaultKind::kShortWrite, false},
};

constexpr int kIndexes = 3;

class FailedChangesTest : public IndexTest {
 protected:
  // Three orders of the same records, every key unique: text and record
  // number, record number and text, text reversed and record number.
  std::string KeyOf(int order, std::int32_t r, const std::string& text) const {
    char number[8];
    std::snprintf(number, sizeof number, "%6d", r);
    std::string field = text;
    field.resize(4, ' ');
    if (order == 2) return number + field;
    if (order == 3) return std::string(field.rbegin(), field.rend()) + number;
    return field + number;
  }
  ndx::KeyFunction Key(int order) {
    return [this, order] { return KeyOf(order, table_.recno, table_.Current()); };
  }
  static std::string Name(int order) { return "C:\\ORDER" + std::to_string(order) + ".IND"; }

  // The table of `records` records with its indexes built afresh and open.
  void Start(int records) {
    for (int area = 1; area <= 30; ++area) ndx::CloseAreaIndexes(area);
    std::vector<std::string> texts;
    for (int r = 0; r < records; ++r) texts.push_back(std::string(1, static_cast<char>('b' + r)));
    SetRecords(texts);
    for (int order = 1; order <= kIndexes; ++order) {
      ndx::MakeIndex(Key(order), Name(order));
      ndx::Set_Index_To(Key(order), Name(order), order);
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    }
  }

  // Closes every file and looks at each as its next opening will: one
  // marked finished must check out against the table and open; one left
  // unfinished is refused (the start-up rebuilds it). The number of files
  // left unfinished.
  int CheckAfterClose() {
    for (int area = 1; area <= 30; ++area) ndx::CloseAreaIndexes(area);
    int unfinished = 0;
    for (int order = 1; order <= kIndexes; ++order) {
      const std::string bytes = files().Get(Name(order));
      const bool finished = bytes.substr(0, 2) == "1T";
      if (finished) {
        const auto findings =
            ndx::VerifyIndexFile(Name(order), table_.Count(), [&](std::int32_t r) {
              return KeyOf(order, r, table_.records[static_cast<std::size_t>(r - 1)]);
            });
        EXPECT_TRUE(findings.empty()) << Name(order) << ": " << findings.front();
      } else {
        ++unfinished;
      }
      ndx::Set_Index_To(Key(order), Name(order), 1);
      EXPECT_EQ(support::ErrorResult, finished ? 0 : 222) << Name(order);
      ndx::Set_Index_To(Key(order), "", 1);
    }
    return unfinished;
  }

  // Runs `change` with the n-th write failing, for n = 0, 1, ... until the
  // change goes through; `take_back` is what the table engine does after a
  // failed change. Returns how many runs left a file unfinished.
  template <typename Change, typename TakeBack>
  int EveryWriteFailing(int records, Change change, TakeBack take_back) {
    int left_unfinished = 0;
    for (const Failure& failure : kFailures) {
      for (int countdown = 0;; ++countdown) {
        SCOPED_TRACE(std::string(failure.name) + ", write " + std::to_string(countdown));
        Start(records);
        files().FailWriteAfter(countdown, failure.kind, failure.persistent);
        change();
        const int error = support::ErrorResult;
        files().ClearFaults();
        if (error != 0) take_back();
        const int unfinished = CheckAfterClose();
        // After one failed write every other file is brought back.
        EXPECT_TRUE(failure.persistent || unfinished <= 1) << unfinished;
        if (unfinished > 0) ++left_unfinished;
        if (error == 0) break;
        EXPECT_LT(countdown, 40) << "the change never went through";
        if (countdown >= 40) break;
      }
    }
    return left_unfinished;
  }
};

// With FlushIndexWrites every header change is a write position too.
TEST_F(FailedChangesTest, AnAbandonedAppendLeavesEveryIndexRightOrUnfinished) {
  for (const bool flushing : {false, true}) {
    ndx::FlushIndexWrites = flushing;
    for (const int records : {12, 0}) {
      SCOPED_TRACE(std::to_string(records) + " records" + (flushing ? ", flushing" : ""));
      const int unfinished = EveryWriteFailing(
          records, [&] { AppendRecord("m"); }, [&] { table_.records.pop_back(); });
      // The persistent failures leave files that cannot be brought back.
      EXPECT_GT(unfinished, 0);
    }
  }
  ndx::FlushIndexWrites = false;
}

TEST_F(FailedChangesTest, AnAbandonedReplaceLeavesEveryIndexRightOrUnfinished) {
  for (const int records : {12, 1}) {
    SCOPED_TRACE(std::to_string(records) + " records");
    const std::int32_t changed = records == 1 ? 1 : 6;
    std::string old;
    const int unfinished = EveryWriteFailing(
        records,
        [&] {
          old = table_.records[static_cast<std::size_t>(changed - 1)];
          ReplaceRecord(changed, "z");
        },
        [&] { table_.records[static_cast<std::size_t>(changed - 1)] = old; });
    EXPECT_GT(unfinished, 0);
  }
}

// The fifth of ascending appends into a table of one record lays each
// tree out anew (four keys in a chain are as deep as five keys allow).
// Abandoned at any write, the files already changed take the key out again
// in their new shape; the controlling index, when it was brought back, is
// on the node that now holds the record it was on, so SKIP -1 from there
// follows key order.
TEST_F(FailedChangesTest, AnAbandonedAppendThatLaidOutTheTreesAnew) {
  auto& hooks = table::EngineHooks;
  for (const Failure& failure : kFailures) {
    for (int countdown = 0; countdown < 60; ++countdown) {
      SCOPED_TRACE(std::string(failure.name) + ", write " + std::to_string(countdown));
      Start(1);
      for (int i = 0; i < 3; ++i) AppendRecord(std::string(1, static_cast<char>('c' + i)));
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
      files().FailWriteAfter(countdown, failure.kind, failure.persistent);
      AppendRecord("m");
      const int error = support::ErrorResult;
      files().ClearFaults();
      std::int32_t before = 3;
      if (error != 0) {
        table_.records.pop_back();
        table_.recno = 4;
        before = hooks.IxPrev();
      }
      const int unfinished = CheckAfterClose();
      EXPECT_TRUE(failure.persistent || unfinished <= 1) << unfinished;
      if (files().Get(Name(1)).substr(0, 2) == "1T") {
        EXPECT_EQ(before, 3);
      }
      if (error == 0) break;
    }
  }
}

// A transient failure in the second index: the first takes its key out
// again and stays a good file; the table keeps its records.
TEST_F(FailedChangesTest, KeysAlreadyStoredAreTakenOutAgain) {
  Start(12);
  table::EngineHooks.IxMarkChanging();
  // The first index writes its leaf and the new node (neighbours in one
  // write), then the second index's write fails.
  files().FailWriteAfter(1, platform::FaultKind::kDiskFull);
  AppendRecord("m");
  EXPECT_EQ(support::ErrorResult, 101);
  files().ClearFaults();
  table_.records.pop_back();
  table_.recno = 1;
  std::vector<std::int32_t> expected(12);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(Ordered(), expected);
  EXPECT_EQ(CheckAfterClose(), 1);
  EXPECT_EQ(files().Get(Name(1)).substr(0, 2), "1T");
  EXPECT_EQ(files().Get(Name(2)).substr(0, 2), std::string(2, '\0'));
}

// While the disk stays full nothing can be taken back: the files are left
// damaged. Once it has room, the next change rebuilds them first, and goes
// through; closed, every file is finished and right.
TEST_F(FailedChangesTest, DamagedIndexesAreRebuiltBeforeTheNextChange) {
  Start(12);
  table::EngineHooks.IxMarkChanging();
  // The first index has its key, the second index's write fails.
  files().FailWriteAfter(1, platform::FaultKind::kDiskFull, true);
  AppendRecord("m");
  EXPECT_EQ(support::ErrorResult, 101);
  files().ClearFaults();
  table_.records.pop_back();
  table_.recno = 1;
  table::EngineHooks.IxMarkChanging();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  AppendRecord("m");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  std::vector<std::int32_t> expected(13);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(Ordered(), expected);
  EXPECT_EQ(CheckAfterClose(), 0);
}

}  // namespace
}  // namespace index_test
