/*
 * Drives the work areas of the table engine: opening with USE, selecting by number or alias,
 * refused openings, closing and start-up, then the busy indicator and two file helpers. The tests
 * put small photo tables into the platform's files, call the engine and read ErrorResult and
 * ErrorContext afterwards, so errors have to come back to the caller here. Calls such as USE,
 * RecNo and Alias act on the area selected last. USE fills the caller's record buffer from the
 * first record.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace table_test {
namespace {

using AreasTest = EngineTest;

TEST_F(AreasTest, UseTakesTheAliasFromTheCommandAndSelectAliasFindsIt) {
  files().Put("KAMBRI.DBF", PhotoTable(2));
  // Lower case and stray blanks are deliberate: the alias has to come out as FOTO, and the file
  // name in capitals with .DBF added.
  table::USE("  kambri   alias foto ", record_.data(), PhotoRecord::kSize);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(table::Alias(), "FOTO");
  EXPECT_EQ(Area().FileName, "/KAMBRI.DBF");
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(record_.nr(), 1);

  // Area 1 is left first, otherwise SelectAlias could do nothing and still pass.
  table::Select(2);
  table::SelectAlias("foto ");
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(table::SelectedArea(), 1);

  table::Select(2);
  table::SelectAlias("dia");
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext, "Alias Name \"DIA\" nicht gefunden. [SelectAlias]");
  EXPECT_EQ(table::SelectedArea(), 2);
}

TEST_F(AreasTest, AliasAndFileNameComeFromTheLastPathComponentOnly) {
  // Two traps in one path: the dot in the last directory must not be taken for an extension, and
  // the 70 x's push the full name past 64 characters. Only the file name itself is put in
  // capitals, the directories keep their case.
  const std::string directory = "bilder/" + std::string(70, 'x') + "/Archiv.2024";
  files().Put(directory + "/fotos.dbf", PhotoTable(1));
  table::USE(directory + "/fotos", record_.data(), PhotoRecord::kSize);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(table::Alias(), "FOTOS");
  const std::string& name = Area().FileName;
  EXPECT_GT(name.size(), 64u);
  EXPECT_EQ(name, "/" + directory + "/FOTOS.DBF");
}

TEST_F(AreasTest, EmptyTableHasNoRecordAndAClearedUserRecord) {
  // Old values are put in first, so the blanks and the zero below prove that USE cleared the
  // buffer.
  record_.set_name("alt");
  record_.set_nr(77);
  OpenPhotos(0);
  EXPECT_EQ(table::RecNo(), 0);
  EXPECT_TRUE(table::dEOF());
  EXPECT_TRUE(table::dBOF());
  EXPECT_EQ(record_.name(), std::string(10, ' '));
  EXPECT_EQ(record_.nr(), 0);
}

TEST_F(AreasTest, RefusedUseLeavesTheAreaFreeAndTheFileClosed) {
  struct Case {
    const char* command;
    bool own_record;
    std::uint16_t size;
    int error;
    const char* context;
  };
  // Area 1 already holds FOTOS, so the first case meets an open file and the second a taken alias.
  // Then come a buffer without a size, a size without a buffer, and 19 bytes for a record of 20.
  // The last case asks for a linked list.
  const Case cases[] = {
      {"FOTOS", false, 0, 214, "Datei: /FOTOS.DBF bereits benützt. [USE]"},
      {"DIAS ALIAS FOTOS", false, 0, 220, "Alias Name \"FOTOS\" bereits benützt. [USE]"},
      {"DIAS", true, 0, 220, "Puffer ist NIL oder Größe ist Null beim Öffnen von DIAS  [USE]"},
      {"DIAS", false, 7, 220, "Puffer ist NIL oder Größe ist Null beim Öffnen von DIAS  [USE]"},
      {"DIAS", true, 19, 216,
       "Ungleiche Puffer- und Datensatzgröße der Datenbank: /DIAS.DBF [USE]\n\rRecord Size=20, "
       "Buffer Size=19"},
      {"DIAS LINKED LIST", true, 20, 1101, "[USE(DIAS LINKED LIST ,<@Buffer>,<size>)]"},
  };
  OpenPhotos(1);
  files().Put("DIAS.DBF", PhotoTable(1));
  PhotoRecord other;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    table::Select(2);
    table::USE(c.command, c.own_record ? other.data() : nullptr, c.size);
    EXPECT_EQ(support::ErrorResult, c.error);
    EXPECT_EQ(support::ErrorContext, platform::Utf8ToCp437(c.context));
    // Besides proving the refusal, an empty area 2 is what the next case starts from.
    EXPECT_EQ(table::AreaTable(2), nullptr);
    EXPECT_TRUE(IsClosed("DIAS.DBF"));
  }
}

TEST_F(AreasTest, EngineOwnedRecordIsGivenBackOnClose) {
  files().Put("FOTOS.DBF", PhotoTable(3));
  // Measured before USE, so that the equal value at the end shows the engine's record and its
  // other memory to be released.
  const std::size_t before = platform_.heap().Used();
  table::USE("fotos", nullptr, 0);
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_TRUE(Area().OwnsUserRecord);
  EXPECT_EQ(Area().UserRecordSize, PhotoRecord::kSize);
  EXPECT_EQ(table::ReadInt32Slot(Area().UserRecord + 12), 1);
  // USE with an empty command closes the table of the selected area.
  table::USE("", nullptr, 0);
  EXPECT_EQ(table::AreaTable(1), nullptr);
  EXPECT_EQ(platform_.heap().Used(), before);
}

TEST_F(AreasTest, SelectKeepsTheCurrentAreaOnErrors) {
  table::Select(31);
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext,
            platform::Utf8ToCp437("Ungültiger Arbeitsbereich = [Select(31)]"));
  EXPECT_EQ(table::SelectedArea(), 1);

  std::vector<PhotoRecord> records(table::kAreaCount);
  for (int n = 1; n <= table::kAreaCount; ++n) {
    const std::string name = "T" + std::to_string(n) + ".DBF";
    files().Put(name, PhotoTable(1));
    // Select(0) takes the lowest free area: in pass n the areas 1 to n - 1 are in use, so n has to
    // be chosen.
    table::Select(0);
    ASSERT_EQ(table::SelectedArea(), n);
    table::USE(name, records[n - 1].data(), PhotoRecord::kSize);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
  // Moves away from the area filled last, so that the refused Select(0) can be seen to keep 7.
  table::Select(7);
  table::Select(0);
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext, "Kein Arbeitsbereich frei [Select(0)]");
  EXPECT_EQ(table::SelectedArea(), 7);

  table::CloseDatabases();
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(table::SelectedArea(), 1);
  for (int n = 1; n <= table::kAreaCount; ++n) EXPECT_EQ(table::AreaTable(n), nullptr);
  EXPECT_TRUE(IsClosed("T7.DBF"));
}

TEST_F(AreasTest, OperationsWithoutTableRaise215) {
  table::Select(3);
  // The call raises 215 and still returns a value, 0, which is also the position in an empty
  // table; only ErrorResult tells the two apart.
  EXPECT_EQ(table::RecNo(), 0);
  EXPECT_EQ(support::ErrorResult, 215);
  EXPECT_EQ(support::ErrorContext,
            platform::Utf8ToCp437(
                "Keine Datenbank (bzw.kein Arbeitsbereich) geöffnet. [RecNo]  WorkArea = 3"));
  EXPECT_EQ(table::Alias(), "");
  EXPECT_EQ(table::LUpdate(), "");
}

TEST_F(AreasTest, EndOfProgramClosesEveryTableWithItsCount) {
  OpenPhotos(2);
  record_.set_nr(3);
  table::Append();
  ASSERT_EQ(support::ErrorResult, 0);
  // Stands in for the end of the program: the table is closed by an exit handler, without a call
  // to CloseDatabases.
  support::RunExitHandlers();
  EXPECT_TRUE(IsClosed("FOTOS.DBF"));
  ExpectConsistent("FOTOS.DBF", 3);
}

TEST_F(AreasTest, StartUpClearsTheHooksAndFillsTheEngineSlots) {
  // Both hooks are filled with dummies first, so that finding them empty after the start means
  // something.
  table::EngineHooks.MemoPack = [] {};
  table::ProgressHook = [](std::int32_t) {};
  table::StartTableEngine();
  EXPECT_FALSE(table::EngineHooks.MemoPack);
  EXPECT_FALSE(table::ProgressHook);
  EXPECT_TRUE(table::EngineHooks.DbError);
  EXPECT_TRUE(table::EngineHooks.DbGoRecord);
  EXPECT_TRUE(table::TableEnginePresent);
  EXPECT_EQ(table::SelectedArea(), 1);

  OpenPhotos(3);
  table::EngineHooks.DbGoRecord(2);
  EXPECT_EQ(table::EngineHooks.DbRecNo(), 2);
  EXPECT_EQ(table::EngineHooks.DbRecCount(), 3);
  EXPECT_EQ(table::EngineHooks.DbTableName(), "/FOTOS.DBF");
}

TEST_F(AreasTest, BusyIndicatorTurnsAQuarterEachTick) {
  auto cell = [&](int index) { return platform_.video().Read(index).ch; };
  // Cell 79 is where the indicator stands before it is placed; moving it to row 1, column 1 has to
  // blank the X.
  platform_.video().WriteChar(79, 'X');
  table::SetBusyIndicator(1, 1);
  EXPECT_EQ(cell(79), ' ');
  EXPECT_EQ(cell(0), 0x10);
  table::DbTick();
  EXPECT_EQ(cell(0), 0x10);  // off until shown
  table::ShowBusyIndicator();
  std::string phases;
  for (int i = 0; i < 4; ++i) {
    table::DbTick();
    phases.push_back(static_cast<char>(cell(0)));
  }
  // Four ticks make a full turn, ending on the 0x10 it started with.
  EXPECT_EQ(phases, "\x1F\x11\x1E\x10");

  support::CoordMode = true;
  table::SetBusyIndicator(2, 5);  // row 2, column 5, 0-based
  support::CoordMode = false;
  EXPECT_EQ(cell(0), ' ');
  // With CoordMode on, the position counts from 0, so (2, 5) is cell 2 * 80 + 5 = 165; with it
  // off, (1, 1) was cell 0.
  EXPECT_EQ(cell(2 * 80 + 5), 0x10);
  // Row 200 is not on the screen, and the indicator falls back to cell 79.
  table::SetBusyIndicator(200, 0);
  EXPECT_EQ(cell(79), 0x10);
}

TEST_F(AreasTest, ValidFileNameCreatesNothing) {
  files().Put("DA.TXT", "x");
  EXPECT_TRUE(table::ValidFileName(" da.txt "));
  EXPECT_TRUE(table::ValidFileName("C:NEU.TXT"));
  EXPECT_FALSE(files().Has("NEU.TXT"));
  EXPECT_FALSE(table::ValidFileName(""));
  EXPECT_FALSE(table::ValidFileName("zwei worte.txt"));
}

TEST_F(AreasTest, DeleteFileReportsAFailure) {
  table::DeleteFile("FEHLT.TXT");
  EXPECT_EQ(support::ErrorResult, 2);
  EXPECT_EQ(support::ErrorContext, platform::Utf8ToCp437("Fehler beim Löschen von FEHLT.TXT"));
  files().Put("DA.TXT", "x");
  table::DeleteFile("DA.TXT");
  // A successful deletion also resets the 2 left by the failed one.
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_FALSE(files().Has("DA.TXT"));
}

}  // namespace
}  // namespace table_test
