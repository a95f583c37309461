#include <optional>

#include "forms/coordinates.h"
#include "forms/forms.h"
#include "forms/get_display.h"
#include "forms/get_levels.h"
#include "forms/read_gets.h"
#include "platform/platform.h"
#include "screen/video_info.h"
#include "support/country.h"
#include "support/errors.h"
#include "support/program_end.h"
#include "table/engine_hooks.h"

namespace forms {

namespace {

constexpr std::size_t kMinimumHeap = 512;
constexpr int kMonoMode = 7;

std::uint16_t startup_cursor_shape = 0x0607;
std::optional<support::ExitHandlerId> exit_handler;

}  // namespace

void StartForms() {
  if (platform::Current().heap().MaxAvail() < kMinimumHeap) {
    support::RaiseError(217, "für GET Tabelle [SAYGET4]"_cp437);
    support::ShowErrorAndHalt();
  }
  if (exit_handler) support::RemoveExitHandler(*exit_handler);
  exit_handler = support::PushExitHandler([] {
    exit_handler.reset();
    SetCursorShape(startup_cursor_shape);
    ReleaseGetTables();
  });
  // The table engine writes its one-line prompts (Pack) on our message row.
  table::EngineHooks.MessageRow = [] { return MessageRow; };
  // Packing and the sequential search may be broken off with Esc while the
  // Esc option is on.
  table::EngineHooks.GetsEscapeOn = [] { return GetsEscapeOn; };
  ResetGetTables();
  DisplayAfterRead = true;
  ActiveGetColor = 0;
  SetCountry(support::CountryDateStyle);
  const bool mono = screen::VideoMode() == kMonoMode;
  NormalCursorShape = mono ? 0x0C0D : 0x0607;
  InsertCursorShape = mono ? 0x070D : 0x0407;
  startup_cursor_shape = GetCursorShape();
}

}  // namespace forms
