// The print menu's lists and labels over a small catalogue: the shipped
// list forms to a file and to the printer, the destination box, and the
// labels of the shipped mask.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/catalogue_table.h"
#include "app/install_settings.h"
#include "app/labels.h"
#include "app/print_list.h"
#include "app/print_menu.h"
#include "platform/cp437.h"
#include "print_fixture.h"
#include "table/navigation.h"

namespace app_test {
namespace {

// Each shipped list over the catalogue, written to a file, against its
// golden file; no line is wider than 79 characters and none holds a
// control byte other than line end and form feed.
TEST_F(PrintTest, ShippedListsToAFile) {
  const char* const kLists[] = {"KAMBRI.LST", "KAMBRI2.LST", "KAMBRI3.LST", "KAMBRI4.LST",
                                "KAMBRI5.LST"};
  for (const char* list : kLists) {
    files_.Delete("LISTE.TXT");
    ToFile("liste");
    app::PrintList(list);
    const std::string out = files_.Get("LISTE.TXT");
    ASSERT_FALSE(out.empty()) << list;
    std::size_t width = 0;
    for (const char c : out) {
      if (c == '\n') {
        width = 0;
        continue;
      }
      EXPECT_TRUE(c == '\r' || c == '\f' || static_cast<unsigned char>(c) >= 0x20) << list;
      if (c != '\r') {
        EXPECT_LE(++width, 79u) << list;
      }
    }
    const std::string golden = std::string(KAMBRI_GOLDEN_DIR) + "/list_" + list + ".txt";
    if (std::getenv("KAMBRI_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden, std::ios::binary) << out;
    }
    std::ifstream in(golden, std::ios::binary);
    EXPECT_EQ(out, std::string(std::istreambuf_iterator<char>(in), {})) << list;
    EXPECT_EQ(table::RecNo(), 1) << list;
  }
}

// The printer of the settings prints the list; a port outside 1-4 is LPT1.
TEST_F(PrintTest, ListsGoToTheConfiguredPort) {
  const struct {
    std::uint8_t setting;
    int port;
  } kCases[] = {{2, 1}, {4, 3}, {1, 0}, {0, 0}, {7, 0}};
  const std::string file = files_.Get("KAMBRI.LST");
  for (const auto& c : kCases) {
    app::Settings.PrinterPort = c.setting;
    const std::string before = printers().Output(c.port);
    Press('2');
    app::PrintList("KAMBRI.LST");
    EXPECT_GT(printers().Output(c.port).size(), before.size()) << int{c.setting};
    EXPECT_NE(printers().Output(c.port).find("Kurzliste der Fotos und Dias"), std::string::npos);
  }
}

// The catalogue's own files are refused in the destination box; the box
// asks again and Esc leaves it without a report.
TEST_F(PrintTest, DestinationBoxRefusesTheCataloguesFiles) {
  const std::string before = CatalogueFiles();
  for (const char* name : {"kambri.dbf", "KAMBRI0.IND", "kambri.dbt", "Install.dat", "kambri.lst",
                           "COLOR.LIB", "kambri.msk"}) {
    Press('3');
    Type(name);
    Press(kEnter);
    Press(kSpace);  // the "Falscher Dateiname." box
    Press(kEsc);
    app::PrintList("KAMBRI.LST");
    EXPECT_EQ(CatalogueFiles(), before) << name;
  }
  EXPECT_EQ(files_.Get("KAMBRI.LST"), BuiltFile("KAMBRI.LST"));
  EXPECT_EQ(files_.Get("Install.dat").size(), 10u);
}

TEST_F(PrintTest, DestinationTexts) {
  const struct {
    std::vector<BiosKey> keys;
    const char* destination;
  } kCases[] = {
      {{{'1', 0}}, "TO SCREEN"},
      {{{'2', 0}}, "TO PRINT"},
      {{{'3', 0}, {'l', 0}, {'i', 0}, {'s', 0}, {'t', 0}, {'e', 0}, kEnter},
       "TO FILE \"LISTE.TXT\""},
      {{{'3', 0}, {'a', 0}, {'.', 0}, {'b', 0}, kEnter}, "TO FILE \"A.B\""},
      {{{'3', 0}, kEnter}, ""},
      {{{'3', 0}, {'x', 0}, kEsc}, ""},
      {{kEsc}, ""},
  };
  for (const auto& c : kCases) {
    for (const BiosKey key : c.keys) Press(key);
    EXPECT_EQ(app::ChooseDestination(), c.destination);
  }
}

// The list on the screen ends with its prompt; the screen under it is
// given back (the command loop draws the record screen again).
TEST_F(PrintTest, ListToTheScreen) {
  Press('1');
  for (int i = 0; i < 300; ++i) memory_.keys().Pause();
  memory_.keys().Add({0x01, 0});  // a key at "Ende des Reports"
  app::PrintList("KAMBRI.LST");
  EXPECT_TRUE(memory_.keys().Empty());
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(memory_.TextRow(row).find("Kurzliste"), std::string::npos) << row;
    EXPECT_EQ(memory_.TextRow(row).find("Ende des Reports"), std::string::npos) << row;
  }
  EXPECT_EQ(table::RecNo(), 1);
}

TEST_F(PrintTest, MissingListFormIsReported) {
  files_.Delete("KAMBRI5.LST");
  memory_.keys().Add(kSpace);
  app::PrintList("KAMBRI5.LST");
  EXPECT_TRUE(memory_.keys().Empty());
  EXPECT_EQ(printers().Output(0), "");
}

TEST(Labels, PlaceholdersAreReplacedAtTheirFirstOccurrence) {
  const struct {
    const char* line;
    const char* value;
    const char* placeholder;
    const char* result;
  } kCases[] = {
      {"Nr. #NR# / #ORT#", "A12       ", "#NR#", "Nr. A12  / #ORT#"},
      {"Nr. A12  / #ORT#", "          ", "#ORT#", "Nr. A12  / "},
      {"#NR# #NR#", "7", "#NR#", "7  #NR#"},
      {"ohne", "x", "#NR#", "ohne"},
      {"#MOTIV#", "Dom  ", "#MOTIV#", "Dom "},
  };
  for (const auto& c : kCases) {
    std::string line = c.line;
    app::ReplacePlaceholder(line, c.value, c.placeholder);
    EXPECT_EQ(line, c.result) << c.line;
  }
  // Only the seven German letters become the printer's characters; every
  // other letter of the code page goes to the printer as it is.
  std::string german = platform::Utf8ToCp437("äöüÄÖÜß x é ç ñ £ °");
  app::GermanPrinterText(german);
  EXPECT_EQ(german, "{|}[\\]~ x" + platform::Utf8ToCp437(" é ç ñ £ °"));
}

// One label of the record shown, with the settings' margin, NLQ and
// German characters, on the settings' port, as one job.
TEST_F(PrintTest, LabelOfTheCurrentRecord) {
  app::Settings.LeftMargin = 2;
  app::Settings.PrinterNlq = true;
  app::Settings.PrinterGermanSet = true;
  app::Settings.PrinterPort = 3;
  Press('6');
  app::PrintMenu();
  const std::string nlq = "\x1Bx1";
  EXPECT_EQ(printers().Output(2), nlq + "  Nr. A12  vom 24.12.1999 \r\n" + nlq +
                                      "  Weihnachtsbaum im Wohnzimmer mit Kerzen \r\n" + nlq +
                                      "  K|ln \r\n" + nlq + "  Format: Dia 24x36 \r\n" + nlq +
                                      "  Foto: M1 / \r\n" + nlq + "  Negativ: N2 / L4 \r\n" + nlq +
                                      "  \r\n");
  EXPECT_EQ(printers().Closes(2), 1);
}

// A text printer (a command such as lp) gets the German letters as they
// are and the NLQ code as control, which it drops.
TEST_F(PrintTest, LabelOnATextPrinter) {
  app::Settings.LeftMargin = 0;
  app::Settings.PrinterNlq = true;
  app::Settings.PrinterGermanSet = true;
  printers().SetTextMode(0, true);
  ASSERT_TRUE(app::PrintLabel("KAMBRI.msk"));
  EXPECT_NE(printers().TextOutput(0).find(platform::Utf8ToCp437("Köln \r\n")), std::string::npos);
  EXPECT_EQ(printers().TextOutput(0).find('\x1B'), std::string::npos);
}

TEST_F(PrintTest, LabelsOfAllRecordsAreOneJob) {
  app::Settings.LeftMargin = 0;
  ASSERT_TRUE(app::PrintLabelsToEnd(app::kLabelMask));
  const std::string out = printers().Output(0);
  EXPECT_NE(out.find("Nr. A12  vom 24.12.1999 "), std::string::npos);
  EXPECT_NE(out.find("Nr. B3  vom \r\nRhein \r\n"), std::string::npos);
  EXPECT_EQ(printers().Closes(0), 1);
  EXPECT_TRUE(table::dEOF());
}

// A printer that is not ready stops the labels with the prompt on row 25;
// nothing is printed.
TEST_F(PrintTest, PrinterNotReadyStopsTheLabels) {
  printers().SetStatus(0, 0x18);  // selected, but in error
  memory_.keys().Add(kSpace);
  EXPECT_FALSE(app::PrintLabelsToEnd(app::kLabelMask));
  EXPECT_EQ(printers().Output(0), "");
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_TRUE(memory_.keys().Empty());
}

TEST_F(PrintTest, MissingMaskIsReported) {
  files_.Delete("KAMBRI.MSK");
  memory_.keys().Add(kSpace);
  EXPECT_FALSE(app::PrintLabel("KAMBRI.msk"));
  EXPECT_TRUE(memory_.keys().Empty());
  EXPECT_EQ(printers().Output(0), "");
}

// A print job that fails at its end (a command that exits non-zero) is
// reported, not taken for printed.
TEST_F(PrintTest, LabelJobThatFailsAtItsEndIsReported) {
  printers().FailNextClose(0, platform::dos::kDeviceWriteFault);
  memory_.keys().Add(kSpace);
  EXPECT_FALSE(app::PrintLabel(app::kLabelMask));
  EXPECT_TRUE(memory_.keys().Empty());
}

}  // namespace
}  // namespace app_test
