/*
 * Wires a library update to recorders in memory, runs it and offers helpers to read back what
 * happened. The constructor installs callbacks that note what the update reports; Run empties the
 * recorders and starts the update on image, which carries over from run to run. Tests then compare
 * events for the order of calls, or the status texts, log and index lists. The callbacks hold a
 * pointer to the harness, so it has to stay at its address while they are in use.
 */
#include "update_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "crafted_tunes.h"

namespace testing_support {

namespace {
const char* LayoutName(UpdateLayout layout) {
    switch (layout) {
        case UpdateLayout::Scan: return "scan";
        case UpdateLayout::Read: return "read";
        case UpdateLayout::Settle: return "settle";
    }
    return "?";
}

// Keeps the list's order and joins name and count, so an entry "Rock" with count 3 becomes
// "Rock:3" and one comparison covers names, counts and order.
std::vector<std::string> Names(const IndexList& list) {
    std::vector<std::string> names;
    for (const IndexEntry& entry : list) names.push_back(entry.name + ":" + std::to_string(entry.count));
    return names;
}
}  // namespace

UpdateHarness::UpdateHarness() {
    settings.MusicDirectory = music.Path();
    settings.LogLibrary = 1;
    // Status texts go to a list of their own, not into events, so the sequence of layout, progress
    // and timer calls can be compared without them.
    callbacks.setStatusText = [this](int part, const std::string& text) {
        statusTexts.emplace_back(part, text);
        if (onStatus) onStatus(part, text);
    };
    callbacks.setStatusParts = [this](UpdateLayout l) { events.push_back(std::string("parts:") + LayoutName(l)); };
    callbacks.showProgressBar = [this](UpdateLayout l, std::uint32_t range) {
        events.push_back(std::string("progress:") + LayoutName(l) + ":" + std::to_string(range));
    };
    callbacks.setProgressPos = [this](std::uint32_t pos) { events.push_back("pos:" + std::to_string(pos)); };
    callbacks.hideProgressBar = [this](UpdateLayout l) { events.push_back(std::string("hide:") + LayoutName(l)); };
    callbacks.startTimer = [this](std::uint32_t tick) { events.push_back("timer:start:" + std::to_string(tick)); };
    callbacks.stopTimer = [this] { events.push_back("timer:stop"); };
    callbacks.showSystemError = [this] { events.push_back("error:" + std::to_string(platform::LastError())); };
    callbacks.writeSettingTime = [this](const std::string& name, std::uint64_t time) {
        events.push_back("store:" + name);
        storedTimes.push_back(time);
    };
    // A reader's error box, in its turn among the other events.
    callbacks.user.context = this;
    // This lambda captures nothing, so it finds the harness through context, which has to be set
    // to this.
    callbacks.user.showSystemError = [](void* context, std::uint32_t code) {
        static_cast<UpdateHarness*>(context)->events.push_back("box:" + std::to_string(code));
    };
    callbacks.tickCount = [] { return 777u; };
    callbacks.systemTime = [] { return 0x01D0000012345678ULL; };
    // Every file's texts are shown, unless a test drives the clock itself.
    callbacks.statusClock = [this] { return statusTick += kStatusPeriod; };
    // The hook is looked up at each call, so a test may set it after construction. A replacement
    // is not handed recogniserCalls, which then stays 0 unless the test counts itself.
    callbacks.recognise = [this](platform::FileHandle file, TuneRecord& record, const UserPrompts&) {
        if (recognise) return recognise(file, record);
        return RecogniseCraftedTune(file, record, &recogniserCalls);
    };
}

// Settings, cancel and statusTick are not reset here: a second Run works on the image the first
// one left, and a cancel flag set by a test is passed on as it stands.
UpdateOutcome UpdateHarness::Run() {
    statusTexts.clear();
    events.clear();
    storedTimes.clear();
    recogniserCalls = 0;
    report = UpdateReport();
    return UpdateLibraryImage(settings, image, cancel, callbacks, logs.Path(), &report);
}

std::string UpdateHarness::Log() const {
    std::string raw = ReadFileBytes(logs.Path() + "\\library.log");
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n') {
            EXPECT_TRUE(i > 0 && raw[i - 1] == '\r') << "bare line feed at " << i;
        }
        // A carriage return is dropped just before a line feed: "a\r\nb" gives "a\nb", while a
        // lone one stays and shows up in a comparison.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text.push_back(raw[i]);
    }
    return text;
}

bool UpdateHarness::LogExists() const { return platform::FileExists(logs.Path() + "\\library.log"); }

std::string UpdateHarness::LastStatus(int part) const {
    for (auto it = statusTexts.rbegin(); it != statusTexts.rend(); ++it)
        if (it->first == part) return it->second;
    // Tells a part that got no text from one whose last text was empty.
    return "<none>";
}

std::vector<std::string> UpdateHarness::GenreNames() const { return Names(image.genres); }
std::vector<std::string> UpdateHarness::ArtistNames() const { return Names(image.artists); }

std::vector<std::string> SortedPaths(const LibraryImage& image) {
    std::vector<std::string> paths;
    for (const TuneRecord& tune : image.tunes) paths.push_back(tune.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> MakeChain(const ScratchDir& root,
                                   const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::string> paths;
    std::string dir = root.Path();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) {
            dir += "\\d" + std::to_string(i);
            // ASSERT_TRUE cannot be used in a function that returns a value. Since dir grows step
            // by step, d1 exists before d1\d2 is made.
            EXPECT_TRUE(platform::CreateDirectoryAt(dir)) << dir;
        }
        paths.push_back(dir + "\\" + files[i].first);
        WriteFileBytes(paths.back(), files[i].second);
    }
    return paths;
}

}  // namespace testing_support
