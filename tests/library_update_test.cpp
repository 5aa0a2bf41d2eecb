// The library update: the walk, reuse of unchanged tunes, the counts, the
// merge with and without preserved selections, cancel, the failure reports
// and the diagnostic log byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "crafted_tunes.h"
#include "library/library_update.h"
#include "library/read_ahead.h"
#include "test_support.h"
#include "update_harness.h"

namespace {

using testing_support::CraftedTune;
using testing_support::MakeChain;
using testing_support::UpdateHarness;
using testing_support::WriteFileBytes;
using Strings = std::vector<std::string>;

// Gives the first tune with this path, or null when there is none. The pointer leads into the
// image's own list, so the tests look the tune up again after an update that replaces the records.
TuneRecord* FindTune(LibraryImage& image, const std::string& path) {
    for (TuneRecord& tune : image.tunes)
        if (tune.path == path) return &tune;
    return nullptr;
}

// Sets the flag and the list together, as the two must agree. The tune has to be a record of this
// image, and a second call for the same tune would enter it twice.
void Tick(LibraryImage& image, TuneRecord* tune) {
    tune->selected = 1;
    image.manualSelections.push_back(tune);
}

// How the log tells that the new lists replace the image's, or keep its state.
const std::string kSplicingLines =
    "Cleaning up\n"
    "Splicing data lists\n"
    "Splicing audio list\n"
    "Splicing genre list\n"
    "Splicing artist list\n";
// Written in place of the splicing lines when MaintainSelections is 1.
const std::string kPreservingLines =
    "Preserving audio list state\n"
    "Preserving genre list state\n"
    "Preserving artist list state\n";

// The log of a finished update from the count of music files on: the merge
// lines, the lines after the tunes list is filled up to the artists' sort,
// and the closing lines every finished update writes.
std::string LogEnd(int musicFiles, const std::string& merge, const std::string& afterFill) {
    // musicFiles counts the files recognised as audio, not the files walked: for two tunes and one
    // text file the walk says 3 and this line says 2.
    return "\n\nNumber of music files (" + std::to_string(musicFiles) + ")\n" + "\n\nDestroying progress bar\n" +
           merge + "Loading the tunes listview control\n" + afterFill +
           "Sorting artists\n"
           "Updating the image last update time\n"
           "\n\nDone!\n";
}

TEST(LibraryUpdate, TwoFilesOfWhichOneIsRecognised) {
    UpdateHarness h;
    WriteFileBytes(h.music.File("a.mp3"), CraftedTune("Rock", "Ann"));
    WriteFileBytes(h.music.File("b.txt"), "just some text");
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);

    ASSERT_EQ(h.image.tunes.size(), 1u);
    EXPECT_EQ(h.image.tunes.front().path, h.music.File("a.mp3"));
    // The text file is handed to the recogniser as well: it is not passed over for its extension.
    EXPECT_EQ(h.recogniserCalls, 2);
    EXPECT_NE(h.Log().find("Didn't recognize '" + h.music.File("b.txt") + "'\n"), std::string::npos);
    EXPECT_EQ(h.GenreNames(), Strings({"Rock:1"}));
    EXPECT_EQ(h.ArtistNames(), Strings({"Ann:1"}));

    // The status bar's course through the update.
    const std::vector<std::pair<int, std::string>> expectedStart = {
        {0, "\nDetermining number of audio files in directory\n"}, {1, ""}, {2, ""}, {3, ""},
        {1, "Elapsed time: 00:00:00"}};
    ASSERT_GE(h.statusTexts.size(), expectedStart.size());
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), h.statusTexts.begin()));
    bool counted = false;
    for (const auto& [part, text] : h.statusTexts) counted |= part == 0 && text == "Number of files in directory 2";
    EXPECT_TRUE(counted);
    EXPECT_EQ(h.LastStatus(0), "Done");
    EXPECT_EQ(h.LastStatus(1), "Processed 2 / 2");
    EXPECT_EQ(h.LastStatus(3), "");
    // The progress takes one step for each file, recognised or not. LastUpdated is stored once the
    // reading has ended, and the timer stops after that.
    EXPECT_EQ(h.events, Strings({"parts:scan", "timer:start:777", "progress:read:2", "pos:1", "pos:2", "hide:settle",
                                 "store:LastUpdated", "timer:stop"}));
    EXPECT_EQ(h.storedTimes, std::vector<std::uint64_t>({0x01D0000012345678ULL}));
}

