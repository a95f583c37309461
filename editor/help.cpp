/*
 * Finds the help file, reads it whole, has ParseHelpFile split it into topics and lets the user
 * open them from a menu. HelpCommand runs these steps in order and stops with a message at the
 * first that fails. HelpMenu and ShowTopic then work from the one HelpIndex, whose maxima give the
 * topic windows their common size. SayColor and PickWindow are global, so both are saved before
 * drawing and put back afterwards.
 */
#include "editor/help.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/feedback.h"
#include "editor/help_file.h"
#include "editor/settings.h"
#include "editor/text_file.h"
#include "picker/pick_list.h"
#include "picker/pick_window.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "screen/box.h"
#include "screen/message_box.h"
#include "screen/settings.h"
#include "screen/window_stack.h"
#include "support/keys.h"

namespace editor {
namespace {

// The topic table: 50 entries of 83 bytes, held while the help runs.
constexpr std::size_t kTopicTable = 4150;
constexpr std::size_t kMostRows = 50;
constexpr int kHelpTextSlot = 10;
constexpr std::size_t kPiece = 4096;

// Never more than kMostRows; the topic limit, the menu and the topic window are all worked out
// from this height.
int ScreenRows() {
  return std::min(platform::Current().video().Rows(), static_cast<int>(kMostRows));
}

void Put(int column, int row, const std::string& text, std::uint8_t attr) {
  platform::Video& video = platform::Current().video();
  for (std::size_t i = 0; i < text.size(); ++i) {
    video.Write((row - 1) * platform::Video::kColumns + column - 1 + static_cast<int>(i),
                {static_cast<std::uint8_t>(text[i]), attr});
  }
}

// Appends the file's bytes to `bytes` and returns 0 or an error code. `opened` tells the caller
// which message fits: false when Open failed, true when a later read or the closing did.
int ReadHelp(const std::string& name, std::string& bytes, bool& opened) {
  platform::FileSystem& files = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  opened = false;
  if (const int rc = files.Open(name, platform::Access::kRead, platform::Share::kDenyNone, h);
      rc != 0) {
    return rc;
  }
  opened = true;
  int rc = 0;
  for (;;) {
    char piece[kPiece];
    std::size_t got = 0;
    rc = files.Read(h, piece, sizeof piece, got);
    if (rc != 0 || got == 0) break;
    bytes.append(piece, got);
  }
  // The handle is closed after a failed read too; the read's error then outranks the one from
  // closing.
  const int closed = files.Close(h);
  return rc != 0 ? rc : closed;
}

// The menu's entries: each title centred by leading blanks to the longest.
std::string MenuEntry(const std::string& title, std::size_t longest) {
  // The inner min keeps the unsigned difference from wrapping if a title were longer than
  // `longest`. With longest 20, a title of 10 gets 5 blanks.
  return std::string((longest - std::min(longest, title.size())) / 2, ' ') + title;
}

// Size and place come from the index's maxima, not from this topic, so the window does not jump
// between topics. With 25 rows and a longest topic of 10 lines, `lines` is 11, top 7 and bottom
// 19.
void ShowTopic(const HelpTopic& topic, const HelpIndex& index) {
  const int rows = ScreenRows();
  const int width = static_cast<int>(std::clamp<std::size_t>(index.widest, 18, 76));
  const int lines = std::min(static_cast<int>(index.most_lines) + 1, rows - 2);
  // With its frame the window takes width + 4 columns: width 40 gives left 19 and right 62, the
  // greatest width 76 gives 1 and 80.
  const int left = (76 - width) / 2 + 1;
  const int right = left + width + 3;
  const int top = (rows - lines - 2) / 2 + 1;
  const int bottom = top + lines + 1;
  screen::WindowRec under;
  screen::SaveScreenRect(under, left, top, right, bottom);
  const std::uint8_t say = screen::SayColor;
  screen::SayColor = SlotAttr(kFrameSlot);
  // The text window's frame style is reused without its explode bit; if that leaves 0, style 1
  // stands in.
  const std::uint8_t style = CurrentWindow.style & static_cast<std::uint8_t>(~screen::kExplodeBit);
  screen::DrawBox(left, top, right, bottom, style == 0 ? 1 : style, " " + topic.title + " ");
  screen::SayColor = say;
  const std::size_t inner = static_cast<std::size_t>(right - left - 1);
  const std::uint8_t attr = SlotAttr(kHelpTextSlot);
  for (int row = 0; row < lines; ++row) {
    std::string text;
    // The last row is kept for the key prompt, so a topic with more lines than fit above it is cut
    // there.
    if (row < lines - 1 && static_cast<std::size_t>(row) < topic.text.size()) {
      text = topic.text[static_cast<std::size_t>(row)].substr(0, inner);
    }
    if (row == lines - 1) {
      // 16 is the length of the prompt: width 40 puts 12 blanks before it.
      text = std::string(static_cast<std::size_t>(std::max(width - 16, 0) / 2), ' ') +
             "Taste drücken..."_cp437;
      text = text.substr(0, inner);
    }
    // Padding to the full inner width covers the old screen contents, also on rows without text.
    text.resize(inner, ' ');
    Put(left + 1, top + 1 + row, text, attr);
  }
  support::WaitKey();
  screen::RestoreScreenRect(under);
}

// The menu over the topics until Esc.
void HelpMenu(const HelpIndex& index) {
  const picker::PickWindowRec saved = picker::PickWindow;
  std::size_t longest = 0;
  for (const HelpTopic& topic : index.topics) longest = std::max(longest, topic.title.size());
  const int rows = ScreenRows();
  const int count = static_cast<int>(index.topics.size());
  const int width = std::min(static_cast<int>(longest) + 4, 76);
  const int top = (rows - count - 2) / 2 + 1;
  const int left = (78 - width) / 2 + 1;
  const ColorPair colors = CurrentColors[kHelpTextSlot - 1];
  picker::SetPickColors(colors.fg, colors.bg, colors.bg, colors.fg);
  picker::SetPickWindow(left, top, left + width - 1, top + std::max(count, 1) + 1, 1,
                        "EDITOR HILFE MENÜ"_cp437);
  if (count == 0) {
    // Nothing to choose: the empty menu until a key.
    screen::WindowRec under;
    const picker::PickWindowRec& w = picker::PickWindow;
    screen::SaveScreenRect(under, w.left + 1, w.top + 1, w.right + 1, w.bottom + 1);
    const std::uint8_t say = screen::SayColor;
    screen::SayColor = SlotAttr(kHelpTextSlot);
    screen::DrawBox(w.left + 1, w.top + 1, w.right + 1, w.bottom + 1, 1, w.title);
    screen::SayColor = say;
    support::WaitKey();
    screen::RestoreScreenRect(under);
  } else {
    std::int16_t chosen = 1;
    for (;;) {
      // Entries are numbered from 1, the vector from 0, hence n - 1. `chosen` is handed in again
      // after each topic, and a result below 1 ends the menu.
      chosen = picker::PickList(
          [&](std::int32_t n) {
            return MenuEntry(index.topics[static_cast<std::size_t>(n - 1)].title, longest);
          },
          1, count, chosen);
      if (chosen < 1) break;
      ShowTopic(index.topics[static_cast<std::size_t>(chosen - 1)], index);
    }
  }
  picker::PickWindow = saved;
}

}  // namespace

std::string FindHelpFile(const std::string& name) {
  bool exists = false;
  if (FileExists(name, exists) == 0 && exists) return name;
  const std::string path = platform::Current().environment().Get("PATH");
  std::size_t at = 0;
  // For "/usr/bin:/opt" (13 characters) `at` runs 0, 9, 14 and the loop ends. An empty PATH makes
  // one pass, whose empty entry is skipped.
  while (at <= path.size()) {
    std::size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    const std::string directory = path.substr(at, end - at);
    at = end + 1;
    if (directory.empty()) continue;
    const std::string candidate =
        directory + (directory.back() == '/' || directory.back() == '\\' ? "" : "/") + name;
    if (FileExists(candidate, exists) == 0 && exists) {
      // A hit in PATH comes back as a full path, a hit on the plain name just as it was given.
      return platform::Current().files().FullPath(candidate);
    }
  }
  return std::string();
}

void HelpCommand() {
  // The block is only tested and then held until the function returns; the topics themselves live
  // in `index`.
  platform::HeapBlock table(kTopicTable);
  if (!table) return ShowMessage("Speicher ungenügend für Hilfe-Dateizugriff."_cp437);
  const std::string found = FindHelpFile(Settings.help_file);
  if (found.empty()) return ShowMessage("Hife-Datei nicht gefunden: " + Settings.help_file);
  // The place found is kept in the settings, so the next call tries it before searching PATH.
  Settings.help_file = found;
  std::string bytes;
  bool opened = false;
  const int rc = ReadHelp(found, bytes, opened);
  if (!opened) {
    screen::MessageBox("Hilfe-Datei nicht geöffnet, Fehler Nr. "_cp437 + std::to_string(rc), "");
    return;
  }
  HelpIndex index;
  // An error from reading or closing takes the place of a parse result. The topic limit leaves two
  // rows for the menu's frame: 25 rows allow 23 topics.
  const int parsed =
      rc != 0 ? rc : ParseHelpFile(bytes, static_cast<std::size_t>(ScreenRows() - 2), index);
  if (parsed != 0) {
    screen::MessageBox("Editor-Hilfe-Datei nicht lesbar, Fehler Nr. " + std::to_string(parsed), "");
    return;
  }
  HelpMenu(index);
  DrawText();
}

}  // namespace editor
