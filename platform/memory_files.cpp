/*
 * Keeps a whole DOS file system in memory: names become folded keys into a map of files, and
 * numbered handles lead through shared descriptions to the file data. A name is resolved against
 * the current directory before it is looked up, so different spellings of one path meet at the
 * same key. Handles hold the data itself rather than the name, which lets an open file outlive
 * deletion, renaming or replacement. Armed countdowns make chosen reads, writes, closes, commits
 * or moves return a DOS error. File changes made through the DOS calls run the change hook once
 * the new state is in place; making or removing a directory does not.
 */
#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <vector>

#include "platform/dos_names.h"
#include "platform/memory_platform.h"

namespace platform {

namespace {

// DOS handles 0-4 belong to the standard devices.
constexpr FileHandle kFirstHandle = 5;
// Duplicates count towards this limit too, because each one takes a handle of its own.
constexpr std::size_t kMaxOpenFiles = 250;

struct FileData {
  std::string name;  // path as created, '/' separated, from the root
  std::string bytes;
};

// An open file description, shared by a handle and its duplicates as on
// the host (one position). It keeps the data of a file deleted while open.
struct Description {
  std::shared_ptr<FileData> file;
  // May lie past the end of the file: a read there gets nothing, a write or truncate fills the gap
  // with zeros.
  std::int64_t position = 0;
  Access access = Access::kRead;
  Share share = Share::kDenyNone;
};

// A failure armed in advance. The countdown is the number of calls that still succeed: with 2, two
// calls pass and the third fails.
struct Fault {
  int countdown = -1;  // -1: none armed
  FaultKind kind = FaultKind::kIoError;
  bool persistent = false;

  // Whether this call is the one that fails; counts a successful call.
  bool Fires() {
    if (countdown < 0) return false;
    if (countdown > 0) {
      --countdown;
      return false;
    }
    // A single failure disarms itself here. A persistent one stays at 0, so later calls fail as
    // well until the fault is cleared or armed anew. The kind is left alone, as Write reads it
    // after this call.
    if (!persistent) countdown = -1;
    return true;
  }
};

// No parts give the empty string, which serves as the key of the root directory.
std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (const auto& part : parts) {
    if (!joined.empty()) joined.push_back(separator);
    joined += part;
  }
  return joined;
}

std::string LastPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A key without a slash lies directly in the root, so its parent is the empty key.
std::string ParentKey(const std::string& key) {
  const auto slash = key.rfind('/');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// What a Rename or Replace moves: the file found under from_key, to go
// under to_key (to_parts as written).
struct Move {
  std::string from_key;
  std::shared_ptr<FileData> file;
  std::vector<std::string> to_parts;
  std::string to_key;
};

// A snapshot of the matches taken by FindFirst. Files created or deleted during the search neither
// appear in it nor disturb it.
class MemorySearch : public DirSearch {
 public:
  std::vector<DirEntry> entries;
  std::size_t next = 0;
};

}  // namespace

struct MemoryFileSystem::State {
  std::map<std::string, std::shared_ptr<FileData>> files;  // folded path -> file
  // Holds just the directories made by MakeDir. A directory can also exist merely because some
  // file lies below it; DirExists knows both kinds.
  std::map<std::string, std::string> dirs;                 // folded path -> path as made
  std::vector<std::string> current;                        // current directory parts
  std::map<FileHandle, std::shared_ptr<Description>> handles;
  FileHandle next_handle = kFirstHandle;
  Fault write_fault;
  Fault read_fault;
  Fault close_fault;
  Fault commit_fault;
  Fault rename_fault;  // Rename and Replace

  // The absolute parts of a name, ".." resolved (it stops at the root).
  std::vector<std::string> Resolve(const std::string& name) const {
    const DosPath path = ParseDosPath(name);
    std::vector<std::string> parts = path.absolute ? std::vector<std::string>() : current;
    for (const auto& part : path.parts) {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else {
        parts.push_back(part);
      }
    }
    // Directories keep the case they were made with.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      // The last part is not looked up, since it may be a file or a new name. If a directory was
      // made as "Data", the parts "DATA" and "x.txt" become "Data" and "x.txt". A directory
      // without an entry in dirs keeps the spelling given.
      std::vector<std::string> prefix(parts.begin(), parts.begin() + i + 1);
      const auto dir = dirs.find(FoldDosName(Join(prefix, '/')));
      if (dir != dirs.end()) parts[i] = LastPart(dir->second);
    }
    return parts;
  }

