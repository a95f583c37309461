/*
 * Checks how the program ends: the mapping from error number to exit code, and the chain of exit
 * handlers that runs before the end. EndProgram, a halting error and a termination request all go
 * through that chain, newest handler first. The end hook throws ProgramEnded, so the test goes on
 * and can read the order in which the handlers left their letters.
 */
#include <string>

#include "support_fixture.h"

namespace support_test {
namespace {

using ProgramEndTest = SupportTest;

// Only the low eight bits survive: 1004 is 3 * 256 + 236, giving 236. For 256 and 512 those bits
// are zero, which would look like success, so 255 is reported instead.
TEST(ExitCodeForTest, KeepsLowBitsAndNeverReportsSuccessForAnError) {
  const struct {
    int error;
    int exit_code;
  } cases[] = {{0, 0}, {2, 2}, {210, 210}, {255, 255}, {256, 255}, {512, 255}, {1004, 236}};
  for (const auto& c : cases) EXPECT_EQ(support::ExitCodeFor(c.error), c.exit_code) << c.error;
}

TEST_F(ProgramEndTest, HandlersRunNewestFirstAndOnlyOnce) {
  std::string order;
  support::PushExitHandler([&] { order += 'a'; });
  const auto removed = support::PushExitHandler([&] { order += 'b'; });
  support::PushExitHandler([&] { order += 'c'; });
  support::RemoveExitHandler(removed);

  EXPECT_EQ(ExitCodeOf([] { support::EndProgram(0); }), 0);
  EXPECT_EQ(order, "ca");
  // The chain was used up by the first end, so no letter is added, yet the new exit code still
  // counts.
  EXPECT_EQ(ExitCodeOf([] { support::EndProgram(3); }), 3);
  EXPECT_EQ(order, "ca");
}

TEST_F(ProgramEndTest, HaltingErrorRunsTheChain) {
  std::string order;
  support::PushExitHandler([&] { order += "Tabellen geschlossen"; });
  EXPECT_EQ(ExitCodeOf([] { support::RaiseError(210, "[USE]"); }), 210);
  EXPECT_EQ(order, "Tabellen geschlossen");
}

// An error inside a handler ends the program from within the chain: the
// handlers after it still run, none runs twice, and its number is the exit
// code.
TEST_F(ProgramEndTest, ErrorInsideAHandlerFinishesTheRestOfTheChain) {
  std::string order;
  support::PushExitHandler([&] { order += 'a'; });
  support::PushExitHandler([&] {
    order += 'b';
    support::RaiseError(1005, "[MemoClose]");
  });
  support::PushExitHandler([&] { order += 'c'; });

  // 1005 & 0xFF is 237; it replaces the 0 that EndProgram was given.
  EXPECT_EQ(ExitCodeOf([] { support::EndProgram(0); }), 1005 & 0xFF);
  EXPECT_EQ(order, "cba");
}

// The platform's termination requests (SIGTERM and the like) as a test
// raises them.
class SignalledPlatform : public platform::MemoryPlatform {
 public:
  using platform::Platform::RequestTermination;
};

// A plain TEST, since the fixture would bring its own platform; the services and the hook are
// therefore set up and taken down by hand.
TEST(TerminationTest, RequestEndsThroughTheChainWithSignalExitCode) {
  SignalledPlatform signalled;
  platform::ScopedPlatform scope(signalled);
  support::StartErrorServices();
  support::SetEndProgramHook([](int exit_code) { throw ProgramEnded{exit_code}; });
  std::string order;
  support::PushExitHandler([&] { order += 'x'; });

  // Stands outside the try block: the request may not end the program itself, that is left to
  // Pump.
  signalled.RequestTermination(15);
  std::optional<int> exit_code;
  try {
    signalled.Pump();
  } catch (const ProgramEnded& ended) {
    exit_code = ended.exit_code;
  }
  support::SetEndProgramHook(nullptr);

  EXPECT_EQ(exit_code, 128 + 15);
  EXPECT_EQ(order, "x");
}

}  // namespace
}  // namespace support_test