TEST(LibraryUpdate, CountsGenresAndArtistsInFirstSeenOrder) {
    UpdateHarness h;
    // MakeChain puts each file one folder deeper than the one before it (the first in the root,
    // the next in d1, the next in d1\d2), so that the walk meets them in the order given here.
    MakeChain(h.music, {{"1.mp3", CraftedTune("Ska", "Zed")},
                        {"2.mp3", CraftedTune("Rock", "Amy")},
                        {"3.mp3", CraftedTune("Ska", "")},  // no artist: counted in no artist entry
                        {"4.mp3", CraftedTune("Jazz", "Amy")},
                        {"5.mp3", CraftedTune("Rock", "Zed")},
                        {"6.mp3", CraftedTune("rock", "Bo")}});  // letter case makes a genre of its own
    h.Run();
    // Sorted by count; equal counts keep the order in which the walk met them.
    EXPECT_EQ(h.GenreNames(), Strings({"Ska:2", "Rock:2", "Jazz:1", "rock:1"}));
    // Zed is on files 1 and 5, Amy on 2 and 4: the tie goes to Zed, who was met first. The counts
    // add up to 5 for six files, as the empty artist is left out.
    EXPECT_EQ(h.ArtistNames(), Strings({"Zed:2", "Amy:2", "Bo:1"}));
    ASSERT_EQ(h.image.tunes.size(), 6u);
    EXPECT_EQ(h.image.tunes.front().path, h.music.File("1.mp3"));
    for (const IndexEntry& e : h.image.genres) EXPECT_EQ(e.ticked, 1);
}

TEST(LibraryUpdate, SecondUpdateOfAnUnchangedCollectionReadsNothing) {
    UpdateHarness h;
    auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")}, {"b.ogg", CraftedTune("Jazz", "Bob")}});
    h.Run();
    EXPECT_EQ(h.recogniserCalls, 2);
    // Reuse must not hang on whether selections are kept. The harness counts recogniser calls anew
    // for each run, so 0 here means that neither file was handed to it.
    for (int maintain : {0, 1}) {
        h.settings.MaintainSelections = static_cast<std::uint32_t>(maintain);
        h.Run();
        EXPECT_EQ(h.recogniserCalls, 0) << maintain;
        std::string log = h.Log();
        for (const std::string& path : paths)
            EXPECT_NE(log.find("'" + path + "' found in current image\n"), std::string::npos) << path;
        EXPECT_EQ(h.image.tunes.size(), 2u);
        EXPECT_EQ(h.GenreNames(), Strings({"Rock:1", "Jazz:1"}));
        EXPECT_EQ(*h.image.tunes.back().Artist(), "Bob");  // tags copied whole
    }
}

TEST(LibraryUpdate, TheFirstTuneWithThePathDecidesReuse) {
    // Dropped files can put the same path into the image twice.
    UpdateHarness h;
    const std::string path = h.music.File("a.mp3");
    const std::string bytes = CraftedTune("Rock", "Ann");
    WriteFileBytes(path, bytes);
    const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    TuneRecord stale{path, size + 1, 0, kAudioMp3, 0, {}};
    // Neither the type nor the genre agrees with the file on disk, so a copied record can be told
    // from one read again.
    TuneRecord fresh{path, size, 0, kAudioFlac, 0, {{kTagGenre, "Kept"}}};

    h.image.tunes = {stale, fresh};  // the first has another size: read again
    h.Run();
    EXPECT_EQ(h.recogniserCalls, 1);
    EXPECT_EQ(*h.image.tunes.front().Genre(), "Rock");

    h.image.tunes = {fresh, stale};  // the first matches: copied
    h.Run();
    EXPECT_EQ(h.recogniserCalls, 0);
    EXPECT_EQ(*h.image.tunes.front().Genre(), "Kept");
    EXPECT_EQ(h.image.tunes.front().type, kAudioFlac);
}

TEST(LibraryUpdate, GrownFileIsReadAgainAndKeepsItsTick) {
    UpdateHarness h;
    h.settings.MaintainSelections = 1;
    auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")}, {"b.mp3", CraftedTune("Jazz", "Bob")}});
    h.Run();
    Tick(h.image, FindTune(h.image, paths[0]));
    Tick(h.image, FindTune(h.image, paths[1]));
    // Six letters more in the genre make the file longer, so its size no longer matches the record
    // and the path alone links it to its tick.
    WriteFileBytes(paths[0], CraftedTune("Rockabilly", "Ann"));

    h.Run();
    EXPECT_EQ(h.recogniserCalls, 1);
    TuneRecord* grown = FindTune(h.image, paths[0]);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(*grown->Genre(), "Rockabilly");
    EXPECT_EQ(grown->selected, 1u);
    // Rebuilt from the flags in the order of the tunes, pointing at the new records.
    EXPECT_EQ(h.image.manualSelections, (SelectionList{grown, FindTune(h.image, paths[1])}));
}

