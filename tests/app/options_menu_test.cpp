// The options command 'O': the sort order, the information screen and the
// reorganisation, on the whole program or on its parts after the start-up.
#include "app/options_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "app/reorganise.h"
#include "app/reorganise_files.h"
#include "app/select_records.h"
#include "catalogue_fixture.h"
#include "catalogue_rows.h"
#include "forms/read_gets.h"
#include "index/index.h"
#include "memo/pack_memo.h"
#include "platform/cp437.h"
#include "screen/library.h"
#include "screen_capture.h"
#include "support/clock_display.h"
#include "support/support.h"
#include "table/work_areas.h"
#include "tools/check_command.h"

namespace app_test {
namespace {

BiosKey Key(char c) {
  return {static_cast<std::uint8_t>(c), 0};
}

const char* const kIndexNames[] = {"KAMBRI0.IND", "KAMBRI1.IND", "KAMBRI2.IND", "KAMBRI3.IND",
                                   "KAMBRI4.IND"};

class OptionsTest : public CatalogueTest {
 protected:
  std::map<std::string, std::string> Catalogue(const std::vector<Row>& rows) {
    return TakeCatalogue([&] { AppendRows(rows); });
  }
  // Numbered records "N1" ..., each with the note "Notiz <n>"; every
  // deleted-th one marked deleted (0: none).
  static std::vector<Row> Numbered(int count, int deleted_every) {
    static std::vector<std::string> texts;
    texts.clear();
    texts.reserve(static_cast<std::size_t>(count) * 2);
    std::vector<Row> rows;
    for (int n = 1; n <= count; ++n) {
      texts.push_back("N" + std::to_string(n));
      const char* nr = texts.back().c_str();
      texts.push_back("Notiz " + std::to_string(n) + "\r\n");
      rows.push_back({nr, "", "Motiv", "Ort", "KB", deleted_every != 0 && n % deleted_every == 0,
                      texts.back().c_str()});
    }
    return rows;
  }
  void ExpectConsistentFiles() {
    std::ostringstream findings;
    EXPECT_EQ(tools::CheckCommand({}, findings), 0) << findings.str();
  }
  // The screen row holding text, -1 when none does.
  int RowWith(const std::string& utf8) const {
    for (int row = 0; row < 25; ++row) {
      if (memory_.TextRow(row).find(utf8) != std::string::npos) return row;
    }
    return -1;
  }

