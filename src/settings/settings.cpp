// The settings store: defaults, the registry values read at start and written
// at exit, the time stamps written at once, the reminder due test, and the
// main window's position and the list views' column widths.
#include "settings/settings.h"

#include <variant>

#include "settings/registry_values.h"

namespace {

using FieldRef = std::variant<std::uint32_t Settings::*, std::int32_t Settings::*, std::uint64_t Settings::*,
                              std::string Settings::*>;

// One row of the settings table: a registry value name tied to the Settings member that holds it.
// The loading and saving loops both walk the same rows, so a row added with a member of one of the
// four variant types is read at start and, unless it is a time stamp, written at exit.
struct StoredField {
    const char* name;
    // The alternative held here also fixes the stored form: 32-bit members go as a DWORD, 64-bit
    // ones as eight binary bytes, strings as text. Changing a member's type therefore changes how
    // its value is read and written.
    FieldRef field;
    bool timeStamp;  // written when it changes, never at exit
};

// The values in the order they are read and written.
const StoredField kStoredFields[] = {
    {"MusicDirectory", &Settings::MusicDirectory, false},
    {"MaxTunes", &Settings::MaxTunes, false},
    {"MaxSize", &Settings::MaxSize, false},
    {"MaxDuration", &Settings::MaxDuration, false},
    {"CopyTunes", &Settings::CopyTunes, false},
    {"PlaylistDirectory", &Settings::PlaylistDirectory, false},
    {"UpdateReminder", &Settings::UpdateReminder, false},
    {"NumberOfDays", &Settings::NumberOfDays, false},
    {"EnableAggregation", &Settings::EnableAggregation, false},
    {"AggregateSize", &Settings::AggregateSize, false},
    {"DefaultAggregateName", &Settings::DefaultAggregateName, false},
    {"MaintainSelections", &Settings::MaintainSelections, false},
    {"LastUpdated", &Settings::LastUpdated, true},
    {"PromptForPlaylist", &Settings::PromptForPlaylist, false},
    {"SizeMode", &Settings::SizeMode, false},
    {"RandomizeManualSelections", &Settings::RandomizeManualSelections, false},
    {"AllowDuplicateEntries", &Settings::AllowDuplicateEntries, false},
    {"PlaylistMode", &Settings::PlaylistMode, false},
    {"SplitterPos", &Settings::SplitterPos, false},
    {"RelativePaths", &Settings::RelativePaths, false},
    {"LogLibrary", &Settings::LogLibrary, false},
    {"UpdatedVersion", &Settings::UpdatedVersion, false},
    {"NumberOfDaysVersionUpdate", &Settings::NumberOfDaysVersionUpdate, false},
    {"NotifyUpdate", &Settings::NotifyUpdate, false},
    {"LastUpdatedVersion", &Settings::LastUpdatedVersion, true},
    {"DefaultPlaylist", &Settings::DefaultPlaylist, false},
    {"SortColumn", &Settings::SortColumn, false},
    {"SortMode", &Settings::SortMode, false},
    {"ReadModernTags", &Settings::ReadModernTags, false},
    {"ImageReadModernTags", &Settings::ImageReadModernTags, false},
    {"ImageCodePage", &Settings::ImageCodePage, false},
    {"FitLimit", &Settings::FitLimit, false},
    {"SpreadArtists", &Settings::SpreadArtists, false},
    {"MaxPerArtist", &Settings::MaxPerArtist, false},
    {"ExtendedM3U", &Settings::ExtendedM3U, false},
    {"RelativeTo", &Settings::RelativeTo, false},
    {"ForwardSlashes", &Settings::ForwardSlashes, false},
    {"DeviceNames", &Settings::DeviceNames, false},
    {"AvoidRecent", &Settings::AvoidRecent, false},
};

// Visitor that reads one row into its member. std::visit needs an overload for every alternative
// of FieldRef, so a new member type does not compile until it is handled here and in FieldWriter.
// The read results are dropped on purpose, since a failed read leaves the member as it was.
struct FieldReader {
    Settings& settings;
    const char* name;
    void operator()(std::uint32_t Settings::*field) const { ReadDwordValue(kSettingsKey, name, settings.*field); }
    void operator()(std::int32_t Settings::*field) const { ReadDwordValue(kSettingsKey, name, settings.*field); }
    void operator()(std::uint64_t Settings::*field) const { ReadQwordValue(kSettingsKey, name, settings.*field); }
    void operator()(std::string Settings::*field) const { ReadTextValue(kSettingsKey, name, settings.*field); }
};

// Counterpart of FieldReader; each overload passes on the write's success so that SaveSettings can
// report a failure.
struct FieldWriter {
    const Settings& settings;
    const char* name;
    bool operator()(std::uint32_t Settings::*field) const {
        return WriteDwordValue(kSettingsKey, name, settings.*field);
    }
    bool operator()(std::int32_t Settings::*field) const {
        // The bits are kept, not the value: -1 is stored as 0xFFFFFFFF, and the signed
        // ReadDwordValue turns it back into -1.
        return WriteDwordValue(kSettingsKey, name, static_cast<std::uint32_t>(settings.*field));
    }
    bool operator()(std::uint64_t Settings::*field) const {
        return WriteQwordValue(kSettingsKey, name, settings.*field);
    }
    bool operator()(std::string Settings::*field) const {
        return WriteTextValue(kSettingsKey, name, settings.*field);
    }
};

std::string Subkey(const std::string& name) { return std::string(kSettingsKey) + "\\" + name; }

}  // namespace

