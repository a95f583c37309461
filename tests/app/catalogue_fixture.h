// The catalogue program on the memory backend: the built screen libraries
// in the memory file system, a fixed clock, scripted keys, the program's
// end caught, and readers for the table file it writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/catalogue_record.h"
#include "app/startup.h"
#include "platform/memory_platform.h"
#include "screen/library.h"
#include "support/support.h"

namespace app_test {

using platform::BiosKey;

inline constexpr BiosKey kEsc{27, 0x01};
inline constexpr BiosKey kEnter{13, 0x1C};
inline constexpr BiosKey kSpace{' ', 0x39};
inline constexpr BiosKey kCtrlW{0x17, 0x11};
inline constexpr BiosKey kUp{0, 0x48};
inline constexpr BiosKey kDown{0, 0x50};
inline constexpr BiosKey kPgDn{0, 0x51};
inline constexpr BiosKey kCtrlY{0x19, 0x15};

// The program's end, caught: EndProgram throws the exit code.
struct ProgramEnded {
  int code;
};

// One field of KAMBRI.DBF: its name, its offset in the record (after the
// deletion flag) and its length.
struct DbfField {
  const char* name;
  int offset;
  int length;
};
inline constexpr DbfField kDbfFields[] = {
    {"NR", 1, 10},        {"VOM", 11, 8},       {"DATUM", 19, 10},      {"MOTIV", 29, 57},
    {"ORT", 86, 57},      {"FARBE", 143, 1},    {"FORMAT", 144, 20},    {"FILM", 164, 18},
    {"BELICHT", 182, 18}, {"BLENDE", 200, 18},  {"FOTOMAG", 218, 10},   {"FOTOLAG", 228, 10},
    {"NEGAMAG", 238, 10}, {"NEGALAG", 248, 10}, {"VERLIEHEN", 258, 40}, {"NOTIZ", 298, 10}};
inline constexpr int kHeaderBytes = 545;
inline constexpr int kRecordBytes = 308;

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_.fake_clock().Set({2026, 12, 22, 10, 30, 0, 0, 2});
    for (const char* library : {"COLOR.LIB", "MONO.LIB"}) {
      std::ifstream in(std::string(KAMBRI_BUILT_DATA_DIR) + "/" + library, std::ios::binary);
      files_.Put(library, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    support::SetEndProgramHook([](int code) { throw ProgramEnded{code}; });
  }
  void TearDown() override {
    support::RunExitHandlers();  // closes what a test left open
    screen::CloseLibrary(1);
    screen::ClearLibraryTable();
    support::SetEndProgramHook(nullptr);
  }

  // The start-up of the program up to its command loop.
  void Start() {
    app::StartModules();
    app::StartCatalogue();
  }

  // The files a start-up followed by `fill` (appends through the engine)
  // leaves, taken out of the file system again; the screen libraries stay.
  // Put brings them back for the program to find.
  std::map<std::string, std::string> TakeCatalogue(const std::function<void()>& fill) {
    const std::vector<std::string> libraries = files_.Names();
    Start();
    fill();
    support::RunExitHandlers();
    std::map<std::string, std::string> files;
    for (const std::string& name : files_.Names()) {
      if (std::find(libraries.begin(), libraries.end(), name) != libraries.end()) continue;
      files[name] = files_.Get(name);
      files_.Delete(name);
    }
    return files;
  }
  void Put(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) files_.Put(name, bytes);
  }

  // Runs the whole program on the scripted keys; the exit code.
  int Run() {
    try {
      app::RunCatalogue();
    } catch (const ProgramEnded& end) {
      return end.code;
    }
  }

  // A key, then a pause, as a person types: a loop that reads every waiting
  // key stops behind it.
  void Press(BiosKey key) {
    memory_.keys().Add(key);
    memory_.keys().Pause();
  }
  void Press(char ascii) { Press(BiosKey{static_cast<std::uint8_t>(ascii), 0}); }
  void Type(const std::string& cp437) { memory_.keys().Type(cp437); }

  // CP437 characters of count cells from (column, row), 1-based.
  std::string Cells(int column, int row, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>(memory_.video().Read((row - 1) * 80 + column - 1 + i).ch);
    }
    return text;
  }
  // The attribute of the cell at (column, row), 1-based.
  int Attribute(int column, int row) const {
    return memory_.video().Read((row - 1) * 80 + column - 1).attr;
  }

  std::string Dbf() const { return files_.Get("KAMBRI.DBF"); }
  // Records in the file's header.
  int DbfRecordCount() const {
    const std::string dbf = Dbf();
    if (dbf.size() < 8) return -1;
    int count = 0;
    for (int i = 3; i >= 0; --i) count = count * 256 + static_cast<unsigned char>(dbf[4 + i]);
    return count;
  }
  // The raw text of a field of record `record` (1-based), blanks kept.
  std::string DbfField(int record, const std::string& name) const {
    const std::string dbf = Dbf();
    for (const auto& field : kDbfFields) {
      if (name != field.name) continue;
      const std::size_t at = kHeaderBytes + static_cast<std::size_t>(record - 1) * kRecordBytes +
                             static_cast<std::size_t>(field.offset);
      if (at + static_cast<std::size_t>(field.length) > dbf.size()) return "(past the end)";
      return dbf.substr(at, static_cast<std::size_t>(field.length));
    }
    ADD_FAILURE() << "no field " << name;
    return "";
  }
  char DbfDeletedFlag(int record) const {
    const std::string dbf = Dbf();
    const std::size_t at = kHeaderBytes + static_cast<std::size_t>(record - 1) * kRecordBytes;
    return at < dbf.size() ? dbf[at] : '?';
  }

  // Everything the program writes for its catalogue, to compare before and
  // after a command.
  std::string CatalogueFiles() const {
    std::string all;
    for (const char* name : {"KAMBRI.DBF", "KAMBRI.DBT", "KAMBRI0.IND", "KAMBRI1.IND",
                             "KAMBRI2.IND", "KAMBRI3.IND", "KAMBRI4.IND"}) {
      all += std::string(name) + ":" + files_.Get(name) + "\n";
    }
    return all;
  }

  platform::MemoryPlatform memory_;
  platform::ScopedPlatform scoped_{memory_};
  platform::MemoryFileSystem& files_ = memory_.memory_files();
};

// Text of a field padded with blanks to its length, as the table stores it.
inline std::string Padded(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

}  // namespace app_test
