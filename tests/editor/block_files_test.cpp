// ^K W writes the block through a new file and one replacing rename: a
// name the program keeps is refused, an existing file is overwritten only
// after the question, and a fault at any step leaves the old file as it
// was and says so. Messages of the block and search commands are checked
// on the screens shown while they wait.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/block_files.h"
#include "editor/search.h"
#include "editor_fixture.h"
#include "report/report_form.h"

namespace editor_test {
namespace {

// The block starts wherever the cursor is when these keys run. It ends behind the last character
// of the last line, not at column 1 of a line after it.
const KeyList kMarkAll{Ctrl('K'), Char('B'), kCtrlPgDn, kEnd, Ctrl('K'), Char('K')};
KeyList WriteBlock(const std::string& name) {
  return KeyList{Ctrl('K'), Char('W')} + Typed(name) + KeyList{kEnter};
}

// Idle is a free function, so the screens it records are kept here and not in the fixture. Tests
// that look for a message in each of several cases clear them first, or an earlier case's message
// would satisfy Shown.
std::vector<std::string> shown;
// Called once, at the first look that finds no key, and then dropped. A test can so change the
// surroundings in the middle of a command, while its first question waits.
std::function<void()> at_first_idle;
void Idle() {
  if (at_first_idle) {
    at_first_idle();
    at_first_idle = nullptr;
  }
  // A run that waits for keys the script lacks ends soon; its screens
  // need not pile up meanwhile.
  if (shown.size() > 100) return;
  auto& platform = static_cast<platform::MemoryPlatform&>(platform::Current());
  std::string screen;
  // Each row ends with a line feed, so Shown finds a text only if it stands within one row.
  for (int row = 0; row < 25; ++row) screen += platform.TextRow(row) + "\n";
  shown.push_back(screen);
}
bool Shown(const std::string& utf8) {
  for (const std::string& screen : shown) {
    if (screen.find(utf8) != std::string::npos) return true;
  }
  return false;
}

class BlockFileTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    shown.clear();
    support::IdleProc = Idle;
    editor::LastSearch = {};
    editor::LastWrittenFile.clear();
    report::ProtectedFileNames = {"Install.dat", "EDITOR.HLP"};
  }
  // The hook captures local variables of a test by reference, so it must not outlive that test.
  // The line limit goes back to 1024 because one test lowers it to 5.
  void TearDown() override {
    support::IdleProc = nullptr;
    at_first_idle = nullptr;
    report::ProtectedFileNames.clear();
    memo::MemoMaxLines = 1024;
    EditorTest::TearDown();
  }
  platform::MemoryFileSystem& Files() { return platform_.memory_files(); }
  std::set<std::string> Names() {
    const std::vector<std::string> names = Files().Names();
    return {names.begin(), names.end()};
  }
  // A message's screen is seen by the idle procedure before its answer.
  void Answer(BiosKey key) {
    // The pause makes one look for a key come up empty, so Idle runs and records the screen. With
    // the key queued directly, the message could be answered before a screen of it was recorded.
    platform_.keys().Pause();
    Keys({key});
  }
  void Run() {
    Keys({Ctrl('K'), Char('D')});
    Edit();
    // Keys left over mean that the edit ended before the script did.
    EXPECT_TRUE(platform_.keys().Empty());
  }
};

TEST_F(BlockFileTest, WritesTheBlock) {
  struct WriteCase {
    const char* what;
    KeyList mark;
    const char* file;
  };
  for (const WriteCase& c : {
           WriteCase{"whole lines",
                     KeyList{Ctrl('K'), Char('B'), kDown, kDown, Ctrl('K'), Char('K')},
                     "eins\r\nzwei\r\n"},
           WriteCase{"inside lines",
                     KeyList{kRight, kRight, Ctrl('K'), Char('B'), kDown, kHome, kRight, kRight,
                             Ctrl('K'), Char('K')},
                     "ns\r\nzw\r\n"},
           WriteCase{"everything", kMarkAll, "eins\r\nzwei\r\ndrei\r\n"},
       }) {
    SCOPED_TRACE(c.what);
    editor::LastWrittenFile.clear();
    Load({"eins  ", "zwei", "drei"});
    Keys(c.mark + WriteBlock("teil"));
    Run();
    // The name typed without an extension gets TXT, while its own letters stay as typed. The next
    // line finds the same file as TEIL.TXT, since the lookup ignores case.
    EXPECT_EQ(Names(), (std::set<std::string>{"teil.TXT"}));
    EXPECT_EQ(Files().Get("TEIL.TXT"), c.file);
    // With the file still there, the next case would be asked whether to overwrite it, and its
    // keys hold no answer.
    Files().Delete("teil.TXT");
    memo::MemoLines.Free();
  }
}

