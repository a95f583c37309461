// Texts inside the program are code page 437; a German literal written
// without the _cp437 conversion stays UTF-8 and shows as "Schl├╝ssel" on
// the screen, and twice converted in kambri-tool's output. Every narrow
// literal of the program's own folders that holds a character beyond
// ASCII must therefore carry the suffix. (kambri-tool's own texts are
// UTF-8 and live in tools/, which is not scanned.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgramFolders[] = {"platform", "support", "table",  "index",
                                           "memo",     "screen",  "forms",  "browse",
                                           "report",   "editor",  "picker", "app"};

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The literals of one source text that hold a byte beyond ASCII without
// being converted: "line: text" for each.
std::vector<std::string> UnconvertedLiterals(const std::string& text) {
  std::vector<std::string> found;
  std::vector<std::string> pending;  // of the adjacent literals seen so far
  bool group_converted = false;
  int line = 1;
  std::size_t i = 0;
  const auto skip_to = [&](std::size_t end) {
    for (; i < end && i < text.size(); ++i) {
      if (text[i] == '\n') ++line;
    }
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (text.compare(i, 2, "//") == 0) {
      skip_to(std::min(text.find('\n', i), text.size()));
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t close = text.find("*/", i + 2);
      skip_to(close == std::string::npos ? text.size() : close + 2);
    } else if (c == '\'' && (i == 0 || !IsIdentifierChar(text[i - 1]))) {
      // A character literal ('1'000 is a digit separator).
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '\'') end += text[end] == '\\' ? 2 : 1;
      skip_to(end + 1);
    } else if (c == '"') {
      std::size_t start = i;
      while (start > 0 && IsIdentifierChar(text[start - 1])) --start;
      const std::string prefix = text.substr(start, i - start);
      const int first_line = line;
      std::size_t end = i + 1;
      if (prefix.ends_with('R')) {
        const std::size_t open = std::min(text.find('(', i), text.size());
        const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
        end = std::min(text.find(close, open), text.size()) + close.size() - 1;
      } else {
        while (end < text.size() && text[end] != '"' && text[end] != '\n') {
          end += text[end] == '\\' ? 2 : 1;
        }
      }
      const std::string body = text.substr(i + 1, end - i - 1);
      const bool wide = prefix == "U" || prefix == "u" || prefix == "L" || prefix == "UR" ||
                        prefix == "uR" || prefix == "LR";
      const bool beyond_ascii =
          std::any_of(body.begin(), body.end(), [](char b) { return (b & 0x80) != 0; });
      // Adjacent literals are one literal: a suffix on any of them
      // converts them all.
      const bool suffixed = text.compare(end + 1, 6, "_cp437") == 0;
      if (!wide && beyond_ascii)
        pending.push_back(std::to_string(first_line) + ": \"" + body + "\"");
      group_converted = group_converted || suffixed;
      std::size_t next = end + 1 + (suffixed ? 6 : 0);
      while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
      if (next >= text.size() || text[next] != '"') {
        if (!group_converted) found.insert(found.end(), pending.begin(), pending.end());
        pending.clear();
        group_converted = false;
      }
      skip_to(end + 1);
    } else {
      ++i;
    }
  }
  return found;
}

TEST(Cp437LiteralsTest, TheScannerFindsWhatIsNotConverted) {
  const std::string source =
      "// Kommentar: \"Größe\" is a comment\n"
      "/* \"Maß\" */ const auto a = \"Größe\"_cp437;\n"
      "const auto b = std::string(\"Schlüssel\") + \"x\";\n"
      "const char32_t c = U'ä'; const auto d = U\"Größe\"; int n = 10'000;\n"
      "const auto e = \"a\\\"ß\" + R\"(raw \"ö\")\";\n"
      "const auto f = \"Größe \"\n    \"[X]\"_cp437; const auto g = \"Maß \" \"[Y]\";\n";
  EXPECT_EQ(UnconvertedLiterals(source),
            (std::vector<std::string>{"3: \"Schlüssel\"", "5: \"a\\\"ß\"", "5: \"(raw \"ö\")\"",
                                      "7: \"Maß \""}));
}

TEST(Cp437LiteralsTest, EveryGermanLiteralOfTheProgramIsConverted) {
  const std::filesystem::path root = KAMBRI_SOURCE_DIR;
  std::vector<std::string> unconverted;
  for (const char* folder : kProgramFolders) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      for (const std::string& literal : UnconvertedLiterals(text)) {
        unconverted.push_back(std::filesystem::relative(entry.path(), root).string() + ":" +
                              literal);
      }
    }
  }
  EXPECT_TRUE(unconverted.empty()) << [&] {
    std::string list;
    for (const std::string& literal : unconverted) list += literal + "\n";
    return list;
  }();
}

}  // namespace
