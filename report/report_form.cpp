// ReportForm: reads the command and the form, then walks the visible
// records from the current one to the end, writing headings, groups,
// detail lines and totals through the output channel. Every abort unwinds
// to the abort point here; nothing allocated outlives the call.
#include "report/report_form.h"

#include <string>

#include "forms/numbers.h"
#include "forms/say.h"
#include "forms/text.h"
#include "memo/memo_files.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "report/report_run.h"
#include "screen/message_box.h"
#include "support/dates.h"
#include "support/errors.h"
#include "support/keys.h"
#include "support/text.h"
#include "table/field_info.h"
#include "table/navigation.h"
#include "table/valid_file_name.h"

namespace report {
namespace {

// Raised for more than a wrong file: ReportForm and CheckMemoColumns use the same number for a
// command without a form name, for a refused output name and for memo columns without a memo file.
// The text tells the cases apart.
constexpr int kNotAReportForm = 220;
constexpr int kNoMemory = 217;
constexpr std::uint8_t kMissingField = 255;
constexpr std::size_t kTotalsBytes = 768;

// Indexes run.totals and run.total_charges, so the values must stay 0, 1 and 2.
enum Level { kReport = 0, kGroup = 1, kSubgroup = 2 };

// A count of zero or below gives an empty string. Callers rely on this: LeftMargin - 1 is -1 for a
// form without a left margin, and the lead of a centred text is negative when the text is wider
// than the page.
std::string Blanks(int n) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

// Reads and binds the form; false after a raised error.
bool LoadForm(ReportRun& run) {
  std::string name = support::TrimRight(run.command.FormName);
  // SALES becomes SALES.rpt, while SALES.OLD is opened as it stands.
  if (name.find('.') == std::string::npos) name += ".rpt";
  platform::FileSystem& files = platform::Current().files();
  // Opened, not searched for: a shipped form may be found in the data
  // directory.
  platform::FileHandle handle = platform::kNoHandle;
  int result = files.Open(name, platform::Access::kRead, platform::Share::kDenyNone, handle);
  if (result == platform::dos::kFileNotFound || result == platform::dos::kPathNotFound) {
    support::RaiseError(2, "Reportdatei unauffindbar (" + name + ").");
    return false;
  }
  if (result != 0) {
    support::RaiseError(
        result, "Fehler beim Öffnen der Reportformatdatei "_cp437 + name + ". [ReportForm]");
    return false;
  }
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  // A form holds at most 128 columns; nothing behind them is read.
  constexpr std::size_t kLargest = kPreambleSize + kDefinitionSize + kMaxColumns * kColumnSize;
  // kLargest is 114 + 1848 + 128 * 393 = 52266 bytes. Blocks are appended whole, so bytes can run
  // past it: 13 full reads give 53248. ParseReportForm takes no more records than the column
  // count, so the surplus does no harm.
  while ((result = files.Read(handle, buffer, sizeof buffer, got)) == 0 && got > 0 &&
         bytes.size() < kLargest) {
    bytes.append(buffer, got);
  }
  // Closed before result is looked at, so that the failed read and the good one both release the
  // handle.
  files.Close(handle);
  const std::string read_error =
      "Fehler beim Lesen der Reportformatdatei " + name + ". [ReportForm]";
  if (result != 0) {
    support::RaiseError(result, read_error);
    return false;
  }
  switch (ParseReportForm(bytes, run.form)) {
    case FormFault::kNone:
      break;
    case FormFault::kNoSignature:
      support::RaiseError(kNotAReportForm, name + " keine ZENTA Reportdatei.");
      return false;
    case FormFault::kColumnCount:
      // Only 1-128 columns fit the column table.
      support::RaiseError(kNotAReportForm,
                          name + " hat keine gültige Spaltenzahl (1-128). [ReportForm]"_cp437);
      return false;
    // A form that is cut off has the right signature or is too short to show one; it is reported
    // as a read fault, with the same text as a failed read, and not as a file of another kind.
    case FormFault::kTooShort:
    case FormFault::kColumnsShort:
      support::RaiseError(platform::dos::kReadFault, read_error);
      return false;
  }
  // A report that goes neither to the printer nor to a file gets no vertical margins: PageHeading
  // then writes no blank lines at the top, and last_line becomes the full page length.
  if (!run.command.ToPrint && !run.command.ToFile) {
    run.form.TopMargin = 0;
    run.form.BottomMargin = 0;
  }
  for (ReportColumn& column : run.form.Columns) {
    // Each column is charged 393 bytes on the platform's heap, beside the memory its ReportColumn
    // already holds. The charges move into run.column_charges and so live as long as run. The
    // first column that finds no room ends the load.
    const bool room = platform::Current().heap().MaxAvail() > kColumnSize;
    platform::HeapBlock charge(room ? kColumnSize : 0);
    if (!room || !charge) {
      support::RaiseError(kNoMemory, "Speicher unzureichend für Report ("_cp437 + name + ").");
      return false;
    }
    run.column_charges.push_back(std::move(charge));
    // 0 marks an expression or an empty column; it has no field to look up and keeps its 0.
    if (column.FieldNumber == 0) continue;
    // The stored number only says that the column has a field; the name decides which one. A
    // column stored as field 3 whose name is now field 5 of the table is bound to 5. If no name
    // matches, kMissingField stays and the report still runs.
    column.FieldNumber = kMissingField;
    // n has eight bits: after 255 it wraps to 0, which would pass the first test again. The test
    // for 0 ends the loop for a table with 255 fields.
    for (std::uint8_t n = 1; n <= table::FieldCount() && n != 0; ++n) {
      if (table::Field(n) == column.FieldName) {
        column.FieldNumber = n;
        break;
      }
    }
  }
  return true;
}

// Must run after LoadForm, since it looks up field types by the bound numbers. Only memo columns
// add a buffer, in column order, so an index into run.memo_buffers is not a column index.
bool CheckMemoColumns(ReportRun& run) {
  bool any = false;
  for (const ReportColumn& column : run.form.Columns) {
    const std::uint8_t n = column.FieldNumber;
    if (n == 0 || n == kMissingField || table::FieldType(n) != 'M') continue;
    any = true;
    const bool room = platform::Current().heap().MaxAvail() >= 255;
    platform::HeapBlock buffer(room ? 256 : 0);
    if (!room || !buffer) {
      support::RaiseError(kNoMemory, "Memos können nicht gedruckt werden "_cp437 +
                                         memo::MemoFileName() + " [ReportForm]");
      return false;
    }
    run.memo_buffers.push_back(std::move(buffer));
  }
  // Asked once, after the columns, so that a form without memo columns runs without a memo file.
  if (any && memo::CurrentMemoFile() == nullptr) {
    support::RaiseError(kNotAReportForm,
                        "Report enthält Memo Felder, aber Memo-Unit MEMO ist nicht eingebunden. "
                        "[ReportForm]"_cp437);
    return false;
  }
  return true;
}

// Writes each ';'-separated piece of text centred on the page.
void CentredLines(ReportRun& run, std::string_view text) {
  std::string rest = support::TrimRight(text);
  if (rest.empty()) return;
  // With a closing ';' every piece ends in one, and the find in the loop cannot fail.
  if (rest.back() != ';') rest += ';';
  const ReportDefinition& f = run.form;
  // A lone ';' left over ends the loop, so empty pieces inside the text give blank lines but a
  // second one at the end does not: "A;;B" writes three lines, "A;;" only A.
  while (rest != ";" && !rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    const std::string piece = support::TrimRight(rest.substr(0, semicolon));
    // With a page width of 80, margins of 5 and 5 and a piece of 20 characters the lead is (80 - 5
    // - 5 - 20) / 2 = 25, counted from the left margin. A piece that is too wide starts at the
    // margin and is not cut here.
    const int lead =
        (f.PageWidth - f.LeftMargin - f.RightMargin - static_cast<int>(piece.size())) / 2;
    run.WriteLine(run.margin + Blanks(lead) + piece);
    rest.erase(0, semicolon + 1);
  }
}

// k counts from 1. For "Name;Unit", 1 gives "Name", 2 gives "Unit", and 3 gives an empty text
// because no further ';' is found.
std::string HeadingPiece(std::string_view heading, int k) {
  std::size_t from = 0;
  for (int i = 1; i < k; ++i) {
    from = heading.find(';', from);
    if (from == std::string_view::npos) return {};
    ++from;
  }
  const std::size_t end = heading.find(';', from);
  return std::string(heading.substr(from, end == std::string_view::npos ? end : end - from));
}

// Builds all three heading lines and the rule first, because whether a line is blank is known only
// after the last column. The rule then takes the place of the first blank line, or follows the
// third when none is blank. Headings of one line each give that line, then the rule.
void ColumnHeadings(ReportRun& run) {
  const ReportDefinition& f = run.form;
  // The two extra blanks match those TotalLine puts behind the margin, which keeps the totals
  // under their headings.
  const std::string lead = Blanks(f.LeftMargin + 2);
  std::string rule = lead;
  std::string lines[3] = {lead, lead, lead};
  bool blank[3] = {true, true, true};
  const std::size_t count = f.Columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ReportColumn& column = f.Columns[i];
    const std::string gap = i + 1 < count ? Blanks(column.Gap) : std::string();
    for (int k = 0; k < 3; ++k) {
      std::string piece = HeadingPiece(column.ColumnHeading, k + 1);
      if (!support::TrimRight(piece).empty()) blank[k] = false;
      // Padded or cut to the column width, so that the columns behind it start at the same place
      // in all three lines.
      piece.resize(column.Width, ' ');
      lines[k] +=
          ExpandControlCode(column.CodeBefore) + piece + gap + ExpandControlCode(column.CodeAfter);
    }
    rule += std::string(column.Width, static_cast<char>(f.HeadingFill)) + gap;
  }
  const bool rule_blank = support::TrimRight(rule).empty();
  // A rule of blanks counts as written from the start and so never takes up a line.
  bool rule_written = rule_blank;
  bool written = false;
  for (int k = 0; k < 3; ++k) {
    if (!blank[k]) {
      run.WriteLine(lines[k]);
      written = true;
    } else if (!rule_written) {
      run.WriteLine(rule);
      rule_written = true;
    }
  }
  if (!rule_written) run.WriteLine(rule);
  if (written) run.WriteLine("");
}

// RealToText gets the full column width, but InsertThousands may change the length. A shorter
// result is filled up on the left to keep it right-aligned; a longer one is not cut.
std::string TotalText(const ReportColumn& column, double total) {
  std::string text = forms::RealToText(total, column.Width, column.Decimals);
  if (column.GroupThousands) {
    text = InsertThousands(text);
    text = Blanks(column.Width - static_cast<int>(text.size())) + text;
  }
  return text;
}

bool AnyTotalled(const ReportDefinition& f) {
  for (const ReportColumn& column : f.Columns) {
    if (column.Totalled) return true;
  }
  return false;
}

// The totals of the level must have been allocated, one entry for each column. Columns without a
// total are filled with blanks to hold the positions. Subtotals are written without the columns'
// control codes, the final totals with them.
void TotalLine(ReportRun& run, Level level, bool with_codes) {
  const ReportDefinition& f = run.form;
  std::string out = run.margin + "  ";
  const std::size_t count = f.Columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ReportColumn& column = f.Columns[i];
    if (with_codes) out += ExpandControlCode(column.CodeBefore);
    out += column.Totalled ? TotalText(column, run.totals[level][i]) : Blanks(column.Width);
    if (i + 1 < count) out += Blanks(column.Gap);
    if (with_codes) out += ExpandControlCode(column.CodeAfter);
  }
  run.WriteLine(out);
}

