// A table the engine wrote, read by another dBASE III reader (the Debian
// tool dbview). A missing dbview fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host_command.h"
#include "platform/memory_platform.h"
#include "support/errors.h"
#include "table/table.h"
#include "temp_dir.h"

namespace table_test {
namespace {

using platform::RunCommand;

// Appends one raw record image and leaves the header to CloseDbf. It returns void because the
// ASSERT macros need that, and a failed ASSERT leaves only this helper, so the test itself carries
// on.
void WriteRecord(table::WorkArea& area, const std::string& record) {
  auto& files = platform::Current().files();
  std::size_t written = 0;
  ASSERT_EQ(record.size(), area.RecordLength);
  // RecordCount is still the old count here, so it serves as the zero-based index of the new
  // record: with a 193-byte header and 35-byte records the first goes to 193 and the second to
  // 228. The count may only rise after the write.
  ASSERT_EQ(
      files.Seek(area.File, area.HeaderLength + std::int64_t{area.RecordCount} * area.RecordLength),
      0);
  ASSERT_EQ(files.Write(area.File, record.data(), record.size(), written), 0);
  ++area.RecordCount;
  area.State = table::TableState::kAppended;
}

TEST(DbviewTest, ReadsATableTheEngineWrote) {
  std::string ignored;
  ASSERT_TRUE(RunCommand("command -v dbview", ignored))
      << "dbview is missing (Debian package dbview)";
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // dbview runs as a separate process, so the table must exist as a real file on the host.
  platform::MemoryPlatform host(platform::MemoryOptions{.host_files = true});
  platform::ScopedPlatform installed(host);
  support::DisableErrorHalt();

  const std::string name = (dir.path() / "Fotos").string();
  const table::FieldDesc fields[] = {{"NR", 'C', 10, 0, 0},
                                     {"VOM", 'D', 8, 0, 0},
                                     {"FARBE", 'L', 1, 0, 0},
                                     {"ANZAHL", 'N', 5, 0, 0},
                                     {"NOTIZ", 'M', 10, 0, 0}};
  table::WorkArea area;
  table::CreateDbf(area, name, fields);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Fotos.DBT"));

  area.FileName = name;
  table::OpenDbf(area);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  WriteRecord(area, " A12       20240517T   42          ");
  WriteRecord(area, " B7        19991231F    3          ");
  table::CloseDbf(area);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;

  const std::string file = (dir.path() / "Fotos.DBF").string();
  std::string info;
  ASSERT_TRUE(RunCommand("dbview -i -o '" + file + "'", info)) << info;
  // 131 is 0x83, the dBASE III mark for a table with a memo file. The header is 32 + 5 * 32 + 1 =
  // 193 bytes, the record 1 + 10 + 8 + 1 + 5 + 10 = 35.
  for (const char* line :
       {"File version  : 131\n", "Last update   : 05/17/2024\n", "Number of recs: 2\n",
        "Header length : 193\n", "Record length : 35\n"}) {
    EXPECT_NE(info.find(line), std::string::npos) << line << info;
  }
  std::string rows;
  ASSERT_TRUE(RunCommand("dbview -b -t -d '|' '" + file + "'", rows)) << rows;
  // The memo fields were left blank, hence the empty last column.
  EXPECT_EQ(rows, "A12|20240517|T|42||\nB7|19991231|F|3||\n");
}

}  // namespace
}  // namespace table_test
