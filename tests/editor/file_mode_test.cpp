// File mode: the editing run names, loads and saves its own text file.
// Saves go through a new file and one replacing rename, so that a fault at
// any step leaves the old file as it was and the text in the editor.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/text_file.h"
#include "editor_fixture.h"
#include "platform/host_test_dir.h"
#include "report/report_form.h"
#include "support/keys.h"

namespace editor_test {
namespace {

// Runs the editor on its own text files and checks the bytes, names, backups, messages and result
// left behind. Most tests put files in place, queue keys and call EditFile, which runs file mode
// to its end and insists that no key is left over. Message boxes are gone by then, so Idle, hooked
// in by the fixture, copies the screen into shown during the run, and Shown searches those copies.
// A Pause in the script makes room for an idle call before the next key.
const BiosKey kSaveAndLeave[] = {Ctrl('K'), Char('D')};

// Every screen the idle procedure saw (while a message box waited), and
// what the test wants done at the first idle call.
std::vector<std::string> shown;
// Runs once and is then emptied by Idle. The fault test uses it to arm a fault after the file has
// been loaded.
std::function<void()> at_first_idle;
void Idle() {
  auto& platform = static_cast<platform::MemoryPlatform&>(platform::Current());
  std::string screen;
  for (int row = 0; row < 25; ++row) screen += platform.TextRow(row) + "\n";
  shown.push_back(screen);
  if (at_first_idle) {
    at_first_idle();
    at_first_idle = nullptr;
  }
}

// Looks through all screens since the last clear. A test that expects the same message in several
// cases must clear shown between them, or an old screen would satisfy the check.
bool Shown(const std::string& utf8) {
  for (const std::string& screen : shown) {
    if (screen.find(utf8) != std::string::npos) return true;
  }
  return false;
}

class FileModeTest : public EditorTest {
 protected:
  // shown and at_first_idle are globals that outlive a fixture, so they start empty here. The hook
  // goes in after the base has started the services.
  void SetUp() override {
    EditorTest::SetUp();
    shown.clear();
    at_first_idle = nullptr;
    support::IdleProc = Idle;
  }
  // The hook is removed before the base runs the exit handlers. at_first_idle may hold references
  // to locals of the test body and must not outlive it. The line limit is put back because one
  // test lowers it to 30.
  void TearDown() override {
    support::IdleProc = nullptr;
    at_first_idle = nullptr;
    memo::MemoMaxLines = 1024;
    EditorTest::TearDown();
  }

