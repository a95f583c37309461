// The options command 'O': the menu "SCR0" and the information screen.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Sort order, filter, reorganisation, information and installation
// settings, until Esc or choice 6.
void OptionsMenu();

// "scr5": record count, last update, records marked deleted (counted
// under the progress display) and whether a reorganisation is advised;
// waits for a key.
void ShowInformation();

// "JA" when less than half of the memo file is in use or more than one
// record in 25 is marked deleted; otherwise "NEIN".
std::string Recommendation(double active_memos, std::int32_t deleted, std::int32_t records);

}  // namespace app
