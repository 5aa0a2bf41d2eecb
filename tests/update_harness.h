// Runs the library update against a music folder with recorders for every
// callback, a crafted-tune recogniser and a log folder of its own.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "library/library_update.h"
#include "library/status_throttle.h"
#include "test_support.h"

namespace testing_support {

struct UpdateHarness {
    ScratchDir music;
    ScratchDir logs;
    Settings settings;
    LibraryImage image;
    std::atomic<std::uint8_t> cancel{0};
    std::atomic<int> recogniserCalls{0};

    std::vector<std::pair<int, std::string>> statusTexts;
    std::vector<std::string> events;  // layouts, progress, timer, errors, boxes, stored times
    std::vector<std::uint64_t> storedTimes;
    // Called after each status text is recorded; tests use it to act mid-update.
    std::function<void(int part, const std::string& text)> onStatus;
    // Replaces the crafted-tune recogniser when set.
    Recogniser recognise;
    std::uint32_t statusTick = 0;
    UpdateCallbacks callbacks;
    UpdateReport report;  // what the last run would tell at its end

    UpdateHarness();
    UpdateOutcome Run();
    std::string Log() const;  // the log file's bytes, "\r\n" turned back into "\n"
    bool LogExists() const;
    std::string LastStatus(int part) const;
    // The box the last run ends with (UpdateReportText); empty: none.
    std::string EndBox() const { return UpdateReportText(report); }
    std::vector<std::string> GenreNames() const;
    std::vector<std::string> ArtistNames() const;
};

// The paths of the image's tunes, sorted: what a walk found, whatever order
// the folders listed their entries in.
std::vector<std::string> SortedPaths(const LibraryImage& image);
bool Contains(const std::string& text, const std::string& part);

// Nested folders each holding one file, so the walk's order does not depend
// on the order a folder lists its entries: file i goes into d1\...\di.
// Returns the paths as the walk spells them.
std::vector<std::string> MakeChain(const ScratchDir& root,
                                   const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace testing_support