  static std::string Key(const std::vector<std::string>& parts) {
    return FoldDosName(Join(parts, '/'));
  }

  // The root always exists. Any other directory exists if it was made or if a file or directory
  // lies below it, so a file stored as "a/b/c" brings "a" and "a/b" into being.
  bool DirExists(const std::string& key) const {
    if (key.empty() || dirs.count(key) != 0) return true;
    // The slash keeps a sibling such as "ab/x" from counting as content of "a".
    const std::string prefix = key + '/';
    const auto below = [&](const auto& entry) { return entry.first.starts_with(prefix); };
    return std::any_of(files.begin(), files.end(), below) ||
           std::any_of(dirs.begin(), dirs.end(), below);
  }

  std::shared_ptr<FileData> Find(const std::string& key) const {
    const auto found = files.find(key);
    return found == files.end() ? nullptr : found->second;
  }

  // The file a Rename or Replace moves and where to, or the DOS error why
  // it cannot move: the injected fault, a missing file or directory.
  int PrepareMove(const std::string& from, const std::string& to, Move& move) {
    // The fault is consulted before any lookup, so a move that would fail anyway still uses up one
    // step of the countdown.
    if (rename_fault.Fires()) return dos::kGeneralFailure;
    move.from_key = Key(Resolve(from));
    move.file = Find(move.from_key);
    if (!move.file) {
      // Directories cannot be moved, so one found under the source name is refused rather than
      // reported as not found.
      if (DirExists(move.from_key)) return dos::kAccessDenied;
      return DirExists(ParentKey(move.from_key)) ? dos::kFileNotFound : dos::kPathNotFound;
    }
    move.to_parts = Resolve(to);
    if (move.to_parts.empty()) return dos::kPathNotFound;
    move.to_key = Key(move.to_parts);
    return dos::kOk;
  }

  // DOS sharing: an exclusive opener wants the file to itself, and nobody
  // joins a file that is open exclusively.
  bool SharingConflict(const std::shared_ptr<FileData>& file, Share share) const {
    // Files are compared by their data, not by name: a file created anew under the name of a
    // deleted one does not conflict with handles still open on the old data. An exclusive open
    // lasts until the last duplicate of its handle is closed.
    for (const auto& [handle, description] : handles) {
      if (description->file != file) continue;
      if (share == Share::kExclusive || description->share == Share::kExclusive) return true;
    }
    return false;
  }

  // Numbers rise from 5 and a closed one is not handed out again at once: after 5 is opened and
  // closed, the next open gets 6. When the table is full, out keeps the caller's value.
  int AddHandle(std::shared_ptr<Description> description, FileHandle& out) {
    if (handles.size() >= kMaxOpenFiles) return dos::kTooManyOpenFiles;
    while (handles.count(next_handle) != 0) ++next_handle;
    out = next_handle++;
    handles[out] = std::move(description);
    return dos::kOk;
  }

  Description* Get(FileHandle h) const {
    const auto found = handles.find(h);
    return found == handles.end() ? nullptr : found->second.get();
  }
};

MemoryFileSystem::MemoryFileSystem() : state_(std::make_unique<State>()) {}
MemoryFileSystem::~MemoryFileSystem() = default;

// Stores a file directly, past sharing checks, faults and the change hook. An existing file keeps
// its data object and the spelling of its name, so handles already open on it see the new bytes.
void MemoryFileSystem::Put(const std::string& name, std::string bytes) {
  const auto parts = state_->Resolve(name);
  if (parts.empty()) return;
  auto& file = state_->files[State::Key(parts)];
  if (!file) file = std::make_shared<FileData>(FileData{Join(parts, '/'), {}});
  file->bytes = std::move(bytes);
}

bool MemoryFileSystem::Has(const std::string& name) const {
  return state_->Find(State::Key(state_->Resolve(name))) != nullptr;
}

// A file that does not exist and an empty one both give an empty string; Has tells them apart.
std::string MemoryFileSystem::Get(const std::string& name) const {
  const auto file = state_->Find(State::Key(state_->Resolve(name)));
  return file ? file->bytes : std::string();
}

