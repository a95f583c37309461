// Module-internal: drawing one decoded library screen with the settings of
// the screen module (placement, RowShift, AutoSaveScreens, ShadowScreens,
// AttrTable / MonoMapping) and handing its menu over.
#pragma once

#include "screen/library_format.h"

namespace screen {

void ShowScreenImage(const ScreenImage& image);

}  // namespace screen
