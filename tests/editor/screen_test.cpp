// What the editor shows: the window with its frame, title and status line
// in the memo colours, the text from the first visible column; the screen
// comes back afterwards.
#include <string>

#include "editor_fixture.h"
#include "platform/cp437.h"
#include "screen/golden_screen.h"

namespace editor_test {
namespace {

std::string Cells(const platform::MemoryPlatform& p, int column, int row, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += static_cast<char>(p.video().Read((row - 1) * 80 + column - 1 + i).ch);
  }
  return text;
}

TEST_F(EditorTest, WindowWithStatusLine) {
  editor::SetMemoEditorWindow(3, 11, 78, 22, 1, "Verlassen mit F10 / Hilfe mit F1");
  Load({"Erste Zeile", std::string(100, 'x') + "Ende", "dritte"});
  Keys({kDown, kEnd, kIns, Ctrl('K'), Char('D')});
  Edit("NORESTORE");
  screen_test::ExpectGoldenScreen(platform_, "editor_window");
  EXPECT_EQ(Cells(platform_, 4, 12, 74),
            " >> MEMO <<  Zeile     2 Spalte 105 \x9A"
            "berschreiben  Zeilenumbruch Aus      ");
}

TEST_F(EditorTest, ScreenComesBackAfterTheRun) {
  platform_.video().Fill(0, platform_.video().CellCount(), {'.', 0x1F});
  Load({"Text"});
  Keys({Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(Cells(platform_, 1, 1, 80), std::string(80, '.'));
  EXPECT_EQ(Cells(platform_, 1, 25, 80), std::string(80, '.'));
}

}  // namespace
}  // namespace editor_test
