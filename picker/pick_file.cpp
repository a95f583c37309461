/*
 * Turns a request string into a sorted directory list, lets the user pick one entry and returns
 * its path. PickFile parses the request, reads the matching entries and fits the shared PickWindow
 * to them. It then runs PickList, or NoFiles when there are no entries. PickList takes its edges
 * from PickWindow, so they are changed before the call and put back after it. The row texts are
 * made on demand from the entries, which must stay unchanged while the list runs.
 */
#include "picker/pick_file.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "forms/colors.h"
#include "forms/text.h"
#include "picker/pick_list.h"
#include "picker/pick_window.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "screen/box.h"
#include "screen/window_stack.h"
#include "support/errors.h"
#include "support/keys.h"

namespace picker {
namespace {

constexpr int kNoMemory = 217;
// What one entry of the list takes from the heap: a DOS name, the mark
// byte and the two links.
constexpr std::size_t kEntrySize = 12 + 1 + 1 + 8;
constexpr std::size_t kShownName = 12;
constexpr std::size_t kShownBaseName = 8;
constexpr char kCutMark = '\xAF';  // "»"
constexpr std::uint8_t kAttributeBits = 0x1F;

struct PickRequest {
  std::string directory;  // with its separator, as given
  std::string mask;
  std::uint8_t attributes = 0;
  bool no_extension = false;
  bool normal = false;
  std::string seed;
};

bool HasWord(const std::string& upper, const char* word) {
  return upper.find(word) != std::string::npos;
}

PickRequest ParseRequest(const std::string& given) {
  const std::string request = forms::TrimLeft(forms::TrimRight(given));
  PickRequest result;
  const std::size_t blank = request.find(' ');
  std::string mask = request.substr(0, blank);
  if (blank != std::string::npos) {
    const std::string options = request.substr(blank + 1);
    std::string upper = options;
    // One byte becomes one byte, so a position found in upper is also valid in options, from which
    // the seed is cut with its case kept.
    for (char& c : upper) c = static_cast<char>(screen::UpcaseGerman(static_cast<std::uint8_t>(c)));
    result.no_extension = HasWord(upper, "NOEXTENSION");
    if (HasWord(upper, "READONLY")) result.attributes |= platform::kReadOnly;
    if (HasWord(upper, "HIDDEN")) result.attributes |= platform::kHidden;
    if (HasWord(upper, "SYSTEM")) result.attributes |= platform::kSystem;
    if (HasWord(upper, "DIRECTORY")) result.attributes |= platform::kDirectory;
    // Assigned, not added: this replaces the bits gathered by the words above.
    if (HasWord(upper, "ANYFILE")) result.attributes = 0x3F;
    result.normal = HasWord(upper, "NORMAL");
    const std::size_t seed = upper.find("SEED=");
    if (seed != std::string::npos) {
      const std::string rest = forms::TrimLeft(options.substr(seed + 5));
      // Without a following blank, find gives npos, and the minimum then limits the seed to 79
      // characters.
      result.seed = rest.substr(0, std::min<std::size_t>(rest.find(' '), 79));
    }
  }
  const std::size_t cut = mask.find_last_of("/\\");
  if (cut != std::string::npos) {
    result.directory = mask.substr(0, cut + 1);
    mask.erase(0, cut + 1);
  }
  result.mask = mask;
  return result;
}

bool Listed(const PickRequest& request, std::uint8_t attributes) {
  // Bits outside 0x1F do not count: an entry with 0x20 alone is left with 0 and passes as a plain
  // file, while 0x21 leaves 0x01 and needs that bit in the request.
  const std::uint8_t bits = attributes & kAttributeBits;
  if (request.attributes == 0) return bits == 0;
  return (bits & request.attributes) != 0 || (request.normal && bits == 0);
}

// The name as the list shows it: without its extension (after the last
// '.') with NOEXTENSION, cut with a mark when longer than its place.
std::string ShownName(const PickRequest& request, const std::string& name) {
  std::string shown = name;
  std::size_t room = kShownName;
  if (request.no_extension) {
    // A dot in first place does not begin an extension; cutting there would leave an empty name.
    const std::size_t dot = shown.rfind('.');
    if (dot != std::string::npos && dot != 0) shown.erase(dot);
    room = kShownBaseName;
  }
  if (shown.size() > room) {
    // One place is kept for the mark: a name of 15 characters with room for 12 is cut to 11, and
    // the mark makes it 12.
    shown.resize(room - 1);
    shown.push_back(kCutMark);
  }
  return shown;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (screen::UpcaseGerman(static_cast<std::uint8_t>(a[i])) !=
        screen::UpcaseGerman(static_cast<std::uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

struct Entry {
  platform::DirEntry dir;
  // Held but not read: it keeps the entry's share of the heap taken for as long as the entry
  // lives.
  platform::HeapBlock charge;
};

std::vector<Entry> ReadDirectory(const PickRequest& request) {
  std::vector<Entry> entries;
  platform::FileSystem& files = platform::Current().files();
  std::unique_ptr<platform::DirSearch> search;
  platform::DirEntry found;
  int rc = files.FindFirst(request.directory + request.mask, request.attributes, search, found);
  // Any other code ends the list, so a FindFirst that finds no entry gives an empty list, which
  // PickFile answers with NoFiles.
  while (rc == platform::dos::kOk) {
    if (Listed(request, found.attributes)) {
      platform::HeapBlock charge(kEntrySize);
      if (!charge) {
        support::RaiseError(kNoMemory, "[PickFile]");
        break;
      }
      entries.push_back(Entry{found, std::move(charge)});
    }
    rc = files.FindNext(*search, found);
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.dir.name < b.dir.name; });
  return entries;
}

// The small box of an empty list; only Esc closes it.
void NoFiles() {
  const PickWindowRec& w = PickWindow;
  screen::WindowRec saved;
  const int left = w.left + 1, top = w.top + 1, right = left + 21, bottom = top + 2;
  if (PickSaveScreen) screen::SaveScreenRect(saved, left, top, right, bottom);
  const std::uint8_t say = screen::SayColor;
  const int fg = w.normal_fg, bg = w.normal_bg;
  screen::SayColor =
      static_cast<std::uint8_t>((fg > 15 ? (fg & 0x0F) | 0x80 : fg & 0x0F) + (bg & 7) * 16);
  screen::DrawBox(left, top, right, bottom, w.style, "<Esc> Taste drücken"_cp437);
  const std::string text = " Keine Dateien";
  platform::Video& video = platform::Current().video();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Cells count from 0 but box edges from 1, so row top and column left name the first cell
    // inside the frame.
    video.Write(top * platform::Video::kColumns + left + static_cast<int>(i),
                {static_cast<std::uint8_t>(text[i]), screen::SayColor});
  }
  screen::SayColor = say;
  while (support::WaitKey() != 27) {
  }
  if (saved.Saved()) screen::RestoreScreenRect(saved);
}

}  // namespace

std::string PickFile(const std::string& given) {
  const PickRequest request = ParseRequest(given);
  std::vector<Entry> entries = ReadDirectory(request);
  std::int32_t start = 1;
  for (std::size_t i = 0; i < entries.size() && !request.seed.empty(); ++i) {
    if (SameName(entries[i].dir.name, request.seed)) {
      start = static_cast<std::int32_t>(i + 1);
      break;
    }
  }
  PickWindowRec& w = PickWindow;
  const PickWindowRec configured = w;
  const int count = static_cast<int>(entries.size());
  // A short list shrinks the window to its entries: top 5, bottom 20 and 4 entries give bottom 10,
  // and 10 - 5 - 1 leaves exactly 4 rows.
  if (count >= 1 && count < w.bottom - w.top)
    w.bottom = static_cast<std::uint8_t>(w.top + count + 1);
  // The inner width becomes 14 or 10: a shown name of 12 or 8 characters with a blank on each
  // side.
  w.right = static_cast<std::uint8_t>(w.left + (request.no_extension ? 11 : 15));
  w.inner_width = static_cast<std::uint8_t>(w.right - w.left - 1);
  if (w.inner_width < w.title.size() && configured.right > w.right) {
    w.right = configured.right;
    w.inner_width = configured.inner_width;
  }
  std::string chosen;
  if (entries.empty()) {
    NoFiles();
  } else {
    const auto item = [&](std::int32_t k) {
      std::string text =
          " " + ShownName(request, entries[static_cast<std::size_t>(k - 1)].dir.name);
      // The maximum keeps the unsigned size from wrapping round when the inner width is 0.
      text.resize(std::max<std::size_t>(w.inner_width, 1) - 1, ' ');
      return text + " ";
    };
    const std::int16_t result = PickList(item, 1, count, start);
    // Entries count from 1, so 0 and the negative codes mean no choice, and PickedEntry keeps its
    // former value.
    if (result >= 1) {
      PickedEntry = entries[static_cast<std::size_t>(result - 1)].dir;
      chosen = request.directory + PickedEntry.name;
    }
  }
  w.bottom = configured.bottom;
  w.right = configured.right;
  w.inner_width = configured.inner_width;
  return chosen;
}

}  // namespace picker
