/*
 * Puts a one-row notice over the status row for as long as an object lives: the constructor saves
 * the cells beneath and draws, the destructor brings the row back by whichever means is left.
 */
#include "editor/file_notice.h"

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "forms/text.h"
#include "platform/platform.h"

namespace editor {

FileNotice::FileNotice(Work work, const std::string& name) {
  std::string text = work == kReading ? "Lesen  " + name : "Schreiben " + forms::UpperText(name);
  text.resize(static_cast<std::size_t>(Area.Width()), ' ');
  const int row = StatusRow();
  screen::SaveScreenRect(beneath_, Area.left, row, Area.right, row);
  platform::Video& video = platform::Current().video();
  // Rows and columns count from 1, video cells from 0: row 25 with left column 1 starts at cell 24
  // * kColumns.
  const int first = (row - 1) * platform::Video::kColumns + Area.left - 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    video.Write(first + static_cast<int>(i),
                {static_cast<std::uint8_t>(text[i]), SlotAttr(kBlockSlot)});
  }
  video.Flush();
}

FileNotice::~FileNotice() {
  if (beneath_.Saved()) {
    screen::RestoreScreenRect(beneath_);
  } else if (Ed.show_status) {
    // Too little heap kept the row: it is drawn again.
    DrawStatus();
  } else {
    DrawText();
  }
}

}  // namespace editor
