#include "views/panel_layout.h"

#include <algorithm>
#include <cstdint>

namespace {

// The help text starts below the option groups; the lists take its place
// when it goes.
int ListsTopWithoutHelp(const PanelTemplate& panel) { return panel.help.top; }

int ListsNeed(const PanelTemplate& panel) {
    return panel.tunesMinHeight + panel.gap + panel.indexMinHeight + panel.margin;
}

// The frame at `width`, the logo scaled with it or gone, the summary below.
void ArrangeFrame(const PanelTemplate& panel, int width, PanelArrangement& a) {
    const PanelBox& f = panel.frame;
    const int rightGap = panel.size.width - f.right;
    const int frameWidth = std::clamp(width - rightGap - f.left, FrameMinWidth(panel), f.Width());
    a.frame = {f.left, f.top, f.left + frameWidth, f.bottom};

    const PanelBox& lf = panel.logoFrame;
    const int insetLeft = lf.left - f.left;
    const int insetRight = f.right - lf.right;
    const int innerWidth = frameWidth - insetLeft - insetRight;
    // Below half its size the picture says nothing: it goes, and the summary
    // moves up into its place.
    a.logoShown = lf.Width() > 0 && 2 * innerWidth >= lf.Width();
    const PanelBox& s = panel.summary;
    int summaryTop = lf.top;
    if (a.logoShown) {
        auto scaled = [&](int length) { return static_cast<int>(std::int64_t{length} * innerWidth / lf.Width()); };
        a.logoFrame = {f.left + insetLeft, lf.top, f.left + insetLeft + innerWidth, lf.top + scaled(lf.Height())};
        const PanelBox& l = panel.logo;
        a.logo.left = a.logoFrame.left + scaled(l.left - lf.left);
        a.logo.top = a.logoFrame.top + scaled(l.top - lf.top);
        a.logo.right = a.logoFrame.right - scaled(lf.right - l.right);
        a.logo.bottom = a.logoFrame.bottom - scaled(lf.bottom - l.bottom);
        summaryTop = a.logoFrame.bottom + (s.top - lf.bottom);
    }
    a.summary = {f.left + (s.left - f.left), summaryTop, a.frame.right - (f.right - s.right), s.bottom};
}

}  // namespace

int FrameMinWidth(const PanelTemplate& panel) {
    // The summary's lines ("Last Playlist Created:", "Duration 00:00:00")
    // need about two thirds of its template width; it wraps a longer name
    // into the room a smaller logo leaves. The rest is the frame's margins.
    const int summaryMargins = panel.frame.Width() - panel.summary.Width();
    return summaryMargins + panel.summary.Width() * 2 / 3;
}

PanelArrangement ArrangePanel(const PanelTemplate& panel, PanelSize client, int splitter,
                              const std::function<int(int width)>& helpHeight) {
    PanelArrangement a;
    ArrangeFrame(panel, client.width, a);

    // The help text spans the panel and wraps to its width; it goes when the
    // lists would be left fewer rows than they need.
    const PanelBox& h = panel.help;
    const int helpRight = std::max(h.left, client.width - (panel.size.width - h.right));
    const int helpLines = helpHeight ? std::max(0, helpHeight(helpRight - h.left)) : h.Height();
    const int helpToLists = panel.tunes.top - h.bottom;
    int top = h.top + helpLines + helpToLists;
    a.helpShown = helpLines > 0 && client.height - top >= ListsNeed(panel);
    if (a.helpShown)
        a.help = {h.left, h.top, helpRight, h.top + helpLines};
    else
        top = ListsTopWithoutHelp(panel);

    const int m = panel.margin, g = panel.gap;
    // The tunes list keeps the bottom it was given (the splitter) as long as
    // both it and the lists below keep their fewest rows.
    int bottom = splitter > 0 ? splitter : top + panel.tunes.Height();
    const int lowest = client.height - m - panel.indexMinHeight - g;
    bottom = std::max(std::min(bottom, lowest), top + panel.tunesMinHeight);
    a.tunes = {m, top, std::max(m, client.width - m), bottom};
    const int half = (client.width - g) / 2;
    const int below = bottom + g;
    const int end = std::max(below + panel.indexMinHeight, client.height - m);
    a.genres = {m, below, std::max(m, half), end};
    a.artists = {half + g, below, std::max(half + g, half + g + half - m), end};
    return a;
}

PanelSize MinimumPanelSize(const PanelTemplate& panel) {
    const int rightGap = panel.size.width - panel.frame.right;
    PanelSize size;
    size.width = panel.frame.left + FrameMinWidth(panel) + rightGap;
    size.height = std::max(ListsTopWithoutHelp(panel) + ListsNeed(panel), panel.frame.bottom + panel.margin);
    return size;
}

int FittingDpi(PanelSize minimumAt96, PanelSize chrome, int dpi, PanelSize workArea) {
    constexpr int kStep = 24;
    for (int d = dpi; d > 96; d -= kStep) {
        const int width = RescaleLength(minimumAt96.width, 96, d) + chrome.width;
        const int height = RescaleLength(minimumAt96.height, 96, d) + chrome.height;
        if (width <= workArea.width && height <= workArea.height) return d;
    }
    return std::min(dpi, 96);
}

int RescaleLength(int value, int from, int to) {
    if (from <= 0) return value;
    const std::int64_t scaled = std::int64_t{value} * to;
    const std::int64_t half = from / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / from : -((-scaled + half) / from));
}
