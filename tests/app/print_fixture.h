// The print commands' catalogue: the shipped list forms and label mask in
// the memory file system and two photos, A12 (with a note, colour, lent)
// and B3 (mostly blank), in number order.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/install_settings.h"
#include "catalogue_fixture.h"
#include "memo/write_memo.h"
#include "platform/cp437.h"
#include "table/navigation.h"
#include "table/record_changes.h"

namespace app_test {

// Reads built data files from disk as raw bytes and seeds the catalogue through the program's own
// record buffer and append. SetUp puts the forms in place, starts the program's parts, then adds
// the photos, since AddPhoto needs the table open. A file that cannot be opened yields an empty
// string, not an error.
inline std::string BuiltFile(const std::string& name) {
  std::ifstream in(std::string(KAMBRI_BUILT_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrintTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    for (const char* name :
         {"KAMBRI.LST", "KAMBRI2.LST", "KAMBRI3.LST", "KAMBRI4.LST", "KAMBRI5.LST", "KAMBRI.MSK"}) {
      files_.Put(name, BuiltFile(name));
    }
    Start();
    AddPhoto("A12", "24.12.1999", "Weihnachtsbaum im Wohnzimmer mit Kerzen", "Köln", true,
             "Erste Zeile der Notiz\r\nzweite Zeile");
    AddPhoto("B3", "", "Rhein", "", false, "");
    // Replaces whatever settings the start-up left with defaults, so a test sets only the fields
    // it depends on.
    app::Settings = app::InstallSettings{};
    // Tests count on record 1, A12, being the current one.
    table::GoTop();
  }

  void AddPhoto(const char* nr, const char* datum, const char* motiv, const char* ort, bool farbe,
                const char* notiz) {
    // Clears the previous photo's values before the fields are filled.
    app::Record = app::CatalogueRecord{};
    app::Record.NR.assign(nr);
    app::Record.VOM.assign("22.12.2026");
    app::Record.DATUM.assign(datum);
    // The literals are UTF-8 but records hold CP437: the two bytes of "ö" become the single byte
    // 0x94.
    app::Record.MOTIV.assign(platform::Utf8ToCp437(motiv));
    app::Record.ORT.assign(platform::Utf8ToCp437(ort));
    app::Record.FARBE = farbe ? 1 : 0;
    app::Record.FORMAT.assign("Dia 24x36");
    app::Record.FILM.assign("Kodachrome 64");
    app::Record.BELICHT.assign("1/125");
    app::Record.BLENDE.assign("8");
    app::Record.FOTOMAG.assign("M1");
    app::Record.FOTOLAG.assign("");
    app::Record.NEGAMAG.assign("N2");
    app::Record.NEGALAG.assign("L4");
    app::Record.VERLIEHEN.assign(farbe ? "Tante Erna" : "");
    // The note is written first because the record stores its block number; 0 stands for no note.
    const std::int32_t block = *notiz ? memo::MemoWriteText(notiz) : 0;
    // Low byte first: block 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) app::Record.NOTIZ[i] = static_cast<std::uint8_t>(block >> (8 * i));
    table::Append();
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  // Chooses the file destination and types the name.
  void ToFile(const std::string& name) {
    // The keys are queued ahead, so call this before the print command that reads them.
    Press('3');
    Type(name);
    Press(kEnter);
  }

  platform::MemoryPrinters& printers() { return memory_.memory_printers(); }
};

}  // namespace app_test