void Subtotal(ReportRun& run, Level level) {
  // A level without totals is passed over here, so callers may ask for a subtotal without checking
  // whether any column is totalled.
  if (run.totals[level].empty()) return;
  // A page already at its last line is turned before the caption, which belongs with the amounts
  // on the line after it.
  if (!run.no_paging && run.line >= run.last_line) run.NewPage();
  run.WriteLine(Blanks(run.form.LeftMargin - 1) +
                (level == kGroup ? "** Zwischensumme **" : "* Unterzwischensumme *"));
  TotalLine(run, level, false);
  // Set to zero, not emptied: an empty vector means a level without totals and would suppress
  // every later subtotal.
  std::fill(run.totals[level].begin(), run.totals[level].end(), 0.0);
}

}  // namespace

// RunReport calls this for the first page and NewPage for the later ones. in_heading is therefore
// set here as well, since the first page does not come through NewPage.
void ReportRun::PageHeading() {
  const ReportDefinition& f = form;
  in_heading = true;
  for (int i = 0; i < f.TopMargin; ++i) WriteLine("");
  // CentredLines and TotalLine put margin in front of their text, so it must be set before the
  // first of them runs.
  margin = Blanks(f.LeftMargin);
  if (f.PageNumbering) {
    WriteLine(margin + "Seite Nr. " + std::to_string(page));
    WriteLine(margin + support::TodayText() + " " + support::TimeText());
    WriteLine("");
  }
  WriteControl(f.PageStartCode);
  CentredLines(*this, command.Heading);
  CentredLines(*this, f.ReportTitle);
  if (PageTextProc && !table::dEOF()) {
    std::string text;
    // After the first page PageTextProc is called one record further on, and the second SKIP
    // returns to the record the main loop is working on. With PAGE=5 the heading of page 5 does
    // not move and that of page 6 does.
    const bool moved = page > command.Page;
    if (moved) table::SKIP(1);
    CallProc(PageTextProc, text);
    if (moved) table::SKIP(-1);
    CentredLines(*this, text);
  }
  WriteControl(f.AfterTitleCode);
  // Only the form's own title and codes bring this blank line; text from HEADING or PageTextProc
  // alone does not.
  if (!support::TrimRight(f.PageStartCode).empty() || !support::TrimRight(f.ReportTitle).empty() ||
      !support::TrimRight(f.AfterTitleCode).empty()) {
    WriteLine("");
  }
  ColumnHeadings(*this);
  in_heading = false;
  // A heading that leaves no room on the page would start page after
  // page: such a report is not paged.
  if (!no_paging && line > last_line) no_paging = true;
}

