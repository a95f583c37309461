// Building an index file from scratch: every record's key into the paged
// sort store, a quicksort over it, and the sorted keys written as a
// perfectly balanced tree. The file carries the unfinished mark until the
// whole tree is written; a build that fails deletes it.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include "index/index.h"
#include "index/node_area_writer.h"
#include "index/node_io.h"
#include "index/operations.h"
#include "index/recovery.h"
#include "index/sort_store.h"
#include "index/table_link.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/short_copy.h"

namespace ndx {
namespace {

constexpr int kInternalError = 254;
constexpr int kIndexInUse = 214;
// Below it the numbers are the platform's input/output results.
constexpr int kFirstEngineError = 200;
// SortRecord: record number (4), length byte, key, the record number
// again (4 bytes, high byte first) so that equal keys sort by record
// number. The suffix never reaches the index file.
constexpr std::size_t kKeyAt = 5;
constexpr std::size_t kSuffixBytes = 4;
// The most the tree's nodes are gathered in before they go to the file.
constexpr std::size_t kNodeWindowBytes = 4u << 20;

// Index of the first byte in memory order where two different 8-byte
// loads differ.
std::size_t FirstDifferentByte(std::uint64_t x, std::uint64_t y) {
  const std::uint64_t diff = x ^ y;
  const int bit =
      std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff);
  return static_cast<std::size_t>(bit / 8);
}

// Exchanges two records of `size` bytes, eight bytes at a time.
void SwapRecords(std::uint8_t* a, std::uint8_t* b, std::size_t size) {
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    std::memcpy(a + k, &y, 8);
    std::memcpy(b + k, &x, 8);
  }
  for (; k < size; ++k) std::swap(a[k], b[k]);
}

std::int32_t RecNoOf(const std::uint8_t* record) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | record[i];
  return static_cast<std::int32_t>(bits);
}

// Whether the sort bytes of a (its first n bytes from the key on: key and
// record number suffix) come before those of b, where the first `from`
// are known to be equal; `same` becomes the number of leading bytes the
// two share.
bool SortsBefore(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, std::size_t from,
                 std::size_t& same) {
  a += kKeyAt;
  b += kKeyAt;
  std::size_t k = from;
  for (; k + 8 <= n; k += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    if (x != y) {
      k += FirstDifferentByte(x, y);
      same = k;
      return a[k] < b[k];
    }
  }
  for (; k < n; ++k) {
    if (a[k] != b[k]) {
      same = k;
      return a[k] < b[k];
    }
  }
  same = n;
  return false;
}

// Record `index` of the store, followed as the index moves by one: the
// store is asked again only when the index leaves the page the record was
// found in, and only once the record is wanted (an index may step past the
// ends of the store). Its record stays where it is as long as every other
// access to the store keeps its page available.
class StoreCursor {
 public:
  StoreCursor(SortStore& store, std::ptrdiff_t index, std::size_t record_size)
      : store_(store), index_(index), record_size_(static_cast<std::ptrdiff_t>(record_size)) {}

  std::ptrdiff_t Index() const { return index_; }
  // The record, made available keeping the page of other's.
  std::uint8_t* Record(const StoreCursor& other) {
    if (record_ == nullptr) {
      const auto at = static_cast<std::size_t>(index_);
      const auto keep = static_cast<std::size_t>(other.index_);
      record_ = store_.At(at, keep, keep);
      const auto per_page = static_cast<std::ptrdiff_t>(store_.RecordsPerPage());
      page_ = static_cast<std::ptrdiff_t>(store_.PageOf(at));
      page_first_ = page_ * per_page;
      page_last_ = page_first_ + per_page - 1;
    }
    return record_;
  }
  // After Record: its page is to be written before its buffer is reused.
  void MarkDirty() { store_.MarkPageDirty(static_cast<std::size_t>(page_)); }
  void Next() { Move(1); }
  void Previous() { Move(-1); }

