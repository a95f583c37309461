#include "memo/pack_journal.h"

#include <string_view>

#include "memo/memo_io.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/field_access.h"
#include "table/file_names.h"
#include "table/navigation.h"
#include "table/peek_poke.h"
#include "table/work_areas.h"

namespace memo {
namespace {

// Journal layout: the mark, the entry count (4 bytes), per entry the
// record (4), the field (1), the text length (1), the old and the new
// text; then the FNV-1a checksum (4) of everything before it. Integers
// little-endian.
constexpr std::string_view kJournalMark = "KAMBRI MEMO PACK\x1A";
constexpr std::size_t kLongSize = 4;

void PutLong(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

std::uint32_t Checksum(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return hash;
}

std::string JournalBytes(const std::vector<JournalEntry>& entries) {
  std::string bytes(kJournalMark);
  PutLong(bytes, static_cast<std::uint32_t>(entries.size()));
  for (const JournalEntry& entry : entries) {
    PutLong(bytes, static_cast<std::uint32_t>(entry.record));
    bytes.push_back(static_cast<char>(entry.field));
    bytes.push_back(static_cast<char>(entry.new_text.size()));
    bytes += entry.old_text;
    bytes += entry.new_text;
  }
  PutLong(bytes, Checksum(bytes));
  return bytes;
}

// Reads the entries of a journal's bytes; false unless they are whole.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes) : bytes_(bytes) {}

  bool Read(std::vector<JournalEntry>& entries) {
    if (bytes_.size() < kJournalMark.size() + 2 * kLongSize) return false;
    const std::string_view body = bytes_.substr(0, bytes_.size() - kLongSize);
    if (ReadLong(bytes_.substr(body.size())) != Checksum(body)) return false;
    if (body.substr(0, kJournalMark.size()) != kJournalMark) return false;
    rest_ = body.substr(kJournalMark.size());
    std::uint32_t count = 0;
    if (!Take(kLongSize, count)) return false;
    for (std::uint32_t n = 0; n < count; ++n) {
      JournalEntry entry;
      std::uint32_t record = 0, field = 0, length = 0;
      if (!Take(kLongSize, record) || !Take(1, field) || !Take(1, length)) return false;
      if (rest_.size() < 2 * length) return false;
      entry.record = static_cast<std::int32_t>(record);
      entry.field = static_cast<std::uint8_t>(field);
      entry.old_text = rest_.substr(0, length);
      entry.new_text = rest_.substr(length, length);
      rest_.remove_prefix(2 * length);
      entries.push_back(std::move(entry));
    }
    return rest_.empty();
  }

 private:
  static std::uint32_t ReadLong(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | std::uint8_t(bytes[i]);
    return value;
  }
  bool Take(std::size_t size, std::uint32_t& value) {
    if (rest_.size() < size) return false;
    value = ReadLong(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return true;
  }

  std::string_view bytes_;
  std::string_view rest_;
};

// The journal's entries; whole is false for one that does not read back
// completely (written only in part) or is larger than any journal of the
// table could be (limit bytes).
int ReadPackJournal(const std::string& name, std::int64_t limit, std::vector<JournalEntry>& entries,
                    bool& whole) {
  platform::FileSystem& files = platform::Current().files();
  platform::FileHandle file = platform::kNoHandle;
  whole = false;
  if (const int rc = files.Open(name, platform::Access::kRead, platform::Share::kDenyNone, file);
      rc != 0) {
    return rc;
  }
  std::int64_t size = 0;
  int rc = FileSize(file, size);
  if (rc == 0 && size > limit) size = 0;
  std::string bytes(rc == 0 ? static_cast<std::size_t>(size) : 0, '\0');
  std::size_t got = 0;
  if (rc == 0) rc = ReadAt(file, 0, bytes.data(), bytes.size(), got);
  files.Close(file);
  if (rc != 0) return rc;
  bytes.resize(got);
  whole = JournalReader(bytes).Read(entries);
  return 0;
}

// The most a journal of the area's table can hold: every memo field of
// every record renumbered.
std::int64_t JournalLimit(const table::WorkArea& area) {
  std::int64_t fields = 0;
  for (const table::FieldDesc& field : area.Fields) fields += field.Type == 'M' ? 1 : 0;
  constexpr std::int64_t kLargestEntry = kLongSize + 2 + 2 * 255;
  return static_cast<std::int64_t>(kJournalMark.size()) + 2 * kLongSize +
         std::int64_t{area.RecordCount} * fields * kLargestEntry;
}

// 0 when the entry fits the table, kBadJournal or the DOS code of a read
// otherwise.
int Fits(const table::WorkArea& area, const JournalEntry& entry) {
  if (entry.record < 1 || entry.record > area.RecordCount) return kBadJournal;
  if (entry.field < 1 || entry.field > area.Fields.size()) return kBadJournal;
  const table::FieldDesc& field = area.Fields[entry.field - 1];
  if (field.Type != 'M' || field.Length != entry.new_text.size()) return kBadJournal;
  const std::string stored = table::Peek(entry.field, entry.record);
  if (support::ErrorResult != 0) return support::ErrorResult;
  return stored == entry.old_text || stored == entry.new_text ? 0 : kBadJournal;
}

// The switch of the version that renamed the old memo file to .$DT before
// the packed one took its name, stopped between the two renames: the
// fields had their new numbers already.
bool FinishRenameSwitch(const std::string& memo_name) {
  const std::string backup = table::NameWithoutExtension(memo_name) + ".$DT";
  const std::string temp = PackTempName(memo_name);
  if (FileExists(memo_name) || !FileExists(backup) || !FileExists(temp)) return true;
  platform::FileSystem& files = platform::Current().files();
  if (const int rc = files.Rename(temp, memo_name); rc != 0) {
    support::RaiseError(rc, memo_name + " [USE or PACK]");
    return false;
  }
  files.Delete(backup);
  return true;
}

}  // namespace

std::string PackTempName(const std::string& memo_name) {
  return table::NameWithoutExtension(memo_name) + ".$$$";
}

std::string PackJournalName(const std::string& memo_name) {
  return table::NameWithoutExtension(memo_name) + ".$PJ";
}

int WritePackJournal(const std::string& memo_name, const std::vector<JournalEntry>& entries) {
  platform::FileSystem& files = platform::Current().files();
  const std::string name = PackJournalName(memo_name);
  platform::FileHandle file = platform::kNoHandle;
  if (const int rc = files.Create(name, platform::Share::kExclusive, file); rc != 0) return rc;
  int rc = WriteAt(file, 0, JournalBytes(entries));
  if (rc == 0) rc = files.Commit(file);
  const int close_rc = files.Close(file);
  if (rc == 0) rc = close_rc;
  if (rc != 0) files.Delete(name);
  return rc;
}

int ApplyPackJournal(const std::vector<JournalEntry>& entries) {
  table::WorkArea& area = *table::CurrentWorkArea();
  for (const JournalEntry& entry : entries) {
    if (const int rc = Fits(area, entry); rc != 0) return rc;
  }
  for (const JournalEntry& entry : entries) {
    table::Poke(entry.new_text, entry.field, entry.record);
    if (support::ErrorResult != 0) return support::ErrorResult;
  }
  if (const int rc = platform::Current().files().Commit(area.File); rc != 0) return rc;
  if (area.RecNo >= 1 && area.RecNo <= area.RecordCount) {
    table::GetDbfRecord(area, area.RecNo);
    if (support::ErrorResult != 0) return support::ErrorResult;
    table::RecordToUser(area);
  }
  return 0;
}

bool FinishInterruptedPack(const std::string& memo_name) {
  const table::WorkArea* table = table::CurrentWorkArea();
  // A table opened for reading only changes nothing, here neither.
  const bool read_only = table == nullptr || table->OpenMode.access == platform::Access::kRead;
  const std::string journal = PackJournalName(memo_name);
  if (!FileExists(journal)) return read_only || FinishRenameSwitch(memo_name);
  platform::FileSystem& files = platform::Current().files();
  const std::string temp = PackTempName(memo_name);
  const std::string context = memo_name + " [USE or PACK]";
  std::vector<JournalEntry> entries;
  bool whole = false;
  const std::int64_t limit = table != nullptr ? JournalLimit(*table) : 0;
  if (const int rc = ReadPackJournal(journal, limit, entries, whole); rc != 0) {
    support::RaiseError(rc, context);
    return false;
  }
  if (!whole) {
    // Stopped while the journal was written: no record was changed. The
    // journal goes first, so that a packed file never outlives it.
    if (read_only) return true;
    files.Delete(journal);
    files.Delete(temp);
    return true;
  }
  if (read_only) {
    support::RaiseError(kBadJournal, journal + " [USE or PACK]");
    return false;
  }
  const table::WorkArea& area = *table;
  if (const int rc = ApplyPackJournal(entries); rc != 0) {
    support::RaiseError(rc, rc == kBadJournal ? journal + " [USE or PACK]" : area.FileName);
    return false;
  }
  int rc = 0;
  if (FileExists(temp)) {
    rc = files.Delete(memo_name);
    if (rc == platform::dos::kFileNotFound) rc = 0;
    if (rc == 0) rc = files.Rename(temp, memo_name);
  }
  if (rc == 0) rc = files.Delete(journal);
  if (rc != 0) {
    support::RaiseError(rc, context);
    return false;
  }
  return true;
}

}  // namespace memo
