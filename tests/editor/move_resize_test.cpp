// The window move/resize mode: Scroll Lock on (Shift-F12 in a terminal),
// the cursor keys or the keypad digits move the window, with Left Shift
// held (Shift) they shrink it and with Right Shift held (Ctrl+Shift) they
// enlarge it; Esc ends the mode and switches Scroll Lock off.
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace editor_test {
namespace {

struct Corners {
  int x1, y1, x2, y2;
  friend bool operator==(const Corners&, const Corners&) = default;
};

Corners MemoWindowCorners() {
  const editor::EditorWindow& w = editor::MemoModeWindow;
  return {w.x1, w.y1, w.x2, w.y2};
}

TEST_F(EditorTest, MoveResizeChangesTheMemoWindow) {
  struct Case {
    const char* what;
    std::uint8_t shift;
    std::vector<BiosKey> keys;
    Corners after;
  };
  for (const Case& c : {
           Case{"move right and down", 0, {kRight, kRight, kDown}, {5, 12, 80, 23}},
           Case{"move with the keypad digits", 0, {Char('4'), Char('8')}, {2, 10, 77, 21}},
           Case{"move stops at the screen edge", 0, {kRight, kRight, kRight}, {5, 11, 80, 22}},
           Case{"shrink", platform::kLeftShift, {kLeft, kUp, kDown, kRight}, {4, 12, 77, 21}},
           Case{"enlarge", platform::kRightShift, {kLeft, kUp, kRight, kDown}, {2, 10, 79, 23}},
       }) {
    editor::SetMemoEditorWindow(3, 11, 78, 22, 1, "Titel");
    Load({"Text"});
    platform_.keyboard().SetFlags(platform::kScrollLock | c.shift);
    Keys(c.keys);
    Keys({kEsc, Ctrl('K'), Char('D')});
    Edit("");
    EXPECT_EQ(MemoWindowCorners(), c.after) << c.what;
    EXPECT_EQ(platform_.keyboard().Flags() & platform::kScrollLock, 0) << c.what;
    EXPECT_TRUE(platform_.keys().Empty()) << c.what;
    memo::MemoLines.Free();
  }
}

TEST_F(EditorTest, TheMovedWindowIsDrawnAndTheRestOfTheScreenComesBack) {
  platform_.video().Fill(0, platform_.video().CellCount(), {'.', 0x07});
  editor::SetMemoEditorWindow(3, 11, 78, 22, 1, "");
  Load({"Text"});
  platform_.keyboard().SetFlags(platform::kScrollLock);
  Keys({kUp, kEsc});
  Keys({Ctrl('K'), Char('D')});
  Edit("NORESTORE");
  EXPECT_EQ(platform_.video().Read(21 * 80 + 2).ch, '.');  // row 22 uncovered
  EXPECT_EQ(platform_.video().Read(9 * 80 + 2).ch, 0xDA);  // the frame at row 10
  EXPECT_EQ(platform_.video().Read(11 * 80 + 3).ch, 'T');  // the text below the status
}

TEST_F(EditorTest, NoResizeKeepsTheWindow) {
  editor::SetMemoEditorWindow(3, 11, 78, 22, 1, "");
  Load({"Text"});
  platform_.keyboard().SetFlags(platform::kScrollLock);
  Keys({Ctrl('K'), Char('D')});
  Edit("NORESIZE");
  EXPECT_EQ(MemoWindowCorners(), (Corners{3, 11, 78, 22}));
  platform_.keyboard().SetFlags(0);
}

}  // namespace
}  // namespace editor_test