// The order is that of the folded keys, while the names are spelled as stored.
std::vector<std::string> MemoryFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& [key, file] : state_->files) names.push_back(file->name);
  return names;
}

void MemoryFileSystem::FailWriteAfter(int countdown, FaultKind kind, bool persistent) {
  // A negative countdown would mean that nothing is armed, so it is raised to 0 and the next write
  // that gets as far as the fault check fails.
  state_->write_fault = Fault{std::max(countdown, 0), kind, persistent};
}

void MemoryFileSystem::FailReadAfter(int countdown, bool persistent) {
  state_->read_fault = Fault{std::max(countdown, 0), FaultKind::kIoError, persistent};
}

void MemoryFileSystem::Changed() {
  if (change_hook_) change_hook_();
}

void MemoryFileSystem::FailCloseAfter(int countdown) {
  state_->close_fault = Fault{std::max(countdown, 0), FaultKind::kIoError, false};
}

void MemoryFileSystem::FailCommitAfter(int countdown) {
  state_->commit_fault = Fault{std::max(countdown, 0), FaultKind::kIoError, false};
}

void MemoryFileSystem::FailRenameAfter(int countdown) {
  state_->rename_fault = Fault{std::max(countdown, 0), FaultKind::kIoError, false};
}

void MemoryFileSystem::ClearFaults() {
  state_->write_fault = Fault{};
  state_->read_fault = Fault{};
  state_->close_fault = Fault{};
  state_->commit_fault = Fault{};
  state_->rename_fault = Fault{};
}

int MemoryFileSystem::Open(const std::string& name, Access access, Share share, FileHandle& out) {
  out = kNoHandle;
  auto parts = state_->Resolve(name);
  if (parts.empty()) return dos::kFileNotFound;
  std::string key = State::Key(parts);
  if (state_->dirs.count(key) != 0) return dos::kAccessDenied;
  auto file = state_->Find(key);
  const DosPath written = ParseDosPath(name);
  // A bare name opened for reading falls back to the data directory when the current one lacks it.
  // Names with a directory and opens for writing never do, so a write cannot land in a data file
  // by accident of the current directory.
  if (!file && access == Access::kRead && !written.absolute && written.parts.size() == 1 &&
      !DataDir().empty()) {
    file = state_->Find(State::Key(state_->Resolve(DataDir() + '/' + name)));
  }
  if (!file) {
    // The key is still that of the name as asked for, so the error describes that path and not the
    // data directory.
    return state_->DirExists(ParentKey(key)) ? dos::kFileNotFound : dos::kPathNotFound;
  }
  if (state_->SharingConflict(file, share)) return dos::kSharingViolation;
  return state_->AddHandle(std::make_shared<Description>(Description{file, 0, access, share}), out);
}

int MemoryFileSystem::Create(const std::string& name, Share share, FileHandle& out) {
  out = kNoHandle;
  const auto parts = state_->Resolve(name);
  if (parts.empty()) return dos::kPathNotFound;
  const std::string key = State::Key(parts);
  if (state_->dirs.count(key) != 0) return dos::kAccessDenied;
  auto file = state_->Find(key);
  if (file) {
    if (state_->SharingConflict(file, share)) return dos::kSharingViolation;
  } else {
    file = std::make_shared<FileData>(FileData{Join(parts, '/'), {}});
  }
  auto description = std::make_shared<Description>(Description{file, 0, Access::kReadWrite, share});
  // The handle is obtained before anything is emptied or entered in the map. If the table is full,
  // an existing file keeps its contents and no new file appears.
  const int result = state_->AddHandle(std::move(description), out);
  if (result != dos::kOk) return result;
  // The same data object is reused, so other handles open on the file see it become empty; their
  // positions stay where they were.
  file->bytes.clear();
  state_->files[key] = file;
  Changed();
  return dos::kOk;
}

int MemoryFileSystem::Close(FileHandle h) {
  // The handle is gone even when the close then reports a failure, so a second Close of it returns
  // the invalid handle error.
  if (state_->handles.erase(h) == 0) return dos::kInvalidHandle;
  return state_->close_fault.Fires() ? dos::kGeneralFailure : dos::kOk;
}

