#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/files.h"

namespace platform {

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (DecodeUtf8(text, pos) == U'\uFFFD') return false;
  }
  return true;
}

// Names inside the program are CP437; the host's are UTF-8. A name that is
// valid UTF-8 already (a host path from the environment) passes unchanged.
std::string ToHostName(std::string_view name) {
  if (IsAscii(name) || IsValidUtf8(name)) return std::string(name);
  return Cp437ToUtf8(name);
}

// A host name the code page cannot hold stays as its UTF-8 bytes, which
// ToHostName passes back unchanged, so every listed name can be opened.
std::string FromHostName(std::string_view name) {
  if (IsAscii(name)) return std::string(name);
  bool complete = false;
  std::string converted = Utf8ToCp437(name, &complete);
  return complete && IsValidUtf8(name) ? converted : std::string(name);
}

std::string Append(const std::string& path, const std::string& part) {
  if (path.empty()) return part;
  if (path.back() == '/') return path + part;
  return path + '/' + part;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals part without regard to case.
std::optional<std::string> FindCaseless(const std::string& dir, const std::string& part) {
  DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return std::nullopt;
  const std::string wanted = FromHostName(ToHostName(part));
  std::optional<std::string> match;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (SameDosName(FromHostName(name), wanted)) {
      match = std::string(name);
      break;
    }
  }
  closedir(stream);
  return match;
}

// The host path of a DOS name, relative names below base (the current
// directory when empty). Every existing part is taken with its case on
// disk; from the first missing part on, the name is used as written.
std::string HostPath(std::string_view name, const std::string& base = {}) {
  const DosPath dos = ParseDosPath(name);
  std::string path = dos.absolute ? "/" : base;
  bool look_up = true;
  for (const auto& part : dos.parts) {
    const std::string host = ToHostName(part);
    if (part == "..") {
      path = Append(path, host);
      continue;
    }
    if (look_up) {
      const std::string exact = Append(path, host);
      if (Exists(exact)) {
        path = exact;
        continue;
      }
      if (const auto match = FindCaseless(path, part)) {
        path = Append(path, *match);
        continue;
      }
      look_up = false;
    }
    path = Append(path, host);
  }
  return path.empty() ? "." : path;
}

