/*
 * Runs one editing session from option parsing to clean-up. EditText builds a RunScope, which
 * saves the screen, cursor, colours and directory, then in file mode a line table, and StartRun
 * rebuilds the shared state in Ed and Area. After that the file is opened, the window is drawn,
 * and KeyLoop draws, reads a key and dispatches it until Ed.leave is set. Clean-up hangs on
 * destructors, so an early return after the scope exists also puts everything back.
 */
#include "editor/edit_text.h"

#include <optional>

#include "editor/command_table.h"
#include "editor/commands.h"
#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/feedback.h"
#include "editor/file_mode.h"
#include "editor/key_map.h"
#include "editor/key_reader.h"
#include "editor/line_editing.h"
#include "editor/move_resize.h"
#include "editor/options.h"
#include "editor/settings.h"
#include "editor/text_store.h"
#include "memo/memo_lines.h"
#include "picker/pick_window.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"
#include "screen/window_stack.h"
#include "support/keys.h"

namespace editor {
namespace {

// PlaceCursor builds the cursor from one line above this value (insert) or from the value itself
// (overwrite) down to one line below it: 5-7 or 6-7 in colour.
constexpr std::uint16_t kColourCursorLine = 6;
constexpr std::uint16_t kMonoCursorLine = 11;

// What an editing run changes around itself and puts back at its end.
class RunScope {
 public:
  // The member initialisers have already copied the old coordinate mode, message box and picker
  // settings when this body starts to overwrite them.
  explicit RunScope(const EditOptions& options) : options_(options) {
    platform::Video& video = platform::Current().video();
    cursor_x_ = video.CursorX();
    cursor_y_ = video.CursorY();
    cursor_shape_ = video.CursorShape();
    support::CoordMode = false;
    const EditorColors& colors = ModeColors();
    const ColorPair frame = colors[kMessageFrameSlot - 1];
    const ColorPair text = colors[kMessageTextSlot - 1];
    screen::SetMessageColors(frame.fg, frame.bg, text.fg, text.bg);
    const ColorPair menu = colors[kMenuSlot - 1];
    const ColorPair highlight = colors[kMenuHighlightSlot - 1];
    picker::SetPickColors(menu.fg, menu.bg, highlight.fg, highlight.bg);
    screen::SaveScreenRect(screen_, 1, 1, platform::Video::kColumns, video.Rows());
    // Points into this object, so the destructor clears it before screen_ is gone.
    SavedScreen = &screen_;
    // The run works in the directory the user chose last (a directory
    // that has gone since leaves the program's own).
    platform::FileSystem& files = platform::Current().files();
    directory_ = files.CurrentDir();
    if (!Settings.current_dir.empty()) files.ChangeDir(Settings.current_dir);
  }
  // NORESTORE leaves the picture as it is, but directory, cursor, coordinate mode and colours come
  // back all the same.
  ~RunScope() {
    platform::Current().files().ChangeDir(directory_);
    SavedScreen = nullptr;
    screen_.keep = false;
    if (!options_.no_restore) screen::RestoreScreenRect(screen_);
    platform::Video& video = platform::Current().video();
    video.SetCursor(cursor_x_, cursor_y_);
    video.SetCursorShape(cursor_shape_);
    support::CoordMode = coord_mode_;
    screen::RestoreMessageBox(message_box_);
    picker::SetPickColors(pick_.normal_fg, pick_.normal_bg, pick_.high_fg, pick_.high_bg);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  // A reference, so the options must outlive the scope; EditText declares them first.
  const EditOptions& options_;
  bool coord_mode_ = support::CoordMode;
  screen::MessageBoxSettings message_box_ = screen::SavedMessageBox();
  picker::PickWindowRec pick_ = picker::PickWindow;
  screen::WindowRec screen_;
  int cursor_x_ = 0, cursor_y_ = 0;
  std::uint16_t cursor_shape_ = 0;
  std::string directory_;
};

void StartRun(const EditOptions& options) {
  // A memo that comes in with unsaved changes counts as modified from the start, and so not as
  // empty at entry.
  const bool modified = memo::MemoTextUnsaved;
  // Starts from a fresh state, so no position, block or leave flag of an earlier run carries over.
  Ed = EditorState{};
  Ed.no_edit = options.no_edit;
  Ed.no_resize = options.no_resize;
  Ed.show_status = !options.no_status;
  Ed.no_backup = options.no_backup;
  Ed.autosave = options.autosave;
  Ed.no_create = options.no_create;
  Ed.ruler = options.ruler;
  Ed.wrap_width = Settings.wrap_width;
  Ed.modified = modified;
  Ed.empty_at_entry = TextEmpty() && !modified;
  Ed.file_mode = !memo::MemoEditing;
  Ed.cursor_line = platform::Current().video().Mode() == 7 ? kMonoCursorLine : kColourCursorLine;
  // ModeWindow returns a reference, so this replaces the mode's stored window, title and style
  // included, and later runs of the mode start from it.
  if (options.full_screen) {
    ModeWindow() = EditorWindow{};
    ModeWindow().y2 = static_cast<std::uint8_t>(platform::Current().video().Rows());
  }
  CurrentWindow = ModeWindow();
  CurrentColors = ModeColors();
  // Needs CurrentWindow and the ruler and status switches set above, and must come before the wrap
  // width is taken from Area.
  ComputeTextArea();
  if (options.wrap) {
    memo::SoftBreakMarks = true;
    // Without a number the text width is used: a framed window over columns 1-80 gives 78.
    Ed.wrap_width = options.wrap_width > 0 ? options.wrap_width : Area.Width();
    Settings.wrap_width = Ed.wrap_width;
  }
  StatusName = " >> MEMO << ";
}

// The line table of a file-mode run, freed with its lines at the end; the
// table size lowered for a short heap comes back then.
class FileTable {
 public:
  FileTable() = default;
  // Also runs after a failed Allocate, so a lowered limit does not reach the next run.
  ~FileTable() {
    memo::MemoLines.Free();
    memo::MemoMaxLines = configured_;
  }
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // False, after the message, when the heap cannot hold a useful table.
  bool Allocate() {
    constexpr std::size_t kSlot = 4, kReserve = 10000, kFewest = 25;
    const std::size_t free = platform::Current().heap().MaxAvail();
    // With 5000 lines configured and 18000 bytes free, 30000 would be needed, so the limit drops
    // to (18000 - 10000) / 4 = 2000. The result is below the configured count and therefore fits
    // 16 bits.
    if (free < std::size_t{configured_} * kSlot + kReserve) {
      const std::size_t fit = free > kReserve ? (free - kReserve) / kSlot : 0;
      memo::MemoMaxLines = static_cast<std::uint16_t>(fit);
    }
    // A limit configured below 25 is not refused for being small, only one that the heap pushed
    // below 25.
    if ((memo::MemoMaxLines < kFewest && configured_ >= kFewest) || !memo::MemoLines.Allocate()) {
      ShowMessage("Speicher ungenügend für Editor-Bereitstellung."_cp437);
      return false;
    }
    memo::MemoLineCount = 1;
    return true;
  }