int MemoryFileSystem::Read(FileHandle h, void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  Description* d = state_->Get(h);
  if (d == nullptr) return dos::kInvalidHandle;
  if (d->access == Access::kWrite) return dos::kAccessDenied;
  // An empty read returns before the fault check and does not advance the countdown.
  if (count == 0) return dos::kOk;
  if (state_->read_fault.Fires()) return dos::kReadFault;
  const std::string& bytes = d->file->bytes;
  // The end of the file is no error: the call succeeds with got at 0.
  if (d->position >= static_cast<std::int64_t>(bytes.size())) return dos::kOk;
  // With 10 bytes in the file, position 8 and count 5, this gives 2.
  got = std::min(count, bytes.size() - static_cast<std::size_t>(d->position));
  bytes.copy(static_cast<char*>(buffer), got, static_cast<std::size_t>(d->position));
  d->position += static_cast<std::int64_t>(got);
  return dos::kOk;
}

int MemoryFileSystem::Write(FileHandle h, const void* buffer, std::size_t count,
                            std::size_t& written) {
  written = 0;
  Description* d = state_->Get(h);
  if (d == nullptr) return dos::kInvalidHandle;
  if (d->access == Access::kRead) return dos::kAccessDenied;
  if (count == 0) return dos::kOk;
  std::size_t take = count;
  if (state_->write_fault.Fires()) {
    switch (state_->write_fault.kind) {
      case FaultKind::kIoError:
        return dos::kGeneralFailure;
      case FaultKind::kDiskFull:
        return dos::kDiskFull;
      case FaultKind::kShortWrite:
        // A short write still reports success, and the caller learns of it from written alone: 5
        // bytes asked for store 2, and 1 byte stores none.
        take = count / 2;
        break;
    }
  }
  std::string& bytes = d->file->bytes;
  const auto at = static_cast<std::size_t>(d->position);
  // Fills the gap left by a seek past the end. With 3 bytes in the file, 2 bytes written at
  // position 5 grow it to 7, and bytes 3 and 4 are zero.
  if (bytes.size() < at + take) bytes.resize(at + take, '\0');
  bytes.replace(at, take, static_cast<const char*>(buffer), take);
  d->position += static_cast<std::int64_t>(take);
  written = take;
  if (take != 0) Changed();
  return dos::kOk;
}

// The offset counts from the start of the file and may exceed its size; the file does not grow
// until a write or truncate.
int MemoryFileSystem::Seek(FileHandle h, std::int64_t offset) {
  Description* d = state_->Get(h);
  if (d == nullptr) return dos::kInvalidHandle;
  if (offset < 0) return DosErrorFromErrno(EINVAL);
  d->position = offset;
  return dos::kOk;
}

int MemoryFileSystem::Tell(FileHandle h, std::int64_t& offset) {
  Description* d = state_->Get(h);
  if (d == nullptr) return dos::kInvalidHandle;
  offset = d->position;
  return dos::kOk;
}

int MemoryFileSystem::Size(FileHandle h, std::int64_t& size) {
  Description* d = state_->Get(h);
  if (d == nullptr) return dos::kInvalidHandle;
  size = static_cast<std::int64_t>(d->file->bytes.size());
  return dos::kOk;
}

int MemoryFileSystem::Truncate(FileHandle h) {
  Description* d = state_->Get(h);
  if (d == nullptr) return dos::kInvalidHandle;
  if (d->access == Access::kRead) return dos::kAccessDenied;
  // The position becomes the size, which can also lengthen the file: at position 10 a file of 4
  // bytes gains 6 zeros.
  d->file->bytes.resize(static_cast<std::size_t>(d->position), '\0');
  Changed();
  return dos::kOk;
}

// Writes take effect at once, so there is nothing to flush; the call checks the handle and gives
// an armed failure its chance.
int MemoryFileSystem::Commit(FileHandle h) {
  if (state_->Get(h) == nullptr) return dos::kInvalidHandle;
  return state_->commit_fault.Fires() ? dos::kGeneralFailure : dos::kOk;
}

int MemoryFileSystem::Duplicate(FileHandle h, FileHandle& out) {
  out = kNoHandle;
  const auto found = state_->handles.find(h);
  if (found == state_->handles.end()) return dos::kInvalidHandle;
  // Both handles share one description, so a seek, read or write through one moves the position of
  // the other.
  return state_->AddHandle(found->second, out);
}