std::string Parent(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string CurrentHostDir() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The parts of the absolute host path, "." and ".." resolved lexically,
// each as the program names it (CP437 where the code page holds it).
std::vector<std::string> AbsoluteParts(const std::string& host_path) {
  const std::string absolute =
      host_path.starts_with("/") ? host_path : Append(CurrentHostDir(), host_path);
  std::vector<std::string> parts;
  for (const auto& part : ParseDosPath(absolute).parts) {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(FromHostName(part));
    }
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view root, char separator) {
  std::string joined(root);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

bool Matches(std::uint8_t entry_attributes, std::uint8_t wanted) {
  // Hidden, system and directory entries only when asked for (DOS rule).
  constexpr std::uint8_t kSpecial = kHidden | kSystem | kDirectory;
  return (entry_attributes & kSpecial & ~wanted) == 0;
}

class HostSearch : public DirSearch {
 public:
  std::vector<DirEntry> entries;
  std::size_t next = 0;
};

// An open handle. Its file position is kept here, so that a Seek costs no
// system call and every transfer is one pread or pwrite at the position.
// Handles duplicated from one another share the position, as duplicated
// DOS handles do. Devices and pipes, which have no position, are read and
// written where the system stands (position empty).
struct OpenFile {
  std::shared_ptr<std::int64_t> position;
};

class HostFileSystem : public FileSystem {
 public:
  HostFileSystem() { SetDataDir(HostDataDir()); }

  ~HostFileSystem() override {
    for (const auto& entry : open_) close(entry.first);
  }

  int Open(const std::string& name, Access access, Share share, FileHandle& out) override {
    out = kNoHandle;
    const DosPath dos = ParseDosPath(name);
    if (dos.parts.empty()) return dos::kFileNotFound;
    const int flags = access == Access::kRead    ? O_RDONLY
                      : access == Access::kWrite ? O_WRONLY
                                                 : O_RDWR;
    int fd = open(HostPath(name).c_str(), flags | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && access == Access::kRead && !dos.absolute &&
        dos.parts.size() == 1 && !DataDir().empty()) {
      fd = open(HostPath(name, DataDir()).c_str(), flags | O_CLOEXEC);
      if (fd < 0) errno = ENOENT;
    }
    if (fd < 0) return MissingAs(errno, PathOrFile(HostPath(name)));
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      close(fd);
      return dos::kAccessDenied;
    }
    return Adopt(fd, share, out);
  }

  int Create(const std::string& name, Share share, FileHandle& out) override {
    out = kNoHandle;
    if (ParseDosPath(name).parts.empty()) return dos::kPathNotFound;
    // Truncated only once the lock is held, so a file another copy of the
    // program has open is left as it is.
    const int fd = open(HostPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return MissingAs(errno, dos::kPathNotFound);
    const int result = Adopt(fd, share, out);
    if (result != dos::kOk) return result;
    if (ftruncate(fd, 0) != 0) {
      const int err = errno;
      Close(out);
      out = kNoHandle;
      return DosErrorFromErrno(err);
    }
    return dos::kOk;
  }

  int Close(FileHandle h) override {
    if (open_.erase(h) == 0) return dos::kInvalidHandle;
    return close(h) == 0 || errno == EINTR ? dos::kOk : DosErrorFromErrno(errno);
  }

  int Read(FileHandle h, void* buffer, std::size_t count, std::size_t& got) override {
    got = 0;
    OpenFile* file = Find(h);
    if (file == nullptr) return dos::kInvalidHandle;
    auto* bytes = static_cast<char*>(buffer);
    while (got < count) {
      const ssize_t n = file->position ? pread(h, bytes + got, count - got, *file->position)
                                       : read(h, bytes + got, count - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return got > 0 ? dos::kOk : ReadError(errno);
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (file->position) *file->position += n;
    }
    return dos::kOk;
  }

  int Write(FileHandle h, const void* buffer, std::size_t count, std::size_t& written) override {
    written = 0;
    OpenFile* file = Find(h);
    if (file == nullptr) return dos::kInvalidHandle;
    const auto* bytes = static_cast<const char*>(buffer);
    while (written < count) {
      const ssize_t n = file->position
                            ? pwrite(h, bytes + written, count - written, *file->position)
                            : write(h, bytes + written, count - written);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Part of the bytes stored: the DOS sign of a full disk.
        if (written > 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) return dos::kOk;
        return errno == EBADF ? dos::kAccessDenied : DosErrorFromErrno(errno);
      }
      written += static_cast<std::size_t>(n);
      if (file->position) *file->position += n;
    }
    return dos::kOk;
  }

  int Seek(FileHandle h, std::int64_t offset) override {
    OpenFile* file = Find(h);
    if (file == nullptr) return dos::kInvalidHandle;
    if (!file->position) {
      if (lseek(h, static_cast<off_t>(offset), SEEK_SET) < 0) return DosErrorFromErrno(errno);
      return dos::kOk;
    }
    // What lseek answers for a position before the start.
    if (offset < 0) return DosErrorFromErrno(EINVAL);
    *file->position = offset;
    return dos::kOk;
  }

  int Tell(FileHandle h, std::int64_t& offset) override {
    OpenFile* file = Find(h);
    if (file == nullptr) return dos::kInvalidHandle;
    if (file->position) {
      offset = *file->position;
      return dos::kOk;
    }
    const off_t at = lseek(h, 0, SEEK_CUR);
    if (at < 0) return DosErrorFromErrno(errno);
    offset = at;
    return dos::kOk;
  }

  int Size(FileHandle h, std::int64_t& size) override {
    if (Find(h) == nullptr) return dos::kInvalidHandle;
    struct stat st {};
    if (fstat(h, &st) != 0) return DosErrorFromErrno(errno);
    size = st.st_size;
    return dos::kOk;
  }

  int Truncate(FileHandle h) override {
    OpenFile* file = Find(h);
    if (file == nullptr) return dos::kInvalidHandle;
    const off_t at = file->position ? static_cast<off_t>(*file->position) : lseek(h, 0, SEEK_CUR);
    if (at < 0) return DosErrorFromErrno(errno);
    if (ftruncate(h, at) != 0)
      return errno == EINVAL ? dos::kAccessDenied : DosErrorFromErrno(errno);
    return dos::kOk;
  }

  int Commit(FileHandle h) override {
    if (Find(h) == nullptr) return dos::kInvalidHandle;
    // Devices and pipes cannot be synced; there is nothing to force out.
    if (fsync(h) != 0 && errno != EINVAL && errno != EROFS) return DosErrorFromErrno(errno);
    return dos::kOk;
  }

  int Duplicate(FileHandle h, FileHandle& out) override {
    out = kNoHandle;
    OpenFile* file = Find(h);
    if (file == nullptr) return dos::kInvalidHandle;
    const int fd = fcntl(h, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return DosErrorFromErrno(errno);
    open_[fd] = *file;
    out = fd;
    return dos::kOk;
  }

  int Delete(const std::string& name) override {
    if (ParseDosPath(name).parts.empty()) return dos::kFileNotFound;
    const std::string path = HostPath(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dos::kAccessDenied;
    if (unlink(path.c_str()) != 0) return MissingAs(errno, PathOrFile(path));
    return dos::kOk;
  }

  // As DOS: an existing target is not replaced (a change of case only is
  // a rename of the file onto itself and allowed).
  int Rename(const std::string& from, const std::string& to) override {
    MoveEnds ends;
    if (const int error = PrepareMove(from, to, ends); error != dos::kOk) return error;
    if (ends.target_exists) {
      const bool same =
          ends.from_st.st_dev == ends.to_st.st_dev && ends.from_st.st_ino == ends.to_st.st_ino;
      if (!same) return dos::kAccessDenied;
      // Case change: the target name as written, not the one found on disk.
      const std::string written =
          Append(Parent(ends.target), ToHostName(ParseDosPath(to).parts.back()));
      return rename(ends.source.c_str(), written.c_str()) == 0 ? dos::kOk
                                                               : DosErrorFromErrno(errno);
    }
    if (renameat2(AT_FDCWD, ends.source.c_str(), AT_FDCWD, ends.target.c_str(), RENAME_NOREPLACE) ==
        0) {
      return dos::kOk;
    }
    if (errno == EEXIST) return dos::kAccessDenied;
    if (errno != EINVAL && errno != ENOSYS) return MissingAs(errno, dos::kPathNotFound);
    // File systems without RENAME_NOREPLACE: the target was checked above.
    if (rename(ends.source.c_str(), ends.target.c_str()) != 0) {
      return MissingAs(errno, dos::kPathNotFound);
    }
    return dos::kOk;
  }

  int Replace(const std::string& from, const std::string& to) override {
    MoveEnds ends;
    if (const int error = PrepareMove(from, to, ends); error != dos::kOk) return error;
    if (ends.target_exists && S_ISDIR(ends.to_st.st_mode)) return dos::kAccessDenied;
    // rename(2) replaces the target atomically.
    if (rename(ends.source.c_str(), ends.target.c_str()) != 0) {
      return MissingAs(errno, dos::kPathNotFound);
    }
    return dos::kOk;
  }

  int MakeDir(const std::string& name) override {
    if (ParseDosPath(name).parts.empty()) return dos::kAccessDenied;
    if (mkdir(HostPath(name).c_str(), 0777) != 0) {
      return errno == EEXIST ? dos::kAccessDenied : MissingAs(errno, dos::kPathNotFound);
    }
    return dos::kOk;
  }

  int RemoveDir(const std::string& name) override {
    if (ParseDosPath(name).parts.empty()) return dos::kPathNotFound;
    if (rmdir(HostPath(name).c_str()) != 0) {
      return errno == ENOTDIR ? dos::kPathNotFound : MissingAs(errno, dos::kPathNotFound);
    }
    return dos::kOk;
  }

  int ChangeDir(const std::string& name) override {
    const DosPath dos = ParseDosPath(name);
    if (dos.parts.empty() && !dos.absolute) return dos::kPathNotFound;
    if (chdir(HostPath(name).c_str()) != 0) {
      return errno == ENOTDIR ? dos::kPathNotFound : MissingAs(errno, dos::kPathNotFound);
    }
    return dos::kOk;
  }

  std::string CurrentDir() override {
    return Joined(AbsoluteParts(CurrentHostDir()), "C:\\", '\\');
  }

  std::string FullPath(const std::string& name) override {
    return Joined(AbsoluteParts(HostPath(name)), "/", '/');
  }

  int FreeSpace(const std::string& name, std::int64_t& bytes) override {
    bytes = 0;
    std::string path = ParseDosPath(name).parts.empty() && !ParseDosPath(name).absolute
                           ? std::string(".")
                           : HostPath(name);
    struct statvfs fs {};
    // A file that does not exist yet will live in its directory.
    while (statvfs(path.c_str(), &fs) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return DosErrorFromErrno(errno);
      const std::string parent = Parent(path);
      if (parent == path) return dos::kPathNotFound;
      path = parent;
    }
    bytes = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
    return dos::kOk;
  }

  int FindFirst(const std::string& pattern, std::uint8_t attributes,
                std::unique_ptr<DirSearch>& search, DirEntry& entry) override {
    search.reset();
    const DosPath dos = ParseDosPath(pattern);
    if (dos.parts.empty()) return dos::kNoMoreFiles;
    const std::string mask = FromHostName(ToHostName(dos.parts.back()));
    std::string dir_name = dos.absolute ? "\\" : "";
    for (std::size_t i = 0; i + 1 < dos.parts.size(); ++i) dir_name += dos.parts[i] + '\\';
    const std::string dir = dir_name.empty() ? std::string(".") : HostPath(dir_name);

    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return MissingAs(errno, dos::kPathNotFound);
    auto found = std::make_unique<HostSearch>();
    const bool root = dir == "/";
    while (const dirent* raw = readdir(stream)) {
      const std::string host_name = raw->d_name;
      const bool dot = host_name == "." || host_name == "..";
      if (dot && root) continue;
      DirEntry e;
      e.name = FromHostName(host_name);
      if (!MatchesDosPattern(e.name, mask)) continue;
      if (!Describe(Append(dir, host_name), dot, e) || !Matches(e.attributes, attributes)) {
        continue;
      }
      found->entries.push_back(std::move(e));
    }
    closedir(stream);
    std::sort(found->entries.begin(), found->entries.end(), [](const auto& a, const auto& b) {
      return a.name < b.name;  // "." and ".." sort first
    });
    if (found->entries.empty()) return dos::kNoMoreFiles;
    search = std::move(found);
    return FindNext(*search, entry);
  }

  int FindNext(DirSearch& search, DirEntry& entry) override {
    auto* found = dynamic_cast<HostSearch*>(&search);
    if (found == nullptr || found->next >= found->entries.size()) return dos::kNoMoreFiles;
    entry = found->entries[found->next++];
    return dos::kOk;
  }

 private:
  // The two ends of a Rename or Replace as host paths, with what lstat
  // finds there; an error when a name is empty or the source is missing.
  struct MoveEnds {
    std::string source, target;
    struct stat from_st {};
    struct stat to_st {};
    bool target_exists = false;
  };
  int PrepareMove(const std::string& from, const std::string& to, MoveEnds& ends) {
    if (ParseDosPath(from).parts.empty() || ParseDosPath(to).parts.empty()) {
      return dos::kFileNotFound;
    }
    ends.source = HostPath(from);
    if (lstat(ends.source.c_str(), &ends.from_st) != 0) {
      return MissingAs(errno, PathOrFile(ends.source));
    }
    ends.target = HostPath(to);
    ends.target_exists = lstat(ends.target.c_str(), &ends.to_st) == 0;
    return dos::kOk;
  }

  // Takes the lock that stands for the DOS sharing mode: exclusive for
  // kExclusive, shared otherwise, so an exclusive opener and any other
  // opener (another process or another handle) exclude each other.
  int Adopt(int fd, Share share, FileHandle& out) {
    const int mode = share == Share::kExclusive ? LOCK_EX : LOCK_SH;
    while (flock(fd, mode | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) {
        close(fd);
        return dos::kSharingViolation;
      }
      break;  // a file system without locks: open unlocked
    }
    OpenFile file;
    // Devices and pipes have no position of their own to keep.
    if (lseek(fd, 0, SEEK_CUR) >= 0) file.position = std::make_shared<std::int64_t>(0);
    open_[fd] = std::move(file);
    out = fd;
    return dos::kOk;
  }

  OpenFile* Find(FileHandle h) {
    const auto found = open_.find(h);
    return found == open_.end() ? nullptr : &found->second;
  }

  // A handle open for writing only is EBADF to read(), "access denied" to DOS.
  static int ReadError(int err) {
    if (err == EIO) return dos::kReadFault;
    return err == EBADF ? dos::kAccessDenied : DosErrorFromErrno(err);
  }

  // ENOENT for a name whose directory is missing is "path not found".
  static int MissingAs(int err, int missing) {
    return err == ENOENT ? missing : DosErrorFromErrno(err);
  }

  static int PathOrFile(const std::string& path) {
    struct stat st {};
    return stat(Parent(path).c_str(), &st) == 0 ? dos::kFileNotFound : dos::kPathNotFound;
  }

  static bool Describe(const std::string& path, bool dot, DirEntry& e) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return false;
    e.attributes = 0;
    if (S_ISDIR(st.st_mode)) {
      e.attributes |= kDirectory;
    } else if (S_ISREG(st.st_mode)) {
      e.attributes |= kArchive;
      if (access(path.c_str(), W_OK) != 0) e.attributes |= kReadOnly;
    } else {
      e.attributes |= kSystem;
    }
    if (!dot && e.name.starts_with(".")) e.attributes |= kHidden;
    e.size = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    tm local{};
    localtime_r(&st.st_mtime, &local);
    e.year = local.tm_year + 1900;
    e.month = local.tm_mon + 1;
    e.day = local.tm_mday;
    e.hour = local.tm_hour;
    e.minute = local.tm_min;
    e.second = local.tm_sec;
    return true;
  }

  std::unordered_map<int, OpenFile> open_;
};

}  // namespace

std::string HostDataDir() {
  const char* data = std::getenv("KAMBRI_DATA");
  if (data != nullptr && *data != '\0') return data;
  std::string program(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
  if (length > 0 && static_cast<std::size_t>(length) < program.size()) {
    program.resize(static_cast<std::size_t>(length));
    // PREFIX/bin/kambri: PREFIX/share/kambri.
    const std::size_t name = program.rfind('/');
    const std::size_t directory =
        name == 0 || name == std::string::npos ? std::string::npos : program.rfind('/', name - 1);
    const std::string beside = directory == std::string::npos
                                   ? std::string()
                                   : program.substr(0, directory) + "/share/kambri";
    struct stat info {};
    if (!beside.empty() && stat(beside.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return beside;
    }
  }
  return KAMBRI_DATA_DIR;
}

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem>();
}

}  // namespace platform
