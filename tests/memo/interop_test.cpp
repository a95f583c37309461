// Notes exchanged with other programs' DBF libraries (Debian's
// python3-dbfread and python3-dbf): what this system writes they read, and
// what python3-dbf writes this system reads. Runs on real files in a
// temporary directory; skipped when the libraries are not installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "memo_fixture.h"

namespace memo_test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNotes = {
    "Erste Zeile\r\nZweite Zeile",
    "Gr\x94\xE1"
    "e 6x9, Farbe",
    std::string(300, 'a') + "\r\n" + std::string(400, 'b') + "\r\nEnde",
};

std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer;
  while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), got);
  pclose(pipe);
  return output;
}

// Each note of NOTES.DBF in dir as hex of its CP437 bytes, one a line,
// read by the named library.
const char* const kReader = R"(
import sys
dir, library = sys.argv[1], sys.argv[2]
if library == 'dbfread':
    import dbfread
    notes = [r['NOTE'] for r in dbfread.DBF(dir + '/NOTES.DBF', encoding='cp437')]
else:
    import dbf
    t = dbf.Table(dir + '/NOTES.DBF', codepage='cp437')
    t.open()
    notes = [r.note for r in t]
    t.close()
for note in notes:
    print(note.encode('cp437').hex())
)";

const char* const kWriter = R"(
import sys, dbf
dir = sys.argv[1]
notes = [bytes.fromhex(h).decode('cp437') for h in sys.argv[2:]]
t = dbf.Table(dir + '/NOTES.DBF', 'NAME C(10); NOTE M', dbf_type='db3', codepage='cp437')
t.open(dbf.READ_WRITE)
for i, note in enumerate(notes):
    t.append(('Foto%d' % (i + 1), note))
t.close()
)";

std::string Hex(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string hex;
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The set-up installs both readers; without them this is a failure.
    ASSERT_EQ(RunCommand("/usr/bin/python3 -c 'import dbf, dbfread' 2>&1 && echo ok"), "ok\n")
        << "python3-dbf and python3-dbfread are not installed";
    dir_ = fs::temp_directory_path() /
           ("kambri_memo_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "reader.py") << kReader;
    std::ofstream(dir_ / "writer.py") << kWriter;
    support::StartErrorServices();
    table::StartTableEngine();
    memo::StartMemoStore();
    support::DisableErrorHalt();
  }

  void TearDown() override {
    if (dir_.empty()) return;
    table::CloseDatabases();
    table::EngineHooks = {};
    fs::remove_all(dir_);
  }

  std::string Python(const std::string& script, const std::string& args) {
    return RunCommand("/usr/bin/python3 " + (dir_ / script).string() + " " + dir_.string() + " " +
                      args);
  }

  std::string Name(const std::string& file) { return (dir_ / file).string(); }

  fs::path dir_;
  platform::MemoryPlatform platform_{{.host_files = true}};
  platform::ScopedPlatform scoped_{platform_};
};

TEST_F(InteropTest, NotesWrittenHereAreReadByOtherLibraries) {
  std::ofstream(Name("NOTES.DBF"), std::ios::binary)
      << PhotoTable(std::vector<std::string>(kNotes.size(), NoteField(0)));
  memo::CreateMemoFile(Name("NOTES.DBF"));
  table::USE(Name("NOTES.DBF"), nullptr, 0);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const std::int32_t block = memo::MemoWriteText(kNotes[i]);
    ASSERT_GT(block, 0) << support::ErrorContext;
    table::Poke(NoteField(block), 2, static_cast<std::int32_t>(i + 1));
  }
  // The first note once more through the editor: an edited copy.
  std::int32_t block = table::IntegerFromField(table::Peek(2, 1));
  table::EngineHooks.EditText = [](const std::string&) { memo::MemoEditResult = memo::kStoreText; };
  memo::EditMemo(block, "");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  table::Poke(NoteField(block), 2, 1);
  table::CloseDatabases();

  // Saved from the editor, every line of a note ends with CR LF.
  std::string expected = Hex(kNotes[0] + "\r\n") + "\n";
  for (std::size_t i = 1; i < kNotes.size(); ++i) expected += Hex(kNotes[i]) + "\n";
  EXPECT_EQ(Python("reader.py", "dbfread"), expected);
  EXPECT_EQ(Python("reader.py", "dbf"), expected);
}

TEST_F(InteropTest, NotesWrittenByPythonDbfAreReadHere) {
  std::string args;
  for (const std::string& note : kNotes) args += " " + Hex(note);
  Python("writer.py", args);
  table::USE(Name("NOTES.DBF"), nullptr, 0);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const std::int32_t block =
        table::IntegerFromField(table::Peek(2, static_cast<std::int32_t>(i + 1)));
    EXPECT_EQ(memo::MemoText(1, block), kNotes[i]) << i;
  }
}

}  // namespace
}  // namespace memo_test
