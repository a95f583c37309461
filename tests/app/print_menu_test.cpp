// The print command 'D' driven through the command line as a user does:
// the list or label item, the sort order from "SCR4", the filter value,
// the destination; what reaches the file, the screen or the printer, and
// that the filter is gone afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/select_records.h"
#include "catalogue_rows.h"
#include "print_fixture.h"
#include "prompted_keys.h"

namespace app_test {
namespace {

// What the screen shows at each wait (UTF-8).
constexpr const char* kTitle = "Bitte eine Taste drücken";
constexpr const char* kStarted = "Anfügen eines neuen Fotos/DIAS";       // bar on "Neu"
constexpr const char* kAfterPrint = "Drucken von Etiketten und Listen";  // bar on "Drucken"
constexpr const char* kAfterGoTo = "Zum Dateianfang, Dateiende";         // bar on "Gehe-zu"
constexpr const char* kPrintMenu = "7  Etikettenauswahl";
constexpr const char* kSortMenu = "Sortierfolge";
constexpr const char* kGoToMenu = "1  Dateianfang";
constexpr const char* kFilter = "Bitte Filterwert für FILM eingeben";
constexpr const char* kDestination = "1. Bildschirmausgabe";
constexpr const char* kFileName = "Dateiname:";
constexpr const char* kEndOfReport = "Ende des Reports";
constexpr const char* kMore = "Tastendruck zeigt mehr";
constexpr const char* kNoMatch = "Keinen entsprechenden Datensatz gefunden.";
constexpr const char* kOverwrite = "existiert. Überschreiben";

std::string Golden(const std::string& list) {
  std::ifstream in(std::string(KAMBRI_GOLDEN_DIR) + "/list_" + list + ".txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The report's time of day blanked: the clock runs while the keys are
// typed.
std::string WithoutTime(std::string report) {
  const std::string date = "22.12.2026 ";
  for (std::size_t at = report.find(date); at != std::string::npos;
       at = report.find(date, at + 1)) {
    if (at + date.size() + 8 <= report.size()) report.replace(at + date.size(), 8, "hh:mm:ss");
  }
  return report;
}

// The numbers of the records a Kurzliste lists, in its order: each detail
// line starts with two blanks and the number.
std::vector<std::string> ListedNumbers(const std::string& report) {
  std::vector<std::string> numbers;
  std::size_t at = 0;
  while (at < report.size()) {
    std::size_t end = report.find('\n', at);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(at, end - at);
    at = end + 1;
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] < 'A' || line[2] > 'Z') {
      continue;
    }
    const std::string number = line.substr(2, line.find(' ', 2) - 2);
    if (number.size() > 1 && number.find_first_not_of("0123456789", 1) == std::string::npos) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

// The numbers of the labels printed, in order ("Nr. " starts each label).
std::vector<std::string> LabelNumbers(const std::string& printed) {
  std::vector<std::string> numbers;
  for (std::size_t at = printed.find("Nr. "); at != std::string::npos;
       at = printed.find("Nr. ", at + 1)) {
    numbers.push_back(printed.substr(at + 4, printed.find(' ', at + 4) - at - 4));
  }
  return numbers;
}

using Numbers = std::vector<std::string>;

class PrintMenuTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    support::RunExitHandlers();
    Settings(1);
  }

  // Install.dat: no left margin, LPT<port>, no NLQ, no German set, colour.
  void Settings(int port) {
    files_.Put("Install.dat",
               std::string{'\0', static_cast<char>(port), '\0', '\0', '\x01', '\x04'} + "V1.0");
  }
  // A third photo: C7, "Wattenmeer" in Kiel, 01.08.1985.
  void AddKiel() {
    Start();
    AddPhoto("C7", "01.08.1985", "Wattenmeer", "Kiel", true, "");
    support::RunExitHandlers();
  }

  // From the command line (showing `shown`): 'D', the item, the sort order
  // and the filter value (empty: Enter alone, all records).
  void Choose(const char* shown, char item, char order, const std::string& filter) {
    keys_.At(shown, 'd').At(kPrintMenu, item).At(kSortMenu, order);
    keys_.Typed(kFilter, filter).At(filter.empty() ? kFilter : "", kEnter);
  }
  void ToFile(const std::string& name) {
    keys_.At(kDestination, '3').Typed(kFileName, name).At("", kEnter);
  }
  // The label of the first record of the order in force, which a filter
  // left behind would hide.
  void LabelOfTheFirstRecord() {
    keys_.At(kAfterPrint, 'g').At(kGoToMenu, '1').At(kAfterGoTo, 'd').At(kPrintMenu, '6');
  }

  // The whole program on the keys given; its exit code. Each run is a new
  // start of the program, whose filter value starts empty.
  int RunProgram() {
    app::FilterText = {};
    return Run();
  }

  std::string Printed(int port) { return printers().Output(port); }

  PromptedKeys keys_{memory_};
};

// Items 1-5 over all records in number order, to a file named without a
// dot: the file holds exactly the list.
TEST_F(PrintMenuTest, EachListToAFile) {
  const char* const kLists[] = {"KAMBRI.LST", "KAMBRI2.LST", "KAMBRI3.LST", "KAMBRI4.LST",
                                "KAMBRI5.LST"};
  for (char item = '1'; item <= '5'; ++item) {
    const std::string list = kLists[item - '1'];
    files_.Delete("LISTE.TXT");
    keys_.At(kTitle, ' ');
    Choose(kStarted, item, '1', "");
    ToFile("liste");
    keys_.At(kAfterPrint, kEsc);
    EXPECT_EQ(RunProgram(), 0) << list;
    EXPECT_TRUE(keys_.Empty()) << list;
    EXPECT_EQ(WithoutTime(files_.Get("LISTE.TXT")), WithoutTime(Golden(list))) << list;
  }
  EXPECT_EQ(Printed(0), "");
}

// The sort order chosen orders the list, the filter value (upper-cased)
// chooses the records by the start of that order's field, and the filter
// is gone after the list.
TEST_F(PrintMenuTest, SortOrderAndFilterChooseTheListedRecords) {
  AddKiel();
  const struct {
    char order;
    const char* filter;  // CP437, as typed
    Numbers listed;
    const char* first;  // of the order, without the filter
  } kCases[] = {
      {'1', "", {"A12", "B3", "C7"}, "A12"},
      {'1', "b", {"B3"}, "A12"},
      {'3', "", {"B3", "C7", "A12"}, "B3"},
      {'3', "W", {"C7", "A12"}, "B3"},
      {'4', "K", {"C7", "A12"}, "B3"},
      {'4', "k\x94", {"A12"}, "B3"},
      {'2', "24", {"A12"}, "B3"},
      {'5', "DIA", {"A12", "B3", "C7"}, "A12"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(1, c.order) + " " + c.filter);
    files_.Delete("LISTE.TXT");
    const std::size_t printed = Printed(0).size();
    keys_.At(kTitle, ' ');
    Choose(kStarted, '1', c.order, c.filter);
    ToFile("liste");
    LabelOfTheFirstRecord();
    keys_.At(kAfterPrint, kEsc);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(keys_.Empty());
    EXPECT_EQ(ListedNumbers(files_.Get("LISTE.TXT")), c.listed);
    EXPECT_EQ(LabelNumbers(Printed(0).substr(printed)), Numbers{c.first});
  }
}

// Esc at the print menu, the sort order or the filter value, or a value
// no record starts with, prints nothing and leaves no file: the program is
// back at its command line, where '2' chooses nothing.
TEST_F(PrintMenuTest, NothingIsPrintedWhenTheChoiceIsLeft) {
  enum Left { kAtPrintMenu, kAtSortOrder, kAtFilter, kNoRecordMatches };
  const struct {
    char item;
    Left left;
  } kCases[] = {
      {'1', kAtPrintMenu},     {'1', kAtSortOrder}, {'1', kAtFilter},
      {'1', kNoRecordMatches}, {'5', kAtSortOrder}, {'5', kAtFilter},
      {'7', kAtSortOrder},     {'7', kAtFilter},    {'7', kNoRecordMatches},
  };
  const std::vector<std::string> before = files_.Names();
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(1, c.item) + " left " + std::to_string(c.left));
    keys_.At(kTitle, ' ').At(kStarted, 'd');
    if (c.left == kAtPrintMenu) {
      keys_.At(kPrintMenu, kEsc);
    } else {
      keys_.At(kPrintMenu, c.item);
    }
    if (c.left == kAtSortOrder) keys_.At(kSortMenu, kEsc);
    if (c.left == kAtFilter) keys_.At(kSortMenu, '1').At(kFilter, kEsc);
    if (c.left == kNoRecordMatches) {
      keys_.At(kSortMenu, '3').Typed(kFilter, "ZZ").At("", kEnter).At(kNoMatch, ' ');
    }
    keys_.At(kAfterPrint, '2').At(kAfterPrint, kEsc);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(keys_.Empty());
    for (int port = 0; port < 4; ++port) EXPECT_EQ(Printed(port), "") << port;
    EXPECT_EQ(files_.Names(), before);
  }
}

