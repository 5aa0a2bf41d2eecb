// The main panel's layout, decided without windows: where the logo's frame,
// the help text and the three lists go in a client area of a given size,
// what shrinks or goes when the area is small (the logo and its frame first,
// then the help text, then the lists down to their fewest rows), the
// smallest area that keeps every control usable, and the DPI at which the
// window fits a screen's work area at all.
#pragma once

#include <functional>

struct PanelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct PanelSize {
    int width = 0;
    int height = 0;
};

// The panel as its template places it, in pixels at the DPI it is laid out
// for. The option groups at the top left never move.
struct PanelTemplate {
    PanelSize size;         // the template's client area
    int optionsRight = 0;   // the right edge of the option groups
    int optionsBottom = 0;  // and their bottom
    PanelBox frame;         // the frame round the logo and the playlist summary
    PanelBox logoFrame;     // the logo's own frame inside it
    PanelBox logo;
    PanelBox summary;
    PanelBox help;   // the help text
    PanelBox tunes;  // the tunes list; the genres and artists lists lie below it
    int margin = 0;  // between a list and the panel's edges
    int gap = 0;     // the splitter between the tunes list and the other two
    int tunesMinHeight = 0;  // the tunes list with its header and three rows
    int indexMinHeight = 0;  // the genres or artists list with its header and one row
};

struct PanelArrangement {
    PanelBox frame, logoFrame, logo, summary, help, tunes, genres, artists;
    bool logoShown = true;
    bool helpShown = true;
};

// The narrowest frame: the summary's lines still fit.
int FrameMinWidth(const PanelTemplate& panel);

// The panel in a client area of `width` by `height`. `splitter` is the
// bottom the tunes list should have (0: the template's); it is kept within
// what the lists need. `helpHeight(width)` is the help text's height
// wrapped at `width`.
PanelArrangement ArrangePanel(const PanelTemplate& panel, PanelSize client, int splitter,
                              const std::function<int(int width)>& helpHeight);

// The smallest client area in which no control overlaps another or leaves
// the panel and every list shows its fewest rows: the logo and the help text
// have gone, the frame is at its narrowest.
PanelSize MinimumPanelSize(const PanelTemplate& panel);

// The largest DPI not above `dpi` (in steps of a quarter of 96, not below 96)
// at which a window whose panel needs `minimumAt96` (at 96 DPI) plus
// `chrome` (the frame, caption, menu and status bar, which do not follow the
// panel's DPI) fits `workArea`. A screen too small for the panel at its own
// DPI gets a panel laid out smaller rather than one cut off.
int FittingDpi(PanelSize minimumAt96, PanelSize chrome, int dpi, PanelSize workArea);

// A length at `to` DPI that is `value` at `from` DPI, rounded to nearest.
int RescaleLength(int value, int from, int to);
