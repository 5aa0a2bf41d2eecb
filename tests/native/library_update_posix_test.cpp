// The update's attribute filter and path limit on the POSIX seam, which
// reports dot-files as hidden, FIFOs as system files and unwritable files as
// read-only, and lets paths grow past what Windows lists.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "base/system_error_text.h"
#include "crafted_tunes.h"
#include "update_harness.h"

namespace {

using testing_support::CraftedTune;
using testing_support::UpdateHarness;
using testing_support::WriteFileBytes;

using testing_support::Contains;

using testing_support::SortedPaths;

TEST(LibraryUpdatePosix, HiddenAndReadOnlyAreReadSystemIsOmitted) {
    UpdateHarness h;
    WriteFileBytes(h.music.File(".hidden.mp3"), CraftedTune("Rock", "Ann"));
    WriteFileBytes(h.music.File("locked.mp3"), CraftedTune("Rock", "Ann"));
    ASSERT_EQ(::chmod((h.music.root / "locked.mp3").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((h.music.root / "pipe.mp3").c_str(), 0600), 0);  // opening it would block

    h.Run();
    const std::string log = h.Log();
    EXPECT_TRUE(Contains(log, "'" + h.music.File(".hidden.mp3") + "' (0x00000002)\n")) << log;
    EXPECT_TRUE(Contains(log, "'" + h.music.File("locked.mp3") + "' (0x00000001)\n")) << log;
    EXPECT_TRUE(Contains(log, "Omit '" + h.music.File("pipe.mp3") + "' (0x00000004 SYSTEM FILE)\n")) << log;
    EXPECT_EQ(SortedPaths(h.image), (std::vector<std::string>{h.music.File(".hidden.mp3"), h.music.File("locked.mp3")}));
    EXPECT_EQ(h.recogniserCalls, 2);
}

// Folders nested under `parent`, each named `segment`, until the path is
// longer than `length`; made with paths relative to the last one, as mkdir
// refuses a whole path past PATH_MAX. Returns the deepest folder's path.
std::string NestFolders(const testing_support::ScratchDir& parent, const std::string& segment, std::size_t length) {
    std::string path = parent.Path();
    int at = ::open(parent.root.c_str(), O_RDONLY | O_DIRECTORY);
    while (path.size() <= length) {
        EXPECT_EQ(::mkdirat(at, segment.c_str(), 0755), 0);
        int next = ::openat(at, segment.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
        path += "\\" + segment;
    }
    ::close(at);
    return path;
}

TEST(LibraryUpdatePosix, LongPathsAreReadAndThoseTooLongForTheSystemAreCountedAndToldOnce) {
    UpdateHarness h;
    const std::string root = h.music.Path();
    // A tune 300 characters deep, past the 259 of the system's short form.
    const std::string folder = root + "\\" + std::string(300 - root.size() - 13, 'f');
    ASSERT_TRUE(platform::CreateDirectoryAt(folder));
    const std::string deep = folder + "\\tune300.mp3";
    ASSERT_EQ(deep.size(), 300u);
    WriteFileBytes(deep, CraftedTune("Rock", "Ann"));
    // Folders nested past PATH_MAX.
    const std::string segment(200, 's');
    const std::string tooDeep = NestFolders(h.music, segment, PATH_MAX - 1);
    WriteFileBytes(h.music.File("short.mp3"), CraftedTune("Ska", "Bo"));

    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    const std::string log = h.Log();
    EXPECT_TRUE(Contains(log, "'" + deep + "' (MP3)\n")) << log;  // read, not only listed
    // The first folder too long to list is left out, and with it the rest.
    const std::string tooLong = tooDeep.substr(0, tooDeep.find_last_of('\\'));
    const std::string omitted = tooLong.size() + 4 > PATH_MAX - 1 ? tooLong : tooDeep;
    EXPECT_TRUE(Contains(log, "Omit '" + omitted + "' (0x00000010 PATH TOO LONG)\n")) << log;
    EXPECT_EQ(SortedPaths(h.image), (std::vector<std::string>{deep, h.music.File("short.mp3")}));
    EXPECT_TRUE(Contains(log, "Could not be read (1):\n'" + omitted + "'\t" + kTooLongReason + "\n")) << log;
    EXPECT_EQ(h.LastStatus(0), "1 folder could not be read (see library.log)");
    EXPECT_EQ(h.EndBox(), "Not in the library image: 1 folder under '" + root + "' that could not be read.\n\n" +
                              omitted + "\n    " + kTooLongReason + "\n");

    // Nothing skipped: nothing told.
    std::filesystem::remove_all(h.music.root / segment);
    h.Run();
    EXPECT_EQ(h.EndBox(), "");
    EXPECT_EQ(h.LastStatus(0), "Done");
    EXPECT_FALSE(Contains(h.Log(), "Could not be read"));
}

TEST(LibraryUpdatePosix, LinksBackToAnAncestorAreNotWalkedAgain) {
    // One link to the music folder, or two links to an ancestor each.
    for (int links : {1, 2}) {
        SCOPED_TRACE(links);
        UpdateHarness h;
        auto paths = MakeChain(h.music, {{"a.mp3", CraftedTune("Rock", "Ann")},
                                         {"b.mp3", CraftedTune("Ska", "Bo")},
                                         {"c.mp3", CraftedTune("Jazz", "Cy")}});
        const auto d2 = h.music.root / "d1" / "d2";
        std::filesystem::create_directory_symlink(h.music.root, d2 / "back");
        if (links == 2) std::filesystem::create_directory_symlink(h.music.root / "d1", d2 / "up");
        EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(SortedPaths(h.image), paths);
        const std::string log = h.Log();
        const std::string backPath = h.music.File("d1\\d2\\back");
        EXPECT_TRUE(Contains(log, "Omit '" + backPath + "' (FOLDER WALKED BEFORE AS '" + h.music.Path() + "')\n"))
            << log;
        if (links == 2) {
            EXPECT_TRUE(Contains(log, "Omit '" + h.music.File("d1\\d2\\up") + "' (FOLDER WALKED BEFORE AS '" +
                                          h.music.File("d1") + "')\n"))
                << log;
        }
    }
}

TEST(LibraryUpdatePosix, FolderOutsideTheTreeIsWalkedOnceThroughItsLinks) {
    UpdateHarness h;
    testing_support::ScratchDir outside;
    WriteFileBytes(outside.File("far.mp3"), CraftedTune("Rock", "Ann"));
    std::filesystem::create_directory_symlink(outside.root, h.music.root / "link1");
    std::filesystem::create_directory_symlink(outside.root, h.music.root / "link2");
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    ASSERT_EQ(h.image.tunes.size(), 1u);
    EXPECT_EQ(h.image.tunes.front().path.rfind(h.music.File("link"), 0), 0u) << h.image.tunes.front().path;
}

TEST(LibraryUpdatePosix, FolderWithoutReadPermissionIsPassedOver) {
    // Root reads any folder; LibraryUpdate.SubfolderThatCannotBeListedIsPassedOver
    // covers the failed listing on every account with a folder that vanishes.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which chmod 000 does not keep out";
    UpdateHarness h;
    WriteFileBytes(h.music.File("a.mp3"), CraftedTune("Rock", "Ann"));
    ASSERT_TRUE(platform::CreateDirectoryAt(h.music.File("locked")));
    WriteFileBytes(h.music.File("locked\\b.mp3"), CraftedTune("Ska", "Bo"));
    ASSERT_EQ(::chmod((h.music.root / "locked").c_str(), 0), 0);
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    ::chmod((h.music.root / "locked").c_str(), 0700);
    EXPECT_EQ(SortedPaths(h.image), (std::vector<std::string>{h.music.File("a.mp3")}));
    EXPECT_TRUE(Contains(h.Log(), "Recursing '" + h.music.File("locked") + "'\nFailure of Windows API function "
                                  "FindFirstFile\tError code 5\n"));
}

// A file the system lists but refuses to open, for any account (root
// included): a link to a kernel setting that may only be written.
const char* const kRefusedFile = "/proc/sys/vm/drop_caches";

// What the walk cannot read is counted and logged with its reason, even
// without LogLibrary; the box names the first ten and sends the user to the
// log for the rest.
TEST(LibraryUpdatePosix, FilesThatCannotBeOpenedAreCountedLoggedAndToldOnce) {
    if (::access(kRefusedFile, F_OK) != 0 || ::access(kRefusedFile, R_OK) == 0)
        GTEST_SKIP() << "no file here that the system refuses to open";
    const std::string reason = SkippedReason(platform::kErrorAccessDenied);
    for (const std::size_t refused : {std::size_t{1}, std::size_t{12}}) {
        for (const std::uint32_t logLibrary : {1u, 0u}) {
            SCOPED_TRACE(std::to_string(refused) + " refused, LogLibrary " + std::to_string(logLibrary));
            UpdateHarness h;
            h.settings.LogLibrary = logLibrary;
            WriteFileBytes(h.music.File("kept.mp3"), CraftedTune("Rock", "Ann"));
            ASSERT_TRUE(platform::CreateDirectoryAt(h.music.File("sub")));
            std::vector<std::string> paths;
            for (std::size_t i = 0; i < refused; ++i) {
                paths.push_back(h.music.File("sub\\refused" + std::to_string(100 + i) + ".mp3"));
                std::filesystem::create_symlink(kRefusedFile,
                                                h.music.root / "sub" / ("refused" + std::to_string(100 + i) + ".mp3"));
            }
            EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
            EXPECT_EQ(SortedPaths(h.image), std::vector<std::string>{h.music.File("kept.mp3")});
            const std::string counts = refused == 1 ? "1 file" : "12 files";
            EXPECT_EQ(h.LastStatus(0), counts + " could not be read (see library.log)");

            // Every path in the log, with the system's reason; without
            // LogLibrary the log holds these lines and no others.
            const std::string log = h.Log();
            EXPECT_TRUE(Contains(log, "Could not be read (" + std::to_string(refused) + "):\n")) << log;
            for (const std::string& path : paths)
                EXPECT_TRUE(Contains(log, "'" + path + "'\tError code 5: " + reason + "\n")) << log;
            EXPECT_EQ(Contains(log, "Recursing '"), logLibrary == 1) << log;

            // The box: the first ten in the order met (a folder's entries come in no set order).
            const std::string box = h.EndBox();
            std::string expected =
                "Not in the library image: " + counts + " under '" + h.music.Path() + "' that could not be read.\n\n";
            for (std::size_t i = 0; i < refused && i < kSkippedShown; ++i)
                expected += h.report.skipped[i].path + "\n    " + reason + "\n";
            if (refused > kSkippedShown)
                expected += "\n... and 2 more, listed in the diagnostic log '" + h.logs.Path() + "\\library.log'.\n";
            EXPECT_EQ(box, expected);
        }
    }
}

// A log that cannot be written whole (the disk full, or no file to write
// it to) is told once at the end; the update itself goes on.
TEST(LibraryUpdatePosix, ALogThatCannotBeWrittenWholeIsToldOnceAndTheUpdateGoesOn) {
    for (const char* what : {"a full disk", "no file to write"}) {
        SCOPED_TRACE(what);
        UpdateHarness h;
        WriteFileBytes(h.music.File("a.mp3"), CraftedTune("Rock", "Ann"));
        const std::filesystem::path log = h.logs.root / "library.log";
        const bool full = std::string(what) == "a full disk";
        if (full)
            std::filesystem::create_symlink("/dev/full", log);
        else
            std::filesystem::create_directory(log);
        EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
        EXPECT_EQ(h.image.tunes.size(), 1u);
        EXPECT_EQ(h.storedTimes.size(), 1u);
        const std::uint32_t error = full ? platform::kErrorDiskFull : platform::kErrorAccessDenied;
        EXPECT_EQ(h.report.logFailure, error);
        EXPECT_EQ(h.EndBox(), "The diagnostic log '" + h.logs.Path() + "\\library.log' could not be written in full: " +
                                  SystemReasonText(error) + "\nThe update itself went on.");
    }
}

}  // namespace
