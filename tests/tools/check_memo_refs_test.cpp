// `kambri-tool check` on a catalogue whose note fields refer beyond the end
// of its memo file: reported, and blanked by --repair.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/catalogue_table.h"
#include "memo/pack_journal.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tool_fixture.h"
#include "tools/check_command.h"
#include "tools/csv_import.h"

namespace {

class CheckMemoRefsTest : public tools_test::ToolTest {
 protected:
  // Runs the command with a fresh findings buffer and closes the tables afterwards, so that
  // StoredNote and the next run see the files as they were left. The result is 1 while something
  // is wrong and 0 once the catalogue is in order.
  int Check(const std::vector<std::string>& args) {
    findings_.str("");
    const int result = tools::CheckCommand(args, findings_);
    table::CloseDatabases();
    return result;
  }

  // The note field (NOTIZ, the last field) of record r as stored.
  std::string StoredNote(int r) {
    const std::string dbf = platform_.memory_files().Get("KAMBRI.DBF");
    // Header length and record length are two-byte numbers, low byte first, at offsets 8 and 10.
    const std::size_t header = static_cast<std::uint8_t>(dbf[8]) | dbf[9] << 8;
    const std::size_t length = static_cast<std::uint8_t>(dbf[10]) | dbf[11] << 8;
    // Records count from 1, so header + r * length is the end of record r, and its last ten bytes
    // are the note field.
    return dbf.substr(header + r * length - 10, 10);
  }

  std::ostringstream findings_;
};

TEST_F(CheckMemoRefsTest, ReferencesBeyondTheMemoFileAreReportedAndRepaired) {
  support::DisableErrorHalt();
  app::CreateCatalogue(app::kCatalogueName);
  // Record 2 has no note and takes no block, so the notes of records 1 and 3 get blocks 1 and 2.
  std::istringstream csv(
      "NR,MOTIV,NOTIZ\n"
      "A1,Hafen,Schiffe im Nebel\n"
      "A2,Dom,\n"
      "A3,Markt,Stände\n");
  std::ostringstream messages;
  ASSERT_EQ(tools::ImportTable("KAMBRI", csv, messages), 0) << messages.str();
  table::CloseDatabases();
  auto& files = platform_.memory_files();
  // Keeps 1024 bytes, which are blocks 0 and 1 of 512 bytes each. Block 2 is cut off, while record
  // 3 still refers to it.
  files.Put("KAMBRI.DBT", files.Get("KAMBRI.DBT").substr(0, 1024));
  ASSERT_EQ(StoredNote(3), "         2");

  EXPECT_EQ(Check({}), 1);
  EXPECT_EQ(findings_.str(),
            "KAMBRI.DBT: Datensatz 3 verweist auf Block 2 außerhalb der Notizdatei\n");
  // Without --repair the reference is reported but stays as stored.
  EXPECT_EQ(StoredNote(3), "         2");

  EXPECT_EQ(Check({"--repair"}), 0) << findings_.str();
  EXPECT_EQ(findings_.str(),
            "KAMBRI.DBT: Datensatz 3 verweist auf Block 2 außerhalb der Notizdatei\n"
            "KAMBRI.DBT: 1 Verweis gelöscht (Feld leer)\n"
            "Katalog in Ordnung\n");
  // Ten blanks mean no note. Only the reference out of range is blanked; that of record 1 still
  // points into the file and is kept.
  EXPECT_EQ(StoredNote(3), std::string(10, ' '));
  EXPECT_EQ(StoredNote(1), "         1");

  EXPECT_EQ(Check({}), 0) << findings_.str();
}

// A pack stopped after its journal was complete: check reports it, and
// --repair finishes it as the program's next start would.
TEST_F(CheckMemoRefsTest, AStoppedPackIsReportedAndFinished) {
  support::DisableErrorHalt();
  app::CreateCatalogue(app::kCatalogueName);
  std::istringstream csv("NR,MOTIV,NOTIZ\nA1,Hafen,Schiffe im Nebel\nA2,Dom,Kuppel\n");
  std::ostringstream messages;
  ASSERT_EQ(tools::ImportTable("KAMBRI", csv, messages), 0) << messages.str();
  table::CloseDatabases();
  auto& files = platform_.memory_files();
  // The packed file gives record 2's note block 1 (record 1 has none).
  const std::string packed =
      files.Get("KAMBRI.DBT").substr(0, 512) + files.Get("KAMBRI.DBT").substr(1024);
  // The state of a pack that stopped midway: the new memo file lies under its temporary name,
  // while the table and KAMBRI.DBT are still the old ones.
  files.Put("KAMBRI.$$$", packed);
  const std::string dbf = files.Get("KAMBRI.DBF");
  const std::size_t header = static_cast<std::uint8_t>(dbf[8]) | dbf[9] << 8;
  // The header is 32 bytes, 32 more for each field and one end byte, so this gives the number of
  // fields, which is also the number of the last one. With 16 fields: (545 - 33) / 32 = 16.
  const auto notes_field = static_cast<std::uint8_t>((header - 33) / 32);
  // Each entry names record, field, old reference and new reference. Record 1 loses its note, and
  // record 2 moves from block 2 to block 1.
  memo::WritePackJournal("KAMBRI.DBT", {{1, notes_field, "         1", std::string(10, ' ')},
                                        {2, notes_field, "         2", "         1"}});

  EXPECT_EQ(Check({}), 1);
  EXPECT_EQ(findings_.str(), "KAMBRI.$PJ: Packen der Notizdatei nicht abgeschlossen\n");
  // The plain check does not apply the journal.
  EXPECT_EQ(StoredNote(2), "         2");

  EXPECT_EQ(Check({"--repair"}), 0) << findings_.str();
  EXPECT_EQ(findings_.str(),
            "KAMBRI.$PJ: Packen der Notizdatei nicht abgeschlossen\n"
            "KAMBRI.$PJ: Packen abgeschlossen\n"
            "Katalog in Ordnung\n");
  EXPECT_EQ(StoredNote(1), std::string(10, ' '));
  EXPECT_EQ(StoredNote(2), "         1");
  // The packed file has taken the place of the old memo file, and neither the journal nor the
  // temporary file remains to trigger another repair.
  EXPECT_EQ(files.Get("KAMBRI.DBT"), packed);
  EXPECT_FALSE(files.Has("KAMBRI.$PJ"));
  EXPECT_FALSE(files.Has("KAMBRI.$$$"));
}

}  // namespace
