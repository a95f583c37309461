// The help: the help file's topics, the menu and the topic windows, and
// every way the file can be missing or unusable.
#include <string>

#include "editor/help.h"
#include "editor/help_file.h"
#include "editor/settings.h"
#include "options_fixture.h"

namespace editor_test {
namespace {

// Checks the help from the parser up to the windows on the screen. The HelpFileTest cases hand raw
// bytes to ParseHelpFile and read the index it fills: the topics, the line count of the longest
// one and the widest line. The OptionsTest cases mostly put EDITOR.HLP into the memory file system
// and run the editor on queued keys; the fixture records the screens while the run waits, and
// Shown searches them. Keys and pauses must therefore be queued before the run starts.
TEST(HelpFileTest, TopicsTitlesAndSizes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> titles;
    std::size_t most_lines, widest;
  };
  // Text before the first title and after "#" counts for nothing: the first case has five lines,
  // the widest "333", so 5 and 3. The bytes 01 02 after the end marker 1A do no harm, though the
  // same bytes inside a topic make the file damaged.
  for (const Case& c : {
           Case{"one topic of five lines",
                "Vorspann\r\n*Thema\r\n1\r\n22\r\n333\r\n4\r\n5\r\n#\r\nNachsatz\r\n",
                {"Thema"},
                5,
                3},
           Case{"no title line: no topics", "nur Text\r\n#\r\n", {}, 0, 0},
           Case{"a title ends the topic before", "*A\nx\n*B\nyy\nzz\n#\n", {"A", "B"}, 2, 2},
           Case{"lines cut to 80", "*T\r\n" + std::string(100, 'l') + "\r\n#\r\n", {"T"}, 1, 80},
           Case{"the end marker ends the file", "*T\r\na\r\n\x1A\x01\x02", {"T"}, 1, 1},
           Case{"empty file", "", {}, 0, 0},
       }) {
    SCOPED_TRACE(c.what);
    editor::HelpIndex index;
    ASSERT_EQ(editor::ParseHelpFile(c.bytes, 23, index), 0);
    std::vector<std::string> titles;
    for (const editor::HelpTopic& topic : index.topics) titles.push_back(topic.title);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(index.most_lines, c.most_lines);
    EXPECT_EQ(index.widest, c.widest);
  }
}

TEST(HelpFileTest, ADamagedFileIsRefusedWhole) {
  // The length 18 is given because the text holds a NUL, at which a plain literal would end.
  // "\x7F" stands apart from "ELF" because the E would be read as another hex digit.
  for (const std::string& bytes :
       {std::string("*T\r\nText\0mehr\r\n#\r\n", 18), std::string("*T\r\n\x01\x02\x03\r\n"),
        std::string("\x7F"
                    "ELF\x02\x01\x01\x00",
                    8)}) {
    editor::HelpIndex index;
    EXPECT_EQ(editor::ParseHelpFile(bytes, 23, index), editor::kHelpDamaged);
    // "*T" is a good title ahead of the bad bytes, yet no part of the index may remain.
    EXPECT_TRUE(index.topics.empty());
  }
}

TEST(HelpFileTest, AtMostTheTopicsTheScreenHolds) {
  std::string bytes;
  // Thirty topics, T0 to T29, against a limit of 23: T0 to T22 stay, and the rest are dropped
  // without an error.
  for (int n = 0; n < 30; ++n) bytes += "*T" + std::to_string(n) + "\r\nx\r\n#\r\n";
  editor::HelpIndex index;
  ASSERT_EQ(editor::ParseHelpFile(bytes, 23, index), 0);
  EXPECT_EQ(index.topics.size(), 23u);
  EXPECT_EQ(index.topics.back().title, "T22");
}

TEST_F(OptionsTest, TheMenuAndATopic) {
  Files().Put("EDITOR.HLP",
              "*Erstes\r\n1\r\n2\r\n3\r\n4\r\n5\r\n#\r\n*Zweites Thema\r\nz\r\n#\r\n");
  // F1, Down, Enter shows the second topic; a key, then Esc ends the help.
  Keys({kF1, kDown, kEnter});
  // The topic stays up during this pause, so its screen is recorded before the space closes it.
  platform_.keys().Pause();
  Keys({Char(' ')});
  platform_.keys().Pause();
  Keys({kEsc});
  Quit();
  EditNote({"text"}, "");
  EXPECT_TRUE(Shown("EDITOR HILFE MENÜ"));
  EXPECT_TRUE(Shown("   Erstes"));
  EXPECT_TRUE(Shown(" Zweites Thema "));
  EXPECT_TRUE(Shown("Taste drücken..."));
}

TEST_F(OptionsTest, HelpFileMissingOrDamaged) {
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no file
    const char* message;
  };
  for (const Case& c : {
           Case{"missing", nullptr, "Hife-Datei nicht gefunden: EDITOR.HLP"},
           Case{"damaged", "*T\r\n\x01\x02\r\n", "Editor-Hilfe-Datei nicht lesbar, Fehler Nr. 13"},
       }) {
    SCOPED_TRACE(c.what);
    // Shown looks through all recorded screens, so those of the case before must go.
    Screens().clear();
    if (c.bytes != nullptr) Files().Put("EDITOR.HLP", c.bytes);
    Keys({kF1});
    Wait();
    Keys({kEnter});
    Quit();
    EditNote({"text"}, "");
    EXPECT_TRUE(Shown(c.message));
    memo::MemoLines.Free();
  }
}

