// The per-file status texts of the update, spaced out by the clock: the
// newest shown at most every period, the last one always.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crafted_tunes.h"
#include "library/library_update.h"
#include "library/status_throttle.h"
#include "update_harness.h"

namespace {

using testing_support::CraftedTune;
using testing_support::UpdateHarness;
using Strings = std::vector<std::string>;

TEST(StatusThrottle, ShowsTheNewestAtMostEveryPeriod) {
    // Ticks of successive texts, and whether each is shown; the clock wraps.
    struct Case {
        std::uint32_t tick;
        bool shown;
    };
    // The period is 30 ticks from the last text shown, not from the last one asked about: 1029 is
    // held back and 1030 shown. Across the wrap, 5 is 21 ticks after 0xFFFFFFF0 and 14 is 30 ticks
    // after it.
    const std::vector<Case> cases = {
        {1000, true}, {1010, false}, {1029, false}, {1030, true}, {1059, false},
        {1060, true}, {1061, false}, {0xFFFFFFF0u, true}, {5, false}, {14, true},
    };
    std::uint32_t now = 0;
    StatusThrottle throttle;
    // Captures now by reference, so each assignment below moves the throttle's time.
    throttle.clock = [&] { return now; };
    for (const Case& c : cases) {
        now = c.tick;
        EXPECT_EQ(throttle.Due(), c.shown) << c.tick;
    }
    // The last case was shown, so nothing is pending. The text at 20 comes 6 ticks later and is
    // held back; taking it clears the mark, so it is reported once.
    EXPECT_FALSE(throttle.TakePending());
    now = 20;
    EXPECT_FALSE(throttle.Due());
    EXPECT_TRUE(throttle.TakePending());
    EXPECT_FALSE(throttle.TakePending());
}

TEST(StatusThrottle, AnUpdateShowsTheFirstAndTheLastOfEachText) {
    UpdateHarness h;
    std::vector<std::pair<std::string, std::string>> chain;
    for (int i = 0; i < 5; ++i) chain.emplace_back("t" + std::to_string(i) + ".mp3", CraftedTune("G", "A"));
    testing_support::MakeChain(h.music, chain);
    h.callbacks.statusClock = [] { return 5u; };  // no time passes
    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    Strings texts;
    for (const auto& [part, text] : h.statusTexts)
        if (part == 0 || part == 3) texts.push_back(std::to_string(part) + ":" + text);
    const Strings expected = {
        "0:\nDetermining number of audio files in directory\n", "3:",
        "3:Number of files 1", "3:Number of files 5",
        "0:Number of files in directory 5",
        "0:t0", "3:Processed 1 / 5",
        "0:t4", "3:Processed 5 / 5",
        "3:",
    };
    // Guards the iterator arithmetic below. Only the leading texts are compared, so more may
    // follow.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(Strings(texts.begin(), texts.begin() + expected.size()), expected);
    Strings positions;
    for (const std::string& e : h.events)
        if (e.rfind("pos:", 0) == 0) positions.push_back(e);
    // The progress positions are thinned out in the same way: of five files, only the first and
    // last show.
    EXPECT_EQ(positions, (Strings{"pos:1", "pos:5"}));
    EXPECT_EQ(h.LastStatus(1), "Processed 5 / 5");
}

}  // namespace
