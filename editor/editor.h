// The text editor: a full-screen, line-oriented editor for memo texts,
// driven by control keys, the ^K, ^Q and ^O prefixes and the PC keys. The
// memo store reaches it through the EditText slot of EngineHooks, which
// StartEditor fills; the text is the memo store's line table.
#pragma once

#include "editor/commands.h"
#include "editor/edit_text.h"
#include "editor/editor_startup.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/key_map.h"
