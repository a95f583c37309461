// The installation settings screen (options menu): the five settings as
// GET fields on library screen "SCR10", written back to "Install.dat".
#pragma once

namespace app {

// A changed ColorDisplay takes effect when the start-up runs again.
void EditInstallSettings();

}  // namespace app
