// A memory platform with the modules the report writer needs, and a small
// table built in code: FOTOS.DBF with a text, a date, a number with and
// one without decimals, a logical and a memo field, and its memo file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "memo/memo.h"
#include "platform/cp437.h"
#include "platform/memory_platform.h"
#include "report/report.h"
#include "screen/screen.h"
#include "support/support.h"
#include "table/table.h"

namespace report_test {

struct Photo {
  std::string nr;
  std::string ort;
  std::string motiv;
  std::string datum;  // YYYYMMDD or blank
  int preis_cents = 0;
  int anzahl = 0;
  bool farbe = false;
  std::string notiz;  // empty: no note
  bool deleted = false;
};

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline std::string RightAligned(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A column of a form: field, width, heading.
inline report::ReportColumn FormColumn(const std::string& field, int width,
                                       const std::string& heading, int gap = 1) {
  report::ReportColumn c;
  c.FieldNumber = field.empty() || field[0] == '@' ? 0 : 1;
  c.FieldName = field;
  c.Width = static_cast<std::uint8_t>(width);
  c.ColumnHeading = heading;
  c.Gap = static_cast<std::uint8_t>(gap);
  return c;
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    support::CoordMode = false;
    screen::StartScreen();
    table::StartTableEngine();
    forms::StartForms();
    screen::StartMessageBoxes();
    support::SetFourDigitYears();
    forms::SetCountry(5);
    memo::StartMemoStore();
    report::ProtectedFileNames.clear();
  }

  void TearDown() override {
    support::RunExitHandlers();
    table::EngineHooks = table::EngineHookTable{};
    table::DeletedRecordsHidden = false;
    screen::ClearWindowStack();
    report::ProtectedFileNames.clear();
  }

  // Builds and opens FOTOS.DBF with its memo file.
  void OpenPhotos(const std::vector<Photo>& photos) {
    const std::vector<table::FieldDesc> fields = {
        {"NR", 'C', 6, 0, 0},    {"ORT", 'C', 10, 0, 0},   {"MOTIV", 'C', 30, 0, 0},
        {"DATUM", 'D', 8, 0, 0}, {"PREIS", 'N', 8, 2, 0},  {"ANZAHL", 'N', 7, 0, 0},
        {"FARBE", 'L', 1, 0, 0}, {"NOTIZ", 'M', 10, 0, 0},
    };
    table::WorkArea scratch;
    table::CreateDbf(scratch, "FOTOS.DBF", fields);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    std::string bytes = files().Get("FOTOS.DBF");
    if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
    const auto count = static_cast<std::uint32_t>(photos.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    std::string memo(512, '\0');
    for (const Photo& p : photos) {
      std::string block;
      if (!p.notiz.empty()) {
        block = std::to_string(memo.size() / 512);
        memo += platform::Utf8ToCp437(p.notiz) + "\x1A\x1A";
        memo.resize((memo.size() + 511) / 512 * 512, '\0');
      }
      const std::string preis = std::to_string(p.preis_cents / 100) + "." +
                                (p.preis_cents % 100 < 10 ? "0" : "") +
                                std::to_string(p.preis_cents % 100);
      bytes += std::string(p.deleted ? "*" : " ") + Padded(p.nr, 6) +
               Padded(platform::Utf8ToCp437(p.ort), 10) +
               Padded(platform::Utf8ToCp437(p.motiv), 30) + Padded(p.datum, 8) +
               RightAligned(preis, 8) + RightAligned(std::to_string(p.anzahl), 7) +
               (p.farbe ? "T" : "F") + RightAligned(block, 10);
    }
    const auto next = static_cast<std::uint32_t>(memo.size() / 512);
    for (int i = 0; i < 4; ++i) memo[i] = static_cast<char>((next >> (8 * i)) & 0xFF);
    files().Put("FOTOS.DBF", bytes + '\x1A');
    files().Put("FOTOS.DBT", memo);
    table::USE("FOTOS.DBF", nullptr, 0);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  static std::vector<Photo> ThreePhotos() {
    return {
        {"A1", "Köln", "Dom im Nebel", "19990412", 1250, 3, true, ""},
        {"A2", "Köln", "Rote Rosen im Garten des Hofs", "", 99, 12, false,
         "Erste Zeile\r\nzweite Zeile\r\ndritte"},
        {"B7", "Bonn", "Rhein", "20010101", 123456, 1, false, ""},
    };
  }

  void PutForm(const std::string& name, const report::ReportDefinition& form) {
    files().Put(name, report::EncodeReportForm(form));
  }

  // The report to the file OUT.TXT from the first record; its bytes.
  std::string ReportToFile(const std::string& form_name, const std::string& options = "") {
    table::GoTop();
    report::ReportForm(form_name + " TO FILE OUT.TXT" + options);
    return files().Get("OUT.TXT");
  }

  // A key typed once the report has run for a while: the looks for a
  // waiting key at every piece of output find none before it.
  void KeyLater(platform::BiosKey key) {
    for (int i = 0; i < 300; ++i) platform_.keys().Pause();
    platform_.keys().Add(key);
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }
  platform::MemoryPrinters& printers() { return platform_.memory_printers(); }
  std::string Row(int row) const { return platform_.TextRow(row - 1); }

  static constexpr platform::BiosKey kEsc{27, 1};
  static constexpr platform::BiosKey kEnter{13, 28};

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scope_{platform_};
};

}  // namespace report_test