// Everything is reset first, so nothing from an earlier load survives. A stored value shorter than
// its member replaces only the low bytes of the default: a single byte 5 over a default of 300
// (0x12C) gives 0x105, which is 261.
void LoadSettings(Settings& settings, const std::string& executableDirectory) {
    settings = Settings{};
    settings.MusicDirectory = executableDirectory;
    settings.PlaylistDirectory = executableDirectory;
    // A first start (no key at all) reads the forms today's files come in;
    // an install that stored its settings keeps its choice, the literal
    // rules where it stored none.
    if (!platform::RegistryKeyExists(kSettingsKey)) settings.ReadModernTags = 1;
    // A value that cannot be read leaves the field at the default just set.
    for (const StoredField& stored : kStoredFields) std::visit(FieldReader{settings, stored.name}, stored.field);
}

// A failed write is reported and the loop goes on, so several failures give several reports. If
// the settings key cannot be created its values are skipped without a report, yet the window
// position and the column widths are still tried.
void SaveSettings(const Settings& settings, const WindowSnapshot& windows, const UserPrompts& user) {
    if (platform::RegistryCreateKey(kSettingsKey)) {
        for (const StoredField& stored : kStoredFields) {
            // Writing the stamps here would replace what WriteSettingTime stored with the copy in
            // this Settings object.
            if (stored.timeStamp) continue;
            if (!std::visit(FieldWriter{settings, stored.name}, stored.field)) ReportLastError(user);
        }
    }
    SaveWindowPosition(windows.rect, windows.minimized, windows.maximized, user);
    SaveColumnWidths(kTunesColumnsSubkey, windows.tunesColumnWidths, user);
    SaveColumnWidths(kGenresColumnsSubkey, windows.genresColumnWidths, user);
    SaveColumnWidths(kArtistsColumnsSubkey, windows.artistsColumnWidths, user);
}

// Changes the registry only. A Settings object in memory keeps its old stamp, and IsReminderDue
// goes by that one, so the caller has to update the member itself.
void WriteSettingTime(const std::string& name, std::uint64_t time, const UserPrompts& user) {
    if (!platform::RegistryCreateKey(kSettingsKey)) return;
    if (!WriteQwordValue(kSettingsKey, name, time)) ReportLastError(user);
}

// Due once the time since the stamp reaches the interval: with 7 days, exactly 7 days after the
// stamp is due and one tick earlier is not. An interval of 0 days is due at once. A stamp one tick
// ahead of the clock wraps to UINT64_MAX, which reaches even the saturated interval.
bool IsReminderDue(const Settings& settings, int kind, std::uint64_t now) {
    std::uint64_t stamp;
    std::uint64_t days;
    if (kind == kReminderImageUpdate) {
        if (settings.UpdateReminder == 0) return false;
        stamp = settings.LastUpdated;
        days = settings.NumberOfDays;
    } else if (kind == kReminderVersionCheck) {
        // Unlike the image reminder, no on/off setting is consulted here; a caller that wants one
        // must test it first.
        stamp = settings.LastUpdatedVersion;
        days = settings.NumberOfDaysVersionUpdate;
    } else {
        return false;
    }
    // An interval too long to count in 64 bits saturates rather than wraps
    // to a short one.
    const std::uint64_t interval =
        days > UINT64_MAX / kFileTimeDay ? UINT64_MAX : days * kFileTimeDay;
    // Unsigned wrap-around: a stamp later than the clock (set back) is due.
    return now - stamp >= interval;
}

