/*
 * Turns an error number into the German text shown to the user. ErrorLine formats the number and
 * gets the message from ErrorText, which answers one block of numbers with a shared text and looks
 * the rest up by binary search in a table. The number comes in as an argument, so ErrorResult is
 * neither read nor changed here. Results are CP437 bytes: ShowErrorAndHalt writes the line to the
 * console as it stands and converts it with Cp437ToUtf8 for stderr.
 */
#include "support/errors.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace support {

namespace {

// The code is the search key and has to be unique: of two rows with one number the search would
// find the first, and the second would never show. Different numbers may share a text, as 19 and
// 150 do.
struct Message {
  int code;
  std::string text;
};

// Sorted by number. Texts are exact, trailing blanks included (12 ends in
// one blank, 1004 in ten).
const std::vector<Message>& Messages() {
  // Built once, on the first call, and shared by later lookups. A new row has to go in at its
  // numeric place, because the binary search relies on the order: with 227 put after 239, the
  // search could miss it. Gaps such as 7 and 14 need no filler row.
  static const std::vector<Message> kMessages = {
      // DOS function error codes.
      {1, "Unzulässige DOS-Funktionsnr."_cp437},
      {2, "Datei nicht gefunden"_cp437},
      {3, "Pfad nicht gefunden"_cp437},
      {4, "Zu viele Dateien geöffnet"_cp437},
      {5, "Dateizugriff verweigert"_cp437},
      {6, "Unzulässige Datei-Handle"_cp437},
      {8, "Zu wenig Speicher"_cp437},
      {9, "Unzulässige Speicher-Blockadresse"_cp437},
      {10, "Ungültige MS-DOS Umgebung"_cp437},
      {11, "Unzulässiges Aufrufformat"_cp437},
      {12, "Unzulässiger Dateizugriff "_cp437},
      {13, "Datenfehler"_cp437},
      {15, "Unzulässige Laufwerknummer."_cp437},
      {16, "Entfernen des aktiven Verzeichnisses unzulässig"_cp437},
      {17, "Umbenennung auf ein anderes Laufwerk unzulässig"_cp437},
      {18, "Zu viele Dateien geöffnet"_cp437},
      {19, "Diskette schreibgeschützt"_cp437},
      {20, "Ungültiges Peripheriegerät"_cp437},
      {21, "Laufwerk nicht bereit"_cp437},
      {22, "Unbekannter Befehl"_cp437},
      {23, "Prüfsummenfehler"_cp437},
      {24, "Ungültiger Diskparameterblock"_cp437},
      {25, "Kopfpositionierungsfehler"_cp437},
      {26, "Unbekanntes Sektorformat"_cp437},
      {27, "Sektor nicht gefunden."_cp437},
      {28, "Kein Papier im Drucker"_cp437},
      {29, "Schreibfehler bei Zugriff auf Peripheriegerät"_cp437},
      {30, "Lesefehler bei Zugriff auf Peripheriegerät"_cp437},
      {31, "Allgemeiner Fehler"_cp437},
      {32, "Fehler beim gemeinsamen Dateizugriff"_cp437},
      {33, "Fehler bei Dateisperre"_cp437},
      {34, "Unzulässiger Diskettenwechsel"_cp437},
      {35, "Zugriff zum Dateikontrollblock unmöglich"_cp437},
      {36, "Überlauf des gemeinsamen Dateipuffers"_cp437},
      {50, "Netzwerkanfrage nicht unterstützt"_cp437},
      {51, "Gerät mit Fernzugriff nicht bereit"_cp437},
      {52, "Doppelte Namensgebung auf Netzwerk"_cp437},
      {53, "Netzwerkname nicht gefunden"_cp437},
      {54, "Netzwerk überlastet"_cp437},
      {55, "Gerät nicht mehr auf dem Netzwerk vorhanden"_cp437},
      {56, "Net-Bios Befehlsgrenze überschritten"_cp437},
      {57, "Gerätefehler im Netzwerkadapter"_cp437},
      {58, "Falsche Antwort vom Netzwerk"_cp437},
      {59, "Unerwarteter Netzwerkfehler"_cp437},
      {60, "Konflikt beim Adapter mit Fernzugriff"_cp437},
      // File input/output errors.
      {100, "Disketten-/Festplattenlesefehler"_cp437},
      {101, "Disketten-/Festplattenschreibfehler"_cp437},
      {102, "Datei nicht zugewiesen (assign)"_cp437},
      {103, "Datei nicht geöffnet"_cp437},
      {104, "Datei zur Eingabe nicht geöffnet"_cp437},
      {105, "Datei zur Ausgabe nicht geöffnet"_cp437},
      {106, "Unzulässiges Zahlenfomat"_cp437},
      // Critical device errors.
      {150, "Diskette schreibgeschützt"_cp437},
      {151, "Ungültiges Peripheriegerät"_cp437},
      {152, "Laufwerk nicht bereit"_cp437},
      {153, "Unbekannter Befehl"_cp437},
      {154, "Prüfsummenfehler"_cp437},
      {155, "Ungültiger Diskparameterblock"_cp437},
      {156, "Kopfpositionierungsfehler"_cp437},
      {157, "Unbekanntes Sektorformat"_cp437},
      {158, "Sektor nicht gefunden."_cp437},
      {159, "Kein Papier im Drucker"_cp437},
      {160, "Schreibfehler bei Zugriff auf Peripheriegerät"_cp437},
      {161, "Lesefehler bei Zugriff auf Peripheriegerät"_cp437},
      {162, "Hardwarefehler"_cp437},
      // Run-time faults.
      {200, "Teilung durch Null"_cp437},
      {201, "Bereichsprüffehler"_cp437},
      {202, "Stacküberlauffehler"_cp437},
      {203, "Heapüberlauffehler"_cp437},
      {204, "Unzulässige Zeigeroperation"_cp437},
      {205, "Fließkommaüberlauf"_cp437},
      {206, "Fließkommaunterlauf"_cp437},
      {207, "Fließkommafehler"_cp437},
      {208, "Overlay-Manager nicht installiert"_cp437},
      {209, "Overlay-Lesefehler"_cp437},
      // Table, index, browse and time services.
      {210, "Keine dBASE-Datei"_cp437},
      {211, "Unzulässige Feldangabe"_cp437},
      {212, "Anfrage außer Reichweite"_cp437},
      {213, "Unerwartetes Dateiende"_cp437},
      {214, "Datei wird bereits benützt"_cp437},
      {215, "Keine Datenbank (bzw.kein Arbeitsbereich) geöffnet."_cp437},
      {216, "Unzulässige Größe des Datenpuffers"_cp437},
      {217, "Zu wenig Platz im Arbeitsspeicher"_cp437},
      {218, "Unzulässige Zeigervariable"_cp437},
      {219, "Datei-Handle nicht duplizierbar"_cp437},
      {220, "Unzulässiger Parameter"_cp437},
      {221, "Indexdatei nicht geöffnet"_cp437},
      {222, "Beschädigte Indexdatei"_cp437},
      {223, "Inkorrekte Indexversion"_cp437},
      {224, "Zyklische Relation"_cp437},
      {225, "Exklusive Use() Benützung erforderlich"_cp437},
      {226, "BROWSE nicht aktiv"_cp437},
      {239, "Fehlender Doppelpunkt in der Zeitangabe"_cp437},
      {240, "Nichtnumerisches Zeichen in der Zeitangabe"_cp437},
      {241, "Ungültige Zeitangabe"_cp437},
      {242, "Negative Zeitangabe"_cp437},
      {243, "Negatives TimeDiff Ergebnis"_cp437},
      {254, "Interner ZENTA-Fehler"_cp437},
      // Memo files.
      {1003, "Unzulässige Memo Adresse"_cp437},
      {1004, "Speichermedium voll          "_cp437},
      {1005, "Memo Schreibfehler"_cp437},
      {1007, "Memo ist bereits geöffnet"_cp437},
      {1012, "Unzureichender Speichermediumplatz zum Packen der Memo Datei"_cp437},
      {1017, "Memodateischließung unmöglich"_cp437},
      {1018, "Memodatei Unlock unmöglich"_cp437},
      {1019,
       "Unzulässige Memooperation: Datei nicht geöffnet oder kein Memofeld in der Datei"_cp437},
      // Linked lists and virtual files.
      {1100, "Nicht anwendbar bei eingebundenen Listen"_cp437},
      {1101, "Virtuelle Datei Verwaltungs-Unit nicht eingebunden"_cp437},
      {1102, "Fehler in der Verwaltung der virtuellen Datei"_cp437},
      // Network and locking (1203-1299 follow in ErrorText).
      {1200, "Datensatz nicht geschlossen"_cp437},
      {1201, "Datei nicht geschlossen"_cp437},
      {1202, "Semaphore Dateifehler"_cp437},
  };
  // The reference stays good for the handlers EndProgram runs, since statics are destroyed only
  // later, in std::exit.
  return kMessages;
}

// Both bounds are inclusive. The block begins right after the table's last row, 1202; a row added
// with a number inside it would have no effect, as ErrorText tests the block first.
constexpr int kFirstNetworkError = 1203;
constexpr int kLastNetworkError = 1299;

}  // namespace