TEST(LibraryUpdate, FileWrittenSinceTheLastUpdateIsReadAgain) {
    UpdateHarness h;
    h.settings.MaintainSelections = 1;
    const std::string path = h.music.File("a.mp3");
    WriteFileBytes(path, CraftedTune("Rock", "Ann"));
    h.Run();
    Tick(h.image, &h.image.tunes.front());
    WriteFileBytes(path, CraftedTune("Jazz", "Ann"));  // retagged: the same size
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(h.music.Path() + "\\*.*", &entries));
    std::uint64_t written = 0;
    for (const platform::DirEntry& entry : entries)
        if (entry.name == "a.mp3") written = entry.lastWriteTime;
    // Guards the subtraction below against wrapping round, and fails as well if a.mp3 was not in
    // the listing, as written would still be 0.
    ASSERT_GT(written, 10000000u);

    // The file on disk says Jazz while the record says Rock, both four letters long, so the genre
    // found afterwards tells whether the file was read again.
    const struct {
        const char* name;
        std::uint64_t stamp;
        const char* genre;
    } cases[] = {
        {"no stamp: same size, reused", 0, "Rock"},
        {"written before the stamp: reused", written + 10000000, "Rock"},
        {"written after the stamp: read again", written - 10000000, "Jazz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TuneRecord stale = h.image.tunes.front();
        h.settings.LastUpdated = c.stamp;
        h.Run();
        ASSERT_EQ(h.image.tunes.size(), 1u);
        EXPECT_EQ(*h.image.tunes.front().Genre(), c.genre);
        EXPECT_EQ(h.recogniserCalls, std::string(c.genre) == "Jazz" ? 1 : 0);
        EXPECT_EQ(h.image.tunes.front().selected, 1u);  // the tick survives, found by path
        const bool reused = h.Log().find("'" + path + "' found in current image\n") != std::string::npos;
        EXPECT_EQ(reused, std::string(c.genre) == "Rock");
        // Puts back the Rock record with its tick and its place in the selections, so that each
        // case starts from the same image, whatever the run before left in it.
        h.image.tunes.front() = stale;
        h.image.manualSelections = {&h.image.tunes.front()};
    }
}

TEST(LibraryUpdate, WithoutMaintainedSelectionsNoTuneKeepsItsTick) {
    UpdateHarness h;
    auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")}});
    h.Run();
    Tick(h.image, FindTune(h.image, paths[0]));
    // With the selections dropped, this genre must go back to ticked just as the tune loses its
    // tick, since both belong to the state that is not maintained.
    h.image.genres.front().ticked = 0;

    h.settings.MaintainSelections = 0;
    h.Run();
    EXPECT_EQ(h.recogniserCalls, 0);
    EXPECT_TRUE(h.image.manualSelections.empty());
    EXPECT_EQ(h.image.tunes.front().selected, 0u);  // copied from the image, tick dropped with the list
    EXPECT_EQ(h.image.genres.front().ticked, 1);
}

TEST(LibraryUpdate, UntickedGenreAndUntickedAggregateKeepTheirTicks) {
    UpdateHarness h;
    h.settings.MaintainSelections = 1;
    h.settings.EnableAggregation = 1;
    // AggregateSize 1 gathers the genres with a single tune: Jazz and Polka count 1 each and
    // become Aggregate:2, while Rock with 2 stays on its own.
    h.settings.AggregateSize = 1;
    MakeChain(h.music, {{"1.mp3", CraftedTune("Rock", "A")},
                        {"2.mp3", CraftedTune("Rock", "A")},
                        {"3.mp3", CraftedTune("Jazz", "B")},
                        {"4.mp3", CraftedTune("Polka", "C")}});
    h.Run();
    EXPECT_EQ(h.GenreNames(), Strings({"Rock:2", "Aggregate:2"}));
    // This unticks the Aggregate entry too. No tune carries that genre, so its tick has to be
    // brought over from the image as it was before the update.
    for (IndexEntry& e : h.image.genres) e.ticked = 0;
    h.image.artists.front().ticked = 0;

    h.Run();
    EXPECT_EQ(h.GenreNames(), Strings({"Rock:2", "Aggregate:2"}));
    EXPECT_EQ(h.image.genres.front().ticked, 0);
    EXPECT_EQ(h.image.genres.back().ticked, 0);
    EXPECT_EQ(h.image.artists.front().ticked, 0);
    ASSERT_EQ(h.image.aggregateMembers.size(), 2u);
    EXPECT_EQ(h.image.aggregateMembers.front().name, "Jazz");
}

TEST(LibraryUpdate, CancelKeepsTheImageItsTicksAndLastUpdated) {
    // Cancelled while the walk lists, or while the files are read.
    const std::vector<std::pair<int, std::string>> cancelPoints = {{3, "Number of files 1"}, {3, "Processed 1 / 3"}};
    // Two moments and two settings make four runs, as neither the place of the cancel nor
    // MaintainSelections may let a part of the new lists through.
    for (const auto& [cancelPart, cancelText] : cancelPoints) {
        for (std::uint32_t maintain : {0u, 1u}) {
            SCOPED_TRACE(cancelText + " maintain " + std::to_string(maintain));
            UpdateHarness h;
            h.settings.MaintainSelections = maintain;
            h.settings.EnableAggregation = 1;
            h.settings.AggregateSize = 1;
            auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")},
                                             {"b.mp3", CraftedTune("Ska", "Bo")},
                                             {"c.mp3", CraftedTune("Ska", "Cy")}});
            h.Run();
            Tick(h.image, FindTune(h.image, paths[1]));
            h.image.genres.front().ticked = 0;
            h.image.artists.back().ticked = 0;
            // The collection changes; a cancelled update must not show it.
            WriteFileBytes(paths[0], CraftedTune("Rockabilly", "Ann"));
            const std::vector<std::string> genres = h.GenreNames(), artists = h.ArtistNames();
            const std::size_t tunes = h.image.tunes.size(), members = h.image.aggregateMembers.size();

            // Cancels from inside the status callback, so the cancel falls at an exact point of
            // the update and needs no timing between threads.
            h.onStatus = [&, part = cancelPart, text = cancelText](int p, const std::string& t) {
                if (p == part && t == text) h.cancel = 1;
            };
            EXPECT_EQ(h.Run(), UpdateOutcome::Cancelled);
            EXPECT_EQ(h.GenreNames(), genres);
            EXPECT_EQ(h.ArtistNames(), artists);
            ASSERT_EQ(h.image.tunes.size(), tunes);
            // a.mp3 says Rockabilly on disk by now, so Rock shows that the old record still
            // stands.
            EXPECT_EQ(*h.image.tunes.front().Genre(), "Rock");
            EXPECT_EQ(h.image.genres.front().ticked, 0);
            EXPECT_EQ(h.image.artists.back().ticked, 0);
            EXPECT_EQ(h.image.aggregateMembers.size(), members);
            EXPECT_EQ(h.image.manualSelections, SelectionList({FindTune(h.image, paths[1])}));
            // With no time stored, LastUpdated stays that of the last finished update, and files
            // written since then still count as changed for the next one.
            EXPECT_TRUE(h.storedTimes.empty());
            // No view is refilled, the timer stops, and the log says why.
            for (const std::string& event : h.events) EXPECT_EQ(event.rfind("fill:", 0), std::string::npos) << event;
            ASSERT_FALSE(h.events.empty());
            EXPECT_EQ(h.events.back(), "timer:stop");
            EXPECT_EQ(h.LastStatus(0), "Update cancelled");
            EXPECT_TRUE(h.Log().ends_with("The update was cancelled; the library image is unchanged\n"));
        }
    }
}