bool IsReminderDue(const Settings& settings, int kind) {
    return IsReminderDue(settings, kind, platform::SystemTimeAsFileTime());
}

// Each value is read on its own, and a missing one keeps what the caller put in the rectangle, so
// it must hold usable defaults beforehand. The numbers are not range-checked here; PlaceInWorkArea
// does that.
void LoadWindowPosition(WindowRect& rect, bool* maximized) {
    const std::string key = Subkey(kPositionSubkey);
    ReadDwordValue(key, "X", rect.x);
    ReadDwordValue(key, "Y", rect.y);
    ReadDwordValue(key, "Width", rect.width);
    ReadDwordValue(key, "Height", rect.height);
    std::int32_t zoomed = 0;
    // Unlike the rectangle, the flag is overwritten whenever a pointer is given: a missing value,
    // or any number but 1, gives false.
    if (maximized) *maximized = ReadDwordValue(key, "Maximized", zoomed) && zoomed == 1;
}

WindowRect PlaceInWorkArea(const WindowRect& rect, const WindowRect& workArea) {
    // Computed in 64 bits: the stored values may be anything.
    auto fit = [](std::int64_t start, std::int64_t length, std::int64_t areaStart, std::int64_t areaLength,
                  std::int32_t* placedStart, std::int32_t* placedLength) {
        // The length is settled first because the last step subtracts it: once it is no longer
        // than the area, moving the start back cannot put it before the area's beginning.
        if (length <= 0 || length > areaLength) length = areaLength;
        if (start < areaStart) start = areaStart;
        // In an area from 0 to 1920, a start of 1800 with length 400 would end at 2200, so the
        // start moves back to 1520 and the length stays.
        if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
        *placedStart = static_cast<std::int32_t>(start);
        *placedLength = static_cast<std::int32_t>(length);
    };
    WindowRect placed;
    fit(rect.x, rect.width, workArea.x, workArea.width, &placed.x, &placed.width);
    fit(rect.y, rect.height, workArea.y, workArea.height, &placed.y, &placed.height);
    return placed;
}

// A minimized window writes nothing, so the position and maximized flag from an earlier save stay
// in place.
void SaveWindowPosition(const WindowRect& rect, bool minimized, bool maximized, const UserPrompts& user) {
    if (minimized) return;
    const std::string key = Subkey(kPositionSubkey);
    if (!platform::RegistryCreateKey(key)) return;
    const std::pair<const char*, std::int32_t> values[] = {{"X", rect.x},          {"Y", rect.y},
                                                           {"Width", rect.width},  {"Height", rect.height},
                                                           {"Maximized", maximized ? 1 : 0}};
    for (const auto& [name, value] : values)
        if (!WriteDwordValue(key, name, static_cast<std::uint32_t>(value))) ReportLastError(user);
}

// True only when every one of the columns was read. On false the widths that were found are
// already in the vector: with three columns and "1" missing, entries 0 and 2 are replaced and
// entry 1 keeps its width. A count of 0 succeeds and a negative one fails, both without touching
// the vector.
bool LoadColumnWidths(const std::string& listName, int count, std::vector<int>& widths) {
    if (count <= 0) return count == 0;
    // The vector only grows, and added entries start at 0; entries beyond the count are left
    // alone.
    if (widths.size() < static_cast<std::size_t>(count)) widths.resize(static_cast<std::size_t>(count));
    const std::string key = Subkey(listName);
    int read = 0;
    for (int i = 0; i < count; ++i) {
        // Starts from the current width because a short stored value replaces only its low bytes.
        std::int32_t width = widths[static_cast<std::size_t>(i)];
        if (ReadDwordValue(key, std::to_string(i), width)) {
            widths[static_cast<std::size_t>(i)] = width;
            ++read;
        }
    }
    return read == count;
}

// Values are named by column index, "0" upwards, as LoadColumnWidths expects. Saving fewer columns
// than before leaves the higher-numbered values in the registry.
void SaveColumnWidths(const std::string& listName, const std::vector<int>& widths, const UserPrompts& user) {
    const std::string key = Subkey(listName);
    if (!platform::RegistryCreateKey(key)) return;
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (!WriteDwordValue(key, std::to_string(i), static_cast<std::uint32_t>(widths[i]))) ReportLastError(user);
}