  platform::MemoryFileSystem& Files() { return platform_.memory_files(); }
  // As a set, one comparison shows both that the wanted files exist and that no stray one is left.
  std::set<std::string> Names() {
    const std::vector<std::string> names = Files().Names();
    return {names.begin(), names.end()};
  }
  // A file-mode run over the scripted keys, which must all be used.
  void EditFile(const std::string& command) {
    // False selects file mode, where the run allocates, fills and frees the line table itself; the
    // fixture's Edit sets true for a text loaded beforehand.
    memo::MemoEditing = false;
    editor::EditText(command);
    // A leftover key means that the run ended early or a question was not asked, so the scripts
    // also check which questions came up.
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_FALSE(memo::MemoLines.Allocated());
  }
};

// The lines a file gives, as the memo reader splits a memo.
TEST_F(FileModeTest, LoadingSplitsLinesAsTheyCame) {
  const std::string long_line(400, 'L');
  struct LoadCase {
    const char* what;
    std::string bytes;
    bool soft_marks;
    Lines lines;
  };
  // The 400 characters give lines of 254 and 146, while exactly 254 adds no empty line. In the
  // soft break 8D LF the 8D is dropped with marks off and becomes AE at the line end with marks
  // on. 1A ends the text; its literal stops there because the d and a of danach would be read as
  // further hex digits.
  for (const LoadCase& c : {
           LoadCase{"CR LF", "eins\r\nzwei\r\n", false, {"eins", "zwei"}},
           LoadCase{"LF only, no end", "eins\nzwei", false, {"eins", "zwei"}},
           LoadCase{"lone CR, empty line", "a\r\rb\r\n", false, {"a", "", "b"}},
           LoadCase{"400 characters",
                    long_line + "\r\nx\r\n",
                    false,
                    {std::string(254, 'L'), std::string(146, 'L'), "x"}},
           LoadCase{"exactly 254", std::string(254, 'M') + "\r\n", false, {std::string(254, 'M')}},
           LoadCase{"soft break, marks off", "weich\x8D\nhart\r\n", false, {"weich", "hart"}},
           LoadCase{"soft break, marks on", "weich\x8D\nhart\r\n", true, {"weich\xAE", "hart"}},
           LoadCase{"end marker",
                    "a\r\n\x1A"
                    "danach",
                    false,
                    {"a"}},
           LoadCase{"empty file", "", false, {""}},
       }) {
    SCOPED_TRACE(c.what);
    Files().Put("T.TXT", c.bytes);
    memo::SoftBreakMarks = c.soft_marks;
    ASSERT_TRUE(memo::MemoLines.Allocate());
    int error = 0;
    EXPECT_EQ(editor::LoadTextFile("T.TXT", error), editor::LoadResult::kLoaded);
    EXPECT_EQ(Text(), c.lines);
    memo::MemoLines.Free();
  }
}

struct RunCase {
  const char* what;
  const char* before;  // nullptr: no file
  std::string command;
  std::vector<BiosKey> keys;
  std::string file;    // the file name afterwards
  const char* after;   // its bytes, nullptr: as before
  const char* backup;  // the .BAK's bytes, nullptr: none
  // Tells how the run ended, not whether the file was written: after F2 and ^K Q the file is
  // saved, yet the result is kNothingToStore.
  std::uint16_t result;
};

TEST_F(FileModeTest, RunsLoadEditAndSave) {
  const BiosKey kd[] = {kSaveAndLeave[0], kSaveAndLeave[1]};
  const BiosKey kq[] = {Ctrl('K'), Char('Q')};
  // Made once, as the loop removes the files but the later rows still need their directories.
  ASSERT_EQ(Files().MakeDir("Briefe"), platform::dos::kOk);
  ASSERT_EQ(Files().MakeDir("alt.dir"), platform::dos::kOk);
  // An unchanged text isn't written, so its lone LF stays and no backup appears; one typed
  // character rewrites abc LF as xabc CR LF. A missing extension becomes .TXT, and the dot in
  // alt.dir doesn't count as one. The last row finds Briefe/NOTIZ.txt for BRIEFE/Notiz and saves
  // under the name as found.
  for (const RunCase& c : {
           RunCase{"unchanged",
                   "abc\n",
                   "brief.txt",
                   {kd[0], kd[1]},
                   "brief.txt",
                   "abc\n",
                   nullptr,
                   memo::kNothingToStore},
           RunCase{"changed, ^K D",
                   "abc\n",
                   "brief.txt",
                   {Char('x'), kd[0], kd[1]},
                   "brief.txt",
                   "xabc\r\n",
                   "abc\n",
                   memo::kStoreText},
           RunCase{"Ctrl+End",
                   "abc\r\n",
                   "brief.txt",
                   {kDel, kCtrlEnd},
                   "brief.txt",
                   "bc\r\n",
                   "abc\r\n",
                   memo::kStoreText},
           RunCase{"F2, then ^K Q leaves at once",
                   "abc\r\n",
                   "brief.txt",
                   {kEnd, Char(' '), Char('d'), kF2, kq[0], kq[1]},
                   "brief.txt",
                   "abc d\r\n",
                   "abc\r\n",
                   memo::kNothingToStore},
           RunCase{"trailing blanks go",
                   "abc\r\n",
                   "brief.txt",
                   {kEnd, Char(' '), Char(' '), kEnter, Char('z'), Char(' '), kd[0], kd[1]},
                   "brief.txt",
                   "abc\r\nz\r\n",
                   "abc\r\n",
                   memo::kStoreText},
           RunCase{"^K Q on a change, J",
                   "abc\r\n",
                   "brief.txt",
                   {Char('x'), kq[0], kq[1], Char('j')},
                   "brief.txt",
                   "abc\r\n",
                   nullptr,
                   memo::kNothingToStore},
           RunCase{"Esc on a change, N goes on",
                   "abc\r\n",
                   "brief.txt",
                   {Char('x'), kEsc, Char('n'), kd[0], kd[1]},
                   "brief.txt",
                   "xabc\r\n",
                   "abc\r\n",
                   memo::kStoreText},
           RunCase{"a new file with the default extension",
                   nullptr,
                   "Briefe/neu",
                   {Char('h'), Char('i'), kd[0], kd[1]},
                   "Briefe/neu.TXT",
                   "hi\r\n",
                   nullptr,
                   memo::kStoreText},
           RunCase{"a dot in the directory only",
                   nullptr,
                   "alt.dir\\brief",
                   {Char('h'), kd[0], kd[1]},
                   "alt.dir/brief.TXT",
                   "h\r\n",
                   nullptr,
                   memo::kStoreText},
           RunCase{"an existing file found without regard to case",
                   "alt\r\n",
                   "BRIEFE/Notiz",
                   {Char('x'), kd[0], kd[1]},
                   "Briefe/NOTIZ.txt",
                   "xalt\r\n",
                   "alt\r\n",
                   memo::kStoreText},
       }) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Files().Names()) Files().Delete(name);
    if (c.before != nullptr) Files().Put(c.file, c.before);
    Keys(c.keys);
    EditFile(c.command);
    EXPECT_EQ(memo::MemoEditResult, c.result);
    if (c.after != nullptr) {
      EXPECT_EQ(Files().Get(c.file), c.after);
    }
    const std::string backup = editor::BackupName(c.file);
    // Checked both ways, so a backup that shouldn't be there fails too.
    EXPECT_EQ(Files().Has(backup), c.backup != nullptr);
    if (c.backup != nullptr) {
      EXPECT_EQ(Files().Get(backup), c.backup);
    }
    EXPECT_EQ(Names().count(c.file), 1U);
  }
}

