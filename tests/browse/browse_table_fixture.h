// The browse over the whole screen of a small table of every field type
// the browse edits, built in code, in the catalogue's country style with
// four-digit years: the tables of commands run keys through it and look at
// the bytes the engine wrote and at the screen rows.
//
// ORTE.DBF: NAME C10, ORT C12, DATUM D, ANZAHL N4, PREIS N7.2, FARBE L.
// Full screen: menu line on row 1, headings on row 2, records from row 3,
// status line on row 24, message row 25. Columns: NAME 1-10, ORT 12-23,
// DATUM 25-34, ANZAHL 36-41, PREIS 43-49, FARBE 51-55.
#pragma once

#include <string>
#include <vector>

#include "browse/settings.h"
#include "browse_fixture.h"
#include "forms/country.h"
#include "support/dates.h"
#include "support/keys.h"

namespace browse_test {

inline const std::vector<table::FieldDesc> kPlaceFields = {
    {"NAME", 'C', 10, 0, 0},  {"ORT", 'C', 12, 0, 0},  {"DATUM", 'D', 8, 0, 0},
    {"ANZAHL", 'N', 4, 0, 0}, {"PREIS", 'N', 7, 2, 0}, {"FARBE", 'L', 1, 0, 0},
};

struct PlaceRow {
  const char* name;
  const char* place;
  const char* date;  // YYYYMMDD
  const char* count;
  const char* price;
  char colour;
};

inline const std::vector<PlaceRow> kPlaces = {
    {"Anna", "Hamburg", "19900115", "   3", "  12.50", 'T'},
    {"Bernd", "Köln", "20011231", "  17", "   0.99", 'F'},
    {"Clara", "Berlin", "19851003", "   0", "1234.00", 'T'},
};

// One step of a key script: a key, typed text, or a pause (the next look
// finds no key, so the idle procedure runs and the screen is recorded).
struct Step {
  platform::BiosKey key{};
  std::string text;
  bool pause = false;
};
using Script = std::vector<Step>;

inline Step K(platform::BiosKey key) {
  return Step{key, "", false};
}
inline Step T(const std::string& utf8) {
  return Step{{}, platform::Utf8ToCp437(utf8), false};
}
inline Step P() {
  return Step{{}, "", true};
}

inline constexpr platform::BiosKey kF2{0, 60}, kF3{0, 61}, kF4{0, 62}, kF5{0, 63}, kF6{0, 64},
    kF7{0, 65}, kF8{0, 66}, kCtrlU{21, 22}, kCtrlY{25, 21}, kBackspace{8, 14}, kTab{9, 15},
    kEnterKey{13, 28}, kEscKey{27, 1}, kDownKey{0, 80}, kUpKey{0, 72}, kRightKey{0, 77},
    kHomeKey{0, 71}, kLeftKey{0, 75};

class BrowseTableTest : public BrowseTest {
 protected:
  static constexpr char kTable[] = "ORTE.DBF";
  static constexpr int kRecordLength = 43;

  void SetUp() override {
    BrowseTest::SetUp();
    support::SetFourDigitYears();
    forms::SetCountry(5);
    browse::SetBrowseWindow(1, 1, 80, 25, 0, "");
    OpenPlaces(kPlaces);
    current_ = this;
    platform_seen_ = &platform_;
    support::IdleProc = &RecordScreen;
  }

  void TearDown() override {
    support::IdleProc = nullptr;
    browse::BrowseUserProc = nullptr;
    browse::BrowseAppendProc = nullptr;
    BrowseTest::TearDown();
  }

  void OpenPlaces(const std::vector<PlaceRow>& rows) {
    table::CloseDatabases();
    table::WorkArea scratch;
    table::CreateDbf(scratch, kTable, kPlaceFields);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    std::string bytes = platform_.memory_files().Get(kTable);
    if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
    const auto count = static_cast<int>(rows.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    for (const PlaceRow& r : rows) {
      bytes += " " + Padded(r.name, 10) + Padded(platform::Utf8ToCp437(r.place), 12) + r.date +
               r.count + r.price + r.colour;
    }
    platform_.memory_files().Put(kTable, bytes + '\x1A');
    table::USE(kTable, nullptr, 0);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  // An index on NAME, opened as the controlling one.
  void IndexByName() {
    const table::KeyFunction by_name = [] { return table::FieldText(1); };
    ndx::MakeIndex(by_name, "NAMEN");
    ndx::Set_Index_To(by_name, "NAMEN", 1);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  // Runs the browse from the first record over the script, then Esc.
  void Run(const Script& script, const std::string& command = "") {
    table::GoTop();
    RunHere(script, command);
  }

  // The same from the current record.
  void RunHere(const Script& script, const std::string& command = "") {
    for (const Step& step : script) {
      if (step.pause) {
        platform_.keys().Pause();
      } else if (!step.text.empty()) {
        platform_.keys().Type(step.text);
      } else {
        platform_.keys().Add(step.key);
      }
    }
    platform_.keys().Add(kEsc);
    browse::BROWSE(command);
  }

  // The bytes of record n in the file, its deletion flag first.
  std::string DiskRecord(int n) {
    const std::string bytes = platform_.memory_files().Get(kTable);
    const std::size_t header = static_cast<std::uint8_t>(bytes[8]) |
                               static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[9])) << 8;
    const std::size_t at = header + static_cast<std::size_t>(n - 1) * kRecordLength;
    if (at + kRecordLength > bytes.size()) return "";
    return bytes.substr(at, kRecordLength);
  }

  // The fields of record n as stored (UTF-8), without the deletion flag.
  std::string DiskFields(int n) {
    const std::string record = DiskRecord(n);
    return record.empty() ? "" : platform::Cp437ToUtf8(record.substr(1));
  }

  static std::string Stored(const PlaceRow& r) {
    return Padded(r.name, 10) + platform::Cp437ToUtf8(Padded(platform::Utf8ToCp437(r.place), 12)) +
           r.date + r.count + r.price + r.colour;
  }

  // Whether a screen recorded at a pause showed the text.
  bool Showed(const std::string& text) const {
    for (const std::string& screen : screens_) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The message rows recorded at the pauses, blanks at the end removed.
  std::vector<std::string> messages_;
  // The whole screens recorded at the pauses, rows joined by line feeds.
  std::vector<std::string> screens_;

 private:
  static void RecordScreen() {
    std::string row = screen_test::RowText(*current_->platform_seen_, 25, 1, 80);
    row.erase(row.find_last_not_of(' ') + 1);
    current_->messages_.push_back(row);
    std::string screen;
    for (int r = 1; r <= 25; ++r)
      screen += screen_test::RowText(*current_->platform_seen_, r, 1, 80) + "\n";
    current_->screens_.push_back(screen);
  }

  static inline BrowseTableTest* current_ = nullptr;
  const platform::MemoryPlatform* platform_seen_ = nullptr;
};

}  // namespace browse_test
