// The installation settings file "Install.dat": fixed records of 10 bytes,
// only record 0 used.
#pragma once

#include <array>
#include <cstdint>

namespace app {

struct InstallSettings {
  std::uint8_t LeftMargin = 4;    // blanks in front of every printed line
  std::uint8_t PrinterPort = 1;   // n of "LPT" + n
  bool PrinterNlq = false;        // ESC "x1" before every printed line
  bool PrinterGermanSet = false;  // German letters as the printer's national set
  bool ColorDisplay = true;       // colour library and colours
};

inline constexpr char kInstallFileName[] = "Install.dat";
inline constexpr int kInstallRecordSize = 10;

// The settings in force (read at start-up and by the settings screen).
inline InstallSettings Settings;

// Reads record 0 into Settings. A missing, short or empty file is
// (re)created with the defaults first; any other I/O failure is a halting
// error.
void ReadInstallSettings();
// Writes Settings back as record 0.
void WriteInstallSettings();

// The 10-byte record image of the settings.
std::array<std::uint8_t, kInstallRecordSize> EncodeInstallSettings(const InstallSettings& s);
InstallSettings DecodeInstallSettings(const std::array<std::uint8_t, kInstallRecordSize>& record);

}  // namespace app