TEST_F(FileModeTest, ALongLineIsSplitNeverCut) {
  const std::string line(400, 'L');
  Files().Put("lang.txt", line + "\r\n");
  // The first line is full: a character goes only into the second.
  Keys({Char('x'), kDown, Char('x'), kSaveAndLeave[0], kSaveAndLeave[1]});
  EditFile("lang.txt");
  // The first x is refused, the second goes before the remaining 146 characters. The split is
  // saved as a real line end, while the backup keeps the 400 characters in one line.
  EXPECT_EQ(Files().Get("lang.txt"), line.substr(0, 254) + "\r\nx" + line.substr(254) + "\r\n");
  EXPECT_EQ(Files().Get("lang.BAK"), line + "\r\n");
}

TEST_F(FileModeTest, WildcardsChooseThroughThePicker) {
  Files().Put("b.txt", "b\r\n");
  Files().Put("a.txt", "a\r\n");
  // Enter takes the first entry of the list, which is a.txt although b.txt was put first.
  Keys({kEnter, Char('x'), kSaveAndLeave[0], kSaveAndLeave[1]});
  EditFile("*.txt");
  EXPECT_EQ(Files().Get("a.txt"), "xa\r\n");
  EXPECT_EQ(Files().Get("b.txt"), "b\r\n");
}

TEST_F(FileModeTest, TheStatusLineNamesTheFile) {
  Files().Put("Briefe/mahnung.txt", "abc\r\n");
  // The gap lets Idle record the status line before Esc leaves; the unchanged text brings no
  // question.
  platform_.keys().Pause();
  Keys({kEsc});
  EditFile("briefe/mahnung.txt");
  EXPECT_TRUE(Shown("MAHNUNG.TXT  Zeile     1 Spalte   1"));
}

// A nameless text asks for a name when it is saved; a reserved name asks
// again, no name keeps the text in the editor.
TEST_F(FileModeTest, ANamelessTextIsNeverLostOnLeaving) {
  Keys({Char('a'), kSaveAndLeave[0], kSaveAndLeave[1]});
  platform_.keys().Pause();
  Type("noname.txt");
  Keys({kEnter});
  platform_.keys().Pause();
  Keys({Char(' ')});
  platform_.keys().Pause();
  // Esc leaves the name prompt without a name and so cancels the saving. ^K Q then still finds a
  // changed text and asks, and J gives it up.
  Keys({kEsc, Ctrl('K'), Char('Q')});
  platform_.keys().Pause();
  Keys({Char('J')});
  EditFile("");
  EXPECT_TRUE(Shown("NONAME.TXT   Zeile"));
  EXPECT_TRUE(Shown("Sichern als:"));
  EXPECT_TRUE(Shown("ist eine reservierte Bezeichnung."));
  EXPECT_TRUE(Shown("Unverändert lassen NONAME.TXT? [J/N]"));
  EXPECT_TRUE(Files().Names().empty());
  EXPECT_EQ(memo::MemoEditResult, memo::kNothingToStore);
}