 private:
  void Move(std::ptrdiff_t step) {
    index_ += step;
    if (record_ != nullptr && index_ >= page_first_ && index_ <= page_last_) {
      record_ += step * record_size_;
    } else {
      record_ = nullptr;
    }
  }

  SortStore& store_;
  std::ptrdiff_t index_;
  std::ptrdiff_t record_size_;
  std::uint8_t* record_ = nullptr;
  std::ptrdiff_t page_ = 0;
  std::ptrdiff_t page_first_ = 0;
  std::ptrdiff_t page_last_ = -1;
};

class Builder {
 public:
  Builder(IndexFile& file, const table::KeyFunction& key_function, bool soundex, bool descending)
      : file_(file), key_function_(key_function), soundex_(soundex), descending_(descending) {}

  void Run(std::int32_t count);

 private:
  std::string Key() {
    std::string key = key_function_();
    if (soundex_) {
      key = SoundexCode(key);
    } else if (descending_) {
      key = InvertKey(key);
    }
    if (key.size() != file_.KeyLength) FailKeyLength(file_, key, " [Index_On]");
    return key;
  }
  std::size_t CompareBytes() const { return file_.KeyLength + kSuffixBytes; }
  bool SameKey(std::size_t a, std::size_t b) {
    CheckPosition(a);
    CheckPosition(b);
    const std::uint8_t* ra = store_.At(a, b, b);
    const std::uint8_t* rb = store_.At(b, a, a);
    return std::memcmp(ra + kKeyAt, rb + kKeyAt, file_.KeyLength) == 0;
  }
  // Fails the build for a position past the store's last record.
  void CheckPosition(std::size_t k) const;
  std::uint8_t* Position(std::size_t k);
  void Collect(std::int32_t count);
  void Sort();
  void WriteTree();
  void Progress(const std::string& text);

  IndexFile& file_;
  const table::KeyFunction& key_function_;
  bool soundex_;
  bool descending_;
  SortStore store_;
  std::size_t record_size_ = 0;
  std::int32_t next_node_ = 1;
};

void Builder::CheckPosition(std::size_t k) const {
  if (k >= store_.Count()) {
    Fail(kInternalError, "Folgenummer größer als Maximum [MakeIndex/IndexOn]"_cp437);
  }
}

std::uint8_t* Builder::Position(std::size_t k) {
  CheckPosition(k);
  return store_.At(k);
}

void Builder::Progress(const std::string& text) {
  if (IndexProgress) platform::Current().console().Write(text);
}

void Builder::Run(std::int32_t count) {
  record_size_ = file_.KeyLength + kKeyAt + kSuffixBytes;
  const std::size_t buffers = 2 * record_size_;
  const SortPlan plan = PlanSort(platform::Current().heap().MaxAvail(), record_size_);
  if (plan.RecordsPerPage == 0) {
    Fail(kOutOfMemory, "Zu wenig Speicher zum Sortieren des Schlüssels: [Index_On]"_cp437);
  }
  const std::string no_memory =
      "Zu wenig Speicher zum Sortieren des Schlüssels: "_cp437 + file_.Name;
  if (platform::Current().heap().MaxAvail() <= buffers) Fail(kOutOfMemory, no_memory);
  platform::HeapBlock record_buffers(buffers);
  if (!store_.Allocate(plan)) Fail(kOutOfMemory, no_memory);

  if (IndexProgress) platform::Current().console().WriteLn("\rSchlüsselerstellung..."_cp437);
  Collect(count);
  store_.MarkAllDirty();
  Progress("\r      ");
  if (IndexProgress) platform::Current().console().WriteLn("\rSortiere Schlüssel...   "_cp437);
  Sort();
  store_.ReleaseUnusedBuffers();
  if (IndexProgress) platform::Current().console().WriteLn("\rErstelle Indexdatei...");
  WriteTree();
  if (IndexProgress) platform::Current().console().WriteLn();
  store_.Discard();
}

