/*
 * Decides whether a name can serve as a file by trying it on the file system instead of checking
 * its characters. A file that is found settles the question. Otherwise the directory part is
 * probed, then an empty file is created, closed and deleted again. DeleteFile is both the last
 * step of that trial and a call of its own, and it reports through support::ErrorResult.
 */
#include "table/valid_file_name.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"

namespace table {
namespace {

constexpr std::uint8_t kAnyFile =
    platform::kReadOnly | platform::kHidden | platform::kSystem | platform::kArchive;

bool NotFound(int rc) {
  return rc == platform::dos::kFileNotFound || rc == platform::dos::kPathNotFound ||
         rc == platform::dos::kNoMoreFiles;
}

// The directory part exists or could be made (it is removed again).
bool DirectoryUsable(platform::FileSystem& files, const std::string& directory) {
  const std::string current = files.CurrentDir();
  // Entering the directory comes first, so RemoveDir below can only hit a directory that this call
  // has just made.
  if (files.ChangeDir(directory) == 0) {
    files.ChangeDir(current);
    return true;
  }
  if (files.MakeDir(directory) != 0) return false;
  files.RemoveDir(directory);
  return true;
}

}  // namespace

bool ValidFileName(std::string_view given) {
  std::string name = support::TrimRight(given);
  name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  if (name.empty() || name.find(' ') != std::string::npos) return false;

  platform::FileSystem& files = platform::Current().files();
  std::unique_ptr<platform::DirSearch> search;
  platform::DirEntry entry;
  const int rc = files.FindFirst(name, kAnyFile, search, entry);
  if (rc == 0) return true;
  if (!NotFound(rc)) {
    support::RaiseError(rc, "No more DOS file handles available [ValidFileName(" + name + ")]");
    return false;
  }

  // A separator at position 0 means the root, which needs no probe: "\X.DBF" skips it,
  // "DATA\X.DBF" probes "DATA".
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string::npos && separator != 0 &&
      !DirectoryUsable(files, name.substr(0, separator))) {
    return false;
  }
  platform::FileHandle file = platform::kNoHandle;
  if (files.Create(name, platform::Share::kDenyNone, file) != 0) return false;
  files.Close(file);
  DeleteFile(name);
  // DeleteFile sets ErrorResult to 0 before it deletes, so an error left by earlier code cannot
  // turn this answer false.
  return support::ErrorResult == 0;
}

void DeleteFile(std::string_view name) {
  support::ErrorResult = 0;
  const std::string file(name);
  const int rc = platform::Current().files().Delete(file);
  if (rc != 0) support::RaiseError(rc, "Fehler beim Löschen von "_cp437 + file);
}

}  // namespace table
