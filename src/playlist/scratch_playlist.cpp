// Writing the scratch playlist (see scratch_playlist.h).
#include "playlist/scratch_playlist.h"

#include "base/system_error_text.h"
#include "playlist/playlist_file.h"

namespace {

// The shell's own codes (its SE_ERR_ values) and the system's error codes
// that say the same.
struct ShellCode {
    std::uintptr_t shell;
    std::uint32_t system;
};
// The two number sets overlap with different meanings: 32 from the shell is a missing DLL, but 32
// from the system is a sharing violation, so an answer must be translated before its text is
// looked up.
constexpr ShellCode kShellCodes[] = {
    {0, 14},     // out of memory
    {2, 2},      // SE_ERR_FNF
    {3, 3},      // SE_ERR_PNF
    {5, 5},      // SE_ERR_ACCESSDENIED
    {8, 14},     // SE_ERR_OOM
    {11, 11},    // ERROR_BAD_FORMAT
    {26, 32},    // SE_ERR_SHARE: ERROR_SHARING_VIOLATION
    {27, 1155},  // SE_ERR_ASSOCINCOMPLETE: ERROR_NO_ASSOCIATION
    {28, 1156},  // SE_ERR_DDETIMEOUT: ERROR_DDE_FAIL
    {29, 1156},  // SE_ERR_DDEFAIL
    {30, 1156},  // SE_ERR_DDEBUSY
    {31, 1155},  // SE_ERR_NOASSOC
    {32, 1157},  // SE_ERR_DLLNOTFOUND: ERROR_DLL_NOT_FOUND
};
constexpr std::uint32_t kNoAssociation = 1155;

}  // namespace

std::string ScratchPlaylistPath(const std::string& executableDirectory) {
    return executableDirectory + kScratchPlaylistName;
}

std::uint32_t WriteScratchPlaylist(const UserPrompts& user, const std::string& path,
                                   const std::vector<const TuneRecord*>& highlighted, std::uint32_t* linesWritten) {
    *linesWritten = 0;
    bool utf8 = false;
    // The encoding is chosen once for the whole file, before it is created: a single non-ASCII
    // path among the rows makes it UTF-8.
    for (const TuneRecord* tune : highlighted) utf8 = utf8 || (tune && HoldsNonAscii(tune->path));
    PlaylistFile file;
    if (!file.Create(path, utf8)) return ReportLastError(user);
    file.WriteLine(kM3uHeader);
    // The header is not counted, so rows that are all nullptr still produce a file but report 0
    // lines.
    std::uint32_t lines = 0;
    for (const TuneRecord* tune : highlighted) {
        if (!tune) continue;
        if (!file.WriteLine(tune->path)) break;
        ++lines;
    }
    // The count is handed over only after a successful close; on either error return the caller
    // sees 0.
    if (!file.Close()) return ReportLastError(user);
    *linesWritten = lines;
    return 0;
}

std::string PlayFailureText(std::uintptr_t shellAnswer) {
    if (shellAnswer > 32) return {};
    std::uint32_t code = static_cast<std::uint32_t>(shellAnswer);
    // Compares with the original answer, not `code`: 26 becomes 32 and must not then match the row
    // for shell code 32. An answer without a row, such as 1, keeps its number.
    for (const ShellCode& known : kShellCodes)
        if (known.shell == shellAnswer) code = known.system;
    // Shell answers 27 and 31 both arrive here as 1155.
    if (code == kNoAssociation)
        return "No program is set to open playlists (.m3u files), so the selected songs cannot be played.\n\n"
               "Choose a player for .m3u files in Windows, then try again.";
    return "The selected songs cannot be played: " + SystemReasonText(code);
}