// The worker reads with a copy of the tunes; the ticks carried over are the
// image's when the lists are swapped in, and a cancel that comes before the
// swap still leaves the image as it was.
TEST(LibraryUpdate, TheSwapTakesTheTicksOfItsTimeAndALateCancel) {
    UpdateHarness h;
    h.settings.MaintainSelections = 1;
    auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")}, {"b.mp3", CraftedTune("Ska", "Bo")}});
    h.Run();
    const TuneList basis = h.image.tunes;
    // Reading and swapping are called one by one here, so that the test can change the image
    // between them. The reading sees basis and not h.image.
    UpdateHandover handover = ReadMusicDirectory(h.settings, basis, h.cancel, h.callbacks, h.logs.Path());
    Tick(h.image, FindTune(h.image, paths[1]));  // while the worker read
    h.image.genres.front().ticked = 0;
    EXPECT_EQ(SwapInUpdate(handover, h.image, h.cancel, SwapSinkOf(h.callbacks)), UpdateOutcome::Finished);
    EXPECT_EQ(h.image.manualSelections, SelectionList({FindTune(h.image, paths[1])}));
    EXPECT_EQ(h.image.genres.front().ticked, 0);

    // Tunes that no longer stand as the worker's copy has them are found by path.
    const TuneList second = h.image.tunes;
    handover = ReadMusicDirectory(h.settings, second, h.cancel, h.callbacks, h.logs.Path());
    // Moves b.mp3 from the second place to the first, while the worker's copy still has it second;
    // a match by position would hand its tick to a.mp3.
    h.image.tunes.pop_front();
    // Tick enters b.mp3 again below; the list is emptied first so that it does not stand there
    // twice.
    h.image.manualSelections.clear();
    Tick(h.image, FindTune(h.image, paths[1]));
    EXPECT_EQ(SwapInUpdate(handover, h.image, h.cancel, SwapSinkOf(h.callbacks)), UpdateOutcome::Finished);
    // a.mp3 is still on disk, so the swap brings it back although it had been taken out of the
    // image meanwhile.
    EXPECT_EQ(h.image.tunes.size(), 2u);
    EXPECT_EQ(h.image.manualSelections, SelectionList({FindTune(h.image, paths[1])}));

    // These calls do not go through h.Run, so the times stored by the swaps above are removed by
    // hand.
    h.storedTimes.clear();
    handover = ReadMusicDirectory(h.settings, basis, h.cancel, h.callbacks, h.logs.Path());
    ASSERT_EQ(handover.outcome, UpdateOutcome::Finished);
    // The address and not merely the content is compared afterwards: it shows that the list was
    // not replaced by an equal one.
    const TuneRecord* before = &h.image.tunes.front();
    h.cancel = 1;
    EXPECT_EQ(SwapInUpdate(handover, h.image, h.cancel, SwapSinkOf(h.callbacks)), UpdateOutcome::Cancelled);
    EXPECT_EQ(&h.image.tunes.front(), before);
    EXPECT_TRUE(h.storedTimes.empty());
    EXPECT_EQ(h.LastStatus(0), "Update cancelled");
    EXPECT_TRUE(h.Log().ends_with("The update was cancelled; the library image is unchanged\n"));
}