void ReportRun::NewPage() {
  // Page and line are moved on before the heading, which prints the page number and whose length
  // is checked against last_line.
  ++page;
  line = 1;
  // The form feed belongs to the heading: it never starts a page itself.
  in_heading = true;
  FormFeed();
  PageHeading();
}

namespace {

// What the group checks remember from record to record. first and subgroup_started tell that no
// heading has been written yet, which an empty group or subgroup value could not show. The two
// values are used only when groups come from fields.
struct Groups {
  std::string group, subgroup;
  bool first = true;
  bool subgroup_started = false;
  bool procedure_mode = false;
  std::function<void(std::string&)> group_proc, subgroup_proc;
  bool group_field = false, subgroup_field = false;
};

// A ';' becomes a line break plus the indent, so one WriteLine carries several lines: with a left
// margin of 3, "A;B" becomes A, a break, two blanks and B. The caller indents the first line.
std::string ProcText(ReportRun& run, const std::function<void(std::string&)>& proc) {
  std::string text;
  run.CallProc(proc, text);
  std::string out;
  for (const char c : text) {
    out += c == ';' ? "\r\n" + Blanks(run.form.LeftMargin - 1) : std::string(1, c);
  }
  return out;
}

// A text from group_proc opens a new group, an empty one continues the old. Subtotals are written
// from the inside out and before a page break, so they stay on the page of the group they close.
void GroupsByProcedure(ReportRun& run, Groups& g) {
  const std::string indent = Blanks(run.form.LeftMargin - 1);
  const std::string text = ProcText(run, g.group_proc);
  // Keeps subgroup_proc to one call for each record. When a new group has just begun it is asked
  // further down, where no subtotal is needed because the group change has already written it.
  bool subgroup_asked = false;
  if (!text.empty()) {
    if (!g.first) {
      if (g.subgroup_proc) Subtotal(run, kSubgroup);
      Subtotal(run, kGroup);
      if (run.form.PagePerGroup) run.NewPage();
    }
    g.first = false;
    run.WriteLine(indent + text);
    if (run.form.DoubleSpacing) run.WriteLine("");
  } else if (g.subgroup_proc) {
    subgroup_asked = true;
    const std::string sub = ProcText(run, g.subgroup_proc);
    if (!sub.empty()) {
      Subtotal(run, kSubgroup);
      run.WriteLine(indent + sub);
      if (run.form.DoubleSpacing) run.WriteLine("");
    }
  }
  if (g.subgroup_proc && !subgroup_asked) {
    const std::string sub = ProcText(run, g.subgroup_proc);
    if (!sub.empty()) {
      run.WriteLine(indent + sub);
      if (run.form.DoubleSpacing) run.WriteLine("");
    }
  }
}

void GroupsByField(ReportRun& run, Groups& g) {
  const ReportDefinition& f = run.form;
  const std::string indent = Blanks(f.LeftMargin - 1);
  const std::string group = g.group_field ? run.GroupValue(f.GroupField) : std::string();
  const std::string subgroup = g.subgroup_field ? run.GroupValue(f.SubgroupField) : std::string();
  // Handles a subgroup change inside an unchanged group; a group change writes both subtotals
  // below. Going from A/1 to A/2 closes subgroup 1 here, going from A/2 to B/2 closes subgroup 2
  // and group A there.
  if (g.group_field && g.subgroup_field && subgroup != g.subgroup && group == g.group &&
      g.subgroup_started) {
    Subtotal(run, kSubgroup);
  }
  if (g.group_field && (g.first || group != g.group)) {
    if (!g.first) {
      if (g.subgroup_field && g.subgroup_started) Subtotal(run, kSubgroup);
      Subtotal(run, kGroup);
      if (f.PagePerGroup) run.NewPage();
    }
    g.first = false;
    g.group = group;
    g.subgroup.clear();
    // Makes the new group write its subgroup heading even when the value is the same as before, as
    // in the step from A/2 to B/2.
    g.subgroup_started = false;
    run.WriteLine("");
    run.WriteLine(indent + "** " + support::TrimRight(f.GroupHeading) + " " + group);
    if (f.DoubleSpacing) run.WriteLine("");
  }
  if (g.subgroup_field && (!g.subgroup_started || subgroup != g.subgroup)) {
    g.subgroup = subgroup;
    g.subgroup_started = true;
    run.WriteLine("");
    run.WriteLine(indent + "* " + support::TrimRight(f.SubgroupHeading) + " " + subgroup);
    if (f.DoubleSpacing) run.WriteLine("");
  }
}

// Allocates a level's totals; false when memory is short.
bool AllocateTotals(ReportRun& run, Level level) {
  // The charge is the same for every level, whatever the number of columns. Filling totals
  // afterwards is what marks the level as in use.
  if (platform::Current().heap().MaxAvail() <= kTotalsBytes) return false;
  run.total_charges[level] = platform::HeapBlock(kTotalsBytes);
  if (!run.total_charges[level]) return false;
  run.totals[level].assign(run.form.Columns.size(), 0.0);
  return true;
}

void RunReport(ReportRun& run) {
  const ReportDefinition& f = run.form;
  run.line = 1;
  // A page length of 66 with a bottom margin of 6 gives 60. With a page length of 0 the value
  // means nothing, and no_paging must be tested first.
  run.last_line = f.PageLength - f.BottomMargin;
  run.no_paging = f.PageLength == 0;
  run.page = run.command.Page;
  run.wrap.assign(f.Columns.size(), WrapState{});
  run.ShowMessage(run.command.Blink ? 0xB1 : 0x1B);
  // Opened ahead of the first output, which is the PRECODE text.
  if (run.command.ToFile) run.OpenFile();
  run.WriteControl(run.command.PreCode);
  if (f.FormFeedBefore) {
    run.raw = true;
    run.FormFeed();
    run.raw = false;
  }
  run.PageHeading();

  Groups g;
  g.group_field = !support::TrimRight(f.GroupField).empty();
  g.subgroup_field = !support::TrimRight(f.SubgroupField).empty();
  g.group_proc = GroupTextProc;
  g.subgroup_proc = SubgroupTextProc;
  // A subgroup procedure on its own takes the part of the group procedure. g holds copies, so the
  // application's slots stay as they were.
  if (!g.group_proc && g.subgroup_proc) std::swap(g.group_proc, g.subgroup_proc);
  // A procedure replaces the form's group fields altogether; the two ways are not mixed.
  g.procedure_mode = static_cast<bool>(g.group_proc);
  if (AnyTotalled(f)) {
    bool ok = AllocateTotals(run, kReport);
    if (ok && (g.group_field || g.group_proc)) ok = AllocateTotals(run, kGroup);
    if (ok && (g.subgroup_field || g.subgroup_proc)) ok = AllocateTotals(run, kSubgroup);
    // Raises no error of its own; ReportForm catches this and reports it through ReportAborted.
    if (!ok) throw ReportAbort{};
  }

  while (!table::dEOF()) {
    // Group changes come before the record's own line, so that subtotals are written and cleared
    // while they cover only the records before it.
    if (g.procedure_mode) {
      GroupsByProcedure(run, g);
    } else {
      GroupsByField(run, g);
    }
    run.StartMemos();
    // Called for a summary-only report too, although the text is then not written.
    const std::string detail = run.DetailLine();
    if (!f.SummaryOnly) {
      if (ReportBreakProc) {
        // The application's procedure runs under the coordinate mode its program had set; the
        // report itself needs the mode off.
        support::CoordMode = run.caller_coord_mode;
        const bool page_break = ReportBreakProc();
        support::CoordMode = false;
        if (page_break) run.NewPage();
      }
      if (ReportLineProc) {
        std::string text;
        run.CallProc(ReportLineProc, text);
        if (!text.empty()) run.WriteLine(text);
      }
      run.WriteLine(detail);
      while (run.HasMore()) run.WriteLine(run.ContinuationLine());
      if (f.DoubleSpacing) run.WriteLine("");
    }
    table::SKIP(1);
    // An error ends the records but not the report: subtotals, final totals and the closing code
    // are still written.
    if (support::ErrorResult != 0) break;
  }
  // The last group has no following record to close it, so its subtotals are written here, the
  // inner level first.
  if (g.procedure_mode) {
    if (g.subgroup_proc) Subtotal(run, kSubgroup);
    Subtotal(run, kGroup);
  } else if (g.group_field) {
    if (g.subgroup_field) Subtotal(run, kSubgroup);
    Subtotal(run, kGroup);
  }
  if (!run.totals[kReport].empty()) {
    run.WriteLine("");
    run.WriteLine(Blanks(f.LeftMargin - 1) + "*** Insgesamt ***");
    TotalLine(run, kReport, true);
  }
  run.WriteControl(run.command.PostCode);
  if (f.FormFeedAfter) run.FormFeed();
}

}  // namespace

