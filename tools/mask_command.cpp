/*
 * Rewrites a UTF-8 text line by line in code page 437 with uniform line ends. BuildMask works in
 * memory and also serves the help file's builder; MaskCommand adds reading, writing and the exit
 * codes.
 */
#include "tools/mask_command.h"

#include <iostream>

#include "platform/cp437.h"
#include "tools/whole_file.h"

namespace tools {

const char* const kMaskUsage =
    "  kambri-tool mask build QUELLE -o DATEI\n"
    "      baut eine Etikettenmaske (KAMBRI.MSK) aus ihrer Quelle (UTF-8)\n";

bool BuildMask(std::string_view utf8, std::string& mask) {
  mask.clear();
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(at, end - at);
    // Sources with LF and with CR LF give the same result, and a last line without an end gets
    // one: "a\nb" becomes "a\r\nb\r\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool complete = true;
    mask += platform::Utf8ToCp437(line, &complete) + "\r\n";
    if (!complete) return false;
    // After a final newline this equals the size, so no extra empty line is added.
    at = end + 1;
  }
  return true;
}

int MaskCommand(const std::vector<std::string>& args) {
  if (args.size() != 4 || args[0] != "build" || args[2] != "-o") {
    std::cerr << "kambri-tool: mask build QUELLE -o DATEI erwartet\nAufruf:\n" << kMaskUsage;
    return 2;
  }
  std::string text;
  if (!ReadWholeFile(args[1], text)) {
    std::cerr << "kambri-tool: " << args[1] << ": nicht lesbar\n";
    return 1;
  }
  std::string mask;
  if (!BuildMask(text, mask)) {
    std::cerr << "kambri-tool: " << args[1] << ": Zeichen außerhalb der Codeseite 437\n";
    return 1;
  }
  if (!WriteWholeFile(args[3], mask)) {
    std::cerr << "kambri-tool: " << args[3] << ": kann nicht geschrieben werden\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
