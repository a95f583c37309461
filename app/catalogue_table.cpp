/*
 * Describes the catalogue table to the engine, opens it and creates it. The field list gives the
 * stored form of a record; CatalogueRecord and CatalogueLayout give the typed form of the same
 * fields, so a change of order or width has to be made in all three. Opening binds the table to
 * the shared Record variable and then attaches the compiled layout.
 */
#include "app/catalogue_table.h"

#include <cctype>
#include <string>

#include "platform/platform.h"
#include "support/errors.h"
#include "table/dbf.h"
#include "table/use.h"
#include "table/work_area.h"
#include "table/work_areas.h"

namespace app {

void AddCatalogueField(FieldList& list, std::string_view name, char type, int length,
                       int decimals) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(type)));
  bool valid = upper == 'C' || upper == 'D' || upper == 'L' || upper == 'M' || upper == 'N';
  if (upper == 'N') {
    // The decimal point takes a place of its own, so at least one digit must remain in front of
    // it: length 5 with 3 decimals passes (5 - 3 = 2), length 4 with 3 fails (4 - 3 = 1).
    valid = length < 20 && decimals < 16 && (decimals == 0 || length - decimals > 1);
  }
  if (upper == 'C') valid = length != 255;
  // Checked before the casts to one byte below, where a length of 256 would turn into 0.
  if (!valid || length < 0 || length > 255 || decimals < 0 || decimals > 255) {
    support::HaltOnError = true;
    support::RaiseError(201, "[AddCatalogueField(" + std::string(name) + ")]");
    return;
  }
  list.push_back(table::FieldDesc{std::string(name), upper, static_cast<std::uint8_t>(length),
                                  static_cast<std::uint8_t>(decimals), 0});
}

FieldList CatalogueFields() {
  FieldList list;
  AddCatalogueField(list, "NR", 'C', 10, 0);
  AddCatalogueField(list, "VOM", 'D', 8, 0);
  AddCatalogueField(list, "DATUM", 'C', 10, 0);
  AddCatalogueField(list, "MOTIV", 'C', 57, 0);
  AddCatalogueField(list, "ORT", 'C', 57, 0);
  AddCatalogueField(list, "FARBE", 'L', 1, 0);
  AddCatalogueField(list, "FORMAT", 'C', 20, 0);
  AddCatalogueField(list, "FILM", 'C', 18, 0);
  AddCatalogueField(list, "BELICHT", 'C', 18, 0);
  AddCatalogueField(list, "BLENDE", 'C', 18, 0);
  AddCatalogueField(list, "FOTOMAG", 'C', 10, 0);
  AddCatalogueField(list, "FOTOLAG", 'C', 10, 0);
  AddCatalogueField(list, "NEGAMAG", 'C', 10, 0);
  AddCatalogueField(list, "NEGALAG", 'C', 10, 0);
  AddCatalogueField(list, "VERLIEHEN", 'C', 40, 0);
  AddCatalogueField(list, "NOTIZ", 'M', 10, 0);
  return list;
}

void UseCatalogue() {
  table::USE(kCatalogueName, &Record, sizeof Record);
  // After a failed USE the layout must not be attached to whatever area is current.
  if (support::ErrorResult != 0) return;
  if (table::WorkArea* area = table::CurrentWorkArea())
    table::UseCompiledLayout<CatalogueLayout>(*area);
}

void CreateCatalogue(std::string_view name) {
  platform::Current().console().WriteLn("Erstelle " + std::string(name) + "...");
  const FieldList fields = CatalogueFields();
  table::WorkArea area;
  table::CreateDbf(area, name, fields);
}

}  // namespace app
