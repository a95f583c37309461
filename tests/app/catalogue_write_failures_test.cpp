// A write failure at every write position of an append, a replace and a
// deletion in the catalogue with its five indexes open, each followed by
// the end of the program and a new start. The change is stored whole or
// not at all, a failed append tried again is stored once, and every index
// is either right or rebuilt at the new start, never opened wrong: an
// independent check of the files (the keys computed from the table's
// bytes) agrees with every index file that carries the finished mark.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "catalogue_fixture.h"
#include "index/verify.h"
#include "table/navigation.h"
#include "table/record_changes.h"

namespace app_test {
namespace {

struct Failure {
  const char* name;
  platform::FaultKind kind;
  bool persistent;
};
constexpr Failure kFailures[] = {
    {"disk full from then on", platform::FaultKind::kDiskFull, true},
    {"one i/o error", platform::FaultKind::kIoError, false},
};

constexpr int kRecords = 8;
constexpr const char* kKeyFields[] = {"NR", "DATUM", "MOTIV", "ORT", "FORMAT"};

app::CatalogueRecord Keyed(int n) {
  app::CatalogueRecord r;
  const auto text = [n](const char* stem) { return stem + std::to_string((n * 5) % 11); };
  r.NR.assign(text("N"));
  r.VOM.assign("01.01.1990");
  r.DATUM.assign(text("D"));
  r.MOTIV.assign(text("Motiv "));
  r.ORT.assign(text("Ort "));
  r.FORMAT.assign(text("F"));
  return r;
}

class CatalogueWriteFailuresTest : public CatalogueTest {
 protected:
  // A catalogue of kRecords records, its files kept to start from again.
  void SetUp() override {
    CatalogueTest::SetUp();
    Start();
    for (int n = 1; n <= kRecords; ++n) {
      app::Record = Keyed(n);
      table::Append();
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    }
    support::RunExitHandlers();
    for (const std::string& name : files_.Names()) saved_[name] = files_.Get(name);
  }

  void Restore() {
    for (const std::string& name : files_.Names()) {
      if (saved_.count(name) == 0) files_.Delete(name);
    }
    for (const auto& [name, bytes] : saved_) files_.Put(name, bytes);
  }

  // Key of order k for record r, from the bytes of the table file: the
  // field upper-cased (the records are plain ASCII) and the record number.
  std::string KeyFromFile(int order, std::int32_t r) const {
    std::string key = DbfField(r, kKeyFields[order - 1]);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    char number[8];
    std::snprintf(number, sizeof number, "%6d", r);
    return key + number;
  }

  void ExpectAllFinished() const {
    for (int order = 1; order <= app::kSortOrders; ++order) {
      EXPECT_EQ(files_.Get(app::CatalogueIndexFile(order)).substr(0, 2), "1T") << order;
    }
  }

  // The table as it was left: its header count matches its length, and
  // every index file carrying the finished mark checks out against it.
  // Returns the record count.
  int CheckFiles(const std::string& when) {
    SCOPED_TRACE(when);
    const int count = DbfRecordCount();
    EXPECT_EQ(Dbf().size(), static_cast<std::size_t>(kHeaderBytes + count * kRecordBytes + 1));
    for (int order = 1; order <= app::kSortOrders; ++order) {
      const std::string name = app::CatalogueIndexFile(order);
      if (files_.Get(name).substr(0, 2) != "1T") continue;
      const auto findings =
          ndx::VerifyIndexFile(name, count, [&](std::int32_t r) { return KeyFromFile(order, r); });
      EXPECT_TRUE(findings.empty()) << name << ": " << findings.front();
    }
    return count;
  }