TEST_F(BlockFileTest, WithoutABlockNothingIsAsked) {
  Load({"eins"});
  // No name and no Enter follow: if the command did ask for a name, the ^K D from Run would go to
  // that prompt and not end the edit.
  Keys({Ctrl('K'), Char('W')});
  Run();
  EXPECT_TRUE(Names().empty());
}

TEST_F(BlockFileTest, AnExistingFileIsOverwrittenOnlyAfterJ) {
  Files().Put("ALT.TXT", "alt\r\n");
  Load({"neu"});
  Keys(kMarkAll + WriteBlock("alt.txt"));
  Answer(Char('N'));
  Keys({kEsc});
  Keys(WriteBlock("alt.txt"));
  Answer(Char('j'));
  Run();
  EXPECT_TRUE(Shown("Datei"));
  EXPECT_TRUE(Shown("existiert. Überschreiben [J/N] ?"));
  EXPECT_EQ(Files().Get("ALT.TXT"), "neu\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"ALT.TXT"}));
}

TEST_F(BlockFileTest, ANameTheProgramKeepsIsRefused) {
  // The first two are in ProtectedFileNames, spelled there in another case. The third is not in
  // that list and is refused all the same.
  for (const char* name : {"install.dat", "Editor.hlp", "noname.txt"}) {
    SCOPED_TRACE(name);
    shown.clear();
    Files().Put("Install.dat", "Einstellungen");
    Files().Put("EDITOR.HLP", "Hilfe");
    Load({"Block"});
    Keys(kMarkAll + WriteBlock(name));
    Answer(Char(' '));
    Keys({kEsc});
    Run();
    EXPECT_TRUE(Shown("ist eine reservierte Bezeichnung."));
    EXPECT_EQ(Names(), (std::set<std::string>{"Install.dat", "EDITOR.HLP"}));
    EXPECT_EQ(Files().Get("Install.dat"), "Einstellungen");
    EXPECT_EQ(Files().Get("EDITOR.HLP"), "Hilfe");
    memo::MemoLines.Free();
  }
}

TEST_F(BlockFileTest, TooLittleRoomWritesNothing) {
  Files().Put("ALT.TXT", "alt\r\n");
  // The block needs five bytes, "neu" and a line break, so four are one too few.
  Files().SetFreeSpace(4);
  Load({"neu"});
  Keys(kMarkAll + WriteBlock("alt.txt") + KeyList{Char('J')});
  Answer(Char(' '));
  Run();
  EXPECT_TRUE(Shown("Speichermedium voll."));
  EXPECT_EQ(Names(), (std::set<std::string>{"ALT.TXT"}));
  EXPECT_EQ(Files().Get("ALT.TXT"), "alt\r\n");
}

// A fault at every write, flush, close and rename of a block write leaves
// the old file as it was and no stray file, and shows the error; the
// first countdown that reaches no fault writes the block.
TEST_F(BlockFileTest, AFaultAtAnyStepLeavesTheOldFile) {
  Lines text;
  std::string bytes;
  for (int n = 0; n < 40; ++n) {
    text.push_back("Zeile " + std::to_string(n) + std::string(150, 'b'));
    bytes += text.back() + "\r\n";
  }
  const std::string old_text = "alt\r\n";
  struct FaultCase {
    const char* what;
    std::function<void(platform::MemoryFileSystem&, int)> arm;
  };
  using platform::FaultKind;
  for (const FaultCase& c : {
           FaultCase{"full disk", [](auto&f, int k) { f.FailWriteAfter(k, FaultKind::kDiskFull); }},
           FaultCase{"short write",
                     [](auto&f, int k) { f.FailWriteAfter(k, FaultKind::kShortWrite); }},
           FaultCase{"write error",
                     [](auto&f, int k) { f.FailWriteAfter(k, FaultKind::kIoError); }},
           FaultCase{"commit", [](auto&f, int k) { f.FailCommitAfter(k); }},
           FaultCase{"close", [](auto&f, int k) { f.FailCloseAfter(k); }},
           FaultCase{"rename", [](auto&f, int k) { f.FailRenameAfter(k); }},
       }) {
    int failed = 0;
    bool written = false;
    // k is the countdown handed to the fault, so each round lets the write get further before it
    // fails. If a write needed 12 or more steps of one kind, no round would succeed, and the check
    // after the loop would report it.
    for (int k = 0; k < 12 && !written; ++k) {
      SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(k));
      for (const std::string& name : Files().Names()) Files().Delete(name);
      Files().ClearFaults();
      Files().Put("Texte/ALT.TXT", old_text);
      shown.clear();
      editor::LastWrittenFile.clear();
      Load(text);
      // Armed while the overwrite question waits: the faults hit the write.
      at_first_idle = [&] { c.arm(Files(), k); };
      Keys(kMarkAll + WriteBlock("texte/alt.txt"));
      Answer(Char('J'));
      // This answers the error message. When the write succeeds no message waits, and the blank is
      // typed into the text after the file has been written.
      Answer(Char(' '));
      Run();
      Files().ClearFaults();
      EXPECT_EQ(Names(), (std::set<std::string>{"Texte/ALT.TXT"}));
      written = Files().Get("Texte/ALT.TXT") == bytes;
      if (!written) {
        ++failed;
        EXPECT_EQ(Files().Get("Texte/ALT.TXT"), old_text);
        EXPECT_TRUE(Shown("Schreibfehler aktive Datei."));
      } else {
        EXPECT_FALSE(Shown("Schreibfehler"));
      }
      memo::MemoLines.Free();
    }
    EXPECT_TRUE(written) << c.what;
    // Without a failed round the fault was never reached, and the case would prove nothing.
    EXPECT_GT(failed, 0) << c.what;
  }
}