void Builder::Collect(std::int32_t count) {
  std::vector<std::uint8_t> record(record_size_, 0);
  for (std::int32_t r = 1; r <= count; ++r) {
    db::GoRecord(r);
    const std::string key = Key();
    const auto bits = static_cast<std::uint32_t>(r);
    for (int i = 0; i < 4; ++i)
      record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    record[4] = static_cast<std::uint8_t>(file_.KeyLength + kSuffixBytes);
    std::memcpy(record.data() + kKeyAt, key.data(), key.size());
    for (int i = 0; i < 4; ++i) {
      record[kKeyAt + key.size() + static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(bits >> (8 * (3 - i)));
    }
    store_.Add(record.data());
    if (IndexProgress) Progress("\r" + std::to_string(r));
  }
}

// Non-recursive quicksort, the smaller partition first: the stack never
// holds more than log2(n) ranges. Every record of a range is compared with
// its pivot, so the bytes all of them share with the pivot are shared by
// both parts: their comparisons start behind them (runs of equal keys then
// compare only their record numbers).
void Builder::Sort() {
  struct Range {
    std::ptrdiff_t left, right;
    std::size_t shared;
  };
  const std::size_t n = store_.Count();
  const std::size_t compared = CompareBytes();
  std::vector<std::uint8_t> pivot(record_size_);
  std::vector<Range> stack;
  stack.push_back({0, static_cast<std::ptrdiff_t>(n) - 1, 0});
  while (!stack.empty()) {
    auto [left, right, from] = stack.back();
    stack.pop_back();
    while (left < right) {
      const auto middle = static_cast<std::size_t>((left + right) / 2);
      table::CopyShort(pivot.data(), store_.At(middle), record_size_);
      db::Tick();
      StoreCursor i(store_, left, record_size_);
      StoreCursor j(store_, right, record_size_);
      std::size_t shared = compared;
      std::size_t same = 0;
      do {
        while (SortsBefore(i.Record(j), pivot.data(), compared, from, same)) {
          shared = std::min(shared, same);
          i.Next();
        }
        shared = std::min(shared, same);
        while (SortsBefore(pivot.data(), j.Record(i), compared, from, same)) {
          shared = std::min(shared, same);
          j.Previous();
        }
        shared = std::min(shared, same);
        if (i.Index() <= j.Index()) {
          if (i.Index() != j.Index()) {
            std::uint8_t* ra = i.Record(j);
            std::uint8_t* rb = j.Record(i);
            SwapRecords(ra, rb, record_size_);
            i.MarkDirty();
            j.MarkDirty();
          }
          i.Next();
          j.Previous();
        }
      } while (i.Index() <= j.Index());
      from = shared;
      if (j.Index() - left < right - i.Index()) {
        if (i.Index() < right) stack.push_back({i.Index(), right, from});
        right = j.Index();
      } else {
        if (left < j.Index()) stack.push_back({left, j.Index(), from});
        left = i.Index();
      }
    }
  }
}

// BuildBalancedTree(1, n, 1, 0) with an explicit stack: the middle
// position of each range becomes the subtree's root (moved back to the
// first of a run of equal keys, so equal keys lie in right subtrees); both
// children are numbered when a node is written, the left subtree is
// written before the right one, so the top levels get the smallest
// numbers.
void Builder::WriteTree() {
  struct Range {
    std::int64_t lo, hi;
    std::int32_t node, parent, level;
  };
  std::vector<Range> stack{{1, static_cast<std::int64_t>(store_.Count()), 1, 0, 1}};
  NodeAreaWriter writer(file_, store_.Count(), kNodeWindowBytes);
  NodeImage image;
  while (!stack.empty()) {
    const Range range = stack.back();
    stack.pop_back();
    if (range.lo > range.hi) continue;
    std::int64_t m = (range.lo + range.hi) / 2;
    if (m > range.lo && SameKey(static_cast<std::size_t>(m - 2), static_cast<std::size_t>(m - 1))) {
      // First position of the run of keys equal to position m.
      std::int64_t low = range.lo;
      std::int64_t high = m;
      while (low < high) {
        const std::int64_t mid = (low + high) / 2;
        if (SameKey(static_cast<std::size_t>(mid - 1), static_cast<std::size_t>(m - 1))) {
          high = mid;
        } else {
          low = mid + 1;
        }
      }
      m = low;
    }
    const std::uint8_t* record = Position(static_cast<std::size_t>(m - 1));
    // Every member the node's record holds is set: no image of an earlier
    // node shows through. Of the key characters the record holds only the
    // first KeyLength, so only those are copied.
    image.RecNo = RecNoOf(record);
    image.KeyLen = file_.KeyLength;
    std::memcpy(image.KeyChars.data(), record + kKeyAt, file_.KeyLength);
    image.Left = m - 1 < range.lo ? 0 : ++next_node_;
    image.Right = m + 1 > range.hi ? 0 : ++next_node_;
    image.Own = range.node;
    image.Parent = range.parent;
    writer.Write(range.node, image);
    db::Tick();
    if (IndexProgress) {
      char text[16];
      std::snprintf(text, sizeof text, "\r%5d", range.node);
      Progress(text);
    }
    file_.Header.Levels = std::max(file_.Header.Levels, range.level);
    stack.push_back({m + 1, range.hi, image.Right, range.node, range.level + 1});
    stack.push_back({range.lo, m - 1, image.Left, range.node, range.level + 1});
  }
  writer.Flush();
}

// Writes the tree of every record of the table into the file, open and
// empty: the header with the unfinished mark, the nodes, and first and last
// in the header copy. The table is left on whatever record the build went
// to last.
void WriteTree(IndexFile& file, std::int32_t count) {
  file.Header = IndexHeader{};
  file.Header.KeyLength = file.KeyLength;
  file.Header.KeyCount = count;
  file.Header.Levels = 1;
  WriteIndexHeader(file, false);
  NodeImage root;
  root.Own = 1;
  root.KeyLen = file.KeyLength;
  if (count == 1) {
    // The key of record 1, whatever record was current (a failed FIND
    // leaves the table past its end).
    db::GoRecord(1);
    if (support::ErrorResult != 0) throw IndexAbort{};
    root.RecNo = 1;
    root.SetKey(ComputeKey(file));
    if (root.KeyLen != file.KeyLength) FailKeyLength(file, std::string(root.Key()), " [Index_On]");
    file.Header.First = 1;
    file.Header.Last = 1;
    WriteNode(file, 1, root);
  } else if (count == 0) {
    WriteNode(file, 1, root);
  } else {
    Builder builder(file, file.KeyFunc, file.Soundex, file.Descending);
    builder.Run(count);
    NodeImage node;
    ReadNode(file, 1, node);
    for (std::int32_t steps = 0; node.Left != 0 && steps <= count; ++steps)
      ReadNode(file, node.Left, node);
    file.Header.First = node.RecNo;
    ReadNode(file, 1, node);
    for (std::int32_t steps = 0; node.Right != 0 && steps <= count; ++steps)
      ReadNode(file, node.Right, node);
    file.Header.Last = node.RecNo;
  }
}

}  // namespace

