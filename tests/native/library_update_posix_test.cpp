// The update's attribute filter and path limit on the POSIX seam, which
// reports dot-files as hidden, FIFOs as system files and unwritable files as
// read-only, and lets paths grow past what Windows lists.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "crafted_tunes.h"
#include "update_harness.h"

namespace {

using testing_support::CraftedTune;
using testing_support::UpdateHarness;
using testing_support::WriteFileBytes;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> Paths(const LibraryImage& image) {
    std::vector<std::string> paths;
    for (const TuneRecord& tune : image.tunes) paths.push_back(tune.path);
    // Sorted so that the comparisons below do not depend on the order in which the walk files the
    // tunes. Duplicates stay in, so a tune filed twice would fail the comparison.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(LibraryUpdatePosix, HiddenAndReadOnlyAreReadSystemIsOmitted) {
    UpdateHarness h;
    WriteFileBytes(h.music.File(".hidden.mp3"), CraftedTune("Rock", "Ann"));
    WriteFileBytes(h.music.File("locked.mp3"), CraftedTune("Rock", "Ann"));
    ASSERT_EQ(::chmod((h.music.root / "locked.mp3").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((h.music.root / "pipe.mp3").c_str(), 0600), 0);  // opening it would block

    h.Run();
    const std::string log = h.Log();
    // The text starts at the quoted path, so the word logged before it is left open; the number is
    // the attribute value, 2 for hidden and 1 for read-only.
    EXPECT_TRUE(Contains(log, "'" + h.music.File(".hidden.mp3") + "' (0x00000002)\n")) << log;
    EXPECT_TRUE(Contains(log, "'" + h.music.File("locked.mp3") + "' (0x00000001)\n")) << log;
    EXPECT_TRUE(Contains(log, "Omit '" + h.music.File("pipe.mp3") + "' (0x00000004 SYSTEM FILE)\n")) << log;
    EXPECT_EQ(Paths(h.image), (std::vector<std::string>{h.music.File(".hidden.mp3"), h.music.File("locked.mp3")}));
    // One call for each filed tune: the FIFO is turned away on its attributes, before the
    // recogniser gets to it.
    EXPECT_EQ(h.recogniserCalls, 2);
}

TEST(LibraryUpdatePosix, OverlongPathsAreOmittedAndTheWalkGoesOn) {
    UpdateHarness h;
    const std::string root = h.music.Path();
    // Keeps the unsigned subtraction below from wrapping and leaves a folder name of at least 50
    // characters. A root of 60, for example, gives 200 - 60 - 1 = 139.
    ASSERT_LT(root.size(), 150u);
    // A folder whose path is 200 characters long.
    const std::string folderName(200 - root.size() - 1, 'f');
    const std::string folder = root + "\\" + folderName;
    ASSERT_TRUE(platform::CreateDirectoryAt(folder));
    // Pads a name so that the whole path, not the name alone, has the wanted length: for 259 and
    // ".mp3" that is 259 - 200 - 1 - 4 = 54 times 'n', then the ending.
    auto name = [&](std::size_t pathLength, const std::string& ending) {
        return std::string(pathLength - folder.size() - 1 - ending.size(), 'n') + ending;
    };
    const std::string fits = folder + "\\" + name(259, ".mp3");
    const std::string tooLong = folder + "\\" + name(260, ".mp3");
    // A folder is listed with "\*.*" after its path, which must fit too.
    const std::string listable = folder + "\\" + name(255, "");
    // The four characters of the pattern bring 255 to 259, which still fits, and 256 to 260, which
    // does not.
    const std::string unlistable = folder + "\\" + name(256, "");
    for (const std::string& dir : {listable, unlistable}) ASSERT_TRUE(platform::CreateDirectoryAt(dir));
    // 255 + 2 = 257 characters, within the limit, so this file shows that the longest listable
    // folder really is walked.
    const std::string inside = listable + "\\z";
    for (const std::string& file : {fits, tooLong, inside}) WriteFileBytes(file, CraftedTune("Rock", "Ann"));
    WriteFileBytes(h.music.File("short.mp3"), CraftedTune("Ska", "Bo"));

    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    const std::string log = h.Log();
    EXPECT_TRUE(Contains(log, "Omit '" + tooLong + "' (0x00000020 PATH TOO LONG)\n")) << log;
    // The folder carries the directory attribute, 0x10, where the file above has 0x20.
    EXPECT_TRUE(Contains(log, "Omit '" + unlistable + "' (0x00000010 PATH TOO LONG)\n")) << log;
    EXPECT_TRUE(Contains(log, "Recursing '" + listable + "'\n")) << log;
    EXPECT_FALSE(Contains(log, "Recursing '" + unlistable + "'")) << log;
    EXPECT_EQ(Paths(h.image), (std::vector<std::string>{fits, inside, h.music.File("short.mp3")}));
    // Only the three filed tunes count; the omitted file and folder are missing from the total as
    // well.
    EXPECT_EQ(h.LastStatus(1), "Processed 3 / 3");
}

TEST(LibraryUpdatePosix, FolderWithoutReadPermissionIsPassedOver) {
    // Root reads any folder; LibraryUpdate.SubfolderThatCannotBeListedIsPassedOver
    // covers the failed listing on every account with a folder that vanishes.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which chmod 000 does not keep out";
    UpdateHarness h;
    WriteFileBytes(h.music.File("a.mp3"), CraftedTune("Rock", "Ann"));
    ASSERT_TRUE(platform::CreateDirectoryAt(h.music.File("locked")));
    WriteFileBytes(h.music.File("locked\\b.mp3"), CraftedTune("Ska", "Bo"));
    // Taken away only after b.mp3 is written, since nothing can be created in the folder
    // afterwards. The mode is put back straight after the run, as a folder without permissions
    // cannot be emptied either.
    ASSERT_EQ(::chmod((h.music.root / "locked").c_str(), 0), 0);
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    ::chmod((h.music.root / "locked").c_str(), 0700);
    EXPECT_EQ(Paths(h.image), (std::vector<std::string>{h.music.File("a.mp3")}));
    // The folder is announced before it is listed, so the failure follows its "Recursing" line
    // directly. Code 5 is Windows' "access denied".
    EXPECT_TRUE(Contains(h.Log(), "Recursing '" + h.music.File("locked") + "'\nFailure of Windows API function "
                                  "FindFirstFile\tError code 5\n"));
}

}  // namespace
