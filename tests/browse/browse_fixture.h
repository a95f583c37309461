// A memory platform with the screen, table, index, form and browse modules
// started and the catalogue's browse settings (framed window, colours), and
// a photo table built in code: record n has NR "A<n>", DATUM, MOTIV
// "Motiv <n>", ORT from a short list, FARBE true for even n, FORMAT.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/browse.h"
#include "browse/browse_state.h"
#include "forms/forms.h"
#include "index/index.h"
#include "platform/cp437.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "screen/screen_cells.h"
#include "support/support.h"
#include "table/table.h"

namespace browse_test {

inline const std::vector<table::FieldDesc> kPhotoFields = {
    {"NR", 'C', 10, 0, 0},  {"DATUM", 'C', 10, 0, 0}, {"MOTIV", 'C', 57, 0, 0},
    {"ORT", 'C', 57, 0, 0}, {"FARBE", 'L', 1, 0, 0},  {"FORMAT", 'C', 20, 0, 0},
};

inline constexpr char kCatalogueCommand[] = "Fields [DATUM MOTIV ORT NR FORMAT FARBE ] PLAIN";

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline std::string PhotoRecord(int n) {
  static const char* const kPlaces[] = {"Köln", "Berlin", "München", "Hamburg", "Düsseldorf"};
  const int day = n % 28 + 1;
  const int month = n % 12 + 1;
  const std::string date = (day < 10 ? "0" : "") + std::to_string(day) + "." +
                           (month < 10 ? "0" : "") + std::to_string(month) + "." +
                           std::to_string(1980 + n % 20);
  return " " + Padded("A" + std::to_string(n), 10) + Padded(date, 10) +
         Padded("Motiv " + std::to_string(n), 57) +
         Padded(platform::Utf8ToCp437(kPlaces[n % 5]), 57) + (n % 2 == 0 ? "T" : "F") +
         Padded(n % 3 == 0 ? "9x13" : "Dia 24x36", 20);
}

class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    support::CoordMode = false;
    screen::ReserveTopLine = false;
    screen::ExplodeMode = 2;
    screen::ExplodeDelay = 10;
    screen::StartScreen();
    table::StartTableEngine();
    ndx::StartIndexEngine();
    forms::MessageRow = 0;
    forms::StartForms();
    browse::StartBrowse();
    // The catalogue's settings.
    forms::SetColors(0, 7, 7, 0);
    browse::SetBrowseWindow(3, 5, 78, 22, 65, "Beenden mit -ESC- oder -Enter- ");
    browse::SetBrowseColors(14, 4, 0, 7, 14, 0);
  }

  void TearDown() override {
    support::RunExitHandlers();
    table::EngineHooks = table::EngineHookTable{};
    table::IndexModulePresent = false;
    table::DeletedRecordsHidden = false;
    screen::ClearWindowStack();
  }

  // Builds the photo table with `count` records and opens it.
  void OpenPhotos(int count, const std::string& name = "FOTOS.DBF") {
    table::WorkArea scratch;
    table::CreateDbf(scratch, name, kPhotoFields);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    std::string bytes = platform_.memory_files().Get(name);
    if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    for (int n = 1; n <= count; ++n) bytes += PhotoRecord(n);
    platform_.memory_files().Put(name, bytes + '\x1A');
    table::USE(name, nullptr, 0);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  // Runs the browse over the keys given, then Esc.
  void Browse(const std::vector<platform::BiosKey>& keys,
              const std::string& command = kCatalogueCommand) {
    for (const auto& key : keys) platform_.keys().Add(key);
    platform_.keys().Add(kEsc);
    browse::BROWSE(command);
  }

  // Columns first..last (1-based) of a screen row as UTF-8.
  std::string Text(int row, int first, int last) const {
    return screen_test::RowText(platform_, row, first, last);
  }

  std::string Attrs(int row, int first, int last) const {
    return platform_.AttrRow(row - 1).substr((first - 1) * 2, (last - first + 1) * 2);
  }

  // Record number shown on data row i (0-based).
  static std::int32_t RowRecord(int i) { return browse::State.rows[static_cast<std::size_t>(i)]; }

  static constexpr platform::BiosKey kEsc{27, 1};
  static constexpr platform::BiosKey kEnter{13, 28};
  static constexpr platform::BiosKey kUp{0, 72};
  static constexpr platform::BiosKey kDown{0, 80};
  static constexpr platform::BiosKey kLeft{0, 75};
  static constexpr platform::BiosKey kRight{0, 77};
  static constexpr platform::BiosKey kPgUp{0, 73};
  static constexpr platform::BiosKey kPgDn{0, 81};
  static constexpr platform::BiosKey kHome{0, 71};
  static constexpr platform::BiosKey kEnd{0, 79};
  static constexpr platform::BiosKey kCtrlHome{0, 119};
  static constexpr platform::BiosKey kCtrlEnd{0, 117};
  static constexpr platform::BiosKey kCtrlLeft{0, 115};
  static constexpr platform::BiosKey kCtrlRight{0, 116};

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scope_{platform_};
};

}  // namespace browse_test
