/*
 * Moves text between disk files and the shared memo line table. Loading reads all bytes, lets a
 * scanner split them into lines and only then fills the table. Saving turns the lines back into
 * bytes and hands them to SaveFileBytes, which first writes a temporary file in the target's
 * directory and replaces the target as its last step. Functions returning int give 0 or an error
 * code, and callers stop at the first failure, deleting temporary files already made.
 */
#include "editor/text_file.h"

#include <string_view>
#include <utility>
#include <vector>

#include "editor/text_store.h"
#include "forms/text.h"
#include "memo/dbt_format.h"
#include "memo/line_scanner.h"
#include "memo/memo_lines.h"
#include "platform/platform.h"

namespace editor {
namespace {

constexpr std::size_t kPiece = 4096;
constexpr int kMaxTemporaryNames = 1000;

platform::FileSystem& Files() {
  return platform::Current().files();
}

std::size_t LastComponent(const std::string& name) {
  const std::size_t separator = name.find_last_of("\\/");
  // The index after the last separator: 4 for "dir/a.txt", 0 for a bare name.
  return separator == std::string::npos ? 0 : separator + 1;
}

// The file's bytes, read whole.
int ReadWhole(const std::string& name, std::string& bytes) {
  platform::FileHandle h = platform::kNoHandle;
  if (const int rc = Files().Open(name, platform::Access::kRead, platform::Share::kDenyNone, h);
      rc != 0) {
    return rc;
  }
  int rc = 0;
  for (;;) {
    char piece[kPiece];
    std::size_t got = 0;
    rc = Files().Read(h, piece, sizeof piece, got);
    // A read error and the end of the file both leave the loop, so the handle is closed either
    // way. After an error bytes may hold part of the file, so callers must test the result first.
    if (rc != 0 || got == 0) break;
    bytes.append(piece, got);
  }
  const int closed = Files().Close(h);
  return rc != 0 ? rc : closed;
}

}  // namespace

std::string LinesBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::string line : lines) {
    const std::size_t mark = SoftMark(line);
    // A soft-broken line loses only its mark and keeps its blanks; trailing blanks go only from
    // the other lines. With word wrap off SoftMark finds nothing, so each line then ends with CR
    // LF.
    if (mark != std::string::npos) {
      line.erase(mark, 1);
      bytes += line + memo::dbt::kSoftCR + memo::dbt::kLF;
    } else {
      // For a line of blanks only, npos + 1 wraps to 0 and the whole line is erased.
      line.erase(line.find_last_not_of(' ') + 1);
      bytes += line + memo::dbt::kCR + memo::dbt::kLF;
    }
  }
  return bytes;
}

namespace {

// The lines as the file holds them.
std::string TextBytes() {
  std::vector<std::string> lines;
  for (int n = 1; n <= LineCount(); ++n) lines.push_back(LineText(n));
  return LinesBytes(lines);
}

// A name in the directory of `name` that no file has yet.
int TemporaryName(const std::string& name, std::string& temporary) {
  const std::string directory = name.substr(0, LastComponent(name));
  // Tries ~EDIT0.TMP to ~EDIT999.TMP; if all are taken, the caller gets kFileExists.
  for (int n = 0; n < kMaxTemporaryNames; ++n) {
    temporary = directory + "~EDIT" + std::to_string(n) + ".TMP";
    bool exists = false;
    if (const int rc = FileExists(temporary, exists); rc != 0) return rc;
    if (!exists) return 0;
  }
  return platform::dos::kFileExists;
}

// Writes bytes as a new file named temporary, forced to disk and closed;
// after a failure the file is gone again.
int WriteNewFile(const std::string& temporary, const std::string& bytes) {
  platform::FileHandle h = platform::kNoHandle;
  // A failed Create returns before the Delete below, which is meant only for a file made here.
  if (const int rc = Files().Create(temporary, platform::Share::kExclusive, h); rc != 0) return rc;
  int rc = 0;
  for (std::size_t at = 0; rc == 0 && at < bytes.size(); at += kPiece) {
    const std::string_view piece = std::string_view(bytes).substr(at, kPiece);
    std::size_t written = 0;
    rc = Files().Write(h, piece.data(), piece.size(), written);
    // Bytes go out in pieces, 10000 as 4096, 4096 and 1808; a short write without an error code
    // counts as a full disk.
    if (rc == 0 && written != piece.size()) rc = platform::dos::kDiskFull;
  }
  if (rc == 0) rc = Files().Commit(h);
  // The handle is closed even after a failure, and before the Delete. The close's own error counts
  // only if nothing failed earlier.
  const int closed = Files().Close(h);
  if (rc == 0) rc = closed;
  if (rc != 0) Files().Delete(temporary);
  return rc;
}

// Writes bytes as a new file beside `name`, named in temporary.
int WriteBeside(const std::string& name, const std::string& bytes, std::string& temporary) {
  if (const int rc = TemporaryName(name, temporary); rc != 0) return rc;
  return WriteNewFile(temporary, bytes);
}

// Puts the new file temporary over `name`; after a failure it is gone.
int PutOver(const std::string& temporary, const std::string& name) {
  const int rc = Files().Replace(temporary, name);
  if (rc != 0) Files().Delete(temporary);
  return rc;
}

}  // namespace

