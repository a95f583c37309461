/*
 * Puts the editor's shared state at its defaults and enters EditText in the engine's hook table; a
 * second call discards windows, colours and settings changed since.
 */
#include "editor/editor_startup.h"

#include "editor/edit_text.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/file_mode.h"
#include "editor/key_map.h"
#include "editor/settings.h"
#include "table/engine_hooks.h"

namespace editor {

void StartEditor() {
  SetDefaultKeyMap();
  ResetEditorWindows();
  Ed = EditorState{};
  Settings = EditorSettings{};
  DefaultFileExtension = "TXT";
  NextLoadOffer.clear();
  EscapeAsks = true;
  table::EngineHooks.EditText = EditText;
}

}  // namespace editor
