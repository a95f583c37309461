// Start-up of the text editor.
#pragma once

namespace editor {

// The key map, both modes' windows and colours at their defaults, and
// EditText in the EditText slot of EngineHooks, through which the memo
// store edits notes.
void StartEditor();

}  // namespace editor
