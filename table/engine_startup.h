// Start-up of the table engine.
#pragma once

namespace table {

// Runs after the error services and before the index engine, the memo
// store and the editor fill their slots: clears every hook slot (DbError
// becomes the error screen), frees the work areas and makes area 1
// current, resets the busy indicator and the engine switches, fills the
// engine's own slots, and puts the engine's end-of-program handler
// (CloseDatabases) in front of the chain.
void StartTableEngine();

}  // namespace table
