// DOS-like file services. Every call returns a DOS error number (0 =
// success); errno values map through one table (ENOENT 2, ENOTDIR 3,
// EMFILE 4, EACCES/EPERM 5, EBADF 6, ENOMEM 8, EROFS 19, ENOSPC 101 ...).
//
// Names: a leading drive letter ("C:") is dropped, '\' and '/' both
// separate directories, and an existing file or directory is found without
// regard to case ("KAMBRI.msk" opens KAMBRI.MSK). A new file is created
// with its name as written. Names are never cut to DOS lengths and never
// upper-cased.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// DOS error numbers the platform returns.
namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kWriteProtected = 19;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kLockViolation = 33;
inline constexpr int kFileExists = 80;
inline constexpr int kReadFault = 100;         // run-time "disk read error"
inline constexpr int kDiskFull = 101;          // run-time "disk write error"
inline constexpr int kDeviceWriteFault = 160;  // run-time "device write fault"
}  // namespace dos

// The DOS errno translation shared by every backend.
int DosErrorFromErrno(int err);

enum class Access : std::uint8_t { kRead, kWrite, kReadWrite };
// kExclusive locks the file against every other opener (another copy of the
// program gets kSharingViolation); kDenyNone shares it.
enum class Share : std::uint8_t { kDenyNone, kExclusive };

using FileHandle = int;
inline constexpr FileHandle kNoHandle = -1;

// File attribute bits of a directory search.
enum Attribute : std::uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

struct DirEntry {
  std::string name;  // as stored on disk
  std::uint8_t attributes = 0;
  std::int64_t size = 0;
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// State of a FindFirst/FindNext search.
class DirSearch {
 public:
  virtual ~DirSearch() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Open(const std::string& name, Access access, Share share, FileHandle& out) = 0;
  // Creates or truncates (read/write, exclusive while open when asked).
  virtual int Create(const std::string& name, Share share, FileHandle& out) = 0;
  virtual int Close(FileHandle h) = 0;
  // Reads up to count bytes; got < count at the end of the file is no error.
  virtual int Read(FileHandle h, void* buffer, std::size_t count, std::size_t& got) = 0;
  // A short write (written < count) with result 0 is the DOS sign of a
  // full disk; callers treat it as kDiskFull.
  virtual int Write(FileHandle h, const void* buffer, std::size_t count, std::size_t& written) = 0;
  virtual int Seek(FileHandle h, std::int64_t offset) = 0;
  virtual int Tell(FileHandle h, std::int64_t& offset) = 0;
  virtual int Size(FileHandle h, std::int64_t& size) = 0;
  // Cuts the file at the current position.
  virtual int Truncate(FileHandle h) = 0;
  // Forces the file's data to disk.
  virtual int Commit(FileHandle h) = 0;
  virtual int Duplicate(FileHandle h, FileHandle& out) = 0;

  virtual int Delete(const std::string& name) = 0;
  // Renames a file; an existing target is not replaced (kAccessDenied).
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Renames the file from over the file to in one step, replacing it when
  // it exists: there is no moment without a file named to, and on failure
  // both stay as they were. Meant only for saving a file through a
  // temporary one in the same directory; a directory as to is refused.
  virtual int Replace(const std::string& from, const std::string& to) = 0;
  virtual int MakeDir(const std::string& name) = 0;
  virtual int RemoveDir(const std::string& name) = 0;
  virtual int ChangeDir(const std::string& name) = 0;
  // Current directory as DOS answers it: "C:\" + path with '\'
  // separators. Only its drive letter is shown (the browse status line);
  // messages name files by FullPath.
  virtual std::string CurrentDir() = 0;
  // Absolute name of a file as the user finds it on this system: '/' and
  // the path from the root with '/' separators (the case on disk for the
  // parts that exist, as given for the others). Opened files keep this
  // name, so every message that shows one shows a path that exists.
  virtual std::string FullPath(const std::string& name) = 0;
  // Free bytes on the file system that holds the named file or directory.
  virtual int FreeSpace(const std::string& name, std::int64_t& bytes) = 0;

  // Directory search: pattern with DOS wildcards ('*', '?') in its last
  // component; attributes as DOS: hidden, system and directory entries are
  // listed only when asked for. kNoMoreFiles ends the search.
  virtual int FindFirst(const std::string& pattern, std::uint8_t attributes,
                        std::unique_ptr<DirSearch>& search, DirEntry& entry) = 0;
  virtual int FindNext(DirSearch& search, DirEntry& entry) = 0;

  // Read-only data files shipped with the program (COLOR.LIB, ...): when
  // a file opened for reading is not found as named and the name has no
  // directory part, it is looked up here.
  void SetDataDir(std::string dir) { data_dir_ = std::move(dir); }
  const std::string& DataDir() const { return data_dir_; }

 private:
  std::string data_dir_;
};

// Real files of the host (terminal backend, kambri-tool), their data
// directory the one HostDataDir names.
std::unique_ptr<FileSystem> MakeHostFileSystem();

// Where the shipped read-only files are: $KAMBRI_DATA when set; else
// share/kambri beside the directory of the running program, as both the
// build tree (app/kambri, share/kambri) and an installation (PREFIX/bin,
// PREFIX/share/kambri) lay them out, when it exists; else the build's.
std::string HostDataDir();

}  // namespace platform