 private:
  std::uint16_t configured_ = memo::MemoMaxLines;
};

void RunKey(const EditorKey& key) {
  switch (key.kind) {
    case EditorKey::kScrollLock:
      RunCommand(kMoveResize);
      return;
    case EditorKey::kCharacter:
      TypeChar(key.ch);
      return;
    case EditorKey::kCommand:
      break;
  }
  // A procedure attached to the key goes before its command number.
  if (key.proc != nullptr) return key.proc();
  // Without an installed UnboundKeyProc, 255 falls through to RunCommand and beeps if that returns
  // false.
  if (key.command == kUnbound && UnboundKeyProc != nullptr) return UnboundKeyProc(key.ch);
  if (key.command == kNoCommand || !RunCommand(key.command)) Beep();
}

// "AUTOSAVE": every kAutosaveKeys keys that changed the text save it.
constexpr int kAutosaveKeys = 500;

void CountForAutosave() {
  if (!Ed.autosave || !Ed.key_modified) return;
  if (++Ed.autosave_keys < kAutosaveKeys) return;
  // Reset before saving, so after a failed save the next try comes 500 changing keys later.
  Ed.autosave_keys = 0;
  if (Ed.file_mode) SaveModifiedText();
}

void KeyLoop() {
  while (!Ed.leave) {
    DrawText();
    DrawStatusPosition();
    PlaceCursor();
    // Remembered so that the whole status line is redrawn after the key only if the insert mode
    // changed; the position numbers are redrawn on each pass.
    const bool insert = Ed.insert;
    // Cleared before the key runs, so CountForAutosave sees the changes of this key alone.
    Ed.key_modified = false;
    RunKey(ReadEditorKey());
    CountForAutosave();
    if (Ed.insert != insert) DrawStatus();
  }
}

}  // namespace

void EditText(const std::string& command) {
  memo::MemoEditResult = memo::kNothingToStore;
  // In memo mode the memo store has filled the line table.
  if (memo::MemoEditing && !memo::MemoLines.Allocated()) return;
  const EditOptions options = ParseOptions(command);
  RunScope scope(options);
  // Declared after the scope and so destroyed before it: the lines are freed first, then the
  // screen comes back.
  std::optional<FileTable> file_table;
  if (!memo::MemoEditing) {
    file_table.emplace();
    if (!file_table->Allocate()) return;
  }
  StartRun(options);
  if (Ed.file_mode) {
    // Must follow StartRun, which resets Ed and with it the file name.
    if (!OpenTextFile(options.rest)) return;
    StatusName = DisplayName();
  }
  DrawWindow(true);
  DrawStatus();
  DrawText();
  // SHOW ends here without reading a key.
  if (options.show) return;
  KeyLoop();
}

}  // namespace editor
