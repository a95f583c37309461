// The state of the one report that runs, shared by the output channel
// (report_output.cpp), the value texts (report_values.cpp) and the report
// itself (report_form.cpp). Any abort throws ReportAbort, which ReportForm
// catches at its abort point.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/heap.h"
#include "report/report_command.h"
#include "report/report_form_file.h"

namespace report {

struct ReportAbort {};

// What a column shows on the continuation lines of one record.
struct WrapState {
  std::string text;  // the text being wrapped (a memo: its current line)
  int position = 0;  // next character to print, 1-based; 0 = nothing pending
  bool memo_continues = false;
  std::uint32_t memo_read = 0;  // read position in the memo file, 0 = at its end
};

struct ReportRun {
  ReportCommand command;
  ReportDefinition form;
  std::vector<platform::HeapBlock> column_charges;

  int page = 1;
  int line = 1;
  int last_line = 0;
  bool no_paging = true;
  bool raw = false;  // RawOutput: control strings, not shown, not counted
  // No page break inside a heading, nor before the first one.
  bool in_heading = true;
  std::string margin;
  int rows = 25;
  int saved_x = 1, saved_y = 1;

  platform::FileHandle file = platform::kNoHandle;
  bool printer_checked = false;

  // Report, group and subgroup totals by column; empty when not in use.
  std::vector<double> totals[3];
  platform::HeapBlock total_charges[3];
  std::vector<WrapState> wrap;
  std::vector<platform::HeapBlock> memo_buffers;

  // Output channel.
  void Write(std::string_view text);
  void WriteLine(std::string_view text) { Write(std::string(text) + "\r\n"); }
  // A printer control string, expanded, with RawOutput on.
  void WriteControl(std::string_view code);
  void FormFeed();
  void OpenFile();
  // Closes printer port and file; false after a failure the write-error
  // window has shown.
  bool CloseOutputs(bool report_failures);
  void ShowMessage(std::uint8_t attr);
  [[noreturn]] void WriteError(int dos_error);

  // The report.
  void PageHeading();
  void NewPage();

  // Lines of the current record (report_columns.cpp); building the detail
  // line adds the record to the totals.
  std::string DetailLine();
  bool HasMore() const;
  std::string ContinuationLine();
  void StartMemos();
  // The group value of a field name or '@' + expression name.
  std::string GroupValue(std::string_view name);
  // An application procedure, called with CoordMode as the caller had it.
  bool caller_coord_mode = false;
  void CallProc(const std::function<void(std::string&)>& proc, std::string& text);
};

// Pieces of the value texts.
struct WrapPiece {
  std::string piece;  // blank-padded to the width
  int next = 0;       // next start, 0 when nothing is left
};
WrapPiece WrapText(std::string_view text, int width, int start);
std::string InsertThousands(std::string_view number);

}  // namespace report