int ReadFileLines(const std::string& name, std::vector<std::string>& lines) {
  std::string bytes;
  if (const int rc = ReadWhole(name, bytes); rc != 0) return rc;
  // A soft-broken line keeps room for its mark.
  const bool marks = memo::SoftBreakMarks;
  // With marks on, text is split at 253 characters, so that the mark added below brings a line to
  // 254 (kMaxLine) at most.
  memo::MemoLineScanner scanner(marks ? kMaxLine - 1 : kMaxLine);
  std::vector<memo::ScannedLine> scanned;
  scanner.Scan(bytes, scanned);
  memo::ScannedLine rest;
  if (scanner.Rest(rest)) scanned.push_back(std::move(rest));
  lines.clear();
  for (memo::ScannedLine& line : scanned) {
    if (line.soft && marks) line.text.push_back(memo::kSoftBreakMark);
    lines.push_back(std::move(line.text));
  }
  return 0;
}

LoadResult LoadTextFile(const std::string& name, int& error) {
  memo::MemoLines.FreeLines();
  std::vector<std::string> lines;
  error = ReadFileLines(name, lines);
  if (error != 0) return LoadResult::kReadError;
  if (lines.size() > memo::MemoLines.Capacity()) return LoadResult::kTooManyLines;
  std::size_t n = 0;
  for (const std::string& line : lines) {
    ++n;
    // Empty lines are not stored, since a line without storage reads as empty.
    if (!line.empty() && !memo::MemoLines.SetLine(n, line)) {
      memo::MemoLines.FreeLines();
      return LoadResult::kNoMemory;
    }
  }
  // An empty file yields no lines, but the document must have at least one.
  memo::MemoLineCount = static_cast<std::uint16_t>(n > 1 ? n : 1);
  return LoadResult::kLoaded;
}

std::string BackupName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A dot counts only within the last component: "a.b/x.txt" gives "a.b/x.BAK", but "a.b/readme"
  // gives "a.b/readme.BAK".
  const bool has_extension = dot != std::string::npos && dot >= LastComponent(name);
  return (has_extension ? name.substr(0, dot) : name) + ".BAK";
}

int FileExists(const std::string& name, bool& exists) {
  exists = false;
  platform::FileHandle h = platform::kNoHandle;
  const int rc = Files().Open(name, platform::Access::kRead, platform::Share::kDenyNone, h);
  // Only this code means the file is missing; any other failure goes to the caller, so that a file
  // that cannot be opened is not taken for absent.
  if (rc == platform::dos::kFileNotFound) return 0;
  if (rc != 0) return rc;
  exists = true;
  return Files().Close(h);
}

int SaveTextFile(const std::string& name, bool backup) {
  return SaveFileBytes(name, TextBytes(), backup);
}

int SaveFileBytes(const std::string& name, const std::string& bytes, bool backup) {
  bool exists = false;
  if (const int rc = FileExists(name, exists); rc != 0) return rc;
  // The backup is named after the file as it is found (its case on disk).
  const std::string backup_name = BackupName(Files().FullPath(name));
  const bool keep_old = backup && exists && forms::UpperText(backup_name) != forms::UpperText(name);
  std::string old_bytes;
  if (keep_old) {
    if (const int rc = ReadWhole(name, old_bytes); rc != 0) return rc;
  }
  std::int64_t free = 0;
  // Both copies exist beside the old file for a while, so their sizes are added: 5000 new and 3000
  // old bytes need more than 8000 free. If the free space cannot be found out, saving goes on and
  // the writes report a full disk.
  if (Files().FreeSpace(name, free) == 0 &&
      static_cast<std::int64_t>(bytes.size() + old_bytes.size()) >= free) {
    return kTooLittleRoom;
  }
  std::string text_file;
  // The new text is completely on disk before the backup is touched. If the backup then fails,
  // this file is deleted and the one under name has not been changed.
  if (const int rc = WriteBeside(name, bytes, text_file); rc != 0) return rc;
  if (keep_old) {
    std::string backup_file;
    int rc = WriteBeside(name, old_bytes, backup_file);
    if (rc == 0) rc = PutOver(backup_file, backup_name);
    if (rc != 0) {
      Files().Delete(text_file);
      return rc;
    }
  }
  return PutOver(text_file, name);
}

}  // namespace editor