// An existing file is overwritten only after J; N asks for another name.
TEST_F(FileModeTest, ANamelessTextIsSavedUnderTheNameGiven) {
  Files().Put("ALT.TXT", "alt\r\n");
  Keys({Char('a'), kF2});
  Type("alt");
  Keys({kEnter});
  platform_.keys().Pause();
  Keys({Char('n')});
  Type("Neu");
  // F2 saved the a alone, so the b leads to a second save of Neu.TXT, which turns the first one
  // into Neu.BAK.
  Keys({kEnter, Char('b'), kSaveAndLeave[0], kSaveAndLeave[1]});
  EditFile("");
  EXPECT_TRUE(Shown("Datei /ALT.TXT existiert. Überschreiben [J/N] ?"));
  EXPECT_EQ(Files().Get("ALT.TXT"), "alt\r\n");
  EXPECT_EQ(Files().Get("Neu.TXT"), "ab\r\n");
  EXPECT_EQ(Files().Get("Neu.BAK"), "a\r\n");
  EXPECT_EQ(memo::MemoEditResult, memo::kStoreText);

  // The same name, now answered with J: the old ALT.TXT becomes the backup. ^K Q needs no answer,
  // since F2 has just saved the text.
  Keys({Char('c'), kF2});
  Type("alt");
  Keys({kEnter, Char('j'), Ctrl('K'), Char('Q')});
  EditFile("");
  EXPECT_EQ(Files().Get("ALT.TXT"), "c\r\n");
  EXPECT_EQ(Files().Get("ALT.BAK"), "alt\r\n");
}

// Save-as refuses a file the program keeps, as ^K W does.
TEST_F(FileModeTest, SaveAsRefusesTheProgramsFiles) {
  // The name typed below differs in case, so the check must ignore case.
  report::ProtectedFileNames = {"Install.dat"};
  Files().Put("Install.dat", "Einstellungen");
  Keys({Char('a'), kF2});
  Type("install.dat");
  Keys({kEnter});
  platform_.keys().Pause();
  Keys({Char(' '), kEsc, Ctrl('K'), Char('Q'), Char('J')});
  EditFile("");
  report::ProtectedFileNames.clear();
  EXPECT_TRUE(Shown("ist eine reservierte Bezeichnung."));
  EXPECT_EQ(Names(), (std::set<std::string>{"Install.dat"}));
  EXPECT_EQ(Files().Get("Install.dat"), "Einstellungen");
}

// F3 offers the current name (^Y clears the field); a changed text is
// saved (J), given up (N) or kept with the load cancelled (Esc).
TEST_F(FileModeTest, F3LoadsAnotherFile) {
  const BiosKey kF3{0, 0x3D};
  struct LoadCommandCase {
    const char* what;
    std::vector<BiosKey> answers;  // after the name
    std::string a_after;
    const char* other;
    std::string other_after;
  };
  // When F3 is pressed, A.TXT holds a and the editor xa. J writes xa, N drops the x; in both cases
  // y then goes into b. With Esc the editor keeps A.TXT, so y lands behind the x and xya is saved.
  // For neu the second answer agrees to create the file, which then holds just y.
  for (const LoadCommandCase& c : {
           LoadCommandCase{"J saves first", {Char('j')}, "xa\r\n", "b", "yb\r\n"},
           LoadCommandCase{"N gives the change up", {Char('n')}, "a\r\n", "b", "yb\r\n"},
           LoadCommandCase{"Esc cancels the load", {kEsc}, "xya\r\n", "b", "b\r\n"},
           LoadCommandCase{
               "a new file after the question", {Char('n'), Char('j')}, "a\r\n", "neu", "y\r\n"},
       }) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Files().Names()) Files().Delete(name);
    Files().Put("A.TXT", "a\r\n");
    Files().Put("B.TXT", "b\r\n");
    Keys({Char('x'), kF3, Ctrl('Y')});
    Type(c.other);
    Keys({kEnter});
    Keys(c.answers);
    Keys({Char('y'), kSaveAndLeave[0], kSaveAndLeave[1]});
    EditFile("a.txt");
    EXPECT_EQ(Files().Get("A.TXT"), c.a_after);
    // Asks for b.TXT where the file was put as B.TXT, so this leans on a lookup that ignores case.
    EXPECT_EQ(Files().Get(std::string(c.other) + ".TXT"), c.other_after);
  }
}

