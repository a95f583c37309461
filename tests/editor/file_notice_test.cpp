// While a file is read into the text or written, the status row names it
// in the block colours ("Lesen  " and the name, "Schreiben " and the name
// in upper case), shown before the work, which waits for no key; then the
// row is as it was. The screens are taken as the terminal is given them.
#include <ostream>
#include <string>
#include <vector>

#include "editor/block_files.h"
#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

class ShownScreens : public platform::ScreenRenderer {
 public:
  void Render(const platform::Video& video) override {
    std::vector<platform::Cell> cells(static_cast<std::size_t>(video.CellCount()));
    video.ReadCells(0, cells.data(), video.CellCount());
    screens.push_back(std::move(cells));
  }
  std::vector<std::vector<platform::Cell>> screens;
};

struct NoticeCase {
  const char* what;
  bool file_mode;
  const char* command;  // options ("NORESTORE" among them), in file mode the file name
  KeyList keys;
  const char* notice;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
  *os << c.what;
}

class FileNotices : public EditorTest, public ::testing::WithParamInterface<NoticeCase> {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    editor::LastBlockFile.clear();
    editor::LastWrittenFile.clear();
    platform_.video().SetRenderer(&shown_);
  }
  void TearDown() override {
    platform_.video().SetRenderer(nullptr);
    EditorTest::TearDown();
  }

  // Whether the status row of that screen shows the text over the text
  // width in the block colours.
  static bool Shows(const std::vector<platform::Cell>& screen, const std::string& text) {
    const int width = editor::Area.Width();
    const std::size_t first =
        static_cast<std::size_t>((editor::StatusRow() - 1) * 80 + editor::Area.left - 1);
    std::string padded = text;
    padded.resize(static_cast<std::size_t>(width), ' ');
    for (std::size_t i = 0; i < padded.size(); ++i) {
      const platform::Cell cell = screen[first + i];
      if (cell.ch != static_cast<std::uint8_t>(padded[i]) ||
          cell.attr != editor::SlotAttr(editor::kBlockSlot)) {
        return false;
      }
    }
    return true;
  }

  ShownScreens shown_;
};

const KeyList kStore{Ctrl('K'), Char('D')};
const KeyList kMarkLine{Ctrl('K'), Char('B'), kEnd, Ctrl('K'), Char('K')};

TEST_P(FileNotices, NameTheFileWhileItIsReadOrWritten) {
  const NoticeCase& c = GetParam();
  platform_.memory_files().Put("EINE.TXT", "eine\r\n");
  if (!c.file_mode) Load({"abc"});
  Keys(c.keys);
  memo::MemoEditing = !c.file_mode;
  editor::EditText(c.command);
  EXPECT_TRUE(platform_.keys().Empty()) << c.what;
  const auto& screens = shown_.screens;
  std::size_t at = 0;
  while (at < screens.size() && !Shows(screens[at], c.notice)) ++at;
  EXPECT_LT(at, screens.size()) << c.what;
  // The run leaves its screen: the row is back.
  shown_.Render(platform_.video());
  EXPECT_FALSE(Shows(screens.back(), c.notice)) << c.what;
}

const KeyList kReadEine = KeyList{Ctrl('K'), Char('R')} + Typed("eine.txt") + KeyList{kEnter};
const KeyList kWriteAus = KeyList{Ctrl('K'), Char('W')} + Typed("aus.txt") + KeyList{kEnter};

INSTANTIATE_TEST_SUITE_P(
    Cases, FileNotices,
    ::testing::Values(
        NoticeCase{"^K R", false, "NORESTORE", kReadEine + kStore, "Lesen  /EINE.TXT"},
        NoticeCase{"^K R without a status line", false, "NOSTATUS NORESTORE", kReadEine + kStore,
                   "Lesen  /EINE.TXT"},
        NoticeCase{"^K W", false, "NORESTORE", kMarkLine + kWriteAus + kStore,
                   "Schreiben /AUS.TXT"},
        NoticeCase{"loading the file", true, "eine.txt NORESTORE", KeyList{Ctrl('K'), Char('Q')},
                   "Lesen  /EINE.TXT"},
        NoticeCase{"F2", true, "eine.txt NORESTORE", KeyList{Char('x'), kF2, Ctrl('K'), Char('Q')},
                   "Schreiben /EINE.TXT"}));

}  // namespace
}  // namespace editor_test
