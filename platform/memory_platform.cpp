/*
 * Builds a platform whose clock, keys, printers, speaker and environment live in the process, so a
 * test decides what the program sees and can read back what it did. Time moves only when something
 * advances the fake clock, and an empty key script does that too, so both share one time line. The
 * platform's base class owns the parts, while MemoryPlatform keeps typed pointers to them for
 * tests. Keys must be queued before the program polls, since an unfed script ends in an exception.
 */
#include "platform/memory_platform.h"

#include <stdexcept>
#include <utility>

namespace platform {

namespace {

// A test that waits this long for a key that never comes has hung.
constexpr std::uint64_t kStarvedLimitMs = 60 * 1000;
// The same for a loop that only looks for a key without waiting.
constexpr std::uint64_t kStarvedLookLimit = 10 * 1000 * 1000;

constexpr std::int64_t kMsPerDay = 24LL * 60 * 60 * 1000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so a leap day falls at the end of its year. 1970-01-01 becomes
  // year 1969, day 306, and the sum comes to 719468, which the last line brings to 0.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  // Integer division rounds toward zero; taking off 399 first makes it round down for negative
  // years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, DateTime& out) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  // The corrections remove leap days before dividing by 365. On the last day of an era, 146096,
  // they give 145999 / 365 = 399, where plain division would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Here 0 is March and 11 is February, so January and February belong to the next calendar year.
  const std::int64_t mp = (5 * doy + 2) / 153;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
}

// A typed character as the terminal delivers it.
BiosKey TypedKey(char c) {
  // Without the unsigned cast, a CP437 byte from 0x80 up could be negative and pass the test for
  // control codes.
  const auto code = static_cast<std::uint8_t>(c);
  return {code, 0, code < 0x20 || code == 0x7F ? KeyText::kGlyph : KeyText::kKey};
}

}  // namespace

