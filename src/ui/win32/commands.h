// The commands that the panel and the main window start and that live in
// files of their own: the library update (update_worker.cpp), Generate
// (generate_command.cpp), playing and viewing playlists
// (playlist_handoff.cpp), options (options_sheet.cpp), About and the list
// dialogs (about_dialog.cpp, list_dialogs.cpp), the audio information dialog
// (audio_info_dialog.cpp), the version check (version_check_command.cpp),
// dropped files (dropped_files.cpp) and the list menus (list_commands.cpp).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "shell/win32/app_state.h"

// The update's thread routine; its argument is the AppState. It ends by
// closing `workerThread` and setting it to none.
DWORD WINAPI UpdateWorker(void* appState);

// The "Enter Playlist Name" dialog, owned by the main window; false when cancelled.
bool AskPlaylistName(AppState& state, std::string& name);
// Writes the playlist `name` from the tunes list.
void GenerateFromPanel(AppState& state, HWND panel, const std::string& name);
// Lets the user pick a playlist and opens it in a text editor.
void ViewPlaylist(AppState& state);
// Opens the playlist `path` in a text editor.
void ViewPlaylistFile(const std::string& path);
// The options property sheet, modal, owned by the main window.
void ShowOptions(AppState& state);
// The About dialog, modal, owned by the main window.
void ShowAboutDialog(AppState& state);
// The version check; `showNoticeFirst` 1 shows the update notice first,
// `manual` 1 (the menu command) explains a failed check in a box.
void RunVersionCheckCommand(AppState& state, WPARAM showNoticeFirst, LPARAM manual);
// Adds files dropped on the main window to the image; the caller releases the drop.
void AcceptDroppedFiles(AppState& state, HDROP drop);
// Plays the selected rows of the tunes list through the scratch playlist.
void PlaySelectedTunes(AppState& state);
// The audio information report of one tune (IDD_AUDIO_INFO), modal, owned by `owner`.
void ShowAudioInfoDialog(AppState& state, HWND owner, const TuneRecord& tune);
// "Genre(s) in Aggregate" (IDD_AGGREGATE_GENRES), modal, owned by `owner`.
void ShowAggregateDialog(AppState& state, HWND owner);
// "Manually Selected Songs" (IDD_MANUAL_SELECTIONS), modal, owned by `owner`.
void ShowManualSelectionsDialog(AppState& state, HWND owner);
// The commands of the lists' pop-up menus and the panel's menu (command_ids.h).
void ListCommand(AppState& state, int command);
// Right-click menus, the Delete key and the double-click of the lists; true when handled.
bool ListContextNotify(AppState& state, NMHDR* header, LRESULT* result);
// The menu on the panel's own background, at `screenPoint`.
void PanelContextMenu(AppState& state, POINT screenPoint);
