// The report command: the form name as its first word, then the options
// MESSAGE="…", BLINK, HEADING="…", PRECODE="…", POSTCODE="…",
// PRINTER=LPTn, TO PRINT, TO SCREEN, TO FILE name, APPEND, PAGE=n and
// COPIES=n. Outside double quotes the command is upper-cased; a TO FILE
// name may be quoted ("TO FILE \"PAGE=2\"") so that no word of it is read
// as an option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace report {

struct ReportCommand {
  std::string FormName;  // as given, without ".rpt" added
  std::string Message;
  std::string Heading;
  std::string PreCode;
  std::string PostCode;
  bool Blink = false;
  bool ToPrint = false;
  bool ToScreen = false;
  bool ToFile = false;
  std::string OutputFile;  // ".TXT" added when it has no '.'
  bool Append = false;
  int Printer = 0;  // 0-3 = LPT1-LPT4
  int Page = 1;
  int Copies = 1;
};

// Reads the options. False for an empty command (nothing else is set).
// The file destination is set with its name; whether the name is valid is
// the caller's to check.
bool ParseReportCommand(std::string_view command, ReportCommand& out);

// Expands a printer control string: trailing blanks removed, every
// "<digits>" becomes the byte of that number, a '<' without a closing '>'
// is dropped with everything behind it.
std::string ExpandControlCode(std::string_view code);

}  // namespace report
