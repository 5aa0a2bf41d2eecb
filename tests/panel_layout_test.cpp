// The panel's layout on the screens and DPIs users have: the window fits the
// work area, every control lies in the panel, none overlaps another, and the
// lists keep their fewest rows; what gives room goes in its order.
#include "views/panel_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The panel as the template places it at 96 DPI (Tahoma 8, Wine's metrics).
PanelTemplate TemplateAt96() {
    PanelTemplate t;
    t.size = {884, 700};
    t.optionsRight = 662;
    t.optionsBottom = 265;
    t.frame = {665, 15, 879, 265};
    t.logoFrame = {671, 21, 873, 156};
    t.logo = {674, 28, 871, 154};
    t.summary = {675, 164, 870, 258};
    t.help = {14, 278, 873, 320};
    t.tunes = {3, 327, 881, 510};
    t.margin = 3;
    t.gap = 5;
    t.tunesMinHeight = 20 + 3 * 14 + 4 + 17;
    t.indexMinHeight = 20 + 14 + 4 + 17;
    return t;
}

PanelBox Scaled(PanelBox b, int dpi) {
    return {RescaleLength(b.left, 96, dpi), RescaleLength(b.top, 96, dpi), RescaleLength(b.right, 96, dpi),
            RescaleLength(b.bottom, 96, dpi)};
}

PanelTemplate TemplateAt(int dpi) {
    PanelTemplate t = TemplateAt96();
    auto s = [dpi](int v) { return RescaleLength(v, 96, dpi); };
    t.size = {s(t.size.width), s(t.size.height)};
    t.optionsRight = s(t.optionsRight);
    t.optionsBottom = s(t.optionsBottom);
    for (PanelBox* b : {&t.frame, &t.logoFrame, &t.logo, &t.summary, &t.help, &t.tunes}) *b = Scaled(*b, dpi);
    t.margin = s(t.margin);
    t.gap = s(t.gap);
    t.tunesMinHeight = s(t.tunesMinHeight);
    t.indexMinHeight = s(t.indexMinHeight);
    return t;
}

// The help text: about 2200 pixels of words at 96 DPI in lines 14 high: three lines.
std::function<int(int)> HelpAt(int dpi) {
    return [dpi](int width) {
        const int text = RescaleLength(2200, 96, dpi), line = RescaleLength(14, 96, dpi);
        return width <= 0 ? 0 : (text + width - 1) / width * line;
    };
}

// The window's frame, caption, menu bar and status bar at the monitor's DPI.
PanelSize ChromeAt(int dpi) { return {RescaleLength(8, 96, dpi), RescaleLength(70, 96, dpi)}; }

bool Inside(const PanelBox& b, PanelSize client) {
    return b.left >= 0 && b.top >= 0 && b.right <= client.width && b.bottom <= client.height && b.left <= b.right &&
           b.top <= b.bottom;
}

bool Overlap(const PanelBox& a, const PanelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every control the arrangement shows, with the option groups that never move.
std::vector<std::pair<std::string, PanelBox>> Shown(const PanelTemplate& t, const PanelArrangement& a) {
    std::vector<std::pair<std::string, PanelBox>> boxes = {
        {"options", {0, 0, t.optionsRight, t.optionsBottom}}, {"frame", a.frame},   {"tunes", a.tunes},
        {"genres", a.genres}, {"artists", a.artists}};
    if (a.helpShown) boxes.push_back({"help", a.help});
    return boxes;
}

void ExpectUsable(const PanelTemplate& t, const PanelArrangement& a, PanelSize client) {
    auto boxes = Shown(t, a);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(Inside(boxes[i].second, client)) << boxes[i].first << " leaves the panel";
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " overlaps " << boxes[j].first;
    }
    // What lies inside the frame stays inside it.
    for (const PanelBox& inner : {a.summary, a.logoFrame, a.logo}) {
        if (&inner != &a.summary && !a.logoShown) continue;
        EXPECT_GE(inner.left, a.frame.left);
        EXPECT_LE(inner.right, a.frame.right);
        EXPECT_LE(inner.bottom, a.frame.bottom);
    }
    if (a.logoShown) {
        EXPECT_LE(a.logoFrame.bottom, a.summary.top);
    }
    EXPECT_GE(a.tunes.Height(), t.tunesMinHeight);
    EXPECT_GE(a.genres.Height(), t.indexMinHeight);
    EXPECT_GE(a.artists.Height(), t.indexMinHeight);
}

struct Screen {
    int width, height, dpi;
    int panelDpi;  // what the panel is laid out for there
};

