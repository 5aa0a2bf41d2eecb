// The scratch playlist that "Play Selected Songs" hands to the shell: the
// highlighted tunes with their full paths, whatever the playlist path form,
// in "\corvinel.m3u" beside the executable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/user_prompts.h"
#include "library/library_model.h"

inline constexpr const char* kScratchPlaylistName = "\\corvinel.m3u";

// The scratch playlist beside the executable in `executableDirectory`.
std::string ScratchPlaylistPath(const std::string& executableDirectory);

// Writes "#EXTM3U" and one full path per highlighted row (nullptr: a row with
// no tune, skipped). Returns 0, or the error code once `user` has been
// told. `linesWritten` gets the number of tune lines: the shell opens the
// file only when it is not 0.
std::uint32_t WriteScratchPlaylist(const UserPrompts& user, const std::string& path,
                                   const std::vector<const TuneRecord*>& highlighted, std::uint32_t* linesWritten);

// The shell's answer to "open" of the scratch playlist, as the shell gives it:
// above 32 a program took the file; 32 and below say why none did
// (SE_ERR_NOASSOC when no program is set for playlists, and the others).
// What the box then says, or nothing when a program took the file.
std::string PlayFailureText(std::uintptr_t shellAnswer);
