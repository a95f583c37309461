// The table view of command 'T' as the program shows it: the framed browse
// over the record screen, and the message on an empty catalogue; and the
// catalogue's browse with its editing keys at the record limit.
#include "app/table_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "browse/browse.h"
#include "catalogue_fixture.h"
#include "platform/cp437.h"
#include "screen/golden_screen.h"
#include "screen_capture.h"
#include "support/support.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/work_areas.h"

namespace app_test {
namespace {

constexpr int kPhotos = 1000;
constexpr BiosKey kRight{0, 0x4D};
constexpr BiosKey kPgUp{0, 0x49};
constexpr BiosKey kEnd{0, 0x4F};
constexpr BiosKey kCtrlRight{0, 0x74};
constexpr BiosKey kF3{0, 0x3D};

// Photo n: numbers that sort as n does, dates, places with umlauts,
// colour for even n.
app::CatalogueRecord Photo(int n) {
  static const char* const kPlaces[] = {"Köln", "Berlin", "München", "Hamburg", "Düsseldorf"};
  const std::string day = std::to_string(100 + n % 28 + 1).substr(1);
  const std::string month = std::to_string(100 + n % 12 + 1).substr(1);
  app::CatalogueRecord r;
  r.NR.assign("F" + std::to_string(10000 + n).substr(1));
  r.VOM.assign("22.12.2026");
  r.DATUM.assign(day + "." + month + "." + std::to_string(1980 + n % 20));
  r.MOTIV.assign("Motiv " + std::to_string(n));
  r.ORT.assign(platform::Utf8ToCp437(kPlaces[n % 5]));
  r.FARBE = n % 2 == 0;
  r.FORMAT.assign(n % 3 == 0 ? "9x13" : "Dia 24x36");
  return r;
}

class TableViewTest : public CatalogueTest {
 protected:
  // The catalogue of 1,000 photos, appended through the engine once and
  // copied into the files of every test after that.
  void PutPhotos() {
    static const std::map<std::string, std::string> files = BuildPhotos();
    for (const auto& [name, bytes] : files) files_.Put(name, bytes);
  }

  // Runs the program: past the title, the keys given on the record screen,
  // 'T', the keys given in the view, the screen kept, then out of the view
  // and out of the program.
  void ShowTable(const std::vector<BiosKey>& before, const std::vector<BiosKey>& in_view) {
    Press(kSpace);
    for (const BiosKey key : before) memory_.keys().Add(key);
    memory_.keys().Add({'t', 0x14});
    for (const BiosKey key : in_view) memory_.keys().Add(key);
    capture_.Mark();
    memory_.keys().Add(kEsc);
    memory_.keys().Add(kEsc);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(capture_.Count(), 1u);
    capture_.Show(0);
  }

  ScreenCapture capture_{memory_};

 private:
  std::map<std::string, std::string> BuildPhotos() {
    Start();
    for (int n = 1; n <= kPhotos; ++n) {
      app::Record = Photo(n);
      table::Append();
    }
    support::RunExitHandlers();
    std::map<std::string, std::string> files;
    for (const std::string& name : files_.Names()) files[name] = files_.Get(name);
    return files;
  }
};

TEST_F(TableViewTest, TopOfTheCatalogue) {
  PutPhotos();
  ShowTable({}, {});
  screen_test::ExpectGoldenScreen(memory_, "table_view_top");
}

// The view opens on the current record (here reached through the go-to
// menu); the highlight then moves three records down and one column right.
TEST_F(TableViewTest, MiddleOfTheCatalogue) {
  PutPhotos();
  const std::vector<BiosKey> go_to_500 = {{'g', 0x22}, {'3', 0x04}, kCtrlY, {'5', 0x06},
                                          {'0', 0x0B}, {'0', 0x0B}, kEnter};
  ShowTable(go_to_500, {kDown, kDown, kDown, kRight});
  screen_test::ExpectGoldenScreen(memory_, "table_view_middle");
}

// The last page, the highlight on the last record, the columns right of
// MOTIV paged in.
TEST_F(TableViewTest, EndOfTheCatalogue) {
  PutPhotos();
  std::vector<BiosKey> keys = {kEnd, kPgUp};
  keys.insert(keys.end(), 15, kDown);  // the last Down finds no record below
  keys.push_back(kCtrlRight);
  ShowTable({}, keys);
  screen_test::ExpectGoldenScreen(memory_, "table_view_end");
}

// Past the last record the view opens on the last one.
TEST_F(TableViewTest, AtTheEndOfTheFileOpensOnTheLastRecord) {
  Start();
  for (int n = 1; n <= 3; ++n) {
    app::Record = Photo(n);
    table::Append();
  }
  table::GoBottom();
  table::SKIP(1);
  ASSERT_TRUE(table::dEOF());
  capture_.Mark();
  memory_.keys().Add(kEsc);
  app::ShowAllRecords();
  ASSERT_EQ(capture_.Count(), 1u);
  capture_.Show(0);
  EXPECT_EQ(Cells(4, 7, 20), "04.04.1983\xB3Motiv 3  ");
  EXPECT_EQ(Cells(4, 8, 20), "          \xB3         ");  // no record below
  EXPECT_EQ(table::RecNo(), 3);
}

// The catalogue browsed with its editing keys (as kambri-tool browse shows
// it): at as many records as its keys can number, F3 is refused as 'N'
// is, with the bell and the box until a key, before the prompt and
// before anything is written. (The record count is what the catalogue's
// code asks; the index in control shows the one record there is.)
TEST_F(TableViewTest, AppendInTheBrowseOfAFullCatalogueIsRefused) {
  Start();
  app::Record = Photo(1);
  table::Append();
  table::GoTop();
  const std::string before = CatalogueFiles();
  table::WorkArea& area = *table::CurrentWorkArea();
  area.RecordCount = app::kMostRecords;
  memory_.memory_speaker().tones.clear();
  memory_.keys().Add(kF3);
  capture_.Mark();
  memory_.keys().Add(kEnter);  // takes the box away
  memory_.keys().Add(kEsc);
  browse::BROWSE("Fields [DATUM MOTIV ORT NR FORMAT FARBE ]");
  area.RecordCount = 1;
  ASSERT_EQ(capture_.Count(), 1u);
  capture_.Show(0);
  bool shown = false;
  for (int row = 1; row <= 25; ++row) {
    shown = shown || Cells(1, row, 80).find(app::CatalogueFullText()) != std::string::npos;
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(memory_.memory_speaker().tones.empty());
  EXPECT_EQ(CatalogueFiles(), before);
  EXPECT_EQ(table::RecNo(), 1);
}

TEST_F(TableViewTest, EmptyCatalogueShowsTheMessageInstead) {
  ShowTable({}, {});
  screen_test::ExpectGoldenScreen(memory_, "table_view_empty");
}

}  // namespace
}  // namespace app_test