// A list on the screen stops at each full screen with its prompt; a key
// shows the next page, Esc stops the list and the record screen is back.
TEST_F(PrintMenuTest, ListOnTheScreenPagesAndEscStops) {
  Start();
  std::vector<std::string> numbers;
  std::vector<Row> rows;
  for (int n = 10; n < 40; ++n) numbers.push_back("N" + std::to_string(n));
  for (const std::string& number : numbers) rows.push_back({number.c_str(), "", "Motiv", "", ""});
  AppendRows(rows);
  support::RunExitHandlers();
  keys_.At(kTitle, ' ');
  Choose(kStarted, '1', '1', "N");
  keys_.At(kDestination, '1').At(kMore, ' ').At(kMore, kEsc).At(kAfterPrint, kEsc);
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(keys_.Empty());
  const std::size_t first_page = keys_.Taken() - 3;
  EXPECT_NE(keys_.ScreenAt(first_page).find("Kurzliste der Fotos und Dias"), std::string::npos);
  EXPECT_NE(keys_.ScreenAt(first_page).find("  N10 "), std::string::npos);
  // (The busy arrow of the record reads stands in the top left cell.)
  EXPECT_NE(keys_.ScreenAt(first_page + 1).find("eite Nr. 2"), std::string::npos);
  EXPECT_NE(keys_.ScreenAt(first_page + 1).find("  N24 "), std::string::npos);
  EXPECT_EQ(keys_.ScreenAt(first_page + 1).find("  N10 "), std::string::npos);
  for (std::size_t n = 0; n < keys_.Taken(); ++n) {
    EXPECT_EQ(keys_.ScreenAt(n).find(kEndOfReport), std::string::npos) << n;
  }
  EXPECT_NE(keys_.ScreenAt(first_page + 2).find("Nummer  :"), std::string::npos);
  EXPECT_EQ(keys_.ScreenAt(first_page + 2).find("Kurzliste"), std::string::npos);
}

