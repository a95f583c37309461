/*
 * Turns a UTF-8 help text into the bytes of the editor's help file and writes them only once the
 * editor's own parser has accepted them. BuildHelp converts and checks in memory; HlpCommand does
 * the file work and sets the exit codes.
 */
#include "tools/hlp_command.h"

#include <iostream>

#include "editor/help_file.h"
#include "tools/mask_command.h"
#include "tools/whole_file.h"

namespace tools {

const char* const kHlpUsage =
    "  kambri-tool hlp build QUELLE -o DATEI\n"
    "      baut die Hilfe-Datei des Editors (EDITOR.HLP) aus ihrer Quelle (UTF-8)\n";

std::string BuildHelp(std::string_view utf8, std::string& help) {
  // The same conversion as the label mask's: code page 437, CR LF.
  if (!BuildMask(utf8, help)) return "Zeichen außerhalb der Codeseite 437";
  editor::HelpIndex index;
  // The converted bytes are parsed, not the source, so the check sees exactly what goes into the
  // file.
  if (editor::ParseHelpFile(help, 50, index) != 0) return "Steuerzeichen im Text";
  if (index.topics.empty()) return "kein Thema (Zeile mit '*' am Anfang)";
  return std::string();
}

int HlpCommand(const std::vector<std::string>& args) {
  if (args.size() != 4 || args[0] != "build" || args[2] != "-o") {
    std::cerr << "kambri-tool: hlp build QUELLE -o DATEI erwartet\nAufruf:\n" << kHlpUsage;
    return 2;
  }
  std::string text;
  if (!ReadWholeFile(args[1], text)) {
    std::cerr << "kambri-tool: " << args[1] << ": nicht lesbar\n";
    return 1;
  }
  std::string help;
  if (const std::string error = BuildHelp(text, help); !error.empty()) {
    std::cerr << "kambri-tool: " << args[1] << ": " << error << "\n";
    return 1;
  }
  // Writing comes last: a source that fails the checks leaves an existing help file untouched.
  if (!WriteWholeFile(args[3], help)) {
    std::cerr << "kambri-tool: " << args[3] << ": kann nicht geschrieben werden\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
