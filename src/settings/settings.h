// The persisted settings: the Settings record with its defaults, its registry
// layout under HKEY_LOCAL_MACHINE\SOFTWARE\Pellucant\Corvinel, the two time
// stamps written at once, the reminder due test, and the side stores for the
// main window's position and the list views' column widths. Everything that
// belongs to a window is passed in as plain values; the shell collects them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/user_prompts.h"
#include "platform/platform.h"
#include "settings/stored_control_ids.h"

inline constexpr const char* kSettingsKey = "SOFTWARE\\Pellucant\\Corvinel";
inline constexpr const char* kPositionSubkey = "Position";
inline constexpr const char* kTunesColumnsSubkey = "Tunes";
inline constexpr const char* kGenresColumnsSubkey = "Genres";
inline constexpr const char* kArtistsColumnsSubkey = "Artists";
inline constexpr int kTunesColumnCount = 8;
inline constexpr int kIndexColumnCount = 3;

// Texts kept in the registry are at most this many characters.
inline constexpr std::size_t kMaxSettingText = 259;

// The values of PlaylistMode and SizeMode: the ids of the ticked buttons.
enum : std::uint32_t {
    kPlaylistModeSongs = IDC_MODE_SONGS,
    kPlaylistModeSize = IDC_MODE_SIZE,
    kPlaylistModeDuration = IDC_MODE_DURATION,
    kSizeModeBytes = IDC_SIZE_BYTES,
    kSizeModeKilobytes = IDC_SIZE_KB,
    kSizeModeMegabytes = IDC_SIZE_MB,
    kSizeModeGigabytes = IDC_SIZE_GB,
};

// The values of RelativeTo: where relative paths start from. The music
// directory is 0 until the user has been asked (when a playlist is first
// saved outside it) and 2 once the user chose to keep it.
enum : std::uint32_t {
    kRelativeToMusicDirectory = 0,
    kRelativeToPlaylistFolder = 1,
    kRelativeToMusicDirectoryKept = 2,
};

// Reminder kinds of IsReminderDue.
enum : int { kReminderImageUpdate = 0, kReminderVersionCheck = 1 };

// One day in FILETIME units (100 ns).
inline constexpr std::uint64_t kFileTimeDay = 864000000000ULL;

// Fields are named after their registry values. Flags hold 0 or 1.
struct Settings {
    std::uint32_t SortMode = 0;     // tunes list: 0 unsorted, 1 and 2 the two directions
    std::int32_t SortColumn = -1;   // tunes list sort column, -1 none
    // The same pair for the genres and artists lists; never stored.
    std::uint32_t GenresSortMode = 0;
    std::int32_t GenresSortColumn = -1;
    std::uint32_t ArtistsSortMode = 0;
    std::int32_t ArtistsSortColumn = -1;
    std::string MusicDirectory;     // default: the executable's directory
    std::string PlaylistDirectory;  // default: the executable's directory
    std::uint32_t MaxTunes = 25;
    std::uint64_t MaxSize = 104857600;  // bytes
    std::uint64_t MaxDuration = 3600;   // seconds
    std::uint32_t CopyTunes = 0;
    std::uint32_t UpdateReminder = 1;
    std::uint32_t NumberOfDays = 7;
    std::uint32_t EnableAggregation = 0;
    std::uint32_t AggregateSize = 2;
    std::string DefaultAggregateName = "Aggregate";
    std::uint32_t MaintainSelections = 0;
    std::uint64_t LastUpdated = 0;  // FILETIME of the last completed image update
    std::uint32_t PromptForPlaylist = 1;
    std::string DefaultPlaylist = "Playlist.m3u";
    std::uint32_t SizeMode = kSizeModeMegabytes;
    std::uint32_t RandomizeManualSelections = 0;
    std::uint32_t AllowDuplicateEntries = 0;
    std::uint32_t PlaylistMode = kPlaylistModeSongs;
    std::uint32_t SplitterPos = 0;  // 0 keeps the panel template's layout
    std::uint32_t RelativePaths = 0;
    std::uint32_t LogLibrary = 1;
    std::uint32_t UpdatedVersion = 1;
    std::uint32_t NumberOfDaysVersionUpdate = 7;
    std::uint32_t NotifyUpdate = 1;
    std::uint64_t LastUpdatedVersion = 0;  // FILETIME of the last successful version check
    // Read tags and play times as today's players read them, besides the
    // literal forms. 0 here, but a first start (no settings key) sets 1.
    std::uint32_t ReadModernTags = 0;
    // The ReadModernTags under which the tunes of the image were read; saved
    // with the image at exit, so that a change of the option read before the
    // next update, even after a restart, has that update read every file.
    std::uint32_t ImageReadModernTags = 0;
    // The ANSI code page the image file's texts are in; set when the image
    // is saved, 0 for an image of an earlier version (the legacy code page).
    std::uint32_t ImageCodePage = 0;
    // The playlist options; each 0 (off) keeps playlists as they always were.
    std::uint32_t FitLimit = 0;        // never go over the size or duration limit
    std::uint32_t SpreadArtists = 0;   // no two neighbours by the same artist
    std::uint32_t MaxPerArtist = 0;    // at most this many tunes an artist, 0 no cap
    std::uint32_t ExtendedM3U = 0;     // an #EXTINF line before each path
    std::uint32_t RelativeTo = 0;      // relative paths from: the kRelativeTo values above
    std::uint32_t ForwardSlashes = 0;  // '/' in relative paths
    std::uint32_t DeviceNames = 0;     // copies named "NNN - Artist - Title.ext" for devices
    std::uint32_t AvoidRecent = 0;     // leave out the tunes of the last N playlists, 0 off
};

