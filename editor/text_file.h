// Text files in the line table: loading one whole, and saving the text so
// that the file under its name is always either the old one or the new
// one, whatever fails on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

enum class LoadResult : std::uint8_t {
  kLoaded,
  kReadError,     // the DOS code is in the error number given
  kTooManyLines,  // more lines than the line table holds
  kNoMemory,      // a line could not be stored
};

// Replaces the text by the file's lines: CR LF, a lone CR or a lone LF
// end a line, 8Dh 0Ah ends one with a soft break (marked with the
// SoftBreakMark while SoftBreakMarks is on), the first 1Ah ends the file.
// A line longer than a line may be is split, never cut. Anything but
// kLoaded leaves the text empty: a file is edited whole or not at all.
LoadResult LoadTextFile(const std::string& name, int& error);

// The file's lines as LoadTextFile takes them, split the same way; 0 or
// the DOS code of the failure.
int ReadFileLines(const std::string& name, std::vector<std::string>& lines);

// The lines as a text file holds them: each without trailing blanks and
// with CR LF, a soft-broken one (SoftBreakMark, word wrap on) without its
// mark and with 8Dh 0Ah.
std::string LinesBytes(const std::vector<std::string>& lines);

// The name without the extension of its last path component, plus ".BAK".
std::string BackupName(const std::string& name);

// Whether the file exists: 0 and exists, or the DOS code of the test.
int FileExists(const std::string& name, bool& exists);

// Writes the text as the file `name`: every line without trailing blanks
// and with CR LF (a soft-broken line without its mark and with 8Dh 0Ah).
// The text goes to a new file in the same directory first (every write,
// the commit and the close checked); with `backup` an existing file's
// bytes are then kept as the backup file (BackupName), through a second
// new file put over it; last the new file is put over the name in one
// step. Returns 0
// or the DOS code of the first failure; after a failure the file and
// its backup are as they were before (the backup may hold the old file's
// text already) and no new file is left behind. kTooLittleRoom, without
// a byte written, when the file system has too little room.
inline constexpr int kTooLittleRoom = 39;  // DOS: "insufficient disk space"
int SaveTextFile(const std::string& name, bool backup);
// SaveTextFile for the given bytes (a block written to a file).
int SaveFileBytes(const std::string& name, const std::string& bytes, bool backup);

}  // namespace editor