TEST(LibraryUpdate, FolderWithoutAudioKeepsAnImageOfTunes) {
    // Emptied (a drive not mounted), or holding no audio file.
    for (const bool strayFile : {false, true}) {
        SCOPED_TRACE(strayFile ? "a text file only" : "empty");
        UpdateHarness h;
        h.settings.MaintainSelections = 1;
        auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")}, {"b.mp3", CraftedTune("Ska", "Bo")}});
        ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
        Tick(h.image, FindTune(h.image, paths[1]));
        h.image.genres.front().ticked = 0;
        // b.mp3 lies in d1, so removing d1 and a.mp3 leaves the root in place but without a file.
        std::filesystem::remove_all(h.music.root / "d1");
        std::filesystem::remove(h.music.root / "a.mp3");
        // With this file the walk finds something to read, yet nothing is recognised: what decides
        // is the number of tunes, not the number of files.
        if (strayFile) WriteFileBytes(h.music.File("notes.txt"), "not audio");

        EXPECT_EQ(h.Run(), UpdateOutcome::NothingFound);
        ASSERT_EQ(h.image.tunes.size(), 2u);
        EXPECT_EQ(h.image.manualSelections, SelectionList({FindTune(h.image, paths[1])}));
        EXPECT_EQ(h.image.genres.front().ticked, 0);
        EXPECT_TRUE(h.storedTimes.empty());
        for (const std::string& event : h.events) EXPECT_EQ(event.rfind("fill:", 0), std::string::npos) << event;
        EXPECT_EQ(h.events.back(), "timer:stop");
        EXPECT_EQ(h.LastStatus(0), kNothingFoundStatusText);
        EXPECT_TRUE(h.Log().ends_with("No audio files were found under " + h.music.Path() +
                                      "; the library image is kept as it was\n"))
            << h.Log();
    }
    // An empty image has nothing to keep: the update finishes as before.
    UpdateHarness fresh;
    EXPECT_EQ(fresh.Run(), UpdateOutcome::Finished);
    EXPECT_EQ(fresh.storedTimes.size(), 1u);
}

TEST(LibraryUpdate, MissingDirectorySettingOrLogSetting) {
    UpdateHarness h;
    h.image.tunes.push_back({"C:\\x.mp3", 1, 0, kAudioMp3, 0, {}});
    h.settings.MusicDirectory.clear();
    EXPECT_EQ(h.Run(), UpdateOutcome::NoMusicDirectory);
    EXPECT_EQ(h.Log(), "The 'music directory' has not been specified\n");
    EXPECT_EQ(h.image.tunes.size(), 1u);
    // Without a directory the update ends before it touches the status bar or the timer, which is
    // why not even timer:stop is among the events.
    EXPECT_TRUE(h.events.empty());
    EXPECT_TRUE(h.statusTexts.empty());

    UpdateHarness quiet;
    quiet.settings.LogLibrary = 0;
    WriteFileBytes(quiet.music.File("a.mp3"), CraftedTune("Rock", "Ann"));
    quiet.Run();
    EXPECT_EQ(quiet.image.tunes.size(), 1u);
    EXPECT_FALSE(quiet.LogExists());
}

TEST(LibraryUpdate, RootThatCannotBeListedEndsTheUpdateWithTheImageUnchanged) {
    UpdateHarness h;
    h.image.tunes.push_back({"C:\\x.mp3", 1, 0, kAudioMp3, 0, {{kTagGenre, "Rock"}}});
    h.image.genres.push_back({"Rock", 1, 1});
    h.settings.MusicDirectory = h.music.Path() + "\\missing";
    EXPECT_EQ(h.Run(), UpdateOutcome::ListingFailed);
    EXPECT_EQ(h.image.tunes.size(), 1u);
    EXPECT_EQ(h.image.genres.size(), 1u);
    ASSERT_EQ(h.events.size(), 4u);
    EXPECT_EQ(h.events[0], "parts:scan");
    EXPECT_EQ(h.events[2].rfind("error:", 0), 0u);  // the box shows the listing's own error
    EXPECT_EQ(h.events[3], "timer:stop");
    // Drops the six characters of "error:" and leaves the code, which the log must show as well.
    // For the two to agree, the code has to be taken before a later call can change it.
    const std::string code = h.events[2].substr(6);
    EXPECT_NE(code, "0");
    EXPECT_EQ(h.Log(), "Determining number of audio files in directory\n"
                       "Recursing '" + h.settings.MusicDirectory + "'\n"
                       "Failure of Windows API function FindFirstFile\tError code " + code + "\n");
    EXPECT_TRUE(h.storedTimes.empty());
}

TEST(LibraryUpdate, SubfolderThatCannotBeListedIsPassedOver) {
    UpdateHarness h;
    auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")}});
    const std::string gone = h.music.File("gone");
    ASSERT_TRUE(platform::CreateDirectoryAt(gone));
    ASSERT_TRUE(platform::CreateDirectoryAt(h.music.File("kept")));
    WriteFileBytes(h.music.File("kept\\b.mp3"), CraftedTune("Jazz", "Bob"));
    // The root is listed, and its subfolder vanishes before its turn: the
    // same failure of the listing as a folder the user may not read.
    h.onStatus = [&](int part, const std::string& text) {
        // Runs while the root is being listed: a.mp3 is the first file counted, and the empty
        // folder is removed before the walk turns to it.
        if (part == 3 && text == "Number of files 1") std::filesystem::remove(h.music.root / "gone");
    };
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    EXPECT_EQ(h.image.tunes.size(), 2u);
    EXPECT_EQ(h.storedTimes.size(), 1u);
    // Unlike a root that cannot be listed, a subfolder brings up no box; the log alone tells of
    // it.
    for (const std::string& event : h.events) EXPECT_EQ(event.rfind("error:", 0), std::string::npos) << event;
    const std::string log = h.Log();
    const std::string failure = "Recursing '" + gone + "'\nFailure of Windows API function FindFirstFile\tError code ";
    const std::size_t at = log.find(failure);
    ASSERT_NE(at, std::string::npos) << log;
    // Takes the two characters after the failure text: a code of 0 would read as 0 and a line end.
    EXPECT_NE(log.substr(at + failure.size(), 2), "0\n");
    EXPECT_NE(log.find("Number of file found under " + h.music.Path() + " (2)"), std::string::npos);
    EXPECT_TRUE(log.ends_with("\n\nDone!\n"));
}

