// The limit field's numbers, the size units and the elapsed-time text.
#include "views/panel_logic.h"

#include <gtest/gtest.h>

#include "settings/settings.h"

TEST(PanelLogic, LimitNumberReadsAnUnsigned32BitDecimal) {
    EXPECT_EQ(ReadLimitNumber("25"), 25u);
    EXPECT_EQ(ReadLimitNumber("  7"), 7u);
    EXPECT_EQ(ReadLimitNumber("12abc"), 12u);
    EXPECT_EQ(ReadLimitNumber("4294967295"), 4294967295u);
    EXPECT_EQ(ReadLimitNumber("4294967296"), 0u);
    EXPECT_EQ(ReadLimitNumber("99999999999999999999999"), 0u);
    EXPECT_EQ(ReadLimitNumber(""), 0u);
    EXPECT_EQ(ReadLimitNumber("abc"), 0u);
    EXPECT_EQ(ReadLimitNumber("-5"), 0u);
}

TEST(PanelLogic, SizeLimitTextTimesTheUnit) {
    EXPECT_EQ(SizeLimitFromText("1500", kSizeModeKilobytes), 1536000u);
    EXPECT_EQ(SizeLimitFromText("100", kSizeModeMegabytes), 104857600u);
    EXPECT_EQ(SizeLimitFromText("2", kSizeModeGigabytes), 2147483648u);
    EXPECT_EQ(SizeLimitFromText("77", kSizeModeBytes), 77u);
    EXPECT_EQ(SizeLimitFromText("77", 999), 77u);  // an unknown unit takes bytes
    EXPECT_EQ(SizeLimitFromText("  12x", kSizeModeBytes), 12u);
    EXPECT_EQ(SizeLimitFromText("x12", kSizeModeMegabytes), 0u);
    EXPECT_EQ(SizeLimitFromText("", kSizeModeMegabytes), 0u);
    // Beyond the signed range the number stays at its largest value.
    EXPECT_EQ(SizeLimitFromText("99999999999999999999999", kSizeModeBytes), 9223372036854775807u);
}

TEST(PanelLogic, ShownSizeLimitIsTruncatedToWholeUnits) {
    struct Case {
        std::uint64_t maxSize;
        std::uint32_t mode;
        const char* number;
        const char* unit;
    };
    const Case cases[] = {
        {104857600, kSizeModeMegabytes, "100", "MB"}, {1536000, kSizeModeMegabytes, "1", "MB"},
        {1536000, kSizeModeKilobytes, "1500", "KB"},  {1536000, kSizeModeBytes, "1536000", "Bytes"},
        {3221225471, kSizeModeGigabytes, "2", "GB"},  {3221225472, 4711, "3", "GB"},
        {0xFFFFFFFFFFFFFFFFull, kSizeModeBytes, "-1", "Bytes"},
    };
    for (const Case& c : cases) {
        SizeLimitDisplay shown = ShowSizeLimitText(c.maxSize, c.mode);
        EXPECT_EQ(shown.number, c.number) << c.maxSize;
        EXPECT_STREQ(shown.unit, c.unit);
    }
    // Shown in MB and read back, 1536 KB becomes exactly 1 MB.
    EXPECT_EQ(SizeLimitFromText(ShowSizeLimitText(1572864, kSizeModeMegabytes).number, kSizeModeMegabytes), 1048576u);
}

// A change of unit rounds to the nearest whole unit and never to 0.
TEST(PanelLogic, SizeLimitInANewUnitKeepsTheLimit) {
    struct Case {
        std::uint64_t maxSize;
        std::uint32_t mode;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {104857600, kSizeModeGigabytes, 1073741824},      // 100 MB: under half a GB, yet not 0
        {1073741824, kSizeModeMegabytes, 1073741824},     // and back: 1024 MB
        {1610612736, kSizeModeGigabytes, 2147483648},     // 1536 MB: one and a half rounds up
        {1610612735, kSizeModeGigabytes, 1073741824},     // a byte less rounds down
        {1536000, kSizeModeMegabytes, 1048576},           // 1500 KB: 1.46 MB
        {1572864, kSizeModeKilobytes, 1572864},           // whole units stay as they are
        {1023, kSizeModeKilobytes, 1024},
        {1, kSizeModeGigabytes, 1073741824},
        {0, kSizeModeGigabytes, 0},                       // no limit stays no limit
        {123456789, kSizeModeBytes, 123456789},
    };
    for (const Case& c : cases) EXPECT_EQ(SizeLimitInUnit(c.maxSize, c.mode), c.expected) << c.maxSize;
}

TEST(PanelLogic, ElapsedTime) {
    EXPECT_EQ(ElapsedTimeText(1000 + 3725000, 1000), "Elapsed time: 01:02:05");
    EXPECT_EQ(ElapsedTimeText(5, 5), "Elapsed time: 00:00:00");
    EXPECT_EQ(ElapsedTimeText(59999, 0), "Elapsed time: 00:00:59");
    // The tick counter wrapped: 10 s before the wrap plus 5 s after it.
    EXPECT_EQ(ElapsedTimeText(5000, 4294967295u - 10000), "Elapsed time: 00:00:15");
}

// Each mode is decided by its own limit alone, whatever the other two hold.
TEST(PanelLogic, GenerateAllowedByTheRowsTheModesOwnLimitAndNoUpdate) {
    TuneRecord tune;
    LibraryRows oneRow;
    oneRow.tunes.push_back(MakeTuneRow(tune, "", false));
    const LibraryRows noRows;
    struct Case {
        std::uint32_t mode;
        std::uint32_t maxTunes;
        std::uint64_t maxSize;
        std::uint64_t maxDuration;
        bool rows;
        bool updating;
        bool allowed;
    };
    const Case cases[] = {
        {kPlaylistModeSongs, 25, 0, 0, true, false, true},
        {kPlaylistModeSongs, 0, 100, 100, true, false, false},
        {kPlaylistModeSize, 0, 1, 0, true, false, true},
        {kPlaylistModeSize, 25, 0, 100, true, false, false},
        {kPlaylistModeDuration, 0, 0, 1, true, false, true},
        {kPlaylistModeDuration, 25, 100, 0, true, false, false},
        {kPlaylistModeSongs, 25, 100, 100, false, false, false},  // an empty tunes list
        {kPlaylistModeSongs, 25, 100, 100, true, true, false},    // an update runs
        {0, 25, 100, 100, true, false, false},                    // no mode ticked
        {kSizeModeMegabytes, 25, 100, 100, true, false, false},   // a stored value of another group
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.PlaylistMode = c.mode;
        settings.MaxTunes = c.maxTunes;
        settings.MaxSize = c.maxSize;
        settings.MaxDuration = c.maxDuration;
        EXPECT_EQ(GenerateAllowed(c.rows ? oneRow : noRows, settings, c.updating), c.allowed)
            << "mode " << c.mode << " limits " << c.maxTunes << "/" << c.maxSize << "/" << c.maxDuration
            << " rows " << c.rows << " updating " << c.updating;
    }
}
