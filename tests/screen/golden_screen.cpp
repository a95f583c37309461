/*
 * Compares the whole in-memory screen with a stored text file, or writes that file when asked to.
 * Render lays the screen out as lines, the stored file is split the same way, and FirstDifference
 * boils the two down to one message, empty when they agree. Its index arithmetic depends on the
 * line order Render produces, so the two must change together.
 */
#include "golden_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace screen_test {

namespace {

constexpr char kTextHeading[] = "# text";
constexpr char kAttrHeading[] = "# attributes";

std::string GoldenPath(const std::string& name) {
  return std::string(KAMBRI_GOLDEN_DIR) + "/" + name + ".txt";
}

// Gives 2 * rows + 2 lines, each closed by a newline: 25 rows make 52 lines.
std::string Render(const platform::MemoryPlatform& platform) {
  const int rows = platform.video().Rows();
  std::string out = std::string(kTextHeading) + "\n";
  for (int row = 0; row < rows; ++row) out += platform.TextRow(row) + "\n";
  out += std::string(kAttrHeading) + "\n";
  for (int row = 0; row < rows; ++row) out += platform.AttrRow(row) + "\n";
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The UTF-8 characters of a text row, one string each.
std::vector<std::string> Characters(const std::string& row) {
  std::vector<std::string> cells;
  for (const char c : row) {
    // A byte of the form 10xxxxxx continues the character before it. The empty() test keeps back()
    // off an empty vector when a row starts with such a byte.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || cells.empty()) {
      cells.emplace_back(1, c);
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

std::string At(const std::vector<std::string>& cells, std::size_t i) {
  return i < cells.size() ? cells[i] : "(none)";
}

// "" when equal, else the first difference.
std::string FirstDifference(const std::vector<std::string>& want,
                            const std::vector<std::string>& got, int rows) {
  // Equal counts are a precondition of the indexing below.
  if (want.size() != got.size()) {
    return "golden file has " + std::to_string(want.size()) + " lines, screen " +
           std::to_string(got.size());
  }
  for (int row = 0; row < rows; ++row) {
    const auto want_text = Characters(want[static_cast<std::size_t>(row) + 1]);
    const auto got_text = Characters(got[static_cast<std::size_t>(row) + 1]);
    const std::string& want_attr = want[static_cast<std::size_t>(row + rows) + 2];
    const std::string& got_attr = got[static_cast<std::size_t>(row + rows) + 2];
    for (std::size_t col = 0; col < std::max(want_text.size(), got_text.size()) ||
                              col * 2 < std::max(want_attr.size(), got_attr.size());
         ++col) {
      // substr throws when it starts past the end, so the start is clamped and a short row yields
      // "".
      const std::string wa = want_attr.substr(std::min(col * 2, want_attr.size()), 2);
      const std::string ga = got_attr.substr(std::min(col * 2, got_attr.size()), 2);
      if (At(want_text, col) != At(got_text, col) || wa != ga) {
        return "first difference at column " + std::to_string(col + 1) + ", row " +
               std::to_string(row + 1) + ": expected '" + At(want_text, col) + "' " + wa +
               ", screen has '" + At(got_text, col) + "' " + ga;
      }
    }
  }
  return "";
}

}  // namespace

void ExpectGoldenScreen(const platform::MemoryPlatform& platform, const std::string& name) {
  const std::string path = GoldenPath(name);
  const std::string screen = Render(platform);
  const char* update = std::getenv("KAMBRI_UPDATE_GOLDEN");
  // Only the exact value "1" updates, and it returns before any comparison.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << screen;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT leaves this function only; the calling test goes on.
  ASSERT_TRUE(in) << path << " is missing (KAMBRI_UPDATE_GOLDEN=1 writes it)";
  std::stringstream golden;
  golden << in.rdbuf();
  const std::string difference =
      FirstDifference(Lines(golden.str()), Lines(screen), platform.video().Rows());
  EXPECT_EQ(difference, "") << name << " (" << path << ")";
}

}  // namespace screen_test
