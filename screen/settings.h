// Public settings of the screen module: plain variables any module may
// set. The values here are the ones the program starts with.
#pragma once

#include <cstdint>

namespace screen {

// 128 attribute bytes; when set, library screens translate every cell
// attribute through it (TranslateAttr).
inline const std::uint8_t* AttrTable = nullptr;
// Library screens map every attribute through MonoAttr (set by ForceMono).
inline bool MonoMapping = false;
// Off: the retrace wait found at start-up is dropped with the next library
// screen. The terminal needs no retrace wait, so it only records the wish.
inline bool SnowCheckAllowed = true;
// Lets SetBlinkMode act on a VGA.
inline bool VgaBlinkControl = false;
// Library screens and menus keep screen row 1 free. RowShift is its
// consequence: 0 while it is on, 1 when off. Library display and menus set
// RowShift from it (and from the screen they show), so it is a variable.
inline bool ReserveTopLine = true;
inline int RowShift = 0;
// One-shot placement of the next library screen or restored window (1-based
// screen row and column); 255 keeps the stored position.
inline constexpr std::uint8_t kNoPlacement = 255;
inline std::uint8_t PlaceRow = kNoPlacement;
inline std::uint8_t PlaceCol = kNoPlacement;
// Library screens: save the area under each one on the window stack.
inline bool AutoSaveScreens = false;
// Library screens: paint a shadow for each one.
inline bool ShadowScreens = false;
// Which boxes ExplodeBox animates: 0 all, 1 none, 2 those whose style has
// bit 6.
inline std::uint8_t ExplodeMode = 2;
// Milliseconds between two animation steps of ExplodeBox.
inline int ExplodeDelay = 20;
// DrawBox clears the inside of the box first.
inline bool ClearBoxInside = true;
// Attribute of SAY text, box frames and titles (the form module's SAY
// colour is this same variable).
inline std::uint8_t SayColor = 0x07;

}  // namespace screen