// The messages of the block and search commands.
TEST_F(BlockFileTest, CommandsSayWhatHappened) {
  struct MessageCase {
    const char* what;
    Lines text;
    KeyList keys;
    const char* message;  // UTF-8, as the screen shows it
    Lines after;
  };
  const KeyList find{Ctrl('Q'), Char('F')};
  const KeyList replace{Ctrl('Q'), Char('A')};
  // The two refusals lie one past the limit: 254 characters with one "a" turned into "bb" make
  // 255, and so do 250 and the 5 copied behind them. Both texts must come back unchanged.
  for (const MessageCase& c : {
           MessageCase{"not found",
                       {"abc"},
                       find + Typed("x") + KeyList{kEnter, kEnter},
                       "\"x\" nicht gefunden.",
                       {"abc"}},
           MessageCase{"a find counted",
                       {"abc"},
                       find + Typed("b") + KeyList{kEnter} + Typed("C") + KeyList{kEnter},
                       "\"b\" gefunden 1 time.",
                       {"abc"}},
           MessageCase{"replacements counted",
                       {"a a a"},
                       replace + Typed("a") + KeyList{kEnter} + Typed("b") + KeyList{kEnter} +
                           Typed("GNC") + KeyList{kEnter},
                       "\"a\" ersetzt mit \"b\" 3 times.",
                       {"b b b"}},
           MessageCase{"a replacement too long",
                       {std::string(254, 'a')},
                       replace + Typed("a") + KeyList{kEnter} + Typed("bb") + KeyList{kEnter} +
                           Typed("N") + KeyList{kEnter},
                       "Zeile zu lang... Nur 254 Zeichen sind erlaubt.",
                       {std::string(254, 'a')}},
           MessageCase{"a copy too long",
                       {std::string(250, 'a'), "bcdef"},
                       KeyList{kDown, Ctrl('K'), Char('B'), kEnd, Ctrl('K'), Char('K'), kUp, kEnd,
                               Ctrl('K'), Char('C')},
                       "Zeile zu lang... Nur 254 Zeichen sind erlaubt.",
                       {std::string(250, 'a'), "bcdef"}},
       }) {
    SCOPED_TRACE(c.what);
    shown.clear();
    editor::LastSearch = {};
    Load(c.text);
    Keys(c.keys);
    Answer(Char(' '));
    Run();
    EXPECT_TRUE(Shown(c.message));
    EXPECT_EQ(Text(), c.after);
    memo::MemoLines.Free();
  }
}

TEST_F(BlockFileTest, ReadingPastTheLineLimitSaysSo) {
  // Two lines are loaded, which leaves room for three: "0", "1" and "2" go in before "a", and the
  // other seven lines of the file stay out.
  memo::MemoMaxLines = 5;
  std::string ten;
  for (int n = 0; n < 10; ++n) ten += std::to_string(n) + "\r\n";
  Files().Put("ZEHN.TXT", ten);
  Load({"a", "b"});
  Keys(KeyList{Ctrl('K'), Char('R')} + Typed("zehn.txt") + KeyList{kEnter});
  Answer(Char(' '));
  Run();
  EXPECT_TRUE(Shown("Höchstens 5 Zeilen zulässig"));
  EXPECT_EQ(Text(), (Lines{"0", "1", "2", "a", "b"}));
}

}  // namespace
}  // namespace editor_test