// The whole list on one screen ends with its prompt.
TEST_F(PrintMenuTest, ListOnTheScreenEndsWithItsPrompt) {
  keys_.At(kTitle, ' ');
  Choose(kStarted, '2', '1', "");
  keys_.At(kDestination, '1').At(kEndOfReport, ' ').At(kAfterPrint, kEsc);
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(keys_.Empty());
  const std::string& shown = keys_.ScreenAt(keys_.Taken() - 2);
  EXPECT_NE(shown.find("Gesamtliste der Fotos und Dias"), std::string::npos);
  EXPECT_NE(shown.find("Erste Zeile"), std::string::npos);
  EXPECT_NE(shown.find("Rhein"), std::string::npos);
  EXPECT_EQ(Printed(0), "");
}

// The printer of the settings receives exactly what the file would hold.
TEST_F(PrintMenuTest, ListToThePrinterOfTheSettings) {
  Settings(2);
  keys_.At(kTitle, ' ');
  Choose(kStarted, '3', '1', "");
  keys_.At(kDestination, '2').At(kAfterPrint, kEsc);
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(keys_.Empty());
  EXPECT_EQ(Printed(0), "");
  EXPECT_EQ(WithoutTime(Printed(1)), WithoutTime(Golden("KAMBRI3.LST")));
  EXPECT_EQ(printers().Closes(1), 1);
}

// An existing file is written only after the question is answered J.
TEST_F(PrintMenuTest, ExistingFileIsOverwrittenOnlyAfterTheQuestion) {
  files_.Put("LISTE.TXT", "alt");
  for (const char answer : {'n', 'j'}) {
    keys_.At(kTitle, ' ');
    Choose(kStarted, '1', '1', "");
    ToFile("liste");
    keys_.At(kOverwrite, answer).At(kAfterPrint, kEsc);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(keys_.Empty());
  }
  EXPECT_EQ(WithoutTime(files_.Get("LISTE.TXT")), WithoutTime(Golden("KAMBRI.LST")));
}

// Item 7: the labels of exactly the records the filter chose, in the sort
// order, as one print job; the filter is gone afterwards.
TEST_F(PrintMenuTest, LabelsOfTheFilteredRecords) {
  AddKiel();
  const struct {
    char order;
    const char* filter;
    Numbers labels;
    const char* first;
  } kCases[] = {
      {'4', "K", {"C7", "A12"}, "B3"},
      {'3', "W", {"C7", "A12"}, "B3"},
      {'1', "", {"A12", "B3", "C7"}, "A12"},
      {'3', "", {"B3", "C7", "A12"}, "B3"},
      {'1', "C", {"C7"}, "A12"},
  };
  int jobs = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(1, c.order) + " " + c.filter);
    const std::size_t printed = Printed(0).size();
    keys_.At(kTitle, ' ');
    Choose(kStarted, '7', c.order, c.filter);
    LabelOfTheFirstRecord();
    keys_.At(kAfterPrint, kEsc);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(keys_.Empty());
    Numbers expected = c.labels;
    expected.push_back(c.first);
    EXPECT_EQ(LabelNumbers(Printed(0).substr(printed)), expected);
    jobs += 2;
    EXPECT_EQ(printers().Closes(0), jobs);
  }
}

}  // namespace
}  // namespace app_test