TEST_F(FileModeTest, F3AsksBeforeAChangedTextIsGivenUp) {
  Files().Put("A.TXT", "a\r\n");
  Keys({Char('x'), BiosKey{0, 0x3D}});
  platform_.keys().Pause();
  Keys({Ctrl('Y'), Char('b'), kEnter});
  platform_.keys().Pause();
  Keys({Char('n')});
  platform_.keys().Pause();
  // The n before this declined saving A.TXT, this one declines creating the new file. The changed
  // text must still be there: otherwise ^K Q wouldn't ask and the j would be left over.
  Keys({Char('n'), Ctrl('K'), Char('Q'), Char('j')});
  EditFile("a.txt");
  EXPECT_TRUE(Shown("Dateiaufruf:"));
  EXPECT_TRUE(Shown("Dateisicherung:A.TXT? [J/N]"));
  EXPECT_TRUE(Shown("/b.TXT nicht gefunden"));
  EXPECT_TRUE(Shown("Neue Datei erstellen? [J/N]"));
}

TEST_F(FileModeTest, AFileLongerThanTheTableIsNotEdited) {
  memo::MemoMaxLines = 30;
  std::string bytes;
  for (int n = 0; n < 31; ++n) bytes += "zeile\r\n";
  Files().Put("LANG.TXT", bytes);
  platform_.keys().Pause();
  Keys({Char(' ')});
  EditFile("lang.txt");
  EXPECT_TRUE(Shown("Höchstens 30 Zeilen zulässig"));
  EXPECT_EQ(memo::MemoMaxLines, 30);
  EXPECT_EQ(Files().Get("LANG.TXT"), bytes);
  EXPECT_EQ(memo::MemoEditResult, memo::kNothingToStore);
}

// A run that cannot start shows why and ends with nothing written.
TEST_F(FileModeTest, ARunThatCannotStartSaysWhy) {
  Files().Put("BRIEF.TXT", "alt\r\n");
  struct StartCase {
    const char* what;
    std::string command;
    std::size_t heap;  // 0: the whole budget
    const char* message;
  };
  for (const StartCase& c : {
           StartCase{"a directory that is not there", "fehlt/brief", 0, "ungültiger Dateiname."},
           StartCase{"a short heap", "brief.txt", 5000, "Speicher ungenügend"},
           StartCase{"a table of a few lines", "brief.txt", 10000 + 4 * 20, "Speicher ungenügend"},
       }) {
    SCOPED_TRACE(c.what);
    shown.clear();
    // Counted from what is already in use, so c.heap is the number of bytes left to the run; 10000
    // + 4 * 20 leaves 10080. A 0 gives 64 MiB.
    platform_.heap().SetLimit(c.heap == 0 ? std::size_t{64} << 20
                                          : platform_.heap().Used() + c.heap);
    platform_.keys().Pause();
    Keys({Char(' ')});
    EditFile(c.command);
    platform_.heap().SetLimit(std::size_t{64} << 20);
    EXPECT_TRUE(Shown(c.message));
    EXPECT_EQ(memo::MemoEditResult, memo::kNothingToStore);
    EXPECT_EQ(memo::MemoMaxLines, 1024);
    EXPECT_EQ(Names(), (std::set<std::string>{"BRIEF.TXT"}));
  }
}

TEST_F(FileModeTest, TooLittleRoomWritesNothing) {
  Files().Put("BRIEF.TXT", "alt\r\n");
  Files().SetFreeSpace(8);
  Keys({Char('x'), kF2});
  platform_.keys().Pause();
  Keys({Char(' '), Ctrl('K'), Char('Q'), Char('J')});
  EditFile("brief.txt");
  EXPECT_TRUE(Shown("Speichermedium voll."));
  EXPECT_EQ(Names(), (std::set<std::string>{"BRIEF.TXT"}));
  EXPECT_EQ(Files().Get("BRIEF.TXT"), "alt\r\n");
}

