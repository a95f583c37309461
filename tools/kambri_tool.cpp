// kambri-tool: builders and dumpers for the data files shipped with the
// catalogue. Each command lives in its own file; this one dispatches.
//
// Every message is UTF-8 exactly once: the tool's own texts are UTF-8
// literals written as they are; texts of the engine (findings, error
// contexts and messages, field names and values of a table) are code page
// 437 and converted where they are written; a value of the user's file is
// quoted through ShownValue.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/memory_platform.h"
#include "tools/browse_command.h"
#include "tools/check_command.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"
#include "tools/hlp_command.h"
#include "tools/lib_command.h"
#include "tools/mask_command.h"
#include "tools/rpt_command.h"

namespace {

constexpr int kWrongUse = 2;

void PrintHelp(std::ostream& out) {
  out << "kambri-tool: Werkzeug für die Datendateien von Kambri\n"
         "Aufruf:\n"
      << tools::kLibUsage << tools::kRptUsage << tools::kMaskUsage << tools::kHlpUsage
      << tools::kExportUsage << tools::kImportUsage << tools::kCheckUsage << tools::kBrowseUsage
      << "  kambri-tool help\n      zeigt diesen Text; kambri-tool BEFEHL --help zeigt den Aufruf "
         "eines Befehls\n";
}

// The usage of one command, nullptr for an unknown one.
const char* CommandUsage(std::string_view command) {
  if (command == "lib") return tools::kLibUsage;
  if (command == "rpt") return tools::kRptUsage;
  if (command == "mask") return tools::kMaskUsage;
  if (command == "hlp") return tools::kHlpUsage;
  if (command == "export") return tools::kExportUsage;
  if (command == "import") return tools::kImportUsage;
  if (command == "check") return tools::kCheckUsage;
  if (command == "browse") return tools::kBrowseUsage;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kWrongUse;
  }
  const std::string_view command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
    if (const char* usage = CommandUsage(command)) {
      std::cout << "Aufruf:\n" << usage;
      return 0;
    }
  }
  // The browse takes the terminal, as the program does.
  if (command == "browse") return tools::BrowseCommand(rest);
  // Every other command reaches the host's files through the platform;
  // nothing is drawn on a terminal.
  platform::MemoryPlatform memory({.host_files = true});
  // A table written here is dated today, as the program dates it.
  memory.fake_clock().Set(platform::MakeHostClock()->Now());
  platform::ScopedPlatform installed(memory);

  if (command == "lib") return tools::LibCommand(rest);
  if (command == "rpt") return tools::RptCommand(rest);
  if (command == "mask") return tools::MaskCommand(rest);
  if (command == "hlp") return tools::HlpCommand(rest);
  if (command == "export") return tools::ExportCommand(rest);
  if (command == "import") return tools::ImportCommand(rest);
  if (command == "check") return tools::CheckCommand(rest, std::cout);
  if (command == "help" || command == "--help" || command == "-h") {
    PrintHelp(std::cout);
    return 0;
  }
  std::cerr << "kambri-tool: unbekannter Befehl \"" << command << "\"\n";
  PrintHelp(std::cerr);
  return kWrongUse;
}
