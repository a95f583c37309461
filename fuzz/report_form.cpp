// Any bytes as a report form: reading it and running the report over a
// small table with a memo field must end in a written report or an error,
// never in a read outside a buffer; a form that reads is encoded again to
// a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "report/report.h"
#include "screen/screen.h"
#include "support/support.h"
#include "table/table.h"

namespace {

void OpenTable(platform::MemoryFileSystem& files) {
  const std::vector<table::FieldDesc> fields = {
      {"NR", 'C', 6, 0, 0},     {"DATUM", 'D', 8, 0, 0}, {"PREIS", 'N', 8, 2, 0},
      {"ANZAHL", 'N', 5, 0, 0}, {"FARBE", 'L', 1, 0, 0}, {"NOTIZ", 'M', 10, 0, 0},
  };
  table::WorkArea scratch;
  table::CreateDbf(scratch, "T.DBF", fields);
  std::string dbf = files.Get("T.DBF");
  if (!dbf.empty() && dbf.back() == '\x1A') dbf.pop_back();
  dbf[4] = 2;
  dbf += " A1    19990412  12.50   3T         1";
  dbf += "*B2            -0.99-1234F          ";
  std::string memo(512, '\0');
  memo[0] = 2;
  memo += "eins zwei drei\r\nvier\x8D\nfuenf\x1A\x1A";
  files.Put("T.DBF", dbf + '\x1A');
  files.Put("T.DBT", memo);
  table::USE("T.DBF", nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  report::ReportDefinition form;
  if (report::ParseReportForm(bytes, form) == report::FormFault::kNone) {
    report::ReportDefinition again;
    if (report::ParseReportForm(report::EncodeReportForm(form), again) !=
            report::FormFault::kNone ||
        report::EncodeReportForm(again) != report::EncodeReportForm(form)) {
      std::abort();
    }
  }

  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  support::DisableErrorHalt();
  screen::StartScreen();
  table::StartTableEngine();
  forms::StartForms();
  screen::StartMessageBoxes();
  memo::StartMemoStore();
  OpenTable(memory.memory_files());
  memory.memory_files().Put("F.LST", bytes);
  table::GoTop();
  report::ReportForm("F.LST TO FILE OUT.TXT");
  support::RunExitHandlers();
  table::EngineHooks = table::EngineHookTable{};
  return 0;
}