// A fault at every write, flush, close and rename of a save: each one
// leaves the old file and its old backup (or the old file as the backup,
// once that step is done) and no stray file; the editor stays open with
// the text and shows the error. The first countdown that reaches no
// fault saves.
TEST_F(FileModeTest, AFaultAtAnyStepOfASaveLosesNothing) {
  // Large enough for a save to take several writes: 10 lines of 99 bytes and 50 of 100 make 5990
  // bytes.
  std::string old_text;
  for (int n = 0; n < 60; ++n)
    old_text += "Zeile " + std::to_string(n) + std::string(90, 'a') + "\r\n";
  const std::string old_backup = "älter\r\n";
  struct FaultCase {
    const char* what;
    std::function<void(platform::MemoryFileSystem&, int)> arm;
    int steps;  // faults a save passes
  };
  using platform::FaultKind;
  for (const FaultCase& c : {
           FaultCase{"full disk", [](auto&f, int k) { f.FailWriteAfter(k, FaultKind::kDiskFull); },
                     4},
           FaultCase{"short write",
                     [](auto&f, int k) { f.FailWriteAfter(k, FaultKind::kShortWrite); }, 4},
           FaultCase{"write error", [](auto&f, int k) { f.FailWriteAfter(k, FaultKind::kIoError); },
                     4},
           FaultCase{"commit", [](auto&f, int k) { f.FailCommitAfter(k); }, 2},
           FaultCase{"close", [](auto&f, int k) { f.FailCloseAfter(k); }, 5},
           FaultCase{"rename", [](auto&f, int k) { f.FailRenameAfter(k); }, 2},
       }) {
    // k is the number of calls that succeed before the fault. With 4 write steps, k from 0 to 3
    // fails the first to the fourth write, and k = 4 is never reached, so that save succeeds. The
    // six rows make 27 runs in all.
    for (int k = 0; k <= c.steps; ++k) {
      SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(k));
      for (const std::string& name : Files().Names()) Files().Delete(name);
      // The last round of a row leaves its fault armed but unused; it could strike in the next
      // row.
      Files().ClearFaults();
      Files().Put("Texte/BRIEF.TXT", old_text);
      Files().Put("Texte/BRIEF.BAK", old_backup);
      shown.clear();
      // Armed after loading, so that calls made while the file is read don't use up the countdown.
      // The Pause below brings the idle call before x is typed. c and k are captured by reference,
      // which holds because the run ends within this round.
      at_first_idle = [&] { c.arm(Files(), k); };
      platform_.keys().Pause();
      Keys({Char('x'), kSaveAndLeave[0], kSaveAndLeave[1]});
      const bool fails = k < c.steps;
      // These keys close the error box and give up the text. A successful run leaves at ^K D, and
      // they would then be left over.
      if (fails) {
        platform_.keys().Pause();
        Keys({Char(' '), Ctrl('K'), Char('Q'), Char('J')});
      }
      EditFile("texte/brief.txt");
      EXPECT_EQ(Names(), (std::set<std::string>{"Texte/BRIEF.TXT", "Texte/BRIEF.BAK"}));
      EXPECT_EQ(Files().Get("Texte/BRIEF.TXT"), fails ? old_text : "x" + old_text);
      const std::string backup = Files().Get("Texte/BRIEF.BAK");
      if (fails) {
        EXPECT_TRUE(backup == old_backup || backup == old_text);
        EXPECT_TRUE(Shown("Schreibfehler aktive Datei."));
        EXPECT_EQ(memo::MemoEditResult, memo::kNothingToStore);
      } else {
        EXPECT_EQ(backup, old_text);
        EXPECT_FALSE(Shown("Schreibfehler"));
        EXPECT_EQ(memo::MemoEditResult, memo::kStoreText);
      }
    }
  }
}

// On the host's files: the new text under the name as found, the old one
// as the backup beside it, nothing else left in the directory.
TEST(HostFileModeTest, SaveReplacesTheFileAndKeepsTheBackup) {
  platform::MemoryPlatform host(platform::MemoryOptions{.host_files = true});
  platform::ScopedPlatform scope(host);
  platform::TempWorkDir dir;
  // The relative paths below depend on this directory; without it the test must stop before it
  // writes anywhere else.
  ASSERT_FALSE(dir.path().empty());
  std::filesystem::create_directory("Briefe");
  // The temporary stream closes the file at the end of this statement, so the bytes are there
  // before the save. Binary mode keeps CR LF as written.
  std::ofstream("Briefe/Notiz.txt", std::ios::binary) << "alt\r\n";
  ASSERT_TRUE(memo::MemoLines.Allocate());
  ASSERT_TRUE(memo::MemoLines.SetLine(1, "neu"));
  // The path is in small letters while the file is Briefe/Notiz.txt, so the save must find it even
  // on a host that tells case apart; 0 means no error.
  EXPECT_EQ(editor::SaveTextFile("briefe/notiz.txt", true), 0);
  memo::MemoLines.Free();
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("Briefe")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"Notiz.txt", "Notiz.BAK"}));
  const auto read = [](const char* path) {
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
  };
  EXPECT_EQ(read("Briefe/Notiz.txt"), "neu\r\n");
  EXPECT_EQ(read("Briefe/Notiz.BAK"), "alt\r\n");
}

}  // namespace
}  // namespace editor_test