int MemoryFileSystem::Delete(const std::string& name) {
  const std::string key = State::Key(state_->Resolve(name));
  // Just the map entry goes. Open handles do not prevent this, and they go on reading and writing
  // the detached data.
  if (state_->files.erase(key) != 0) {
    Changed();
    return dos::kOk;
  }
  if (state_->DirExists(key)) return dos::kAccessDenied;
  return state_->DirExists(ParentKey(key)) ? dos::kFileNotFound : dos::kPathNotFound;
}

// As DOS: an existing target is not replaced.
int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  Move move;
  if (const int rc = state_->PrepareMove(from, to, move); rc != dos::kOk) return rc;
  // Equal keys are let through, so a rename can change nothing but the spelling of a name.
  if (move.to_key != move.from_key &&
      (state_->files.count(move.to_key) != 0 || state_->DirExists(move.to_key))) {
    return dos::kAccessDenied;
  }
  // The old entry must go before the new one is stored: when both keys are equal, erasing
  // afterwards would remove the file itself.
  state_->files.erase(move.from_key);
  move.file->name = Join(move.to_parts, '/');
  state_->files[move.to_key] = move.file;
  Changed();
  return dos::kOk;
}

int MemoryFileSystem::Replace(const std::string& from, const std::string& to) {
  Move move;
  if (const int rc = state_->PrepareMove(from, to, move); rc != dos::kOk) return rc;
  // A file replacing itself is left as it is, spelling included, and the change hook does not run.
  if (move.to_key == move.from_key) return dos::kOk;
  const auto replaced = state_->Find(move.to_key);
  if (!replaced && state_->DirExists(move.to_key)) return dos::kAccessDenied;
  state_->files.erase(move.from_key);
  // As on the host, a replaced file's name stays as it was found.
  move.file->name = replaced ? replaced->name : Join(move.to_parts, '/');
  // The target's old data leaves the map, but handles open on it keep it. Handles open on the
  // moved file follow it to the new name.
  state_->files[move.to_key] = move.file;
  Changed();
  return dos::kOk;
}

int MemoryFileSystem::MakeDir(const std::string& name) {
  const auto parts = state_->Resolve(name);
  if (parts.empty()) return dos::kAccessDenied;
  const std::string key = State::Key(parts);
  if (state_->DirExists(key) || state_->files.count(key) != 0) return dos::kAccessDenied;
  // Just one level is made per call; the parent must exist already, whether made or implied by a
  // file below it.
  if (!state_->DirExists(ParentKey(key))) return dos::kPathNotFound;
  state_->dirs[key] = Join(parts, '/');
  return dos::kOk;
}

int MemoryFileSystem::RemoveDir(const std::string& name) {
  const auto parts = state_->Resolve(name);
  const std::string key = State::Key(parts);
  if (parts.empty() || !state_->DirExists(key)) return dos::kPathNotFound;
  if (key == State::Key(state_->current)) return dos::kAccessDenied;
  const std::string prefix = key + '/';
  const auto below = [&](const auto& entry) { return entry.first.starts_with(prefix); };
  if (std::any_of(state_->files.begin(), state_->files.end(), below) ||
      std::any_of(state_->dirs.begin(), state_->dirs.end(), below)) {
    return dos::kAccessDenied;
  }
  // A directory that exists only through its contents has been refused above as not empty, so what
  // is erased here was made by MakeDir.
  state_->dirs.erase(key);
  return dos::kOk;
}

int MemoryFileSystem::ChangeDir(const std::string& name) {
  if (ParseDosPath(name).parts.empty() && !ParseDosPath(name).absolute) return dos::kPathNotFound;
  auto parts = state_->Resolve(name);
  const std::string key = State::Key(parts);
  // A file may be stored under the same key as a directory implied by deeper paths; the name then
  // counts as a file.
  if (!state_->DirExists(key) || state_->files.count(key) != 0) return dos::kPathNotFound;
  if (!parts.empty()) {
    const auto dir = state_->dirs.find(key);
    // Resolve leaves the last part as typed because it may name a file. Here it is a directory, so
    // it takes the spelling it was made with.
    if (dir != state_->dirs.end()) parts.back() = LastPart(dir->second);
  }
  state_->current = std::move(parts);
  return dos::kOk;
}

