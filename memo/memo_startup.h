// Start-up of the memo store.
#pragma once

namespace memo {

// Runs after the table engine's start-up: the memo text state and the
// memo window get their initial values, and the memo slots of EngineHooks
// are filled.
void StartMemoStore();

}  // namespace memo
