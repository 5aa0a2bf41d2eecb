// Reading ahead on helper threads: the update gives byte for byte what it
// gives on one thread (the log, the status texts and every other callback in
// their order, the saved image), through a first update, a re-update, a file
// whose reader fails, a file whose reader shows a box and a cancel while the
// files are read or the folders listed.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "crafted_tunes.h"
#include "library/image_file.h"
#include "library/read_ahead.h"
#include "test_support.h"
#include "update_harness.h"

namespace {

using testing_support::CraftedTune;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::UpdateHarness;
using testing_support::WriteFileBytes;

// More files than the helpers' window, in folders, with files no reader takes.
constexpr int kFolders = 6;
constexpr int kFilesPerFolder = 110;
constexpr int kFiles = kFolders * kFilesPerFolder;

void MakeTree(const ScratchDir& music) {
    for (int f = 0; f < kFolders; ++f) {
        const std::string folder = music.File("album" + std::to_string(f));
        ASSERT_TRUE(platform::CreateDirectoryAt(folder));
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const int n = f * kFilesPerFolder + i;
            const std::string name = n == 77 ? "fails.mp3" : n == 301 ? "boxed.mp3" : "t" + std::to_string(n) + ".mp3";
            WriteFileBytes(folder + "\\" + name, n % 10 == 3 ? "no tune here"
                                                             : CraftedTune("Genre " + std::to_string(n % 13),
                                                                           "Artist " + std::to_string(n % 29)));
        }
    }
}

// Everything an update showed and stored.
struct Seen {
    UpdateOutcome outcome{};
    std::string log;
    std::vector<std::pair<int, std::string>> texts;
    std::vector<std::string> events;
    std::string image;  // the image file's bytes
};

// The first line at which two texts differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            auto lineOf = [&](const std::string& text) {
                const std::size_t end = text.find('\n', start);
                return text.substr(start, end == std::string::npos ? end : end - start);
            };
            return "line " + std::to_string(line) + ": " + lineOf(a) + " | " + lineOf(b);
        }
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return a.size() == b.size() ? "" : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

void ExpectSame(const Seen& one, const Seen& many, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(one.outcome, many.outcome);
    EXPECT_TRUE(one.log == many.log) << FirstDifference(one.log, many.log);
    EXPECT_TRUE(one.texts == many.texts);
    EXPECT_TRUE(one.events == many.events);
    EXPECT_TRUE(one.image == many.image) << FirstDifference(one.image, many.image);
}

