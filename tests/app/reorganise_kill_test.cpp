// A reorganisation killed at any moment loses no record and no note: the
// files are taken as they stand after a change of the file system (as a
// program killed then leaves them), and the next start must open the
// catalogue with every record that was not marked deleted exactly once,
// with its own note, and five indexes that kambri-tool check accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/reorganise.h"
#include "catalogue_fixture.h"
#include "catalogue_rows.h"
#include "support/support.h"
#include "tools/check_command.h"

namespace app_test {
namespace {

constexpr int kRecords = 2500;
constexpr int kDeletedEvery = 5;

using Files = std::map<std::string, std::string>;

class ReorganiseKillTest : public CatalogueTest {
 protected:
  // Every file but the screen libraries.
  Files Take() const {
    Files files;
    for (const std::string& name : files_.Names()) {
      if (name != "COLOR.LIB" && name != "MONO.LIB") files[name] = files_.Get(name);
    }
    return files;
  }
  void Restore(const Files& files) {
    for (const auto& [name, bytes] : Take()) files_.Delete(name);
    for (const auto& [name, bytes] : files) files_.Put(name, bytes);
  }

  // The catalogue: records N1 ... with the note "Notiz <n>", every fifth
  // one marked deleted.
  Files Catalogue() {
    std::vector<std::string> texts;
    texts.reserve(2 * kRecords);
    std::vector<Row> rows;
    for (int n = 1; n <= kRecords; ++n) {
      texts.push_back("N" + std::to_string(n));
      const char* nr = texts.back().c_str();
      texts.push_back("Notiz " + std::to_string(n) + "\r\n" + std::string(n % 700, 'x'));
      rows.push_back({nr, "1999", n % 2 ? "Kirche" : "Mühle", "Ort", "KB", n % kDeletedEvery == 0,
                      texts.back().c_str()});
    }
    Start();
    AppendRows(rows);
    support::RunExitHandlers();
    return Take();
  }

  // Runs a reorganisation on the files; calls at_change after every change
  // of the file system with the number of changes so far.
  void Reorganise(const Files& files, const std::function<void(int)>& at_change) {
    Restore(files);
    Start();
    int changes = 0;
    files_.SetChangeHook([&] { at_change(++changes); });
    memory_.keys().Add({'j', 0});
    app::Reorganise();
    files_.SetChangeHook(nullptr);
    support::RunExitHandlers();
  }

  // Where the files stand: which of them exist.
  std::string Stage() const {
    std::string stage;
    for (const std::string& name : files_.Names()) stage += name + " ";
    return stage;
  }

  // The records not marked deleted: NR -> note, and how often each NR is
  // there.
  void Visible(std::map<std::string, std::string>& notes, std::map<std::string, int>& count) {
    const std::string dbf = files_.Get("KAMBRI.DBF");
    const std::string dbt = files_.Get("KAMBRI.DBT");
    const auto field = [&](int record, const app_test::DbfField& f) {
      const std::size_t at = kHeaderBytes + static_cast<std::size_t>(record - 1) * kRecordBytes;
      return dbf.substr(at + static_cast<std::size_t>(f.offset),
                        static_cast<std::size_t>(f.length));
    };
    const app_test::DbfField& nr_field = kDbfFields[0];
    const app_test::DbfField& note_field = kDbfFields[15];
    const int records = DbfRecordCount();
    for (int record = 1; record <= records; ++record) {
      const std::size_t at = kHeaderBytes + static_cast<std::size_t>(record - 1) * kRecordBytes;
      ASSERT_LE(at + kRecordBytes, dbf.size());
      if (dbf[at] != ' ') continue;
      const std::string nr = field(record, nr_field);
      ++count[nr];
      notes[nr] = NoteAt(dbt, std::stol(field(record, note_field)));
    }
  }
};

TEST_F(ReorganiseKillTest, EveryKillPointLeavesTheCatalogueWhole) {
  const Files original = Catalogue();
  std::map<std::string, std::string> expected;
  {
    Restore(original);
    std::map<std::string, int> count;
    Visible(expected, count);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kRecords - kRecords / kDeletedEvery));
  }

  // The reference run: where each stage (a set of existing files) begins.
  std::vector<std::pair<int, std::string>> stages;
  int total = 0;
  Reorganise(original, [&](int change) {
    total = change;
    const std::string stage = Stage();
    if (stages.empty() || stages.back().second != stage) stages.emplace_back(change, stage);
  });
  // Kill points: the first and last change of every stage, and one inside.
  std::set<int> points = {0, total};
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const int first = stages[i].first;
    const int last = i + 1 < stages.size() ? stages[i + 1].first - 1 : total;
    points.insert({first, last, (first + last) / 2});
  }
  ASSERT_GE(points.size(), 30u);
  std::printf("%zu kill points of %d changes in %zu stages\n", points.size(), total, stages.size());

  for (const int point : points) {
    SCOPED_TRACE("killed after change " + std::to_string(point) + " of " + std::to_string(total));
    Files killed = original;
    Reorganise(original, [&](int change) {
      if (change == point) killed = Take();
    });
    Restore(killed);
    Start();  // the next start
    support::RunExitHandlers();

    std::map<std::string, std::string> notes;
    std::map<std::string, int> count;
    Visible(notes, count);
    EXPECT_EQ(notes, expected);
    for (const auto& [nr, times] : count) ASSERT_EQ(times, 1) << nr;
    std::ostringstream findings;
    EXPECT_EQ(tools::CheckCommand({}, findings), 0) << findings.str();
    for (const std::string& name : files_.Names()) {
      EXPECT_EQ(name.find("$R"), std::string::npos) << name << " was left behind";
    }
  }
}

}  // namespace
}  // namespace app_test
