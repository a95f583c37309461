// Notes in the catalogue: the note window under the record screen and the
// 'M' command, on scripted keys through the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "memo/memo_text.h"
#include "platform/cp437.h"
#include "screen/golden_screen.h"
#include "screen_capture.h"
#include "table/record_changes.h"
#include "table/work_areas.h"

namespace app_test {
namespace {

constexpr BiosKey kF10{0, 0x44};
constexpr BiosKey kEnd{0, 0x4F};
constexpr BiosKey kM{'m', 0};

class NoteCommandTest : public CatalogueTest {
 protected:
  void Keys(std::initializer_list<BiosKey> keys) {
    for (const BiosKey key : keys) memory_.keys().Add(key);
  }

  // A catalogue with records of these numbers, notes given by block, made
  // through the engine and left in the memory file system.
  void MakeCatalogue(std::initializer_list<const char*> numbers,
                     const std::vector<std::string>& notes = {}) {
    Start();
    std::size_t n = 0;
    for (const char* nr : numbers) {
      app::Record = app::CatalogueRecord{};
      app::Record.NR.assign(nr);
      if (n < notes.size()) {
        const std::int32_t block = memo::StoreMemoText(table::CurrentArea, notes[n]);
        for (int i = 0; i < 4; ++i)
          app::Record.NOTIZ[i] = static_cast<std::uint8_t>(block >> (8 * i));
      }
      ++n;
      table::Append();
    }
    support::RunExitHandlers();
  }

