// The catalogue table "KAMBRI.DBF": its 16 fields and its creation.
#pragma once

#include <string_view>
#include <vector>

#include "app/catalogue_record.h"
#include "table/compiled_layout.h"
#include "table/field_desc.h"

namespace app {

inline constexpr char kCatalogueName[] = "KAMBRI";
inline constexpr char kCatalogueFile[] = "KAMBRI.DBF";

// The fields the record screen upper-cases as they are typed.
inline constexpr std::string_view kUpperCasedFields[] = {"NR", "FOTOMAG", "FOTOLAG", "NEGAMAG",
                                                         "NEGALAG"};

using FieldList = std::vector<table::FieldDesc>;

// Appends a field after checking it: type C, D, L, M or N (any case); 'N'
// with length < 20, decimals < 16 and (decimals 0 or length - decimals > 1);
// 'C' with length other than 255. Anything else is run-time error 201,
// which ends the program.
void AddCatalogueField(FieldList& list, std::string_view name, char type, int length, int decimals);

// The catalogue's field list, in field order (record length 308).
FieldList CatalogueFields();

// The same fields as the table's layout known when compiling: the engine
// converts the catalogue's records with code unrolled for them.
using CatalogueLayout =
    table::CompiledLayout<table::layout::Text<10>, table::layout::Date, table::layout::Text<10>,
                          table::layout::Text<57>, table::layout::Text<57>, table::layout::Logical,
                          table::layout::Text<20>, table::layout::Text<18>, table::layout::Text<18>,
                          table::layout::Text<18>, table::layout::Text<10>, table::layout::Text<10>,
                          table::layout::Text<10>, table::layout::Text<10>, table::layout::Text<40>,
                          table::layout::Memo<10>>;
static_assert(CatalogueLayout::kRecordSize == sizeof(CatalogueRecord),
              "the layout's typed record is the catalogue record");

// USE of the catalogue in the current work area, bound to Record, as the
// program opens it; the outcome is left in the error state.
void UseCatalogue();

// Announces "Erstelle <name>..." on the console and creates the empty table
// and its memo file. The outcome is left in the error state.
void CreateCatalogue(std::string_view name);

}  // namespace app