void RebuildInPlace(IndexFile& file) {
  auto& fs = platform::Current().files();
  const std::int32_t remembered = db::RecNo();
  const std::int32_t count = db::RecCount();
  file.NodeCopies.Release();
  file.Hints.Clear();
  if (UsesCache(file)) {
    for (NodeImage& entry : CurrentAreaIndexes().Cache) entry = NodeImage{};
  }
  int rc = fs.Seek(file.File, 0);
  if (rc == 0) rc = fs.Truncate(file.File);
  if (rc != 0) Fail(rc, "Fehler beim Schreiben der Indexdatei: " + file.Name);
  file.Records = 0;
  file.MarkedUnfinished = false;
  // Damaged until the whole tree is written.
  WriteTree(file, count);
  file.Damaged = false;
  file.AtBeginning = file.Header.First == 0;
  file.AtEnd = file.Header.Last == 0;
  file.Modified = true;
  LoadNode(file, 1);
  // Back on the record, so that the keys the caller takes next are its
  // keys; the rebuild itself has succeeded whatever going back reports.
  if (remembered >= 1) db::GoRecord(remembered);
  support::ErrorResult = 0;
}

void IndexProgressOff() {
  IndexProgress = false;
}

void BuildIndex(const table::KeyFunction& key_function, std::string_view name) {
  support::ErrorResult = 0;
  if (support::TrimRight(name).empty()) {
    Fail(kIndexParameter, "Kein Indexdatei_Name. [Index_On/MakeIndex]");
  }
  const IndexName parsed = ParseIndexName(name);
  const std::string& path = parsed.Path;
  if (db::TableName().empty()) {
    Fail(kNoTable,
         "Datei nicht geöffnet beim Indexversuch von "_cp437 + path + ". [Index_On/MakeIndex]");
  }
  if (IndexOpenAnywhere(path)) Fail(kIndexInUse, path + "  [MakeIndex/INDEX_ON]");
  if (!key_function) {
    Fail(kIndexParameter, "Versuch die Indexdatei mit NIL-Zeiger zu erstellen. "_cp437 + path +
                              " [Index_On/MakeIndex]");
  }

  IndexFile file;
  file.Name = path;
  file.Soundex = parsed.Soundex;
  file.Descending = parsed.Descending;
  file.KeyFunc = key_function;
  const std::size_t key_length = parsed.Soundex ? 4 : key_function().size();
  if (key_length > kMaxKeyLength) {
    Fail(kWrongKeyLength, "Schlüssellänge "_cp437 + std::to_string(key_length) +
                              " größer als 100. "_cp437 + path + " [Index_On/MakeIndex]");
  }
  file.KeyLength = static_cast<std::uint8_t>(key_length);
  file.NodeSize = NodeSize(key_length);
  if (platform::Current().heap().MaxAvail() <= kIndexFileBytes) {
    Fail(kOutOfMemory,
         "Zu wenig Speicher zum Erzeugen der Indexdatei "_cp437 + path + ". [Index_On/MakeIndex]");
  }
  file.Charge = platform::HeapBlock(kIndexFileBytes);

  auto& fs = platform::Current().files();
  if (const int rc = fs.Create(path, platform::Share::kExclusive, file.File); rc != 0) {
    file.File = platform::kNoHandle;
    Fail(rc, "Fehler beim Erstellen der Indexdatei: " + path);
  }
  const std::int32_t count = db::RecCount();
  const std::int32_t remembered = db::RecNo();
  try {
    WriteTree(file, count);
    if (count > 0 && remembered >= 1) db::GoRecord(remembered);
    WriteIndexHeader(file, true);
    if (const int rc = fs.Close(file.File); rc != 0) {
      file.File = platform::kNoHandle;
      Fail(rc, "Fehler beim Schreiben der Indexdatei: " + path);
    }
    file.File = platform::kNoHandle;
  } catch (const IndexAbort&) {
    if (file.File != platform::kNoHandle) fs.Close(file.File);
    fs.Delete(path);
    // Going back to the record clears the error state: the build's own
    // error is the one to report; an input/output error names the index
    // it was for (a failure of the sort file names only that).
    const std::int16_t error = support::ErrorResult;
    std::string context = support::ErrorContext;
    if (error < kFirstEngineError && context.find(path) == std::string::npos) {
      context += " " + path;
    }
    db::GoRecord(remembered);
    support::ErrorResult = error;
    support::ErrorContext = context;
    throw;
  }
}

}  // namespace ndx
