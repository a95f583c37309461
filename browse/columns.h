// The columns of the browse: what they show, their headings, widths and
// screen positions, and the answers of the DataDefinitionProc.
#pragma once

#include <string>
#include <vector>

#include "browse/data_definition.h"

namespace browse {

// The controlling index of the browse's work area, through the engine's
// index slots (order 1): whether one is open, and the current record's key
// (at most 100 characters).
bool IndexIsOpen();
std::string KeyText();

// Asks the browse area's DataDefinitionProc about the column; an empty
// block without one.
DataDefinitionBlock AskDataDefinition(int column);
// The calculated text of a column; error 254 without a DataDefinitionProc.
std::string CalculatedText(int column);

// The cell text of the current record (not yet cut to the width).
std::string CellText(int column);
// The custom heading, else the field's name.
std::string HeadingText(int column);

// Widths and x positions of all columns; the browse's work area is
// selected afterwards.
void ComputeColumnLayout();

// First column of the scrolled part, and how far it is shifted left.
int FirstScrollable();
int Shift();
// Screen column where the column is painted.
int ScreenColumn(int column);
// Width of the painted value: the smaller of width and base width.
int DisplayWidth(int column);
// The shown columns from left to right: locked ones, then scrolled ones
// from the first shown to the last shown.
std::vector<int> ShownColumns();

}  // namespace browse