std::string MemoryFileSystem::CurrentDir() {
  // The root gives "C:\" with its backslash; deeper directories carry no trailing one.
  return "C:\\" + Join(state_->current, '\\');
}

std::string MemoryFileSystem::FullPath(const std::string& name) {
  const auto parts = state_->Resolve(name);
  const auto file = state_->Find(State::Key(parts));
  // Unlike CurrentDir, this uses forward slashes and no drive letter. An existing file appears in
  // its stored spelling.
  return "/" + (file ? file->name : Join(parts, '/'));
}

int MemoryFileSystem::FreeSpace(const std::string&, std::int64_t& bytes) {
  bytes = free_space_;
  return dos::kOk;
}

int MemoryFileSystem::FindFirst(const std::string& pattern, std::uint8_t attributes,
                                std::unique_ptr<DirSearch>& search, DirEntry& entry) {
  search.reset();
  DosPath path = ParseDosPath(pattern);
  if (path.parts.empty()) return dos::kNoMoreFiles;
  const std::string mask = path.parts.back();
  // The mask is resolved as if it were a file name and then taken off, which leaves the directory
  // to search.
  auto dir_parts = state_->Resolve(pattern);
  if (!dir_parts.empty()) dir_parts.pop_back();
  const std::string dir_key = State::Key(dir_parts);
  if (!state_->DirExists(dir_key)) return dos::kPathNotFound;

  auto found = std::make_unique<MemorySearch>();
  const auto add = [&](const std::string& name, std::uint8_t attr, std::int64_t size) {
    // The mask applies to directories too, including the "." and ".." entries.
    if (!MatchesDosPattern(name, mask)) return;
    DirEntry e;
    e.name = name;
    e.attributes = attr;
    e.size = size;
    found->entries.push_back(std::move(e));
  };
  // For the root the prefix is empty, so every key matches it.
  const std::string prefix = dir_key.empty() ? std::string() : dir_key + '/';
  const bool with_dirs = (attributes & kDirectory) != 0;
  if (with_dirs && !dir_key.empty()) {
    add(".", kDirectory, 0);
    add("..", kDirectory, 0);
  }
  std::set<std::string> seen_dirs;
  const auto add_dir_from = [&](const std::string& key, const std::string& name) {
    // key lies below the searched directory; its first part there is a directory.
    const std::string rest = key.substr(prefix.size());
    const auto slash = rest.find('/');
    const std::string first = rest.substr(0, slash);
    // Several files below one subdirectory yield a single entry. The spelling met first is the one
    // shown, and files are walked before made directories.
    if (!seen_dirs.insert(first).second) return;
    // Takes the spelling from the stored name by counting from its end, which relies on folding
    // keeping the length. For "Data/Sub/a.txt" searched in "Data", rest has 9 characters, the last
    // 9 of the name are "Sub/a.txt", and the first 3 of those give "Sub".
    const std::string shown = name.substr(name.size() - rest.size()).substr(0, first.size());
    add(shown, kDirectory, 0);
  };
  for (const auto& [key, file] : state_->files) {
    if (!key.starts_with(prefix)) continue;
    // No further slash means the file lies directly in the searched directory; otherwise it only
    // shows that a subdirectory exists.
    if (key.find('/', prefix.size()) == std::string::npos) {
      add(LastPart(file->name), kArchive, static_cast<std::int64_t>(file->bytes.size()));
    } else if (with_dirs) {
      add_dir_from(key, file->name);
    }
  }
  if (with_dirs) {
    for (const auto& [key, name] : state_->dirs) {
      if (key.starts_with(prefix) && key.size() > prefix.size()) add_dir_from(key, name);
    }
  }
  // When nothing matches, the caller's search stays null, so there is nothing to continue with
  // FindNext.
  if (found->entries.empty()) return dos::kNoMoreFiles;
  search = std::move(found);
  return FindNext(*search, entry);
}

int MemoryFileSystem::FindNext(DirSearch& search, DirEntry& entry) {
  auto* found = dynamic_cast<MemorySearch*>(&search);
  // A search object of another type is treated as exhausted. At the end, entry keeps its previous
  // contents.
  if (found == nullptr || found->next >= found->entries.size()) return dos::kNoMoreFiles;
  entry = found->entries[found->next++];
  return dos::kOk;
}

}  // namespace platform
