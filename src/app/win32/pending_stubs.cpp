// Stand-ins for the settings store and the image file: LoadSettings sets the
// defaults, SaveSettings records what it was given, LoadWindowPosition keeps
// the position passed in, LoadColumnWidths reports nothing stored, and
// IsReminderDue compares the stamps as the store does.
#include "app/win32/pending_stubs.h"

#include <windows.h>

PendingStubCalls& PendingStubRecord() {
    static PendingStubCalls calls;
    return calls;
}

void LoadSettings(Settings& settings, LibraryImage&, platform::WindowRef, const std::string& executableDirectory) {
    ++PendingStubRecord().loadSettings;
    settings = Settings{};
    settings.MusicDirectory = executableDirectory;
    settings.PlaylistDirectory = executableDirectory;
}

void SaveSettings(const Settings& settings, const LibraryImage& image, const WindowSnapshot& windows,
                  platform::WindowRef mainWindow, const std::string&) {
    PendingStubCalls& calls = PendingStubRecord();
    ++calls.saveSettings;
    calls.savedSettings = settings;
    calls.savedTunes = image.tunes.size();
    calls.savedWindows = windows;
    calls.saveOwner = mainWindow;
    calls.windowVisibleWhenSaved = IsWindowVisible(static_cast<HWND>(mainWindow)) != FALSE;
}

bool IsReminderDue(const Settings& settings, int kind, std::uint64_t now) {
    std::uint64_t stamp, days;
    if (kind == kReminderImageUpdate) {
        if (settings.UpdateReminder == 0) return false;
        stamp = settings.LastUpdated;
        days = settings.NumberOfDays;
    } else if (kind == kReminderVersionCheck) {
        stamp = settings.LastUpdatedVersion;
        days = settings.NumberOfDaysVersionUpdate;
    } else {
        return false;
    }
    return now - stamp >= days * kFileTimeDay;
}

bool IsReminderDue(const Settings& settings, int kind) {
    return IsReminderDue(settings, kind, platform::SystemTimeAsFileTime());
}

void LoadWindowPosition(WindowRect&) {}

bool LoadColumnWidths(const std::string&, int count, std::vector<int>& widths) {
    if (static_cast<int>(widths.size()) < count) widths.resize(count);
    return count == 0;
}
