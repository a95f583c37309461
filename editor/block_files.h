// The block's files: reading a file into the text as the block, and
// writing the block to a file.
#pragma once

#include <string>

namespace editor {

// ^K R (insert mode, not "NOEDIT"): asks "Blockaufruf:" (offering the last
// block file), chooses through the file picker a name with '*' or '?' or
// one no file has (all files of its directory), and inserts the file's
// lines at the cursor as the marked block. Long lines are split, never
// cut; a file longer than the line table allows is read up to the limit,
// and the message says so.
void ReadBlockCommand();
// ^K W (a marked block, not "NOEDIT"): asks "Blocksicherung:" for a name
// the block may be written to (AskWriteName) and writes the block there,
// every line ending with CR LF, through a new file put over the name, so
// that a failed write leaves the old file as it was and says so.
void WriteBlockCommand();

// The name the last ^K R read or chose, and the last file ^K W wrote.
inline std::string LastBlockFile;
inline std::string LastWrittenFile;

}  // namespace editor