  // The note of record n as the files hold it, read as another program
  // would: the NOTIZ field's block in the memo file.
  std::string Note(int record) {
    const std::string field = DbfField(record, "NOTIZ");
    const std::size_t digits = field.find_first_not_of(' ');
    if (digits == std::string::npos) return "";
    const long block = std::stol(field.substr(digits));
    if (block == 0) return "";
    const std::string dbt = files_.Get("KAMBRI.DBT");
    const std::string text = dbt.substr(static_cast<std::size_t>(block) * 512);
    return text.substr(0, text.find('\x1A'));
  }
};

TEST_F(NoteCommandTest, WritingChangingAndClearingANote) {
  MakeCatalogue({"A1", "B2"});
  ScreenCapture capture(memory_);
  Press(kSpace);
  Keys({kM});
  Type("Erste Zeile mit \x84\x94\x81");
  Keys({BiosKey{13, 0x1C}});
  Type("zweite");
  Keys({kF10});
  capture.Mark();  // 0: the record screen with its note
  Keys({kM, kEnd});
  Type("!");
  Keys({kF10, kDown});
  capture.Mark();  // 1: B2 without a note
  Keys({kM});
  Type("B");
  Keys({kF10, kUp, kM, BiosKey{0x19, 0}, BiosKey{0x19, 0}, kF10, kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());

  EXPECT_EQ(Note(1), "");
  EXPECT_EQ(DbfField(1, "NOTIZ"), std::string(10, ' '));
  EXPECT_EQ(Note(2), "B\r\n");

  capture.Show(0);
  EXPECT_EQ(Cells(3, 18, 76), "\xDA" + std::string(19, '\xC4') +
                                  "┤ Bemerkungstext editieren mit -M- ├"_cp437 +
                                  std::string(19, '\xC4') + "\xBF");
  EXPECT_EQ(Cells(4, 19, 20), "Erste Zeile mit \x84\x94\x81 ");
  EXPECT_EQ(Cells(4, 20, 6), "zweite");
  EXPECT_EQ(Attribute(4, 19), 0x30);
  capture.Show(1);
  EXPECT_EQ(Cells(4, 19, 20), std::string(20, ' '));
}

TEST_F(NoteCommandTest, ARecordJustAppendedTakesItsNote) {
  MakeCatalogue({});
  Press(kSpace);
  Keys({BiosKey{'n', 0}});
  Type("A1");
  Keys({kCtrlW, kM});
  Type("neu");
  Keys({kF10, kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());
  EXPECT_EQ(Note(1), "neu\r\n");
}

TEST_F(NoteCommandTest, LeavingWithoutAChangeWritesNoByte) {
  MakeCatalogue({"A1"}, {"Alte Notiz"});
  const std::string before = CatalogueFiles();
  Press(kSpace);
  Keys({kM, kF10, kM, kEsc, kM, kEnd, BiosKey{'x', 0}, kEsc, BiosKey{'J', 0}, kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());
  EXPECT_EQ(CatalogueFiles(), before);
}

TEST_F(NoteCommandTest, EmptyTableShowsTheMessageAndEditsNothing) {
  MakeCatalogue({});
  const std::string before = CatalogueFiles();
  ScreenCapture capture(memory_);
  Press(kSpace);
  Keys({kM});
  capture.Mark();
  Keys({kSpace, kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(CatalogueFiles(), before);
  capture.Show(0);
  bool shown = false;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = Cells(1, row, 80);
    shown = shown || text.find("Datenbank ist leer.") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

// Keys from the script; a mark runs the test's action when it is read.
class ActionKeys : public platform::KeySource {
 public:
  ActionKeys(platform::MemoryPlatform& platform, std::function<void()> action)
      : platform_(platform), action_(std::move(action)) {
    platform_.keyboard().SetSource(this);
  }
  ~ActionKeys() override { platform_.keyboard().SetSource(&platform_.keys()); }
  void Poll(int timeout_ms, std::deque<platform::BiosKey>& out) override {
    platform_.keys().Poll(timeout_ms, out);
    if (out.empty() || out.back() != kMark) return;
    out.pop_back();
    action_();
  }
  static constexpr platform::BiosKey kMark{0xFE, 0xFE};

 private:
  platform::MemoryPlatform& platform_;
  std::function<void()> action_;
};

TEST_F(NoteCommandTest, ANoteThatCannotBeStoredStaysInTheEditor) {
  MakeCatalogue({"A1"}, {"Alt"});
  const std::string before = CatalogueFiles();
  files_.SetFreeSpace(100);
  ActionKeys keys(memory_, [this] { files_.SetFreeSpace(std::int64_t{1} << 30); });
  Press(kSpace);
  Keys({kM, kEnd});
  Type(" und neu");
  Keys({kF10});
  memory_.keys().Pause();
  Keys({kSpace});  // the error box
  // Back in the editor with the text: space is freed, F10 stores it.
  Keys({ActionKeys::kMark, kF10, kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());
  EXPECT_NE(CatalogueFiles(), before);
  EXPECT_EQ(Note(1), "Alt und neu\r\n");
}

TEST_F(NoteCommandTest, ANoteOfAnotherProgramIsShownAndKeptWhole) {
  const std::string long_line(400, 'L');
  std::string note = "eins\r\nzwei\nsoft\x8D\n" + long_line + "\r\n";
  for (int i = 1; i <= 12; ++i) note += "Zeile " + std::to_string(i) + "\r\n";
  MakeCatalogue({"A1"}, {note});
  ScreenCapture capture(memory_);
  Press(kSpace);
  capture.Mark();
  Keys({kM, BiosKey{0, 0x51}, BiosKey{0, 0x51}, BiosKey{'!', 0}, kF10, kEsc});
  EXPECT_EQ(Run(), 0);
  capture.Show(0);
  EXPECT_EQ(Cells(4, 19, 4), "eins");
  EXPECT_EQ(Cells(4, 20, 4), "zwei");
  EXPECT_EQ(Cells(4, 21, 4), "soft");
  // Every character is still there: the long line split in two, and the
  // last line, where PgDn twice went, typed on.
  std::string expected = "eins\r\nzwei\r\nsoft\r\n" + long_line.substr(0, 254) + "\r\n" +
                         long_line.substr(254) + "\r\n";
  for (int i = 1; i <= 12; ++i) {
    expected += (i == 12 ? "!" : "") + ("Zeile " + std::to_string(i)) + "\r\n";
  }
  EXPECT_EQ(Note(1), expected);
}

TEST_F(NoteCommandTest, EditorAndNoteWindowScreens) {
  MakeCatalogue({"A1"}, {"Ein Foto vom Rhein.\r\n"});
  ScreenCapture capture(memory_);
  Press(kSpace);
  capture.Mark();  // 0: the note window under the record
  Keys({kM, kEnd});
  Type(
      " Mit Br\x81"
      "cke.");
  Keys({BiosKey{13, 0x1C}});
  Type("Zweite Zeile");
  capture.Mark();  // 1: the editor window
  Keys({kF10, kEsc});
  EXPECT_EQ(Run(), 0);
  capture.Show(0);
  screen_test::ExpectGoldenScreen(memory_, "note_window");
  capture.Show(1);
  screen_test::ExpectGoldenScreen(memory_, "note_editor");
}

}  // namespace
}  // namespace app_test
