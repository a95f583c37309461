// The key map as data: every binding leads to a command the editor
// carries out, prefixes take their second key in either form, and the
// application may rebind keys.
#include "editor/key_map.h"
#include "editor/command_table.h"
#include "editor/commands.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

// Reads the key tables directly, then types keys through a run to see the application's own
// procedures called. A row of ControlKeys belongs to one control key: column 0 is the key alone,
// the others are its second keys, chosen by PrefixColumn. ExtendedKeys is indexed by scan code.
TEST_F(EditorTest, EveryBoundKeyHasACommand) {
  for (int k = 0; k < editor::kControlKeys; ++k) {
    for (int column = 0; column < editor::kControlColumns; ++column) {
      const std::uint8_t command = editor::ControlKeys[k][column];
      if (command == editor::kNoCommand || command == editor::kUnbound) continue;
      EXPECT_TRUE(editor::KnownCommand(command)) << "^" << char('A' + k) << " " << column;
    }
  }
  for (int scan = 0; scan < editor::kScanCodes; ++scan) {
    const std::uint8_t command = editor::ExtendedKeys[scan];
    if (command == editor::kNoCommand || command == editor::kUnbound) continue;
    EXPECT_TRUE(editor::KnownCommand(command)) << "scan " << scan;
  }
}

TEST_F(EditorTest, PrefixesAndTheirSecondKeys) {
  struct Case {
    char key;
    std::uint8_t second;
    std::uint8_t command;
  };
  // The second key counts the same as capital, small letter or control code: D, d and 0x04, the
  // code of Ctrl+D, all give kLeaveSaving after ^K.
  for (const Case& c : {
           Case{'K', 'D', editor::kLeaveSaving},
           Case{'K', 'd', editor::kLeaveSaving},
           Case{'K', 0x04, editor::kLeaveSaving},  // ^K ^D
           Case{'K', 'Q', editor::kLeaveAsking},
           Case{'Q', 'R', editor::kTextStart},
           Case{'Q', 0x03, editor::kTextEnd},
           Case{'Q', 's', editor::kLineStart},
           Case{'O', 'W', editor::kToggleWrap},
           Case{'O', 'R', editor::kAskWrapWidth},
           Case{'K', 'P', editor::kPrintBlock},
       }) {
    const auto& row = editor::ControlKeys[static_cast<std::size_t>(c.key - 'A')];
    EXPECT_EQ(row[0], editor::kNoCommand) << c.key;
    EXPECT_EQ(row[static_cast<std::size_t>(editor::PrefixColumn(c.second))], c.command)
        << c.key << " " << int{c.second};
  }
  // A second key without a column gives 0, where a prefix row holds kNoCommand, so ^K 1 carries
  // nothing out.
  EXPECT_EQ(editor::PrefixColumn('1'), 0);
}

TEST_F(EditorTest, UnboundKeysReachTheApplicationsProcedure) {
  // Static, so that the lambdas can reach it without a capture.
  static std::uint8_t seen = 0;
  editor::UnboundKeyProc = [](std::uint8_t key) { seen = key; };
  static int f5_calls = 0;
  // The table starts at kFirstProcScan, so the scan code 63 of F5 has to be shifted by it.
  editor::KeyProcs[63 - editor::kFirstProcScan] = [] { ++f5_calls; };
  Load({"abc"});
  Keys({Ctrl('Z'), BiosKey{0, 63}, Ctrl('K'), Char('D')});
  Edit();
  EXPECT_EQ(seen, 0x1A);
  EXPECT_EQ(f5_calls, 1);
  editor::SetDefaultKeyMap();
}

}  // namespace
}  // namespace editor_test