  // Runs `change` after a start with the n-th write failing, n = 0, 1, ...
  // until it goes through; each failed run once as it is and once tried
  // again after the disk has room (`change` is told which). After each run: the end of the program,
  // the check of the files, a new start (which rebuilds what is
  // unfinished), its end and the check again, now of every index. `expect`
  // checks the table after a failed change or a stored one, and is told
  // whether the failure lasted (no write could then take a change back).
  template <typename Change, typename Expect>
  void EveryWriteFailing(Change change, Expect expect) {
    for (const Failure& failure : kFailures) {
      for (int countdown = 0;; ++countdown) {
        bool failed = false;
        for (const bool again : {false, true}) {
          SCOPED_TRACE(std::string(failure.name) + ", write " + std::to_string(countdown) +
                       (again ? ", tried again" : ""));
          Restore();
          Start();
          ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
          files_.FailWriteAfter(countdown, failure.kind, failure.persistent);
          bool stored = change(false);
          files_.ClearFaults();
          failed = !stored;
          if (!stored && again) {
            stored = change(true);
            EXPECT_TRUE(stored) << support::ErrorContext;
          }
          support::RunExitHandlers();
          // An index a passing failure damaged is rebuilt at once, one a
          // lasting failure damaged before the change is tried again.
          if (!failure.persistent || again) ExpectAllFinished();
          CheckFiles("as the change left them");
          expect(stored, failure.persistent);
          Start();
          EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
          support::RunExitHandlers();
          ExpectAllFinished();
          CheckFiles("after the new start");
          expect(stored, failure.persistent);
          if (!failed) break;
        }
        if (!failed) break;
        ASSERT_LT(countdown, 60) << "the change never went through";
      }
    }
  }

  std::map<std::string, std::string> saved_;
};

// Tried again, the append stores the record once.
TEST_F(CatalogueWriteFailuresTest, AnAppendIsStoredOnceOrNotAtAll) {
  const app::CatalogueRecord added = Keyed(kRecords + 1);
  EveryWriteFailing(
      [&](bool again) {
        // A failed append leaves the record's values for trying again.
        if (!again) app::Record = added;
        table::Append();
        return support::ErrorResult == 0;
      },
      [&](bool stored, bool) {
        EXPECT_EQ(DbfRecordCount(), kRecords + (stored ? 1 : 0));
        if (stored) {
          EXPECT_EQ(DbfField(kRecords + 1, "NR"), Padded(added.NR.str(), 10));
        }
      });
}

// A record that cannot be written back while the disk stays full keeps
// its new values (the error is reported, and trying again stores the same
// values): its indexes are then rebuilt.
TEST_F(CatalogueWriteFailuresTest, AReplaceIsStoredWholeOrNotAtAll) {
  const app::CatalogueRecord old = Keyed(3);
  EveryWriteFailing(
      [&](bool again) {
        if (again) {
          // The record is still current, with the values of the failed try.
          EXPECT_EQ(Padded(app::Record.MOTIV.str(), 57), Padded("X3", 57));
          table::Replace();
          return support::ErrorResult == 0;
        }
        table::GO(3);
        app::Record.NR.assign("X1");
        app::Record.DATUM.assign("X2");
        app::Record.MOTIV.assign("X3");
        app::Record.ORT.assign("X4");
        app::Record.FORMAT.assign("X5");
        table::Replace();
        return support::ErrorResult == 0;
      },
      [&](bool stored, bool lasting) {
        EXPECT_EQ(DbfRecordCount(), kRecords);
        const bool changed = DbfField(3, "NR") == Padded("X1", 10);
        EXPECT_TRUE(changed || !stored);
        EXPECT_TRUE(!changed || stored || lasting);
        // Whole: every key field old, or every one new.
        const std::string olds[] = {old.NR.str(), old.DATUM.str(), old.MOTIV.str(), old.ORT.str(),
                                    old.FORMAT.str()};
        for (int k = 0; k < app::kSortOrders; ++k) {
          const std::string value = DbfField(3, kKeyFields[k]);
          const std::string expected = changed ? "X" + std::to_string(k + 1) : olds[k];
          EXPECT_EQ(value, Padded(expected, value.size())) << kKeyFields[k];
        }
      });
}

TEST_F(CatalogueWriteFailuresTest, ADeletionIsStoredOrNotAtAll) {
  EveryWriteFailing(
      [&](bool) {
        table::GO(3);
        table::DeleteRec();
        return support::ErrorResult == 0;
      },
      [&](bool stored, bool) {
        EXPECT_EQ(DbfRecordCount(), kRecords);
        EXPECT_EQ(DbfDeletedFlag(3), stored ? '*' : ' ');
      });
}

}  // namespace
}  // namespace app_test
