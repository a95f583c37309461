/*
 * Connects the text in the line table with a file on disk. OpenTextFile names and loads the text
 * at the start of a run; the load and save commands work on it later. Names get the default
 * extension and become full paths before they are checked, and Ed.file_name then holds either such
 * a path or kNoName, which makes SaveText ask for a name. Ed.modified decides whether a save is
 * needed and stays set when one fails.
 */
#include "editor/file_mode.h"

#include <utility>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/file_notice.h"
#include "editor/input_prompt.h"
#include "editor/text_file.h"
#include "editor/text_store.h"
#include "forms/text.h"
#include "memo/memo_lines.h"
#include "picker/pick_file.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "report/report_form.h"
#include "screen/message_box.h"
#include "support/text.h"

namespace editor {
namespace {

constexpr std::size_t kDisplayWidth = 12;
const std::string kUnusableName = ";ist ein unzulässiger DOS Dateiname, "_cp437 +
                                  "oder gerät mit einem Unterverzeichnisnamen in Konflikt."_cp437;
const std::string kNotLoadedWhole =
    " Zeilen zulässig;Datei nicht vollständig eingeladen.;Taste drücken... CENTERTEXT"_cp437;

bool HasWildcard(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

void InvalidName(const std::string& name) {
  ShowMessage(name + " ungültiger Dateiname. "_cp437);
}

// Whether a file of that name can be made: it is made and deleted again.
bool NameUsable(const std::string& name) {
  // Call this only for a name that does not exist yet, as the callers do: the probe ends by
  // deleting the file.
  platform::FileSystem& files = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  if (files.Create(name, platform::Share::kExclusive, h) != 0) return false;
  const bool closed = files.Close(h) == 0;
  // Delete stands first in the condition so that the probe file is removed even when closing it
  // failed.
  return files.Delete(name) == 0 && closed;
}

bool Reserved(const std::string& name) {
  // Compares just the last part of the path in capitals, so "C:\DOC\noname.txt" is reserved in any
  // directory.
  const std::size_t separator = name.find_last_of("\\/");
  return forms::UpperText(name.substr(separator == std::string::npos ? 0 : separator + 1)) ==
         "NONAME.TXT";
}

bool Load(const std::string& name) {
  int error = 0;
  LoadResult result = LoadResult::kLoaded;
  {
    // The inner block ends the notice's life before a result message is shown.
    const FileNotice notice(FileNotice::kReading, name);
    result = LoadTextFile(name, error);
  }
  switch (result) {
    case LoadResult::kLoaded:
      return true;
    case LoadResult::kReadError:
      ShowMessage("Blockdatei-Lesefehler");
      return false;
    case LoadResult::kTooManyLines:
      screen::MessageBox("Höchstens "_cp437 + std::to_string(MaxLines()) + kNotLoadedWhole, "");
      return false;
    case LoadResult::kNoMemory:
      ShowMessage("Ungenügend Speicherplatz zum Blocklesen. "_cp437);
      return false;
  }
  return false;
}

// The name a nameless text is saved under; empty when the user gave none,
// or when NOCREATE allows no new file.
std::string SaveAsName() {
  if (Ed.no_create) {
    ShowMessage("Dateierstellung nicht zulässig."_cp437);
    return std::string();
  }
  return AskWriteName("Sichern als:", "");
}

}  // namespace

// Asks until the name is acceptable or the answer is empty, which means the user gave up. A
// refused answer is offered again for correction.
std::string AskWriteName(std::string_view prompt, const std::string& offered) {
  std::string shown = offered;
  for (;;) {
    const std::string answer = AskText(prompt, shown);
    if (answer.empty()) return answer;
    shown = answer;
    // Completed before the checks, so that they test the very file that would be written.
    const std::string name = platform::Current().files().FullPath(
        support::DefaultExtension(answer, DefaultFileExtension));
    bool exists = false;
    if (Reserved(name) || report::ProtectedFileName(name)) {
      ShowMessage(name + ";ist eine reservierte Bezeichnung.");
    } else if (FileExists(name, exists) != 0 || (!exists && !NameUsable(name))) {
      ShowMessage(name + kUnusableName);
    } else if (!exists ||
               Ask("Datei " + name + " existiert. Überschreiben [J/N] ?"_cp437, "JN\x1B") == 'J') {
      return name;
    }
  }
}

std::string DisplayName() {
  const std::string& name = Ed.file_name;
  const std::size_t separator = name.find_last_of("\\/");
  // Cut or padded to exactly 12 characters, the width of the status field: "C:\TEXT\brief.txt"
  // gives "BRIEF.TXT" and three blanks.
  std::string shown = forms::UpperText(
      name.substr(separator == std::string::npos ? 0 : separator + 1).substr(0, kDisplayWidth));
  shown.resize(kDisplayWidth, ' ');
  return shown.substr(0, kDisplayWidth);
}

bool OpenTextFile(const std::string& given) {
  std::string name = forms::TrimLeft(forms::TrimRight(given));
  if (HasWildcard(name)) name = picker::PickFile(name);
  // No name, or a file picker left without a choice, starts a nameless text and not an error.
  if (name.empty()) {
    Ed.file_name = kNoName;
    return true;
  }
  name =
      platform::Current().files().FullPath(support::DefaultExtension(name, DefaultFileExtension));
  bool exists = false;
  // A name that does not exist is accepted if it could be created; the run then starts with an
  // empty text under that name.
  if (FileExists(name, exists) != 0 || (!exists && !NameUsable(name))) {
    InvalidName(name);
    return false;
  }
  Ed.file_name = name;
  return !exists || Load(name);
}

bool SaveModifiedText() {
  // An unchanged text counts as saved, so true does not mean that a file was written.
  return !Ed.modified || SaveText();
}

bool SaveText() {
  const bool nameless = Ed.file_name == kNoName;
  const std::string name = nameless ? SaveAsName() : Ed.file_name;
  // A text the user gave no name stays in the editor.
  if (name.empty()) return false;
  int rc = 0;
  {
    const FileNotice notice(FileNotice::kWriting, name);
    rc = SaveTextFile(name, !Ed.no_backup);
  }
  if (rc == kTooLittleRoom) {
    ShowMessage("Speichermedium voll.");
    return false;
  }
  if (rc != 0) {
    ShowMessage("Schreibfehler aktive Datei.");
    return false;
  }
  // Reached only after a complete write, so after a failure the text still counts as changed.
  Ed.modified = false;
  // The new name is taken over only now; after a failed first save the text stays nameless and the
  // next save asks again.
  if (nameless) {
    Ed.file_name = name;
    StatusName = DisplayName();
    DrawStatus();
  }
  return true;
}

void SaveCommand() {
  if (Ed.file_mode) SaveModifiedText();
}

void LoadCommand() {
  if (!Ed.file_mode) return;
  std::string offered = Ed.file_name == kNoName ? std::string() : Ed.file_name;
  // The prepared offer is used once: the exchange empties it, and later calls offer the current
  // file again.
  if (!NextLoadOffer.empty()) offered = std::exchange(NextLoadOffer, std::string());
  std::string name = AskText("Dateiaufruf:", offered);
  if (name.empty()) return;
  // Comes before the wildcard test, so a pattern without an extension is searched with the default
  // one.
  name = support::DefaultExtension(name, DefaultFileExtension);
  if (HasWildcard(name)) name = picker::PickFile(name);
  if (name.empty()) return;
  name = platform::Current().files().FullPath(name);
  // With NOCREATE just the current file may be loaded again. Full paths are compared, so the name
  // must be expanded first.
  if (Ed.no_create && name != Ed.file_name) {
    return ShowMessage("Dateierstellung unmöglich außer "_cp437 + forms::TrimRight(Ed.file_name));
  }
  if (Ed.modified) {
    const std::string shown = forms::TrimRight(DisplayName());
    const std::uint8_t answer = Ask("Dateisicherung:" + shown + "? [J/N]", "JN\x1B");
    // Esc gives up the load and keeps the text.
    if (answer != 'J' && answer != 'N') return;
    // The text is given up only once it is saved, or by the user's N.
    if (answer == 'J' && !SaveText()) {
      ShowMessage("Schreibfehler " + shown);
      return;
    }
  }
  bool exists = false;
  // Asked before anything in the editor is touched, so an invalid name leaves the current text as
  // it was.
  if (FileExists(name, exists) != 0) return InvalidName(name);
  if (!exists) {
    if (Ask(name + " nicht gefunden;Neue Datei erstellen? [J/N] CENTERTEXT", "JN") != 'J') return;
    if (!NameUsable(name)) return InvalidName(name);
    // A new file starts without the old lines; an existing one is filled by Load below.
    memo::MemoLines.FreeLines();
  }
  // A file that cannot be loaded whole leaves an empty text without a
  // name, so that nothing is ever saved over it.
  Ed.file_name = !exists || Load(name) ? name : kNoName;
  Ed.modified = false;
  // The old block's lines and columns belong to the text just replaced.
  Ed.block = TextBlock{};
  // Line and column 1 are valid in a text of any length, which keeps the cursor inside a shorter
  // file.
  Ed.line = Ed.top = Ed.column = Ed.first_column = 1;
  // Must follow the change of Ed.file_name, from which the shown name is built.
  StatusName = DisplayName();
  DrawStatus();
}

}  // namespace editor