std::string ErrorText(int code) {
  if (code >= kFirstNetworkError && code <= kLastNetworkError) return "Netzwerkfehler";
  const auto& messages = Messages();
  // Finds the first row whose code is not below the wanted one, which need not be a match: 7 lands
  // on the row for 8, and 0 or a negative number on the row for 1.
  const auto it = std::lower_bound(messages.begin(), messages.end(), code,
                                   [](const Message& m, int c) { return m.code < c; });
  // The end test has to come first: 1300 is above every row, so the iterator then points past the
  // table and must not be dereferenced. The second test turns away a near miss such as row 8 for
  // 7.
  if (it != messages.end() && it->code == code) return it->text;
  return "Unbekannter Fehler";
}

std::string ErrorLine(int code) {
  char number[16];
  // The 3 is a minimum width, not a limit: 5 gets two blanks in front, while 1004 keeps its four
  // digits. Sixteen bytes hold even the longest 32-bit value, -2147483648, which takes 12 with its
  // terminator.
  std::snprintf(number, sizeof number, "%3d", code);
  // Blanks at the end of a message stay inside the parentheses, so 12 gives "Fehler Nr.  12
  // (Unzulässiger Dateizugriff )".
  return "Fehler Nr. " + std::string(number) + " (" + ErrorText(code) + ")";
}

}  // namespace support
