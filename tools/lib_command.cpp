/*
 * Packs screen sources into one library file and unpacks a library into sources again. Build
 * parses all sources into one list of screens, has the library format lay them out and writes the
 * file last. Dump loads the whole library, has ReadLibrary check and decode each screen, and only
 * then prints or writes. A fault in the input is therefore reported before output begins.
 */
#include "tools/lib_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "screen/library_format.h"
#include "tools/command_failure.h"
#include "tools/screen_source.h"
#include "tools/whole_file.h"

namespace tools {

const char* const kLibUsage =
    "  kambri-tool lib build [--mono] QUELLE... -o DATEI.LIB\n"
    "      baut eine Bildschirmbibliothek aus Bildschirmquellen (.scr);\n"
    "      --mono nimmt die Monochrom-Attribute der Quellen\n"
    "  kambri-tool lib dump DATEI.LIB [-o VERZEICHNIS]\n"
    "      gibt alle Bildschirme als Quelltext aus (mit -o je Bildschirm\n"
    "      eine Datei NAME.scr im Verzeichnis)\n";

namespace {

// The inner call must stay qualified: an unqualified WrongUse would find this one-argument
// function first and look no further.
int WrongUse(const std::string& message) {
  return tools::WrongUse(message, kLibUsage);
}

// The switch has no default, so a compiler can point out an error kind added later without a text.
// kNone gives an empty string.
std::string BuildErrorText(const screen::LibraryBuild& build) {
  const std::string name = ScreenNameText(build.name);
  switch (build.error) {
    case screen::BuildError::kTooManyScreens:
      return "zu viele Bildschirme (höchstens " + std::to_string(screen::kMaxLibraryScreens) + ")";
    case screen::BuildError::kDuplicateName:
      return "Bildschirm " + name + " ist doppelt vorhanden";
    case screen::BuildError::kRecordTooLong:
      return "Bildschirm " + name + " braucht " + std::to_string(build.record_size) +
             " Bytes (höchstens " + std::to_string(screen::kMaxScreenRecord) + ")";
    case screen::BuildError::kFileTooLarge:
      return "Bibliothek zu groß ab Bildschirm " + name;
    case screen::BuildError::kNone:
      break;
  }
  return {};
}

// Words may come in any order, and parsing starts only after the loop, so --mono holds for all
// sources even when it stands behind them. Of several -o the last one counts.
int Build(const std::vector<std::string>& args) {
  Palette palette = Palette::kColour;
  std::vector<std::string> sources;
  std::string output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--mono") {
      palette = Palette::kMono;
    } else if (args[i] == "-o") {
      // The increment steps onto the file name, and the loop's own increment then steps past it. A
      // trailing -o is caught before args[i] is read.
      if (++i == args.size()) return WrongUse("-o ohne Dateinamen");
      output = args[i];
    } else {
      sources.push_back(args[i]);
    }
  }
  if (output.empty()) return WrongUse("lib build: -o DATEI.LIB fehlt");
  if (sources.empty()) return WrongUse("lib build: keine Quelle angegeben");

  std::vector<screen::NamedScreen> screens;
  for (const std::string& source : sources) {
    std::string text;
    if (!ReadWholeFile(source, text)) return Fail(source + ": nicht lesbar");
    std::string error;
    if (!ParseScreenSource(text, palette, screens, error)) return Fail(source + ": " + error);
  }
  const screen::LibraryBuild build = screen::BuildLibraryFile(std::move(screens));
  if (build.error != screen::BuildError::kNone) return Fail(output + ": " + BuildErrorText(build));
  // The view only borrows the bytes, so build has to live until the write is done.
  const std::string_view bytes(reinterpret_cast<const char*>(build.file.data()), build.file.size());
  if (!WriteWholeFile(output, bytes)) return Fail(output + ": kann nicht geschrieben werden");
  return 0;
}

