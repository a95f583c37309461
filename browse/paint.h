// Painting the browse: menu line, headings, status line, rows, column
// separators, the highlighted cell, and the repaints and one-line scrolls
// of the data area.
#pragma once

#include <cstdint>
#include <string>

namespace browse {

// The key names of ExitKeys joined by "/" with "=Verlassen ".
std::string ExitText();
std::string MenuText();

// Menu line, heading row (which also decides the last shown column) and
// status line.
void DrawMenuAndHeadings();
// The record number, count, deletion mark and key of the status line;
// then the colours in force when the browse started are set again.
void WriteRecordStatus();

// The current record on row current - top.
void PaintRow();
// Separators on every data row / on one screen row.
void DrawSeparators();
void DrawRowSeparators(int row);

void Highlight();
// Gives the highlighted cell its former colours back.
void Unhighlight();

// Paints from the current record down; it becomes the top row.
void RepaintFromCurrent();
// Paints from the record of the top row down, keeping the current row.
void RepaintKeepTop();
// As RepaintKeepTop without clearing first; rows below the end are blanked.
void RepaintRowsFromTop();

// Blank rows, an empty row table and the status line of a table without
// records.
void ShowEmptyTable();

// Moves the data area one line up (a new bottom row) or down (a new top
// row), with the row table; the new row is blank with its separators.
void ScrollDataUp();
void ScrollDataDown();

std::uint8_t LineAttr();
// The normal and enhanced colours in force when the browse started.
void RestoreBrowseColors();

}  // namespace browse
