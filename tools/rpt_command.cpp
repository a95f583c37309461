/*
 * Turns a report form's text source into its binary file and back. RptCommand picks the direction
 * from the first word and hands the rest to Build or Dump, which both split their words with
 * InputAndOutput. Each reads its input whole and converts it in memory before it writes, so an
 * input that fails to parse leaves an existing output file untouched. The int passed back up
 * through RptCommand is the exit code.
 */
#include "tools/rpt_command.h"

#include <iostream>

#include "report/report_form_file.h"
#include "tools/command_failure.h"
#include "tools/report_source.h"
#include "tools/whole_file.h"

namespace tools {

const char* const kRptUsage =
    "  kambri-tool rpt build QUELLE -o DATEI\n"
    "      baut ein Reportformular (eine Liste wie KAMBRI.LST) aus seiner\n"
    "      Quelle (.rps)\n"
    "  kambri-tool rpt dump DATEI [-o QUELLE]\n"
    "      gibt ein Reportformular als Quelltext aus\n";

namespace {

int WrongUse(const std::string& message) {
  // The qualification is needed: unqualified lookup would stop at this one-argument function.
  return tools::WrongUse(message, kRptUsage);
}

// The input and the -o output of a build or dump.
bool InputAndOutput(const std::vector<std::string>& args, std::string& input, std::string& output) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      // Steps onto the file name, so a closing -o without one is refused; of several -o the last
      // counts.
      if (++i == args.size()) return false;
      output = args[i];
    } else if (input.empty()) {
      input = args[i];
    } else {
      return false;
    }
  }
  return !input.empty();
}

const char* FaultText(report::FormFault fault) {
  switch (fault) {
    case report::FormFault::kTooShort:
      return "zu kurz für ein Reportformular";
    case report::FormFault::kNoSignature:
      return "keine ZENTA Reportdatei";
    case report::FormFault::kColumnCount:
      return "Spaltenzahl nicht 1-128";
    case report::FormFault::kColumnsShort:
      return "Spalten unvollständig";
    case report::FormFault::kNone:
      break;
  }
  return "";
}

int Build(const std::vector<std::string>& args) {
  std::string source, output;
  // Without -o output stays empty, which Build refuses, while Dump then prints to stdout.
  if (!InputAndOutput(args, source, output) || output.empty()) {
    return WrongUse("rpt build: QUELLE -o DATEI erwartet");
  }
  std::string text;
  if (!ReadWholeFile(source, text)) return Fail(source + ": nicht lesbar");
  report::ReportDefinition form;
  std::string error;
  if (!ParseReportSource(text, form, error)) return Fail(source + ": " + error);
  if (!WriteWholeFile(output, report::EncodeReportForm(form))) {
    return Fail(output + ": kann nicht geschrieben werden");
  }
  return 0;
}

int Dump(const std::vector<std::string>& args) {
  std::string file, output;
  if (!InputAndOutput(args, file, output)) return WrongUse("rpt dump: DATEI [-o QUELLE] erwartet");
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return Fail(file + ": nicht lesbar");
  report::ReportDefinition form;
  const report::FormFault fault = report::ParseReportForm(bytes, form);
  if (fault != report::FormFault::kNone) return Fail(file + ": " + FaultText(fault));
  const std::string source = WriteReportSource(form);
  if (output.empty()) {
    std::cout << source;
    // Flushing before the exit code is chosen turns a failed write to stdout into a failure.
    return std::cout.flush() ? 0 : Fail("Ausgabe fehlgeschlagen");
  }
  return WriteWholeFile(output, source) ? 0 : Fail(output + ": kann nicht geschrieben werden");
}

}  // namespace

int RptCommand(const std::vector<std::string>& args) {
  // Must come first: args[0] and begin() + 1 below need a word.
  if (args.empty()) return WrongUse("rpt: build oder dump?");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return Build(rest);
  if (args[0] == "dump") return Dump(rest);
  return WrongUse("rpt: unbekannter Befehl \"" + args[0] + "\"");
}

}  // namespace tools
