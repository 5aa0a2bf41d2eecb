// The five layouts of the status bar's four parts, as right edges computed
// from the bar's width; part 3 always reaches the right end (-1).
#pragma once

#include <array>

enum class StatusLayout { Idle, Scan, Read, Settle, Copy };

using StatusEdges = std::array<int, 4>;

// The four right edges of `layout` for a status bar `width` pixels wide; the
// parts' widths are given for 96 DPI and scaled to `dpi`.
StatusEdges StatusLayoutEdges(StatusLayout layout, int width, int dpi = 96);

// Read and Copy show the progress bar in part 2.
bool StatusLayoutHasProgressBar(StatusLayout layout);