TEST(LibraryUpdate, LogOfASmallCollectionByteForByte) {
    UpdateHarness h;
    auto p = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")},
                                 {"b.txt", "not audio"},
                                 {"c.flac", CraftedTune("Jazz", "Bob", kAudioFlac)}});
    const std::string root = h.music.Path();
    const std::string walk = "Determining number of audio files in directory\n"
                             "Recursing '" + root + "'\n"
                             "'" + p[0] + "' (0x00000020)\n"
                             "Recursing '" + root + "\\d1'\n"
                             "'" + p[1] + "' (0x00000020)\n"
                             "Recursing '" + root + "\\d1\\d2'\n"
                             "'" + p[2] + "' (0x00000020)\n"
                             "\n\nNumber of file found under " + root + " (3)\n\n";

    h.Run();
    EXPECT_EQ(h.Log(), walk + "'" + p[0] +
                           "' (MP3)\n"
                           "Didn't recognize '" +
                           p[1] +
                           "'\n"
                           "'" +
                           p[2] + "' (FLAC)\n" + LogEnd(2, kSplicingLines, "Sorting genre\n"));

    // Each setting changes the log in one place: the preserving lines stand instead of the
    // splicing lines, and "Aggregating genre" instead of "Sorting genre".
    h.settings.MaintainSelections = 1;
    h.settings.EnableAggregation = 1;
    h.Run();
    // A reused file gets two lines, one for the find in the image and one with its type. The text
    // file never entered the image, so it is tried and refused again.
    EXPECT_EQ(h.Log(), walk + "'" + p[0] +
                           "' found in current image\n"
                           "'" +
                           p[0] +
                           "' (MP3)\n"
                           "Didn't recognize '" +
                           p[1] +
                           "'\n"
                           "'" +
                           p[2] +
                           "' found in current image\n"
                           "'" +
                           p[2] + "' (FLAC)\n" + LogEnd(2, kPreservingLines, "Aggregating genre\n"));

    // Cancelled before the first entry: the walk stops at once.
    h.cancel = 1;
    h.Run();
    EXPECT_EQ(h.Log(), "Determining number of audio files in directory\n"
                       "Recursing '" + root + "'\n"
                       "The user has selected \"Cancel\".\nTerminating music directory recursion\n"
                       "The update was cancelled; the library image is unchanged\n");
}

TEST(LibraryUpdate, FailuresAreReportedWithTheirStateAndTheUpdateGoesOn) {
    UpdateHarness h;
    const std::string root = h.music.Path();
    const std::string a = h.music.File("a.mp3");
    WriteFileBytes(a, CraftedTune("Rock", "Ann"));
    // Lets the walk's callback throw just once; the error number it sets before the throw tells
    // this failure from the recogniser's, which sets 4321.
    bool walkFailed = false;
    h.onStatus = [&](int part, const std::string& text) {
        if (part == 3 && text == "Number of files 1" && !walkFailed) {
            walkFailed = true;
            platform::SetLastError(1234);
            throw std::runtime_error("walk");
        }
    };
    h.recognise = [](platform::FileHandle, TuneRecord&) -> bool {
        platform::SetLastError(4321);
        throw std::runtime_error("reader");
    };
    // Both failures are caught inside the update. The image was empty before it, so ending without
    // a tune still counts as finished.
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    const std::string log = h.Log();
    std::string walkError = "1234";
#ifdef _WIN32
    // The Windows C++ runtime may clear the thread's last error while it
    // unwinds; the report shows what is left when the failure is caught.
    if (log.find("\tGetLastError: 0\n\tNumber of directories") != std::string::npos) walkError = "0";
#endif
    // The file was counted before its status text threw, but its own line had not been written, so
    // the walk's report shows 1 file and no entry for it. It stays on the list and is handed to
    // the recogniser, which gives the second failure.
    EXPECT_EQ(log,
              "Determining number of audio files in directory\n"
              "Recursing '" +
                  root +
                  "'\n"
                  "***EXCEPTION***\n"
                  "\tAn exception occurred while recursing the music directory.\tState 17\n"
                  "\tGetLastError: " +
                  walkError +
                  "\n"
                  "\tNumber of directories:\t0\n"
                  "\tNumber of file:\t1\n"
                  "\n\nNumber of file found under " +
                  root +
                  " (1)\n\n"
                  "***EXCEPTION***\n"
                  "\tAn exception occurred while processing the music files\tState 9\n"
                  "\tGetLastError: 4321\n"
                  "\tNumber of files processed:\t0\n"
                  "\tNumber of items in music list:\t0\n"
                  "\tNumber of items in genre list:\t0\n"
                  "\tNumber of items in artist list:\t0\n"
                  "\tCurrent file:\t" +
                  a + "\n" + LogEnd(0, kSplicingLines, "Sorting genre\n"));
    EXPECT_TRUE(h.image.tunes.empty());
    EXPECT_EQ(h.LastStatus(1), "Processed 1 / 1");  // the failed file still counts as processed
}