// A first start (the default 900 by 700 at 96 DPI, scaled) on each screen:
// the window fits, and a screen too small at its DPI lays the panel out for
// a lower one rather than cutting it off.
TEST(PanelLayout, TheDefaultWindowFitsEveryScreenAtEveryDpi) {
    const Screen screens[] = {
        {1366, 768, 96, 96},    {1366, 768, 144, 144},   {1366, 768, 192, 120},
        {1600, 1000, 96, 96},   {1600, 1000, 144, 144},  {1600, 1000, 192, 168},
        {2560, 1600, 96, 96},   {2560, 1600, 144, 144},  {2560, 1600, 192, 192},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " +
                     std::to_string(screen.dpi) + " DPI");
        const PanelSize work{screen.width, screen.height};
        const PanelSize chrome = ChromeAt(screen.dpi);
        const int dpi = FittingDpi(MinimumPanelSize(TemplateAt96()), chrome, screen.dpi, work);
        EXPECT_EQ(dpi, screen.panelDpi);
        const PanelTemplate t = TemplateAt(dpi);
        const PanelSize minimum = MinimumPanelSize(t);
        // The window: the default size, within the work area, not below the minimum.
        PanelSize window{std::min(RescaleLength(900, 96, dpi), work.width),
                         std::min(RescaleLength(700, 96, dpi), work.height)};
        window.width = std::max(window.width, minimum.width + chrome.width);
        window.height = std::max(window.height, minimum.height + chrome.height);
        EXPECT_LE(window.width, work.width);
        EXPECT_LE(window.height, work.height);
        const PanelSize client{window.width - chrome.width, window.height - chrome.height};
        PanelArrangement a = ArrangePanel(t, client, 0, HelpAt(dpi));
        ExpectUsable(t, a, client);
        // The minimum itself is usable too.
        ExpectUsable(t, ArrangePanel(t, minimum, 0, HelpAt(dpi)), minimum);
    }
}

// What gives room, in order: the logo and its frame shrink, then the help
// text wraps, then it goes, then the lists shrink to their fewest rows.
TEST(PanelLayout, RoomIsGivenInItsOrder) {
    const PanelTemplate t = TemplateAt96();
    PanelArrangement full = ArrangePanel(t, t.size, 0, HelpAt(96));
    EXPECT_EQ(full.frame.Width(), t.frame.Width());
    EXPECT_EQ(full.logo.Width(), t.logo.Width());
    EXPECT_TRUE(full.helpShown);
    EXPECT_EQ(full.tunes.bottom, t.tunes.bottom);

    // Narrower: the frame and the logo shrink, keeping the logo's proportions.
    PanelArrangement narrow = ArrangePanel(t, {t.size.width - 40, t.size.height}, 0, HelpAt(96));
    EXPECT_EQ(narrow.frame.Width(), t.frame.Width() - 40);
    EXPECT_TRUE(narrow.logoShown);
    EXPECT_LT(narrow.logo.Width(), t.logo.Width());
    EXPECT_NEAR(narrow.logo.Width() * t.logo.Height(), narrow.logo.Height() * t.logo.Width(), t.logo.Width());
    EXPECT_EQ(narrow.help.Width(), full.help.Width() - 40);
    EXPECT_EQ(narrow.help.Height(), HelpAt(96)(narrow.help.Width())) << "the help text wraps to the panel";
    EXPECT_EQ(narrow.frame.right, t.size.width - 40 - (t.size.width - t.frame.right));

    // Lower: the help text goes before the lists shrink below what they show.
    const PanelSize minimum = MinimumPanelSize(t);
    PanelArrangement low = ArrangePanel(t, {t.size.width, minimum.height + 20}, 0, HelpAt(96));
    EXPECT_FALSE(low.helpShown);
    EXPECT_EQ(low.tunes.top, t.help.top);
    PanelArrangement lowest = ArrangePanel(t, minimum, 0, HelpAt(96));
    EXPECT_EQ(lowest.tunes.Height(), t.tunesMinHeight);
    EXPECT_EQ(lowest.genres.Height(), t.indexMinHeight);
}

// The splitter keeps its place while there is room, and is held where both
// lists keep their fewest rows when there is not.
TEST(PanelLayout, TheSplitterIsKeptWithinWhatTheListsNeed) {
    const PanelTemplate t = TemplateAt96();
    EXPECT_EQ(ArrangePanel(t, t.size, 450, HelpAt(96)).tunes.bottom, 450);
    PanelArrangement high = ArrangePanel(t, t.size, 10, HelpAt(96));
    EXPECT_EQ(high.tunes.Height(), t.tunesMinHeight);
    PanelArrangement low = ArrangePanel(t, t.size, 5000, HelpAt(96));
    EXPECT_EQ(low.genres.Height(), t.indexMinHeight);
    EXPECT_EQ(low.genres.bottom, t.size.height - t.margin);
    ExpectUsable(t, low, t.size);
}

// Never below 96 DPI, however small the screen; a DPI below 96 stays itself.
TEST(PanelLayout, TheFittingDpiStopsAt96) {
    const PanelSize minimum = MinimumPanelSize(TemplateAt96());
    EXPECT_EQ(FittingDpi(minimum, ChromeAt(192), 192, {800, 600}), 96);
    EXPECT_EQ(FittingDpi(minimum, ChromeAt(72), 72, {2560, 1600}), 72);
    EXPECT_EQ(FittingDpi(minimum, ChromeAt(120), 120, {2560, 1600}), 120);
}

TEST(PanelLayout, RescaledLengthsRoundToNearest) {
    EXPECT_EQ(RescaleLength(900, 96, 144), 1350);
    EXPECT_EQ(RescaleLength(1351, 144, 96), 901);
    EXPECT_EQ(RescaleLength(1, 96, 144), 2);  // 1.5 rounds up
    EXPECT_EQ(RescaleLength(-3, 96, 144), -5);
    EXPECT_EQ(RescaleLength(7, 0, 144), 7);
}

}  // namespace