void ReportForm(std::string_view command) {
  ReportRun run;
  run.rows = platform::Current().video().Rows();
  run.caller_coord_mode = support::CoordMode;
  support::CoordMode = false;
  ReportAborted = 0;
  // Must be cleared, because the record loop stops on any value other than 0 and an old error
  // would end the report after one record.
  support::ErrorResult = 0;
  platform::Console& console = platform::Current().console();
  run.saved_x = console.WhereX();
  run.saved_y = console.WhereY();
  // Every way out of ReportForm after this point has to call it, or the caller's coordinate mode
  // stays switched off. Blanks of the message's own length wipe it from the screen.
  const auto finish = [&run]() {
    if (!run.command.Message.empty() && !run.command.ToScreen) {
      run.command.Message.assign(run.command.Message.size(), ' ');
      run.ShowMessage(0x07);
    }
    support::CoordMode = run.caller_coord_mode;
  };
  // A command or form that cannot be read ends the report: it never runs
  // on a half-read definition.
  if (!ParseReportCommand(command, run.command)) {
    support::RaiseError(kNotAReportForm, "RPT Datei nicht angegeben. (ReportForm)");
    ReportAborted = 1;
    finish();
    return;
  }
  // A protected file is refused with the same message as a malformed name, before the form is
  // read.
  if (run.command.ToFile && (!table::ValidFileName(run.command.OutputFile) ||
                             ProtectedFileName(run.command.OutputFile))) {
    support::RaiseError(kNotAReportForm,
                        run.command.OutputFile + " ungültiger DOS Dateiname (ReportForm)"_cp437);
    ReportAborted = 1;
    finish();
    return;
  }
  if (!LoadForm(run) || !CheckMemoColumns(run)) {
    ReportAborted = 1;
    finish();
    return;
  }
  // Asked only once command and form are accepted, and the file is opened later in RunReport, so a
  // refused report or any answer but J leaves the old file as it was. APPEND skips the question.
  if (run.command.ToFile && !run.command.Append && forms::FileExists(run.command.OutputFile)) {
    const std::uint8_t answer = screen::MessageBox(
        "Datei " + run.command.OutputFile + " existiert. Überschreiben [J/N] ?"_cp437, "JN\x1B");
    if (answer != 'J') {
      ReportAborted = 1;
      finish();
      return;
    }
  }
  if (run.command.ToScreen) {
    console.ClrScr();
    console.GotoXY(1, 1);
  }
  try {
    RunReport(run);
    if (run.command.ToScreen) {
      forms::WriteAt("Ende des Reports. Weiter: Taste drücken..."_cp437, run.rows, 1, 0x07);
      // A 0 announces an extended key such as a function key; the second call takes its other
      // half, which would otherwise reach the caller as a keystroke.
      if (support::WaitKey() == 0) support::WaitKey();
    }
    // A failure while closing counts as an aborted report, even though all lines were written.
    if (!run.CloseOutputs(true)) ReportAborted = 1;
  } catch (const ReportAbort&) {
    run.CloseOutputs(false);
    ReportAborted = 1;
  }
  finish();
}

}  // namespace report