// Runs a first update, a re-update with some tunes ticked, an update
// cancelled while the files are read and one cancelled during the walk,
// over the same tree with `helpers` helper threads.
std::vector<Seen> RunAll(UpdateHarness& h, unsigned helpers, int* lateReads) {
    ClearImage(h.image);
    h.cancel = 0;
    h.callbacks.readAheadHelpers = helpers;
    const std::thread::id worker = std::this_thread::get_id();
    std::atomic<int> aheadReads{0};
    h.callbacks.recognise = [&](platform::FileHandle file, TuneRecord& record, const UserPrompts& user) {
        if (std::this_thread::get_id() != worker) ++aheadReads;
        if (h.cancel != 0) ++*lateReads;
        if (record.path.ends_with("fails.mp3")) {
            platform::SetLastError(4321);
            throw std::runtime_error("reader");
        }
        if (record.path.ends_with("boxed.mp3")) {
            platform::SetLastError(platform::kErrorAccessDenied);
            ReportLastError(user);
            return false;
        }
        return testing_support::RecogniseCraftedTune(file, record);
    };
    const std::string cancelAt = "Processed 350 / " + std::to_string(kFiles);
    bool cancelling = false, cancellingWalk = false;
    h.onStatus = [&](int part, const std::string& text) {
        // The helpers get well ahead before the worker goes on, so they are
        // seen to read whatever the machine's load.
        if (part == 3 && text == "Processed 1 / " + std::to_string(kFiles) && helpers > 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (aheadReads < 100 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (cancelling && part == 3 && text == cancelAt) h.cancel = 1;
        if (cancellingWalk && part == 3 && text == "Number of files 150") h.cancel = 1;
    };
    ScratchDir saved;
    std::vector<Seen> seen;
    auto run = [&] {
        Seen s;
        s.outcome = h.Run();
        s.log = h.Log();
        s.texts = h.statusTexts;
        s.events = h.events;
        EXPECT_TRUE(SaveLibraryImage(h.image, saved.Path()));
        s.image = ReadFileBytes(saved.File("Corvinel.dat"));
        seen.push_back(std::move(s));
    };
    run();
    int n = 0;
    for (TuneRecord& tune : h.image.tunes)
        if (n++ % 7 == 0) {
            tune.selected = 1;
            h.image.manualSelections.push_back(&tune);
        }
    h.image.genres.front().ticked = 0;
    run();
    cancelling = true;
    *lateReads = 0;
    run();
    cancelling = false;
    h.cancel = 0;
    cancellingWalk = true;
    run();
    if (helpers > 0) {
        EXPECT_GE(aheadReads, 100) << "the helpers did not read ahead";
    }
    h.onStatus = nullptr;
    return seen;
}

TEST(ReadAhead, HelpersChangeNothingTheUpdateShowsOrStores) {
    // The Windows C++ runtime clears the last error when a thread first
    // throws; a throw beforehand leaves every failure report of the runs alike.
    try {
        throw std::runtime_error("first");
    } catch (const std::runtime_error&) {
    }
    UpdateHarness h;
    h.settings.MaintainSelections = 1;
    h.settings.EnableAggregation = 1;
    h.settings.AggregateSize = 40;
    MakeTree(h.music);
    int lateReads = 0;
    const std::vector<Seen> one = RunAll(h, 0, &lateReads);
    ASSERT_EQ(one.size(), 4u);
    // The runs did what they are meant to.
    EXPECT_EQ(one[0].outcome, UpdateOutcome::Finished);
    EXPECT_NE(one[0].log.find("processing the music files\tState 9\n\tGetLastError: 4321\n"), std::string::npos);
    EXPECT_NE(one[0].log.find("boxed.mp3'\n"), std::string::npos);
    EXPECT_EQ(std::count(one[0].events.begin(), one[0].events.end(), "box:5"), 1);
    EXPECT_NE(one[1].log.find("found in current image"), std::string::npos);
    EXPECT_EQ(one[2].outcome, UpdateOutcome::Cancelled);
    EXPECT_EQ(one[2].image, one[1].image);
    EXPECT_EQ(one[3].outcome, UpdateOutcome::Cancelled);
    EXPECT_NE(one[3].log.find("Terminating music directory recursion"), std::string::npos);
    for (unsigned helpers : {1u, 3u, 7u}) {
        SCOPED_TRACE(std::to_string(helpers) + " helpers");
        const std::vector<Seen> many = RunAll(h, helpers, &lateReads);
        ASSERT_EQ(many.size(), 4u);
        ExpectSame(one[0], many[0], "first update");
        ExpectSame(one[1], many[1], "re-update");
        ExpectSame(one[2], many[2], "cancelled update");
        ExpectSame(one[3], many[3], "update cancelled during the walk");
        // Each helper ends after at most the file it was reading.
        EXPECT_LE(lateReads, static_cast<int>(helpers));
    }
}

// The helpers run through the files in order, each file once, however the
// worker and they meet; without helpers the worker examines every file.
TEST(ReadAhead, EveryFileIsExaminedOnceByAHelperOrTheWorker) {
    for (unsigned helpers : {0u, 1u, 2u, 7u}) {
        SCOPED_TRACE(std::to_string(helpers) + " helpers");
        const std::size_t count = 3 * ReadAhead::kWindow + 17;
        std::vector<std::atomic<int>> examined(count);
        std::atomic<std::uint8_t> cancel{0};
        ReadAhead ahead(
            count, helpers,
            [&](std::size_t index, AheadFile& into, const UserPrompts& user) {
                ++examined[index];
                into.size = static_cast<std::uint32_t>(index);
                if (index % 50 == 0) ReportLastError(user);  // handed back to the worker
            },
            cancel);
        std::size_t byHelpers = 0;
        for (std::size_t i = 0; i < count; ++i) {
            AheadFile* file = ahead.Take(i);
            if (file && !file->onWorker) {
                EXPECT_EQ(file->size, i);
                EXPECT_NE(i % 50, 0u);
                ++byHelpers;
            } else if (!file) {
                ++examined[i];  // the worker's own
            }
            if (i % 97 == 0) std::this_thread::yield();
        }
        ahead.Stop();
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(examined[i], 1) << i;
        if (helpers == 0) {
            EXPECT_EQ(byHelpers, 0u);
        }
    }
}

}  // namespace
