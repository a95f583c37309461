/*
 * Reads the settings file afresh, lets the user edit the values on one screen and writes them
 * back. The numbers are edited directly in Settings, the booleans through local bytes copied back
 * afterwards.
 */
#include "app/install_settings_screen.h"

#include <cstdint>

#include "app/install_settings.h"
#include "forms/get_fields.h"
#include "forms/read_gets.h"
#include "screen/library.h"

namespace app {

void EditInstallSettings() {
  ReadInstallSettings();
  screen::PopLib(1, "SCR10");
  // Logical GETs edit one byte holding 0 or 1.
  std::uint8_t color = Settings.ColorDisplay ? 1 : 0;
  std::uint8_t german = Settings.PrinterGermanSet ? 1 : 0;
  std::uint8_t nlq = Settings.PrinterNlq ? 1 : 0;
  constexpr int kColumn = 36;
  forms::SayGet(kColumn, 6, "", &color, forms::kGetLogical, 1, 0);
  // The range set next applies to this GET, so keep the two together.
  forms::SayGet(kColumn, 8, "LPT", &Settings.PrinterPort, forms::kGetByte, 1, 0);
  // Only LPT1-LPT4 exist.
  forms::SetRange("1", "4");
  forms::SayGet(kColumn, 9, "", &german, forms::kGetLogical, 1, 0);
  forms::SayGet(kColumn, 10, "", &Settings.LeftMargin, forms::kGetByte, 2, 0);
  forms::SayGet(kColumn, 11, "", &nlq, forms::kGetLogical, 1, 0);
  // The GETs hold pointers to the local bytes, which have their new values only after this call.
  forms::ReadGets();
  Settings.ColorDisplay = color != 0;
  Settings.PrinterGermanSet = german != 0;
  Settings.PrinterNlq = nlq != 0;
  WriteInstallSettings();
}

}  // namespace app
