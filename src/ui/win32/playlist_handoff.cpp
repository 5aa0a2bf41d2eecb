// "Play Selected Songs" and "View Playlist" (see playlist_handoff.h).
#include "ui/win32/playlist_handoff.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "playlist/scratch_playlist.h"
#include "shell/win32/app_state.h"
#include "shell/win32/error_box.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"

namespace {

// Both commands end at the launcher table that PlaylistLaunch returns, whose defaults are the two
// functions here. Playing collects the highlighted rows, writes them to a scratch playlist and
// passes its path to openDocument; the answer is turned into a warning if the shell refused.
// Viewing asks for a file, builds Notepad's path and command line and calls startProcess, which
// reports nothing back.
std::uintptr_t ShellOpen(const std::string& path) {
    // Whatever player is associated with M3U files.
    return reinterpret_cast<std::uintptr_t>(
        ShellExecuteA(GetDesktopWindow(), "open", path.c_str(), nullptr, nullptr, SW_SHOW));
}

void StartProcess(const std::string& program, const std::string& commandLine) {
    // CreateProcessA takes a writable command line, so the string is copied into a buffer with its
    // own terminator.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // A failure to start is not reported.
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return;
    // Closing the handles does not end the program; it only gives up this process's hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

PlaylistLaunchers RealPlaylistLaunchers() { return {ShellOpen, StartProcess}; }

PlaylistLaunchers& PlaylistLaunch() {
    static PlaylistLaunchers launchers = RealPlaylistLaunchers();
    return launchers;
}

std::string NotepadPath() {
    char directory[MAX_PATH];
    UINT n = GetWindowsDirectoryA(directory, sizeof directory);
    // On success n is the length without the terminator; if the buffer is too small, n is the size
    // needed. Hence both 0 and anything from the buffer size up mean there is no usable path.
    if (n == 0 || n >= sizeof directory) return {};
    std::string path(directory, n);
    // A root such as "C:\" already ends in a backslash, while "C:\Windows" gets one and becomes
    // "C:\Windows\notepad.exe".
    if (path.back() != '\\') path += '\\';
    return path + "notepad.exe";
}

// The program's name comes first, as a program expects of its command line, and the quotes keep a
// path with spaces in one piece.
std::string NotepadCommandLine(const std::string& file) { return "notepad.exe \"" + file + "\""; }

void PlaySelectedTunes(AppState& state) {
    HWND list = TunesList(state);
    std::vector<const TuneRecord*> highlighted;
    const std::vector<TuneRow>& rows = state.rows.tunes;
    // List positions index state.rows.tunes directly, so a position outside the rows is dropped
    // before it is used.
    for (int row : SelectedRows(list))
        if (row >= 0 && static_cast<std::size_t>(row) < rows.size())
            highlighted.push_back(rows[static_cast<std::size_t>(row)].tune);
    std::string path = ScratchPlaylistPath(platform::ExecutableDirectory());
    std::uint32_t lines = 0;
    if (WriteScratchPlaylist(WindowPrompts(state.panelWindow), path, highlighted, &lines) != 0) return;
    // A file with its header alone is left unopened.
    if (lines == 0) return;
    // The shell plays nothing without a program for playlists: the user is told why.
    std::string failure = PlayFailureText(PlaylistLaunch().openDocument(path));
    if (!failure.empty()) Warn(WindowPrompts(state.panelWindow), failure);
}

void ViewPlaylist(AppState& state) {
    char file[MAX_PATH] = {};
    OPENFILENAMEA choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = state.panelWindow;
    // Pairs of label and pattern, each ended by a null. The literal's own terminator adds the
    // second null that closes the list.
    choice.lpstrFilter = "Playlist files (*.m3u)\0*.m3u\0All files (*.*)\0*.*\0";
    choice.nFilterIndex = 1;
    // The buffer is also read for a starting file name; being zeroed, it proposes none.
    choice.lpstrFile = file;
    choice.nMaxFile = sizeof file;
    const std::string& start = state.settings.PlaylistDirectory;
    choice.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    choice.lpstrTitle = "Open Playlist";
    // The process keeps its current directory whatever folder the user visits.
    choice.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    choice.lpstrDefExt = "m3u";
    // Cancelling and a dialog error both come back as zero, and both end the command quietly.
    if (!GetOpenFileNameA(&choice)) return;
    ViewPlaylistFile(file);
}

void ViewPlaylistFile(const std::string& path) {
    std::string program = NotepadPath();
    // Without a Windows directory there is no full path to Notepad, so nothing is started.
    if (program.empty()) return;
    PlaylistLaunch().startProcess(program, NotepadCommandLine(path));
}
