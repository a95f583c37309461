/*
 * Brings a file's lines into the text as the marked block and writes the marked block out to a
 * file. Reading asks for a name, loads the lines, trims them to the room left in the line table
 * and hands them to InsertParts; writing takes its text from BlockParts and saves the bytes. The
 * name each command used last is passed to its next prompt.
 */
#include "editor/block_files.h"

#include <vector>

#include "editor/blocks.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/file_mode.h"
#include "editor/file_notice.h"
#include "editor/input_prompt.h"
#include "editor/text_file.h"
#include "editor/text_store.h"
#include "picker/pick_file.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"
#include "support/text.h"

namespace editor {
namespace {

std::string Directory(const std::string& name) {
  const std::size_t separator = name.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

// The file ^K R reads: empty when none was chosen.
std::string ChooseBlockFile() {
  std::string name = AskText("Blockaufruf:", LastBlockFile);
  if (name.empty()) return name;
  name = support::DefaultExtension(name, DefaultFileExtension);
  if (name.find_first_of("*?") != std::string::npos) name = picker::PickFile(name);
  if (name.empty()) return name;
  name = platform::Current().files().FullPath(name);
  // Remembered before the existence test, so a mistyped name is still there for the next prompt
  // when the picker is left without a choice.
  LastBlockFile = name;
  bool exists = false;
  // The picker opens only when the test itself worked and found no file; after a failed test the
  // name goes on to ReadFileLines, whose result decides.
  if (FileExists(name, exists) == 0 && !exists) {
    const std::string picked = picker::PickFile(Directory(name) + "*.*");
    if (picked.empty()) return picked;
    name = platform::Current().files().FullPath(picked);
    LastBlockFile = name;
  }
  return name;
}

}  // namespace

void ReadBlockCommand() {
  if (Ed.no_edit || !Ed.insert) return;
  const std::string name = ChooseBlockFile();
  if (name.empty()) return;
  std::vector<std::string> lines;
  int rc = 0;
  {
    const FileNotice notice(FileNotice::kReading, name);
    rc = ReadFileLines(name, lines);
  }
  if (rc != 0) {
    screen::MessageBox("Blockdatei-Lesefehler", "\x1B");
    return;
  }
  if (lines.empty()) return;
  // The rest of the cursor line stays on a line of its own behind
  // several lines read.
  const bool rest = static_cast<std::size_t>(Ed.column - 1) < LineText(Ed.line).size();
  if (lines.size() > 1 && rest) lines.emplace_back();
  // The first line read shares the cursor line, hence one more than the free lines: with 98 of 100
  // lines used, three fit.
  const std::size_t room = static_cast<std::size_t>(MaxLines() - LineCount()) + 1;
  const bool cut = lines.size() > room;
  if (cut) {
    // The empty part that takes the rest of the cursor line needs one of these places itself.
    lines.resize(rest ? room - 1 : room);
    if (rest) lines.emplace_back();
  }
  if (!InsertParts(lines, true)) return;
  if (cut) {
    screen::MessageBox("Höchstens "_cp437 + std::to_string(MaxLines()) +
                           " Zeilen zulässig;Datei nicht vollständig eingeladen.;"
                           "Taste drücken... CENTERTEXT"_cp437,
                       "");
  }
}

void WriteBlockCommand() {
  if (!Ed.block.marked || Ed.no_edit) return;
  const std::string name = AskWriteName("Blocksicherung:", LastWrittenFile);
  if (name.empty()) return;
  std::vector<std::string> parts = BlockParts();
  // A block of whole lines ends with its last line break.
  if (parts.size() > 1 && parts.back().empty() && Ed.block.end_column == kWholeLines) {
    // BlockParts gives two whole lines as "a", "b" and ""; the empty part would add a blank line
    // to the file.
    parts.pop_back();
  }
  int rc = 0;
  {
    const FileNotice notice(FileNotice::kWriting, name);
    rc = SaveFileBytes(name, LinesBytes(parts), false);
  }
  if (rc == kTooLittleRoom) return ShowMessage("Speichermedium voll.");
  if (rc != 0) return ShowMessage("Schreibfehler aktive Datei.");
  LastWrittenFile = name;
}

}  // namespace editor
