// The memory backend (tests and tools): a screen array with no terminal, a
// scripted key queue, a fake clock, files held in memory with injectable
// faults (or the host's real files), recorded printer bytes with scripted
// status, recorded tones, and a settable environment.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// How an injected fault behaves once its countdown has run out.
enum class FaultKind : std::uint8_t {
  kIoError,     // the call fails with dos::kReadFault / kGeneralFailure
  kDiskFull,    // writes fail with dos::kDiskFull, nothing written
  kShortWrite,  // a write stores only part of its bytes and reports success
};

// Files held in memory. Names compare without regard to case and '\' or
// '/' separators; directories exist implicitly. A fault countdown lets the
// n-th following write (or read) fail, once (transient) or from then on
// (persistent).
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  // Test access to the stored bytes.
  void Put(const std::string& name, std::string bytes);
  bool Has(const std::string& name) const;
  std::string Get(const std::string& name) const;  // empty when missing
  std::vector<std::string> Names() const;
  void SetFreeSpace(std::int64_t bytes) { free_space_ = bytes; }

  // After `countdown` successful writes, the next write fails as `kind`.
  void FailWriteAfter(int countdown, FaultKind kind, bool persistent = false);
  void FailReadAfter(int countdown, bool persistent = false);
  void ClearFaults();
  // Run after every change of the stored files (a file made, written, cut,
  // deleted or renamed), so that a test can take the files as a program
  // killed at that moment leaves them. An empty hook removes it.
  void SetChangeHook(std::function<void()> hook) { change_hook_ = std::move(hook); }

  int Open(const std::string& name, Access access, Share share, FileHandle& out) override;
  int Create(const std::string& name, Share share, FileHandle& out) override;
  int Close(FileHandle h) override;
  int Read(FileHandle h, void* buffer, std::size_t count, std::size_t& got) override;
  int Write(FileHandle h, const void* buffer, std::size_t count, std::size_t& written) override;
  int Seek(FileHandle h, std::int64_t offset) override;
  int Tell(FileHandle h, std::int64_t& offset) override;
  int Size(FileHandle h, std::int64_t& size) override;
  int Truncate(FileHandle h) override;
  int Commit(FileHandle h) override;
  int Duplicate(FileHandle h, FileHandle& out) override;
  int Delete(const std::string& name) override;
  int Rename(const std::string& from, const std::string& to) override;
  int MakeDir(const std::string& name) override;
  int RemoveDir(const std::string& name) override;
  int ChangeDir(const std::string& name) override;
  std::string CurrentDir() override;
  std::string FullPath(const std::string& name) override;
  int FreeSpace(const std::string& name, std::int64_t& bytes) override;
  int FindFirst(const std::string& pattern, std::uint8_t attributes,
                std::unique_ptr<DirSearch>& search, DirEntry& entry) override;
  int FindNext(DirSearch& search, DirEntry& entry) override;

 private:
  void Changed();

  struct State;
  std::unique_ptr<State> state_;
  std::int64_t free_space_ = std::int64_t{1} << 40;
  std::function<void()> change_hook_;
};

class FakeClock : public Clock {
 public:
  DateTime Now() override;
  std::uint64_t MonotonicMs() override { return ms_; }
  void Sleep(int ms) override { Advance(ms); }

  void Set(const DateTime& now);  // wall clock at the current instant
  void Advance(std::uint64_t ms) { ms_ += ms; }

 private:
  DateTime base_{2024, 5, 17, 14, 3, 7, 0, 5};
  std::uint64_t base_ms_ = 0;
  std::uint64_t ms_ = 0;
};

class MemoryPrinters : public Printers {
 public:
  std::uint8_t Status(int port) override;
  std::uint8_t Print(int port, std::uint8_t byte) override;
  std::uint8_t Initialize(int port) override;

  void SetStatus(int port, std::uint8_t status);
  const std::string& Output(int port) const;

 private:
  std::uint8_t status_[4] = {0x90, 0x90, 0x90, 0x90};
  std::string output_[4];
};

class MemorySpeaker : public Speaker {
 public:
  void Sound(int hz) override { tones.push_back(hz); }
  void NoSound() override { tones.push_back(0); }
  std::vector<int> tones;  // 0 marks a stop
};

class MemoryEnvironment : public Environment {
 public:
  std::string Get(const std::string& name) override;
  int CountryCode() override { return country; }

  std::map<std::string, std::string> variables;
  int country = 49;
};

// Keys are taken from the script in order. A wait on an empty script
// advances the fake clock (so timeouts run out); after a minute of fake
// time it throws std::runtime_error, so a test that waits forever fails
// instead of hanging.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(FakeClock& clock) : clock_(clock) {}
  void Poll(int timeout_ms, std::deque<BiosKey>& out) override;

  void Add(BiosKey key) { script_.push_back({key, false}); }
  // Typed text (CP437 bytes), one key per byte; a control code is the
  // character of that code, as a terminal delivers it, not the key.
  void Type(const std::string& cp437);
  // Pasted text (CP437 bytes) as one paste, one key per byte; '\n' is a
  // line end.
  void Paste(const std::string& cp437);
  // A pause in the typing: the next look finds no key, so a loop that reads
  // "every key waiting" stops there, as it would for a person.
  void Pause() { script_.push_back({{}, true}); }
  bool Empty() const { return script_.empty(); }

 private:
  struct Entry {
    BiosKey key;
    bool pause;
  };
  FakeClock& clock_;
  std::deque<Entry> script_;
  std::uint64_t starved_ms_ = 0;
  // Looks without waiting (KeyPressed) since the last key; counted apart,
  // so long work that checks for Esc is not taken for a hung wait.
  std::uint64_t starved_looks_ = 0;
};

struct MemoryOptions {
  bool host_files = false;  // use the host's real files instead of memory
  int rows = 25;
};

class MemoryPlatform : public Platform {
 public:
  explicit MemoryPlatform(MemoryOptions options = {});

  MemoryFileSystem& memory_files();  // only without host_files
  FakeClock& fake_clock() { return *fake_clock_; }
  MemoryPrinters& memory_printers() { return *printers_; }
  MemorySpeaker& memory_speaker() { return *speaker_; }
  MemoryEnvironment& memory_environment() { return *environment_; }
  ScriptedKeys& keys() { return keys_; }

  // The screen as UTF-8 text rows and as attribute rows (two hex digits a
  // cell), for assertions and golden files.
  std::string TextRow(int row) const;  // 0-based row
  std::string AttrRow(int row) const;

 private:
  MemoryPlatform(MemoryOptions options, std::unique_ptr<FakeClock> clock,
                 std::unique_ptr<MemoryPrinters> printers, std::unique_ptr<MemorySpeaker> speaker,
                 std::unique_ptr<MemoryEnvironment> environment);

  FakeClock* fake_clock_;
  MemoryPrinters* printers_;
  MemorySpeaker* speaker_;
  MemoryEnvironment* environment_;
  ScriptedKeys keys_;
};

// Installs a platform for the lifetime of the object (tests, tools).
class ScopedPlatform {
 public:
  explicit ScopedPlatform(Platform& platform) : previous_(Install(&platform)) {}
  ~ScopedPlatform() { Install(previous_); }
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  Platform* previous_;
};

}  // namespace platform
