#include "table/search.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "support/errors.h"
#include "support/keys.h"
#include "support/text.h"
#include "table/busy_indicator.h"
#include "table/engine_hooks.h"
#include "table/navigation.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr int kOutOfMemory = 217;
constexpr std::size_t kMaxBlock = 65520;
constexpr std::size_t kMinBlock = 4096;
constexpr std::uint8_t kEsc = 27;

std::string UpperAsciiLetters(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// True when the user broke off with Esc; other waiting keys are dropped.
bool BrokenOffByUser() {
  if (!EngineHooks.GetsEscapeOn || !EngineHooks.GetsEscapeOn() || !support::KeyReady()) {
    return false;
  }
  if (support::WaitKey() == kEsc) return true;
  while (support::KeyReady()) support::WaitKey();
  return false;
}

// The field (1-based) whose bytes hold record position pos; 0 for the
// deletion flag.
std::uint8_t FieldAt(const WorkArea& area, std::size_t pos) {
  for (std::size_t i = 0; i < area.Fields.size(); ++i) {
    const FieldDesc& f = area.Fields[i];
    if (pos >= f.Offset && pos < std::size_t{f.Offset} + f.Length) {
      return static_cast<std::uint8_t>(i + 1);
    }
  }
  return 0;
}

bool SameText(const char* bytes, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (UpcaseChar(bytes[i]) != UpcaseChar(text[i])) return false;
  }
  return true;
}

// The block size for a range of `records` records: the free heap (half of
// it when a match procedure needs room), at most kMaxBlock, whole records.
// 0 (after error 217) when less than kMinBlock is free.
std::size_t BlockSize(const WorkArea& area, std::int64_t records) {
  std::size_t size = platform::Current().heap().MaxAvail();
  if (SearchMatchProc) size /= 2;
  size = std::min(size, kMaxBlock);
  if (size < kMinBlock) {
    support::RaiseError(kOutOfMemory, "[Search]");
    return 0;
  }
  const std::size_t record_length = area.RecordLength;
  size = static_cast<std::size_t>(std::min<std::int64_t>(size, records * record_length));
  // A record longer than the largest block is still scanned, one at a time.
  return std::max(size - size % record_length, record_length);
}

class BlockScan {
 public:
  BlockScan(WorkArea& area, std::string text, std::uint8_t wanted)
      : area_(area), text_(std::move(text)), pattern_(LongestWord(text_)), wanted_(wanted) {}

  enum class Outcome { kGoOn, kFound, kStop };

  // Scans the block of records from `first`; field_ is the accepted field.
  Outcome Scan(const std::string& block, std::size_t length, std::int32_t first) {
    const std::size_t record_length = area_.RecordLength;
    std::size_t from = 0;
    while (from < length) {
      const std::size_t hit = FindText(block.data() + from, length - from, pattern_.word);
      if (hit == 0) break;
      const std::size_t pos = from + hit - 1;
      from = pos + 1;
      const std::size_t record_start = pos - pos % record_length;
      const std::size_t offset = pos % record_length;
      // Where the whole text starts: it must begin in a field (not in the
      // deletion flag) and end in the same record.
      if (offset < pattern_.position) continue;
      const std::size_t text_start = offset - (pattern_.position - 1);
      if (text_start + text_.size() > record_length) continue;
      if (text_.size() != pattern_.word.size() &&
          !SameText(block.data() + record_start + text_start, text_)) {
        continue;
      }
      const Outcome outcome =
          Accept(first + static_cast<std::int32_t>(pos / record_length), text_start);
      if (outcome != Outcome::kGoOn) return outcome;
    }
    return Outcome::kGoOn;
  }

  std::uint8_t field() const { return field_; }

 private:
  Outcome Accept(std::int32_t record, std::size_t text_start) {
    if (record > area_.RecordCount) return Outcome::kStop;
    GO(record);
    if (support::ErrorResult != 0) return Outcome::kStop;
    if (!DbRecordVisible()) return Outcome::kGoOn;
    const std::uint8_t field = FieldAt(area_, text_start);
    if (wanted_ != 0 && field != wanted_) return Outcome::kGoOn;
    if (SearchMatchProc) {
      SearchStop = false;
      SearchMatchProc();
      if (!SearchStop) return Outcome::kGoOn;
    }
    field_ = field;
    return Outcome::kFound;
  }

  WorkArea& area_;
  const std::string text_;
  const WordAt pattern_;
  const std::uint8_t wanted_;
  std::uint8_t field_ = 0;
};

}  // namespace

void SetSearchMatchProc(std::function<void()> proc) {
  SearchMatchProc = std::move(proc);
}

void Search(std::string_view text, std::uint8_t& field, bool fromTop) {
  GetsExitKey = 0;
  std::string wanted_text = UpperAsciiLetters(support::TrimRight(text));
  std::uint8_t wanted = field;
  field = 0;
  if (NoTableInArea("Search")) return;
  if (wanted_text.empty()) return;
  WorkArea& area = *CurrentWorkArea();
  if (wanted > area.Fields.size()) wanted = 0;

  const std::int32_t first = fromTop ? 1 : area.RecNo + 1;
  const std::int32_t last = area.RecordCount;
  if (first > last || area.RecordLength == 0) return;
  const std::size_t block_size = BlockSize(area, std::int64_t{last} - first + 1);
  if (block_size == 0) return;
  platform::HeapBlock charge(block_size);
  if (!charge) {
    support::RaiseError(kOutOfMemory, "[Search]");
    return;
  }
  std::string block(block_size, '\0');
  BlockScan scan(area, std::move(wanted_text), wanted);
  platform::FileSystem& files = platform::Current().files();

  for (std::int32_t next = first; next <= last;) {
    if (BrokenOffByUser()) {
      GetsExitKey = kEsc;
      return;
    }
    DbTick();
    const std::int64_t records =
        std::min<std::int64_t>(block_size / area.RecordLength, std::int64_t{last} - next + 1);
    std::size_t got = 0;
    int rc = files.Seek(area.File, area.HeaderLength + std::int64_t{next - 1} * area.RecordLength);
    if (rc == 0) rc = files.Read(area.File, block.data(), records * area.RecordLength, got);
    if (rc != 0) {
      support::RaiseError(rc, "Datei:  " + area.FileName + "  [Search]");
      return;
    }
    // Whole records only: a file cut short ends the search.
    const std::size_t whole = got / area.RecordLength;
    const BlockScan::Outcome outcome = scan.Scan(block, whole * area.RecordLength, next);
    if (outcome == BlockScan::Outcome::kFound) {
      field = scan.field();
      return;
    }
    if (outcome == BlockScan::Outcome::kStop || whole < static_cast<std::size_t>(records)) return;
    next += static_cast<std::int32_t>(whole);
  }
}

}  // namespace table
