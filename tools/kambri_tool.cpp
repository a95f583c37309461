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

#include "platform/memory_platform.h"
#include "tools/check_command.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"
#include "tools/lib_command.h"

namespace {

constexpr int kWrongUse = 2;

void PrintHelp(std::ostream& out) {
  out << "kambri-tool: Werkzeug für die Datendateien von Kambri\n"
         "Aufruf:\n"
      << tools::kLibUsage << tools::kExportUsage << tools::kImportUsage << tools::kCheckUsage
      << "  kambri-tool help\n      zeigt diesen Text; kambri-tool BEFEHL --help zeigt den Aufruf "
         "eines Befehls\n";
}

// The usage of one command, nullptr for an unknown one.
const char* CommandUsage(std::string_view command) {
  if (command == "lib") return tools::kLibUsage;
  if (command == "export") return tools::kExportUsage;
  if (command == "import") return tools::kImportUsage;
  if (command == "check") return tools::kCheckUsage;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kWrongUse;
  }
  // Engine code reaches the host's files through the platform; nothing is
  // drawn on a terminal.
  platform::MemoryPlatform memory({.host_files = true});
  platform::ScopedPlatform installed(memory);

  const std::string_view command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
    if (const char* usage = CommandUsage(command)) {
      std::cout << "Aufruf:\n" << usage;
      return 0;
    }
  }
  if (command == "lib") return tools::LibCommand(rest);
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