TEST(LibraryUpdate, FileThatCannotBeOpenedIsSkippedSilently) {
    UpdateHarness h;
    WriteFileBytes(h.music.File("a.mp3"), CraftedTune("Rock", "Ann"));
    // Gone between the walk and its processing.
    h.onStatus = [&](int part, const std::string& text) {
        // The text is the file's name without its extension, shown when its turn comes. The file
        // is deleted inside that call, so the walk has listed it but it can no longer be opened.
        if (part == 0 && text == "a") platform::DeleteFileAt(h.music.File("a.mp3"));
    };
    h.Run();
    EXPECT_TRUE(h.image.tunes.empty());
    EXPECT_EQ(h.recogniserCalls, 0);
    EXPECT_EQ(h.LastStatus(1), "Processed 1 / 1");
    const std::string log = h.Log();
    const std::size_t walkLine = log.find(h.music.File("a.mp3"));  // the walk's line, and nothing after
    ASSERT_NE(walkLine, std::string::npos);
    // Searches from one character past the first hit, so it can find a second mention alone; none
    // means that no line tells of the file being recognised, refused or failed.
    EXPECT_EQ(log.find(h.music.File("a.mp3"), walkLine + 1), std::string::npos);
    EXPECT_EQ(h.EndBox(), "") << "a file deleted meanwhile is not one that could not be read";
}

// What the image holds that an update must not lose: every tune with its
// tick, the manual selections, the genres and artists with theirs.
struct ImageState {
    // Plain texts instead of pointers into the image, so a state taken before an update can still
    // be compared after the records were replaced.
    Strings tunes, selected, genres, artists;
    bool operator==(const ImageState&) const = default;
};
ImageState StateOf(const LibraryImage& image) {
    ImageState state;
    for (const TuneRecord& tune : image.tunes) state.tunes.push_back(tune.path + ":" + std::to_string(tune.selected));
    // The selections are written by path in the order of the list, so a lost, doubled or reordered
    // entry shows up.
    for (const TuneRecord* tune : image.manualSelections) state.selected.push_back(tune->path);
    for (const IndexEntry& entry : image.genres)
        state.genres.push_back(entry.name + ":" + std::to_string(entry.count) + ":" + std::to_string(entry.ticked));
    for (const IndexEntry& entry : image.artists)
        state.artists.push_back(entry.name + ":" + std::to_string(entry.count) + ":" + std::to_string(entry.ticked));
    return state;
}

// The music directory going away during an update: moved elsewhere (a
// drive unplugged), or with an empty folder left in its place (a volume
// unmounted from its mount point), at the `moment` a status text shows.
struct GoingAway {
    UpdateHarness& h;
    std::filesystem::path away;
    bool moved = false;

    // The callback put into h.onStatus holds a pointer to this object, which must therefore stay
    // in place while updates run. The directory moves to a sibling path, so a plain rename is
    // enough.
    GoingAway(UpdateHarness& harness, bool emptyInPlace, std::function<bool(int, const std::string&)> moment)
        : h(harness), away(harness.music.root.string() + "-away") {
        h.onStatus = [this, emptyInPlace, moment](int part, const std::string& text) {
            if (moved || !moment(part, text)) return;
            moved = true;
            std::filesystem::rename(h.music.root, away);
            if (emptyInPlace) std::filesystem::create_directory(h.music.root);
        };
    }
    // Undoes the move. The callback goes first, as it points at this object. remove takes away the
    // empty folder and does nothing when there is none, so both kinds of loss end with the
    // directory back in its place.
    ~GoingAway() {
        h.onStatus = nullptr;
        if (!moved) return;
        std::filesystem::remove(h.music.root);
        std::filesystem::rename(away, h.music.root);
    }
};

// The update ends as failed, keeping the image, its ticks and LastUpdated,
// and says so once; the image before is that of an earlier update with a
// tune and a genre's tick changed since.
void ExpectNothingLost(UpdateHarness& h, const ImageState& before) {
    EXPECT_EQ(StateOf(h.image), before);
    EXPECT_TRUE(h.storedTimes.empty()) << "LastUpdated is kept";
    EXPECT_EQ(h.LastStatus(0), kDirectoryGoneStatusText);
    const std::string box = h.EndBox();
    const std::string start = "The music directory '" + h.settings.MusicDirectory + "' could no longer be read";
    // rfind with position 0 can match at the start alone, so the message has to begin with the
    // directory.
    EXPECT_EQ(box.rfind(start, 0), 0u) << box;
    EXPECT_NE(box.find("The library image has been kept as it was"), std::string::npos) << box;
    EXPECT_NE(std::find(h.events.begin(), h.events.end(), "timer:stop"), h.events.end());
}

