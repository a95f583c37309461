#include "app/reorganise_files.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "app/catalogue_record.h"
#include "app/catalogue_table.h"
#include "memo/pack_memo.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/record_changes.h"
#include "table/use.h"
#include "table/work_areas.h"

namespace app {
namespace {

namespace dos = platform::dos;

constexpr char kTableFile[] = "KAMBRI.DBF";
constexpr char kMemoFile[] = "KAMBRI.DBT";
constexpr char kTableCopy[] = "KAMBRI$R.DBF";
constexpr char kMemoCopy[] = "KAMBRI$R.DBT";
// What a memo pack of the copies may leave when stopped: its packed file,
// its backup and its journal; and what creating the copies as new tables
// (an import that replaces the catalogue) may leave: the files written
// before they take their names.
constexpr const char* kCopyRemains[] = {kTableCopy,     kMemoCopy,      "KAMBRI$R.$$$",
                                        "KAMBRI$R.$DT", "KAMBRI$R.$PJ", "KAMBRI$R.$DB",
                                        "KAMBRI$R.$DM"};
// The index files of the five sort orders, and one more that the program
// has never made; a missing one is no error.
constexpr const char* kIndexFiles[] = {"KAMBRI0.ind", "KAMBRI1.ind", "KAMBRI2.ind",
                                       "KAMBRI3.ind", "KAMBRI4.ind", "KAMBRI5.ind"};
constexpr std::size_t kCopyBlock = 64 * 1024;
// Longer than any journal JournalText writes.
constexpr std::int64_t kLongestJournal = 128;

// The copy's typed record while it is packed.
CatalogueRecord copy_record;

platform::FileSystem& Files() {
  return platform::Current().files();
}

bool Fail(int code, const std::string& file) {
  support::RaiseError(code, file + " [Reorganise]");
  return false;
}

// Runs a clean-up without losing the error that made it necessary.
template <typename CleanUp>
void KeepingTheError(CleanUp clean_up) {
  const std::int16_t error = support::ErrorResult;
  const std::string context = support::ErrorContext;
  clean_up();
  support::ErrorResult = error;
  support::ErrorContext = context;
}

// Deletes a file that may be missing.
int DeleteIfThere(const std::string& name) {
  const int rc = Files().Delete(name);
  return rc == dos::kFileNotFound ? dos::kOk : rc;
}

// The size of a file; kFileNotFound when it is not there.
int SizeOf(const std::string& name, std::int64_t& size) {
  platform::FileHandle h = platform::kNoHandle;
  int rc = Files().Open(name, platform::Access::kRead, platform::Share::kDenyNone, h);
  if (rc != 0) return rc;
  rc = Files().Size(h, size);
  Files().Close(h);
  return rc;
}

// Deletes the copies and whatever their packing left; the originals are
// in force. Failures are left alone: what stays is deleted next time.
void RemoveCopies() {
  for (const char* name : kCopyRemains) DeleteIfThere(name);
}

// Writes all of buffer; a short write is a full disk.
int WriteAll(platform::FileHandle h, const void* buffer, std::size_t count) {
  std::size_t written = 0;
  const int rc = Files().Write(h, buffer, count, written);
  if (rc != 0) return rc;
  return written == count ? dos::kOk : dos::kDiskFull;
}

// The file's bytes under a new name, forced to disk.
bool CopyFile(const std::string& from, const std::string& to) {
  platform::FileSystem& files = Files();
  platform::FileHandle in = platform::kNoHandle;
  platform::FileHandle out = platform::kNoHandle;
  if (const int rc = files.Open(from, platform::Access::kRead, platform::Share::kDenyNone, in)) {
    return Fail(rc, from);
  }
  if (const int rc = files.Create(to, platform::Share::kExclusive, out)) {
    files.Close(in);
    return Fail(rc, to);
  }
  std::vector<char> buffer(kCopyBlock);
  int rc = dos::kOk;
  std::string failed = to;
  for (;;) {
    std::size_t got = 0;
    rc = files.Read(in, buffer.data(), buffer.size(), got);
    if (rc != 0) failed = from;
    if (rc != 0 || got == 0) break;
    rc = WriteAll(out, buffer.data(), got);
    if (rc != 0) break;
  }
  if (rc == 0) rc = files.Commit(out);
  const int close_rc = files.Close(out);
  if (rc == 0) rc = close_rc;
  files.Close(in);
  return rc == 0 || Fail(rc, failed);
}

// Forces a file written through the table engine to disk.
bool CommitFile(const std::string& name) {
  platform::FileHandle h = platform::kNoHandle;
  int rc = Files().Open(name, platform::Access::kReadWrite, platform::Share::kExclusive, h);
  if (rc != 0) return Fail(rc, name);
  rc = Files().Commit(h);
  const int close_rc = Files().Close(h);
  return (rc == 0 && close_rc == 0) || Fail(rc != 0 ? rc : close_rc, name);
}

// Packs the copies in a work area of their own, as the program packs its
// catalogue: the records, the memo file by the pack's hook, and the memo
// file once more.
bool PackCopies() {
  table::Select(0);
  table::USE(kPackedCopyName, &copy_record, sizeof copy_record);
  if (support::ErrorResult != 0) return false;
  if (table::WorkArea* area = table::CurrentWorkArea()) {
    table::UseCompiledLayout<CatalogueLayout>(*area);
  }
  table::Pack();
  if (support::ErrorResult == 0) memo::PackMemoFile();
  if (support::ErrorResult != 0) {
    KeepingTheError(table::CloseArea);
    return false;
  }
  table::CloseArea();
  return support::ErrorResult == 0;
}

struct Journal {
  long long table_bytes = -1;
  long long memo_bytes = -1;
};

// The journal names both copies with their sizes; the end marker comes
// last, so a journal cut short never reads back whole.
std::string JournalText(long long table_bytes, long long memo_bytes) {
  return std::string(kTableCopy) + " " + std::to_string(table_bytes) + "\r\n" + kMemoCopy + " " +
         std::to_string(memo_bytes) + "\r\n\x1A";
}

// Two numbers behind their names; the rest must be the text written.
bool ParseJournal(const std::string& text, Journal& journal) {
  const auto number_after = [&](std::string_view name, long long& value) {
    const std::size_t at = text.find(name);
    if (at == std::string::npos) return false;
    const char* first = text.data() + at + name.size();
    return std::from_chars(first, text.data() + text.size(), value).ec == std::errc{};
  };
  if (!number_after(std::string(kTableCopy) + " ", journal.table_bytes) ||
      !number_after(std::string(kMemoCopy) + " ", journal.memo_bytes)) {
    return false;
  }
  return text == JournalText(journal.table_bytes, journal.memo_bytes);
}

enum class JournalState { kNone, kWhole, kPartial };

// Reads the journal: none, whole (the switch was decided), or written in
// part (it was not). A journal that cannot be read is a failure (a DOS
// code): what it says is not known, so nothing may be done.
int ReadJournal(Journal& journal, JournalState& state) {
  state = JournalState::kNone;
  platform::FileHandle h = platform::kNoHandle;
  int rc =
      Files().Open(kReorganisationJournal, platform::Access::kRead, platform::Share::kDenyNone, h);
  if (rc == dos::kFileNotFound) return dos::kOk;
  if (rc != 0) return rc;
  std::array<char, kLongestJournal> bytes{};
  std::size_t got = 0;
  rc = Files().Read(h, bytes.data(), bytes.size(), got);
  Files().Close(h);
  if (rc != 0) return rc;
  state = ParseJournal(std::string(bytes.data(), got), journal) ? JournalState::kWhole
                                                                : JournalState::kPartial;
  return dos::kOk;
}

bool WriteJournal(const Journal& journal) {
  const std::string text = JournalText(journal.table_bytes, journal.memo_bytes);
  platform::FileHandle h = platform::kNoHandle;
  int rc = Files().Create(kReorganisationJournal, platform::Share::kExclusive, h);
  if (rc != 0) return Fail(rc, kReorganisationJournal);
  rc = WriteAll(h, text.data(), text.size());
  if (rc == 0) rc = Files().Commit(h);
  const int close_rc = Files().Close(h);
  if (rc == 0) rc = close_rc;
  if (rc == 0) return true;
  DeleteIfThere(kReorganisationJournal);
  return Fail(rc, kReorganisationJournal);
}

// The copy, when it is still there, takes the original's name.
bool SwitchFile(const char* copy, const char* original, long long expected_bytes) {
  std::int64_t bytes = 0;
  const int rc = SizeOf(copy, bytes);
  if (rc == dos::kFileNotFound) return true;  // switched before
  if (rc != 0) return Fail(rc, copy);
  if (bytes != expected_bytes) return Fail(dos::kReadFault, kReorganisationJournal);
  if (const int rc = DeleteIfThere(original)) return Fail(rc, original);
  if (const int rc = Files().Rename(copy, original)) return Fail(rc, copy);
  return true;
}

// Steps 3 and 4 for a whole journal; each step finds done what an earlier
// run finished, so a run stopped anywhere is carried out by the next.
bool CarryOut(const Journal& journal) {
  // The old indexes go before the packed table comes: they must never
  // be opened with it.
  for (const char* name : kIndexFiles) {
    if (const int rc = DeleteIfThere(name)) return Fail(rc, name);
  }
  if (!SwitchFile(kTableCopy, kTableFile, journal.table_bytes) ||
      !SwitchFile(kMemoCopy, kMemoFile, journal.memo_bytes)) {
    return false;
  }
  if (const int rc = DeleteIfThere(kReorganisationJournal)) {
    return Fail(rc, kReorganisationJournal);
  }
  RemoveCopies();
  return true;
}

}  // namespace

bool BuildPackedCopies() {
  support::ErrorResult = 0;
  RemoveCopies();
  const bool built = CopyFile(kTableFile, kTableCopy) && CopyFile(kMemoFile, kMemoCopy) &&
                     PackCopies() && CommitFile(kTableCopy) && CommitFile(kMemoCopy);
  if (!built) KeepingTheError(RemoveCopies);
  return built;
}

bool CommitCopies() {
  support::ErrorResult = 0;
  return CommitFile(kTableCopy) && CommitFile(kMemoCopy);
}

void DiscardCopies() {
  KeepingTheError(RemoveCopies);
}

bool SwitchToPackedCopies() {
  support::ErrorResult = 0;
  Journal journal;
  std::int64_t table_bytes = 0;
  std::int64_t memo_bytes = 0;
  int rc = SizeOf(kTableCopy, table_bytes);
  if (rc == 0) rc = SizeOf(kMemoCopy, memo_bytes);
  if (rc != 0) {
    RemoveCopies();
    return Fail(rc, kTableCopy);
  }
  journal.table_bytes = table_bytes;
  journal.memo_bytes = memo_bytes;
  if (!WriteJournal(journal)) {
    KeepingTheError(RemoveCopies);
    return false;
  }
  return CarryOut(journal);
}

bool FinishInterruptedReorganisation() {
  support::ErrorResult = 0;
  Journal journal;
  JournalState state = JournalState::kNone;
  if (const int rc = ReadJournal(journal, state)) return Fail(rc, kReorganisationJournal);
  if (state == JournalState::kWhole) return CarryOut(journal);
  // Not decided: the originals are in force.
  RemoveCopies();
  DeleteIfThere(kReorganisationJournal);
  return true;
}

}  // namespace app
