// Handing playlists to other programs: the highlighted tunes played through
// the shell's "open" of a scratch playlist, and a chosen playlist shown in
// Notepad. What gets started goes through replaceable launchers so that tests
// can record it instead of starting a player or an editor.
#pragma once

#include <cstdint>
#include <string>

struct PlaylistLaunchers {
    // Asks the shell to "open" the document with its associated program;
    // gives the shell's answer (above 32 when a program took it).
    std::uintptr_t (*openDocument)(const std::string& path);
    // Starts `program` with `commandLine`, inheriting no handles, and lets it run.
    void (*startProcess)(const std::string& program, const std::string& commandLine);
};

// The launchers in use; tests put recorders in their place and restore them.
PlaylistLaunchers& PlaylistLaunch();
// The ones that really start programs.
PlaylistLaunchers RealPlaylistLaunchers();

// Notepad in the Windows directory, named by full path so that no program of
// that name elsewhere on the search path is started instead; empty when the
// Windows directory cannot be read.
std::string NotepadPath();
// "notepad.exe" and the file in double quotes.
std::string NotepadCommandLine(const std::string& file);