// Makes the earlier update whose image must outlive the loss. One tune is ticked and one genre
// unticked, so that the state holds more than a fresh update would give. A failed ASSERT leaves
// this function but not the calling test.
void UpdateOnceAndTick(UpdateHarness& h, std::size_t tunes) {
    h.settings.MaintainSelections = 1;
    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    ASSERT_EQ(h.image.tunes.size(), tunes);
    SetTuneSelected(h.image, h.image.tunes.front(), true);
    h.image.genres.front().ticked = 0;
    // LastUpdated is carried into the settings by hand, as it would stand after a finished update;
    // at throws if no time was stored.
    h.settings.LastUpdated = h.storedTimes.at(0);
}

TEST(LibraryUpdate, AMusicDirectoryGoneDuringTheWalkOrTheReadingLosesNothing) {
    // The walk loses the directory with 3 of the 10 files counted; t00, t05 and t09 are the first,
    // sixth and last titles. At t09 a single file is left to read, and still the update must not
    // pass for a shorter collection.
    const struct {
        const char* what;
        int part;
        const char* text;
        bool emptyInPlace;
    } moments[] = {
        {"during the walk", 3, "Number of files 3", false},
        {"during the walk, an empty folder in its place", 3, "Number of files 3", true},
        {"at the first file", 0, "t00", false},
        {"in the middle, an empty folder in its place", 0, "t05", true},
        {"at the last file", 0, "t09", false},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.what);
        UpdateHarness h;
        h.callbacks.readAheadHelpers = 0;  // every file is opened in its turn
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 0; i < 10; ++i)
            files.push_back({"t0" + std::to_string(i) + ".mp3", CraftedTune(i % 2 ? "Rock" : "Ska", "Ann")});
        MakeChain(h.music, files);
        UpdateOnceAndTick(h, files.size());
        const ImageState before = StateOf(h.image);
        // Declared after h and so destroyed before it: the directory is back in place before the
        // harness is torn down.
        GoingAway going(h, m.emptyInPlace,
                        [&](int part, const std::string& text) { return part == m.part && text == m.text; });
        EXPECT_EQ(h.Run(), UpdateOutcome::DirectoryGone);
        // Makes sure that the moment came at all; a text that never shows would leave the
        // directory untouched.
        EXPECT_TRUE(going.moved);
        ExpectNothingLost(h, before);
    }
}

// With the helpers reading ahead (at most a window ahead of the worker),
// among more files than the window holds.
TEST(LibraryUpdate, AMusicDirectoryGoneWhileHelpersReadAheadLosesNothing) {
    UpdateHarness h;
    // When the 50th title is shown, the latest moment used here, the helpers can have reached
    // about file kWindow + 50. That is short of kWindow + 60, so some files are still to be opened
    // after the directory has gone.
    const std::size_t count = ReadAhead::kWindow + 60;
    for (std::size_t i = 0; i < count; ++i)
        WriteFileBytes(h.music.File("t" + std::to_string(i) + ".mp3"), CraftedTune(i % 3 ? "Rock" : "Ska", "Ann"));
    UpdateOnceAndTick(h, count);
    const ImageState before = StateOf(h.image);
    // Six rounds share one harness and one earlier state: each failed update must leave the image
    // as it was and each GoingAway must put the directory back, or the next round would start from
    // something else.
    for (const int titles : {1, 20, 50}) {
        for (const bool emptyInPlace : {false, true}) {
            SCOPED_TRACE(std::to_string(titles) + (emptyInPlace ? " titles, an empty folder in its place" : " titles"));
            int shown = 0;
            GoingAway going(h, emptyInPlace, [&](int part, const std::string& text) {
                // Counts the titles alone: they begin with a small t, unlike other texts of part 0
                // such as Done. The conditions are tested in order, so shown grows just for titles
                // and equals the wanted number once.
                return part == 0 && text.rfind('t', 0) == 0 && ++shown == titles;
            });
            EXPECT_EQ(h.Run(), UpdateOutcome::DirectoryGone);
            ExpectNothingLost(h, before);
        }
    }
}

// Files deleted one by one while the music directory stays are dropped.
TEST(LibraryUpdate, FilesDeletedDuringTheReadingAreDroppedWithoutAWord) {
    UpdateHarness h;
    h.callbacks.readAheadHelpers = 0;
    auto paths = MakeChain(h.music, {{"t0.mp3", CraftedTune("Rock", "Ann")},
                                     {"t1.mp3", CraftedTune("Ska", "Bo")},
                                     {"t2.mp3", CraftedTune("Jazz", "Cy")}});
    h.onStatus = [&](int part, const std::string& text) {
        // t1.mp3 lies in d1 and t2.mp3 in d1\d2, so the second goes along with its folder. Both
        // vanish after the walk has listed them.
        if (part == 0 && text == "t0") {
            platform::DeleteFileAt(paths[1]);
            std::filesystem::remove_all(h.music.root / "d1" / "d2");
        }
    };
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    // The root can still be read, so the two missing files count as deleted, where a vanished root
    // would end the update as DirectoryGone.
    EXPECT_EQ(testing_support::SortedPaths(h.image), Strings{paths[0]});
    EXPECT_EQ(h.EndBox(), "");
    EXPECT_EQ(h.LastStatus(0), "Done");
}

}  // namespace