// The image's tunes were read under other tag forms than the settings now ask for.
inline bool ImageTagFormsChanged(const Settings& settings) {
    return (settings.ReadModernTags != 0) != (settings.ImageReadModernTags != 0);
}

// The main window's outer rectangle in screen coordinates. As stored, its
// width and height are at 96 DPI (values of earlier versions were pixels at
// the 96 DPI they ran at); its place is pixels.
struct WindowRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What SaveSettings needs from the windows, collected by the shell at exit.
// The sizes are at 96 DPI.
struct WindowSnapshot {
    WindowRect rect;                 // the main window's rectangle, the restored one while maximised
    bool minimized = false;          // then the stored rectangle is left alone
    bool maximized = false;          // stored with the restored rectangle
    std::vector<int> tunesColumnWidths;    // the tunes list's 8 columns
    std::vector<int> genresColumnWidths;   // the genres list's 3 columns
    std::vector<int> artistsColumnWidths;  // the artists list's 3 columns
};

// Sets every field to its default (both directories to `executableDirectory`;
// ReadModernTags 1 when the settings key does not exist at all) and reads the
// registry values over them. The library image is loaded
// apart, by LoadLibraryImage.
void LoadSettings(Settings& settings, const std::string& executableDirectory = platform::ExecutableDirectory());

// Writes the registry values (not the two time stamps), the window position
// and the three lists' column widths. A value that cannot be written shows
// `user` the error box. The library image is saved apart, by SaveLibraryImage.
void SaveSettings(const Settings& settings, const WindowSnapshot& windows, const UserPrompts& user);

// Writes one 8-byte time value (LastUpdated, LastUpdatedVersion) at once.
void WriteSettingTime(const std::string& name, std::uint64_t time, const UserPrompts& user = {});

// Kind 0: the image-update reminder; kind 1: the automatic version check;
// any other kind is never due. `now` is a FILETIME count.
bool IsReminderDue(const Settings& settings, int kind, std::uint64_t now);
bool IsReminderDue(const Settings& settings, int kind);  // now = the system clock

// Replaces each of the four by its stored value when that can be read;
// `maximized`, when given, tells whether the window was maximised at exit.
void LoadWindowPosition(WindowRect& rect, bool* maximized = nullptr);
// A stored rectangle that lies on no monitor (one since removed, or values
// edited by hand), moved and shrunk to fit `workArea`, the work area of the
// nearest monitor.
WindowRect PlaceInWorkArea(const WindowRect& rect, const WindowRect& workArea);
// Writes X, Y, Width, Height and Maximized (0 or 1) unless the window is
// minimised; a maximised window gives the rectangle it is restored to.
void SaveWindowPosition(const WindowRect& rect, bool minimized, bool maximized, const UserPrompts& user = {});

// Reads the values '0' to count-1 of the list's subkey into `widths` (grown to
// `count` if shorter; a value that cannot be read leaves its slot alone).
// True only when every one was read.
bool LoadColumnWidths(const std::string& listName, int count, std::vector<int>& widths);
// Writes each width under its column index in decimal.
void SaveColumnWidths(const std::string& listName, const std::vector<int>& widths,
                      const UserPrompts& user = {});
