// The busy indicator: an arrow in one screen cell that turns a quarter at
// every record read or write, so the user sees that long work goes on.
// Each step also runs the platform's periodic work (timer ticks, screen
// flush, termination requests).
#pragma once

#include <cstdint>

namespace table {

inline bool BusyIndicatorOn = false;
inline int BusyColumn = 80;  // 1-based
inline int BusyRow = 1;      // 1-based
inline std::uint8_t BusyPhase = 0;

// Blanks the old cell and puts the arrow (►) at the given cell, in the
// form-input coordinate mode ((column, row) 1-based, or (row, column)
// 0-based with CoordMode), clamped to columns 1-80 and rows from 1.
void SetBusyIndicator(int column, int row);
// Makes record reads and writes turn the arrow.
void ShowBusyIndicator();
// One step: ► ▼ ◄ ▲ in turn while the indicator is on.
void DbTick();

}  // namespace table