// Every screen of a library file, checked as strictly as the reader does.
bool ReadLibrary(const std::string& bytes, std::vector<screen::NamedScreen>& screens,
                 std::string& error) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // The size is tested before the header is read for the screen count.
  if (bytes.size() < screen::kLibraryHeaderSize) {
    error = "zu kurz für eine Bildschirmbibliothek";
    return false;
  }
  const std::size_t count = screen::LibraryScreenCount(std::span(data, screen::kLibraryHeaderSize));
  // Once the count has passed here, the whole directory lies inside the file, and the loop below
  // can address its entries without further tests.
  if (count > screen::kMaxLibraryScreens ||
      bytes.size() < screen::kLibraryHeaderSize + count * screen::kDirectoryEntrySize) {
    error = "beschädigtes Verzeichnis";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const screen::DirectoryEntry entry =
        screen::DecodeDirectoryEntry(std::span<const std::uint8_t, screen::kDirectoryEntrySize>(
            data + screen::kLibraryHeaderSize + i * screen::kDirectoryEntrySize,
            screen::kDirectoryEntrySize));
    screen::NamedScreen screen{entry.name, {}};
    const std::string name = ScreenNameText(entry.name);
    // The order of the tests matters. The offset is compared first, because the unsigned
    // subtraction would wrap for an offset behind the end; subtracting also avoids a sum of offset
    // and length that might overflow. In a file of 1000 bytes, offset 990 with length 20 leaves 10
    // bytes and is refused. The record is decoded last, when its range is known to lie in the
    // file.
    if (entry.length > screen::kMaxScreenRecord || entry.offset > bytes.size() ||
        bytes.size() - entry.offset < entry.length ||
        screen::DecodeScreenRecord(std::span(data + entry.offset, entry.length), screen.image) !=
            screen::RecordStatus::kOk) {
      error = "Bildschirm " + name + " ist beschädigt";
      return false;
    }
    screens.push_back(std::move(screen));
  }
  return true;
}

// A file name for the screen's source: its name with path separators
// replaced.
std::string SourceFileName(const screen::ScreenName& name) {
  // A screen whose name reads A/B goes to A_B.scr; with the slash kept, the path would point into
  // a subdirectory A.
  std::string file = ScreenNameText(name);
  for (char& c : file) {
    if (c == '/' || c == '\\') c = '_';
  }
  return file + ".scr";
}

int Dump(const std::vector<std::string>& args) {
  std::string library;
  std::string directory;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (++i == args.size()) return WrongUse("-o ohne Verzeichnis");
      directory = args[i];
    } else if (library.empty()) {
      library = args[i];
    } else {
      return WrongUse("lib dump: nur eine Bibliothek");
    }
  }
  if (library.empty()) return WrongUse("lib dump: DATEI.LIB fehlt");
  std::string bytes;
  if (!ReadWholeFile(library, bytes)) return Fail(library + ": nicht lesbar");
  std::vector<screen::NamedScreen> screens;
  std::string error;
  if (!ReadLibrary(bytes, screens, error)) return Fail(library + ": " + error);

  if (directory.empty()) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
      if (i > 0) std::cout << "\n";
      std::cout << WriteScreenSource(screens[i]);
    }
    // Flushing here lets a failed write, as on a full disk, reach the exit code; at program end it
    // would go unnoticed.
    return std::cout.flush() ? 0 : Fail("Ausgabe fehlgeschlagen");
  }
  std::error_code ec;
  // A directory that already exists is no error. With ec the call reports failure through the code
  // instead of throwing.
  std::filesystem::create_directories(directory, ec);
  if (ec) return Fail(directory + ": Verzeichnis kann nicht angelegt werden");
  for (const screen::NamedScreen& screen : screens) {
    const std::string path =
        (std::filesystem::path(directory) / SourceFileName(screen.name)).string();
    // The first file that cannot be written ends the dump; the files written before it stay.
    if (!WriteWholeFile(path, WriteScreenSource(screen))) {
      return Fail(path + ": kann nicht geschrieben werden");
    }
  }
  return 0;
}

}  // namespace

int LibCommand(const std::vector<std::string>& args) {
  if (args.empty()) return WrongUse("lib: build oder dump?");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return Build(rest);
  if (args[0] == "dump") return Dump(rest);
  return WrongUse("lib: unbekannter Befehl \"" + args[0] + "\"");
}

}  // namespace tools