  ScreenCapture capture_{memory_};
};

TEST(RecommendationTest, AdvisedForFewActiveNotesOrManyDeletedRecords) {
  struct Case {
    double active;
    std::int32_t deleted, records;
    const char* advice;
  };
  const Case cases[] = {
      {1.0, 5, 100, "JA"},  {1.0, 4, 100, "NEIN"}, {0.5, 4, 100, "NEIN"},
      {0.49, 0, 100, "JA"}, {1.0, 0, 0, "NEIN"},   {1.0, 1, 24, "JA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::Recommendation(c.active, c.deleted, c.records), c.advice)
        << c.active << " " << c.deleted << " " << c.records;
  }
}

// The figures of the information screen match a count of the file; the
// deleted records are counted although navigation hides them.
TEST_F(OptionsTest, InformationShowsTheFiguresOfTheTable) {
  struct Case {
    int deleted_every;
    const char* deleted;
    const char* advice;
  };
  const Case cases[] = {{20, "         5", "JA  "}, {25, "         4", "NEIN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    for (const std::string& name : files_.Names()) {
      if (name != "COLOR.LIB" && name != "MONO.LIB") files_.Delete(name);
    }
    Put(Catalogue(Numbered(100, c.deleted_every)));
    const std::size_t first = capture_.Count();
    Press(kSpace);
    memory_.keys().Add(Key('o'));
    memory_.keys().Add(Key('4'));
    capture_.Mark();
    Press(kSpace);
    memory_.keys().Add(kEsc);
    memory_.keys().Add(kEsc);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(memory_.keys().Empty());
    ASSERT_EQ(capture_.Count(), first + 1);
    capture_.Show(first);
    EXPECT_EQ(Cells(49, 9, 10), "       100");
    EXPECT_EQ(Cells(49, 11, 10), "22.12.2026");
    EXPECT_EQ(Cells(49, 13, 10), c.deleted);
    EXPECT_EQ(Cells(49, 15, 4), c.advice);
    EXPECT_EQ(Attribute(49, 9), 0x30);  // black on cyan
  }
}

// A sort order chosen in the options menu: its label is highlighted and
// Up/Down follow it; the filter set before is removed.
TEST_F(OptionsTest, SortOrderFromTheOptionsMenu) {
  Put(Catalogue({{"C3", "1999", "Mudau", "Berlin", "6x6"},
                 {"A12", "2001", "Müller", "Hamburg", "KB"},
                 {"B7", "1985", "Mücke", "München", "9x13"},
                 {"A120", "2020", "Kirche", "Berlin", "KB"}}));
  Press(kSpace);
  // A filter on NR "A1" first: only records 2 and 4 would be visible.
  memory_.keys().Add(Key('o'));
  memory_.keys().Add(Key('2'));
  Type("A1");
  Press(kEnter);
  memory_.keys().Add(Key('1'));
  memory_.keys().Add(Key('3'));  // MOTIV
  memory_.keys().Add(kEsc);
  capture_.Mark();
  // From Müller (record 2) up to Mücke (record 3), which the filter hid.
  memory_.keys().Add(kUp);
  memory_.keys().Add(Key('l'));
  memory_.keys().Add(kEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());
  ASSERT_EQ(capture_.Count(), 1u);
  capture_.Show(0);
  EXPECT_EQ(Attribute(8, 6), 0x71);  // MOTIV label blue on light grey
  EXPECT_EQ(Attribute(8, 4), 0x70);
  EXPECT_EQ(
      std::string() + DbfDeletedFlag(1) + DbfDeletedFlag(2) + DbfDeletedFlag(3) + DbfDeletedFlag(4),
      "  * ");
}

TEST_F(OptionsTest, ReorganisationAnsweredNoChangesNothing) {
  Put(Catalogue(Numbered(30, 3)));
  const std::string before = CatalogueFiles();
  for (const BiosKey answer : {Key('n'), kEsc, kEnter}) {
    Press(kSpace);
    memory_.keys().Add(Key('o'));
    memory_.keys().Add(Key('3'));
    Press(answer);
    memory_.keys().Add(kEsc);
    memory_.keys().Add(kEsc);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(memory_.keys().Empty());
    EXPECT_EQ(CatalogueFiles(), before);
  }
}

// Reorganising removes the deleted records and their notes, numbers the
// records consecutively, and builds five indexes again, after the old
// ones were deleted; the start-up run again leaves no second table, clock
// or library behind.
TEST_F(OptionsTest, ReorganisationPacksAndRebuilds) {
  Put(Catalogue(Numbered(60, 4)));
  const std::string old_dbt = files_.Get("KAMBRI.DBT");
  Start();
  bool journal_seen = false;
  bool switch_checked = false;
  std::vector<std::string> left_at_switch;
  files_.SetChangeHook([&] {
    if (files_.Has(app::kReorganisationJournal)) {
      journal_seen = true;
    } else if (journal_seen && !switch_checked) {
      switch_checked = true;
      for (const char* name : kIndexNames) {
        if (files_.Has(name)) left_at_switch.push_back(name);
      }
    }
  });
  memory_.keys().Add(Key('j'));
  app::Reorganise();
  files_.SetChangeHook(nullptr);
  EXPECT_TRUE(memory_.keys().Empty());
  EXPECT_TRUE(switch_checked);
  EXPECT_TRUE(left_at_switch.empty()) << left_at_switch.front();
  EXPECT_EQ(table::CurrentArea, 1);
  EXPECT_EQ(table::AreaTable(2), nullptr);
  EXPECT_TRUE(screen::LibraryIsOpen(1));
  EXPECT_TRUE(support::ClockRunning);
  EXPECT_EQ(app::SortOrder, 1);
  EXPECT_EQ(ndx::CurrentOrder(), 1);
  // The memory in use is what a start on the packed catalogue takes.
  const std::size_t heap_after = platform::Current().heap().MaxAvail();
  support::RunExitHandlers();
  Start();
  EXPECT_EQ(platform::Current().heap().MaxAvail(), heap_after);
  support::RunExitHandlers();

  ASSERT_EQ(DbfRecordCount(), 45);
  const std::string dbt = files_.Get("KAMBRI.DBT");
  int n = 0;
  for (int record = 1; record <= 45; ++record) {
    do ++n;
    while (n % 4 == 0);
    EXPECT_EQ(DbfField(record, "NR"), Padded("N" + std::to_string(n), 10));
    EXPECT_EQ(DbfDeletedFlag(record), ' ');
    const long block = std::stol(DbfField(record, "NOTIZ"));
    EXPECT_EQ(NoteAt(dbt, block), "Notiz " + std::to_string(n) + "\r\n") << record;
  }
  EXPECT_LT(dbt.size(), old_dbt.size());
  for (const std::string& name : files_.Names()) {
    EXPECT_EQ(name.find('$'), std::string::npos) << name << " was left behind";
  }
  for (const char* name : kIndexNames) EXPECT_TRUE(files_.Has(name)) << name;
  ExpectConsistentFiles();
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// The packed files a reorganisation leaves are those of packing the table
// and its memo file in place: same bytes.
TEST_F(OptionsTest, ReorganisedFilesAreThoseOfAPackInPlace) {
  const auto catalogue = Catalogue(Numbered(40, 3));
  Put(catalogue);
  Start();
  ndx::CloseAreaIndexes(table::CurrentArea);
  table::Pack();
  memo::PackMemoFile();
  ASSERT_EQ(support::ErrorResult, 0);
  support::RunExitHandlers();
  const std::string packed_dbf = files_.Get("KAMBRI.DBF");
  const std::string packed_dbt = files_.Get("KAMBRI.DBT");

  Put(catalogue);
  Start();
  memory_.keys().Add(Key('j'));
  app::Reorganise();
  support::RunExitHandlers();
  EXPECT_EQ(files_.Get("KAMBRI.DBF"), packed_dbf);
  EXPECT_EQ(files_.Get("KAMBRI.DBT"), packed_dbt);
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// A write that fails anywhere before the switch (a full disk) is reported
// and leaves the catalogue exactly as it was, with no copy behind.
TEST_F(OptionsTest, ReorganisationThatCannotWriteChangesNothing) {
  const auto catalogue = Catalogue(Numbered(40, 3));
  for (const int writes : {0, 1, 5, 40, 200}) {
    SCOPED_TRACE(writes);
    Put(catalogue);
    const std::string before = CatalogueFiles();
    Start();
    memory_.keys().Add(Key('j'));
    memory_.keys().Add(kSpace);  // the error box
    files_.FailWriteAfter(writes, platform::FaultKind::kDiskFull);
    // The pack would take the key meant for the error box as typed ahead.
    forms::GetsEscapeOn = false;
    app::Reorganise();
    files_.ClearFaults();
    EXPECT_TRUE(memory_.keys().Empty());
    EXPECT_EQ(table::RecCount(), 40);
    support::RunExitHandlers();
    EXPECT_EQ(CatalogueFiles(), before);
    for (const std::string& name : files_.Names()) {
      EXPECT_EQ(name.find('$'), std::string::npos) << name << " was left behind";
    }
  }
}

// The start-up run again after a reorganisation keeps a monochrome screen
// monochrome even when the settings now ask for colour (that applies at
// the next start), and a change to monochrome applies at once.
TEST_F(OptionsTest, ReorganisationKeepsAMonochromeScreen) {
  struct Case {
    const char* name;
    bool started_colour;
    bool set_colour;
    const char* library_needed;
  };
  const Case cases[] = {
      {"mono, then colour set", false, true, "MONO.LIB"},
      {"colour, then mono set", true, false, "MONO.LIB"},
      {"colour kept", true, true, "COLOR.LIB"},
  };
  const auto catalogue = Catalogue(Numbered(10, 2));
  const std::string colour_library = files_.Get("COLOR.LIB");
  const std::string mono_library = files_.Get("MONO.LIB");
  const auto settings = [](bool colour) {
    return std::string(colour ? "\x04\x01\0\0\x01" : "\x04\x01\0\0\0", 5) +
           std::string("\x04V1.0", 5);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(catalogue);
    files_.Put("COLOR.LIB", colour_library);
    files_.Put("MONO.LIB", mono_library);
    files_.Put("Install.dat", settings(c.started_colour));
    Start();
    files_.Put("Install.dat", settings(c.set_colour));
    // Only the library the screen needs is there to be opened again.
    files_.Delete(std::string(c.library_needed) == "MONO.LIB" ? "COLOR.LIB" : "MONO.LIB");
    memory_.keys().Add(Key('j'));
    try {
      app::Reorganise();
    } catch (const ProgramEnded& end) {
      ADD_FAILURE() << "ended with " << end.code;
    }
    EXPECT_TRUE(screen::LibraryIsOpen(1));
    EXPECT_EQ(table::RecCount(), 5);
    support::RunExitHandlers();
  }
}

}  // namespace
}  // namespace app_test
