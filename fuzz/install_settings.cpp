// Any bytes as "Install.dat": reading must take record 0 as it stands, or
// (for a file shorter than one record) write the defaults first; the
// settings screen must show whatever values the file holds, Esc must keep
// the settings, and confirming must write a record that reads back as the
// settings the screen left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/install_settings.h"
#include "app/install_settings_screen.h"
#include "forms/forms.h"
#include "platform/memory_platform.h"
#include "screen/library.h"
#include "screen/screen.h"
#include "support/support.h"

namespace {

constexpr platform::BiosKey kEsc{27, 0x01};
constexpr platform::BiosKey kCtrlW{0x17, 0x11};

bool SameSettings(const app::InstallSettings& a, const app::InstallSettings& b) {
  return app::EncodeInstallSettings(a) == app::EncodeInstallSettings(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  support::DisableErrorHalt();
  screen::StartScreen();
  forms::StartForms();
  const std::string file(reinterpret_cast<const char*>(data), size);
  auto& files = memory.memory_files();
  files.Put(app::kInstallFileName, file);

  app::Settings = app::InstallSettings{};
  app::ReadInstallSettings();
  if (support::ErrorResult != 0) std::abort();
  const std::string read = files.Get(app::kInstallFileName);
  if (size >= app::kInstallRecordSize) {
    if (read != file) std::abort();
  } else if (!SameSettings(app::Settings, app::InstallSettings{}) ||
             read.size() != app::kInstallRecordSize) {
    std::abort();
  }

  // The screen without its library: the fields alone are drawn.
  const app::InstallSettings first = app::Settings;
  memory.keys().Add(kEsc);
  app::EditInstallSettings();
  if (support::ErrorResult != 0) std::abort();
  app::ReadInstallSettings();
  if (support::ErrorResult != 0 || !SameSettings(app::Settings, first)) std::abort();

  memory.keys().Add(kCtrlW);
  app::EditInstallSettings();
  if (support::ErrorResult != 0) std::abort();
  const app::InstallSettings shown = app::Settings;
  app::Settings = app::InstallSettings{};
  app::ReadInstallSettings();
  if (support::ErrorResult != 0 || !SameSettings(app::Settings, shown)) std::abort();

  support::RunExitHandlers();
  screen::ClearWindowStack();
  screen::ClearLibraryTable();
  app::Settings = app::InstallSettings{};
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
