// Reorganisation (options menu): the records marked deleted and the notes
// no record refers to are removed, and the five indexes are built again.
#pragma once

namespace app {

// Asks "Alle als gelöscht markierten Datensätze entfernen ? [j/N]";
// anything but J changes nothing. Otherwise packs table and memo file by
// way of reorganise_files.h, then runs the start-up steps again, which
// reopen the catalogue and build the five indexes.
void Reorganise();

}  // namespace app