TEST_F(OptionsTest, ShortHeapHasNoHelp) {
  Files().Put("EDITOR.HLP", "*T\r\nx\r\n#\r\n");
  Load({"text"});
  // The limit is set after Load, so the text has its storage and only 4000 bytes are left for the
  // help. EditNote would load the text under the limit.
  platform_.heap().SetLimit(platform_.heap().Used() + 4000);
  Keys({kF1});
  Wait();
  Keys({kEnter});
  Quit();
  Edit("");
  EXPECT_TRUE(Shown("Speicher ungenügend für Hilfe-Dateizugriff."));
}

// The current directory first, then the data directory (through the file
// system), then each directory of PATH.
TEST_F(OptionsTest, TheHelpFileIsFoundAlongPath) {
  ASSERT_EQ(Files().MakeDir("bin"), platform::dos::kOk);
  ASSERT_EQ(Files().MakeDir("opt"), platform::dos::kOk);
  Files().Put("opt/EDITOR.HLP", "*T\r\n#\r\n");
  // /bin exists but lacks the file, the empty entry between the colons is passed over, and the
  // slash ending "/opt/" is not doubled in the result.
  platform_.memory_environment().variables["PATH"] = "/bin::/opt/";
  EXPECT_EQ(editor::FindHelpFile("EDITOR.HLP"), "/opt/EDITOR.HLP");
  Files().Put("EDITOR.HLP", "*T\r\n#\r\n");
  // A copy in the current directory wins over the one in /opt and is named without a directory.
  EXPECT_EQ(editor::FindHelpFile("EDITOR.HLP"), "EDITOR.HLP");
  EXPECT_EQ(editor::FindHelpFile("FEHLT.HLP"), "");
}

// The help file the build ships reads without fault and names the keys.
TEST(HelpFileTest, TheShippedHelpFile) {
  platform::MemoryPlatform p({.host_files = true});
  platform::ScopedPlatform scope(p);
  std::string bytes;
  FILE* f = std::fopen(KAMBRI_BUILT_DATA_DIR "/EDITOR.HLP", "rb");
  ASSERT_NE(f, nullptr);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
    bytes.append(buffer, got);
  std::fclose(f);
  editor::HelpIndex index;
  ASSERT_EQ(editor::ParseHelpFile(bytes, 23, index), 0);
  EXPECT_GE(index.topics.size(), 5u);
  // On a screen of 80 by 25 these bounds leave four columns and three rows around the largest
  // topic.
  EXPECT_LE(index.widest, 76u);
  EXPECT_LE(index.most_lines, 22u);
  EXPECT_NE(bytes.find("F1, Alt+H"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace editor_test