DateTime FakeClock::Now() {
  const std::int64_t base_day = DaysFromCivil(base_.year, base_.month, base_.day);
  const std::int64_t base_time =
      ((base_.hour * 60LL + base_.minute) * 60 + base_.second) * 1000 + base_.hundredths * 10LL;
  const std::int64_t total = base_time + static_cast<std::int64_t>(ms_ - base_ms_);
  // Whole days carry into the date: 23:59:59.99 plus 20 ms totals 86400010, which is the next day
  // with 10 ms left.
  const std::int64_t day = base_day + total / kMsPerDay;
  std::int64_t time = total % kMsPerDay;
  DateTime now;
  CivilFromDays(day, now);
  now.hundredths = static_cast<int>(time % 1000 / 10);
  time /= 1000;
  now.second = static_cast<int>(time % 60);
  now.minute = static_cast<int>(time / 60 % 60);
  now.hour = static_cast<int>(time / 3600);
  // Adding 11 instead of 4 keeps the sum positive for days before 1970: day -1 gives 10 % 7 = 3, a
  // Wednesday.
  now.weekday = static_cast<int>(((day % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return now;
}

// Only the wall clock is rebased; MonotonicMs keeps counting without a jump. The weekday passed in
// has no effect, because Now works it out from the date.
void FakeClock::Set(const DateTime& now) {
  base_ = now;
  base_ms_ = ms_;
}

// The error bit for a bad port also keeps Print and PrintControl from indexing their arrays with
// it.
std::uint8_t MemoryPrinters::Status(int port) {
  if (port < 0 || port > 3) return kPrinterIoError;
  return status_[port];
}

std::uint8_t MemoryPrinters::Print(int port, std::uint8_t byte) {
  const std::uint8_t status = Status(port);
  constexpr std::uint8_t kReadyMask = kPrinterSelected | kPrinterIoError | kPrinterOutOfPaper;
  if ((status & kReadyMask) == kPrinterSelected) {
    output_[port].push_back(static_cast<char>(byte));
    text_output_[port].push_back(static_cast<char>(byte));
  }
  // The status is returned whether or not the byte was stored, so the caller must check it.
  return status;
}

// Stores the byte in the full output only, which keeps TextOutput free of control sequences.
std::uint8_t MemoryPrinters::PrintControl(int port, std::uint8_t byte) {
  const std::uint8_t status = Status(port);
  constexpr std::uint8_t kReadyMask = kPrinterSelected | kPrinterIoError | kPrinterOutOfPaper;
  if ((status & kReadyMask) == kPrinterSelected) output_[port].push_back(static_cast<char>(byte));
  return status;
}

int MemoryPrinters::Close(int port) {
  if (port < 0 || port > 3) return dos::kInvalidHandle;
  ++closes_[port];
  // An injected error is used up by one close; the next one returns 0 again. Failed closes are
  // counted too.
  return std::exchange(close_result_[port], 0);
}

void MemoryPrinters::FailNextClose(int port, int dos_error) {
  if (port >= 0 && port <= 3) close_result_[port] = dos_error;
}

int MemoryPrinters::Closes(int port) const {
  return port >= 0 && port <= 3 ? closes_[port] : 0;
}

std::uint8_t MemoryPrinters::Initialize(int port) {
  return Status(port);
}

void MemoryPrinters::SetStatus(int port, std::uint8_t status) {
  if (port >= 0 && port <= 3) status_[port] = status;
}

const std::string& MemoryPrinters::Output(int port) const {
  static const std::string kNone;
  if (port < 0 || port > 3) return kNone;
  return output_[port];
}

const std::string& MemoryPrinters::TextOutput(int port) const {
  static const std::string kNone;
  if (port < 0 || port > 3) return kNone;
  return text_output_[port];
}

// A missing variable and one set to an empty string look the same to the caller.
std::string MemoryEnvironment::Get(const std::string& name) {
  const auto found = variables.find(name);
  return found == variables.end() ? std::string() : found->second;
}

// Delivers at most one script entry per call, so a caller draining the keyboard has to poll again
// for the next key.
void ScriptedKeys::Poll(int timeout_ms, std::deque<BiosKey>& out) {
  if (!script_.empty()) {
    const Entry entry = script_.front();
    script_.pop_front();
    starved_ms_ = 0;
    starved_looks_ = 0;
    // A pause adds no key but still moves time by at least 1 ms, and it resets the starvation
    // counts as a key does.
    if (entry.pause) {
      clock_.Advance(static_cast<std::uint64_t>(timeout_ms > 0 ? timeout_ms : 1));
    } else {
      out.push_back(entry.key);
    }
    return;
  }
  if (timeout_ms <= 0) {
    // Even a look that doesn't wait costs 1 ms, so a loop watching the clock for a deadline still
    // gets there.
    clock_.Advance(1);
    if (++starved_looks_ >= kStarvedLookLimit) throw std::runtime_error("key script exhausted");
    return;
  }
  clock_.Advance(static_cast<std::uint64_t>(timeout_ms));
  starved_ms_ += static_cast<std::uint64_t>(timeout_ms);
  // With waits of 500 ms, the 120th one in a row on an empty script throws.
  if (starved_ms_ >= kStarvedLimitMs) throw std::runtime_error("key script exhausted");
}

void ScriptedKeys::Type(const std::string& cp437) {
  for (const char c : cp437) Add(TypedKey(c));
}

void ScriptedKeys::Paste(const std::string& cp437) {
  bool first = true;
  for (const char c : cp437) {
    // Only '\n' becomes the Enter key; other control codes stay characters, as in Type.
    BiosKey key = c == '\n' ? BiosKey{0x0D, 0x1C} : TypedKey(c);
    key.pasted = true;
    // True for the first byte alone, so two pastes queued back to back can be told apart.
    key.paste_start = std::exchange(first, false);
    Add(key);
  }
}

MemoryPlatform::MemoryPlatform(MemoryOptions options)
    : MemoryPlatform(options, std::make_unique<FakeClock>(), std::make_unique<MemoryPrinters>(),
                     std::make_unique<MemorySpeaker>(), std::make_unique<MemoryEnvironment>()) {}

// The parameters are empty once moved into the base, so the typed pointers are read back from it.
// The casts hold because the parts were passed in with those very types. keys_ is declared after
// fake_clock_ and needs it already set.
MemoryPlatform::MemoryPlatform(MemoryOptions options, std::unique_ptr<FakeClock> clock,
                               std::unique_ptr<MemoryPrinters> printers,
                               std::unique_ptr<MemorySpeaker> speaker,
                               std::unique_ptr<MemoryEnvironment> environment)
    : Platform(options.host_files ? MakeHostFileSystem()
                                  : std::unique_ptr<FileSystem>(new MemoryFileSystem()),
               std::move(clock), std::move(printers), std::move(speaker), std::move(environment),
               options.rows),
      fake_clock_(static_cast<FakeClock*>(&Platform::clock())),
      printers_(static_cast<MemoryPrinters*>(&Platform::printers())),
      speaker_(static_cast<MemorySpeaker*>(&Platform::speaker())),
      environment_(static_cast<MemoryEnvironment*>(&Platform::environment())),
      keys_(*fake_clock_) {
  keyboard().SetSource(&keys_);
}

MemoryFileSystem& MemoryPlatform::memory_files() {
  // With host_files the cast throws std::bad_cast.
  return dynamic_cast<MemoryFileSystem&>(files());
}

// A glyph may take several bytes in UTF-8, so a byte offset in the result is not a column number.
std::string MemoryPlatform::TextRow(int row) const {
  const Video& screen = video();
  std::string text;
  for (int column = 0; column < Video::kColumns; ++column) {
    AppendUtf8(kCp437Glyphs[screen.Read(row * Video::kColumns + column).ch], text);
  }
  return text;
}

std::string MemoryPlatform::AttrRow(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const Video& screen = video();
  std::string text;
  for (int column = 0; column < Video::kColumns; ++column) {
    const std::uint8_t attr = screen.Read(row * Video::kColumns + column).attr;
    // High half first, so attribute 0x1F reads "1F" and column c starts at index 2 * c.
    text.push_back(kHex[attr >> 4]);
    text.push_back(kHex[attr & 0x0F]);
  }
  return text;
}

}  // namespace platform
