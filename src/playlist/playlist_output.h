// Turning a selection into a playlist file: the checks on the playlist
// directory and an existing file, the selection, the M3U lines in one of the
// three path forms (full, relative to the music directory, bare name beside
// copied tunes), the copying entry by entry with its progress and cancel,
// and the summary the panel shows. The shell wires windows and the status
// bar in through callbacks, and runs the copying as a job.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <set>
#include <vector>

#include "base/ascii_case.h"
#include "base/refused_name.h"
#include "base/user_prompts.h"
#include "library/library_model.h"
#include "platform/platform.h"
#include "playlist/copy_room.h"
#include "playlist/playlist_file.h"
#include "playlist/playlist_selection.h"
#include "playlist/recent_playlists.h"
#include "settings/settings.h"

struct PlaylistCopy;  // below

// The user as the two owners of Generate's boxes.
struct PlaylistPrompts {
    UserPrompts panel;       // the questions and most error boxes
    UserPrompts mainWindow;  // the copy's boxes
};

// What the shell shows while a playlist is written. Empty members are skipped.
struct PlaylistCallbacks {
    std::function<void(int part, const std::string& text)> setStatusText;
    // The copy layout with the progress bar over 0..range, under the status bar's lock.
    std::function<void(std::uint32_t range)> showProgressBar;
    std::function<void(std::uint32_t position)> setProgressPos;
    // Back to the idle layout, under the status bar's lock.
    std::function<void()> hideProgressBar;
    // After copying: the library totals are shown again in place of the progress.
    std::function<void()> showTotals;
    // The summary of the playlist just written.
    std::function<void(const std::string& summary)> showSummary;
    // The playlist file at `path` was created (its entries follow).
    std::function<void(const std::string& path)> playlistCreated;
    // The millisecond tick count that seeds the selection; empty: the system's.
    std::function<std::uint32_t()> tickCount;
    // Set while a copy may be cancelled: a tune being copied stops at its next piece.
    const std::atomic<std::uint8_t>* cancel = nullptr;
};

// The characters Windows refuses in a file name, as the box names them.
inline constexpr const char* kRefusedNameCharacters = "\\ / : * ? \" < > |";
inline constexpr const char* kRefusedNameText =
    "The playlist name '%s' cannot be used: a file name may not hold any of the characters %s\n\n"
    "Please choose another name.";

// The directory, a backslash unless it already ends with one, and the name.
std::string PlaylistPath(const std::string& directory, const std::string& name);
// The directory, a backslash and the file name.
std::string CopyDestination(const std::string& directory, const std::string& fileName);
// The part of a path after its last backslash (all of it without one).
std::string FileNameOf(const std::string& path);
// The line for `path` relative to `musicDirectory`; a path that does not lie
// under the music directory keeps its full form.
std::string RelativeLine(const std::string& path, const std::string& musicDirectory);

// The path line of a tune outside copy mode: the full path, or with
// RelativePaths the path relative to the music directory or (RelativeTo 1)
// to `playlistDirectory`, with ForwardSlashes in '/' where it is relative.
std::string PathLine(const std::string& path, const Settings& settings, const std::string& playlistDirectory);

inline constexpr const char* kRelativeToQuestion =
    "The playlist will be saved in '%s', outside the music directory '%s': paths relative to the music "
    "directory would not be found from there.\n\n"
    "Would you like the paths to be relative to the playlist's folder instead?\n\n"
    "(The answer is kept for later playlists. You can change it in Options, on the page "
    "\"More Playlist Options\".)";
// Whether Generate asks kRelativeToQuestion: relative paths from the music
// directory, never answered, for a playlist saved outside that directory.
bool AsksRelativeTo(const Settings& settings, const std::string& playlistDirectory);

// "Last Playlist Created: ..." with the count, size and duration lines, and
// `optionLines` after the duration line.
std::string PlaylistSummary(const std::string& name, std::uint32_t count, std::uint64_t totalSize,
                            std::uint64_t totalDuration, const std::string& optionLines = {});

// What the playlist options add to the summary, a line each, for the
// entries written: with the limit kept, how full it is ("99.6% of the
// limit", rounded down so that only a full limit reads 100.0%); the songs
// of recent playlists used again to reach the limit; the neighbours by one
// artist that spreading could not avoid. Empty with the options off.
std::string OptionSummaryLines(const Settings& settings, std::uint64_t writtenSize, std::uint64_t writtenDuration,
                               std::uint32_t usedAgain, std::uint32_t sameArtistNeighbours);

// The names under which the tunes of one playlist are copied. A tune keeps
// its file name unless a tune copied earlier in the same run took it; it then
// gets "name (2).ext", "name (3).ext" and on, the first not yet taken. A tune
// written twice keeps its first name, and a tune that already lies in the
// playlist directory holds its own name from the start, so that no other
// copy lands on it. Names from earlier runs are not known here: their files
// are replaced.
//
// With device names on, each new name is DeviceCopyName of the entry's place
// (every entry named counts, written twice or not) in a playlist of `count`.
// `room` limits the copies to what fits when the user chose so.
struct CopyNames {
    std::unordered_map<const TuneRecord*, std::string> given;
    std::set<std::string, LessIgnoringAsciiCase> taken;  // compared without case, as the file system does
    bool deviceNames = false;
    std::uint32_t count = 0;
    std::uint32_t entries = 0;
    std::size_t folderCharacters = 0;
    CopyRoom room;
};

// Whether the tune's path is its own copy destination.
bool LiesInPlaylistDirectory(const std::string& path, const std::string& playlistDirectory);
// Gives every chosen tune that lies in the playlist directory its own name.
void ReserveNamesInPlace(CopyNames& names, const std::vector<const TuneRecord*>& chosen,
                         const std::string& playlistDirectory);
// The name `fileName` with " (n)" before its extension (the part from its last dot).
std::string NumberedFileName(const std::string& fileName, std::uint32_t n);

// Copies the tune beside the playlist, replacing a file of that name; a copy
// that fails or is cancelled part way leaves no file there. Returns 0, or the
// error code once `user` has been told; or, untold, kErrorRequestAborted when
// `cancel` was set before the copy was whole.
std::uint32_t CopyTuneFile(const std::string& path, const std::string& playlistDirectory,
                           const std::string& fileName, const UserPrompts& user,
                           const std::atomic<std::uint8_t>* cancel = nullptr);

// Writes the tune's line, after its #EXTINF line with ExtendedM3U; in copy
// mode first copies the tune under the name `names` gives it (a tune copied
// before, or lying in the playlist directory already, is not copied again),
// and writes the lines only when the copy is whole. Returns 0, or the error
// code of a failed write or copy once it has been reported; or, unreported,
// kErrorRequestAborted for a copy cancelled through `callbacks.cancel`, and
// kErrorDiskFull with `names.room.ranOut` set when the copy would not fit in
// the room left.
std::uint32_t WritePlaylistEntry(const TuneRecord& tune, PlaylistFile& file, const std::string& playlistDirectory,
                                 const Settings& settings, const PlaylistPrompts& prompts,
                                 const PlaylistCallbacks& callbacks, CopyNames& names);

// The whole Generate after the name is known; a name Windows refuses is
// told with the characters it may not hold, and nothing is written; a name
// without an extension gets ".m3u". `rows` are the candidate rows of the
// tunes list in display order. An empty PlaylistDirectory means the
// executable's directory; a Yes to a duplicates question sets
// AllowDuplicateEntries in `settings`, and the answer to kRelativeToQuestion
// sets RelativeTo. With device names, copies that do not fit the destination
// are asked about before anything is written. Returns 0 when it ended
// normally or the user declined a question, or the error code after
// reporting a failure. The summary tells the entries written: all of them,
// or those before a failure or the first that did not fit.
// With AvoidRecent the history is read from "\Corvinel.recent" in
// `imageDirectory` (where the library image is), and a playlist written
// whole is added to it.
//
// In copy mode with `copyToRun`, everything up to the first copy happens
// here (the questions, the selection, the playlist file with its header, the
// copy layout of the status bar), and the copying is left in `*copyToRun`
// for a job to run (RunPlaylistCopy) and the window's thread to end
// (FinishPlaylistCopy); nothing is left there when Generate ended before.
// Without it the copy runs here, to its end.
std::uint32_t GeneratePlaylist(const PlaylistPrompts& prompts, const std::string& playlistName,
                               const std::vector<const TuneRecord*>& rows, const SelectionList& manualSelections,
                               Settings& settings, const PlaylistCallbacks& callbacks,
                               const std::string& imageDirectory = platform::ExecutableDirectory(),
                               std::unique_ptr<PlaylistCopy>* copyToRun = nullptr);

// ---- Copy mode's copy, entry by entry -------------------------------------
//
// Generate asks its questions and makes the selection on the window's
// thread, then leaves a PlaylistCopy (its own records of the chosen tunes,
// the open playlist file, the copy names) for a job, which runs it with a
// cancel flag and a progress sink; the window's thread shows the progress
// and, at the hand-over, the boxes the copy held and the summary. A line is
// written only for a whole copy, so a copy that is cancelled or stopped by a
// failure leaves a playlist that names exactly the copies made.

// The summary's last line when the copy did not reach the end of the
// playlist: the entries listed, then the playlist's.
inline constexpr const char* kCopyCancelledText = "Copying Cancelled after %u of %u Songs\r\n";
inline constexpr const char* kCopyStoppedText = "Copying Stopped by an Error after %u of %u Songs\r\n";

// What the status bar shows of a running copy. A job posts the whole record
// each time; only the newest need be shown.
struct CopyProgress {
    std::string status;             // part 0: "Copying '...'"
    std::uint32_t statusCount = 0;  // times `status` was set: a second tune of one name is shown again
    std::uint32_t processed = 0;    // entries taken, for "Processed %lu / %lu" and the progress bar
    std::uint32_t count = 0;        // entries of the playlist
};
using CopyProgressSink = std::function<void(const CopyProgress&)>;

// A box the copy would have shown, held for the window's thread.
struct HeldBox {
    enum class Kind { SystemError, Warning };
    bool onPanel = false;  // owned by the panel; otherwise by the main window
    Kind kind = Kind::SystemError;
    std::uint32_t code = 0;
    std::string text;
};

enum class CopyEnd { Running, Finished, Cancelled, Stopped };

struct PlaylistCopy {
    std::string playlistName;  // as the summary names it
    std::string directory;     // the playlist directory, where the copies go
    Settings settings;
    std::deque<TuneRecord> tunes;            // the copy's own records of the chosen tunes
    std::vector<const TuneRecord*> entries;  // the playlist in output order, into `tunes`
    PlaylistFile file;                       // open, the header written
    CopyNames names;                         // keyed by the records in `tunes`
    std::size_t next = 0;                    // the next entry to take
    CopyProgress progress;
    std::uint32_t written = 0;
    std::uint64_t writtenSize = 0;
    std::uint64_t writtenDuration = 0;
    std::uint32_t result = 0;  // the error code that stopped it
    CopyEnd end = CopyEnd::Running;
    bool fileBroken = false;     // the playlist file itself failed: no summary
    std::vector<HeldBox> boxes;  // in the order the copy met them
    // What the playlist options add: the entries drawn from recent playlists
    // (parallel to `entries`) and how many of them were written, the
    // neighbours by one artist of the whole playlist, and the history that
    // a playlist written whole joins.
    std::vector<bool> fromRecent;
    std::uint32_t usedAgain = 0;
    std::uint32_t sameArtistNeighbours = 0;
    bool avoidRecent = false;
    RecentPlaylists recent;
    std::string imageDirectory;
    std::vector<std::string> writtenPaths;
};

// Takes the copy's own records of `chosen` and the entries in output order.
void TakeEntries(PlaylistCopy& copy, const std::vector<const TuneRecord*>& chosen,
                 const std::vector<const TuneRecord*>& entries);

// Takes the next entry: unless `cancel` is set, copies the tune (stopping
// within the piece being copied when `cancel` comes meanwhile) and writes its
// line, posting the progress before and after. False once the copy has
// ended; `end` tells how.
bool CopyNextEntry(PlaylistCopy& copy, const std::atomic<std::uint8_t>& cancel, const CopyProgressSink& post);

// Every entry until the end, a cancel or a failure, then the playlist file
// closed: what the job runs. It touches nothing outside `copy` but the files.
void RunPlaylistCopy(PlaylistCopy& copy, const std::atomic<std::uint8_t>& cancel, const CopyProgressSink& post);

// Shows what changed between `shown` and `now` through `callbacks`
// (status part 0; part 3 and the progress bar), and records `now` as shown.
void ShowCopyProgress(const CopyProgress& now, CopyProgress& shown, const PlaylistCallbacks& callbacks);

// After the copy has ended, on the window's thread: the boxes it held, the
// status bar back to its idle layout with the totals, and the summary of the
// entries written, saying so when the copy was cancelled or stopped. Returns
// 0, or the error code that stopped the copy.
std::uint32_t FinishPlaylistCopy(PlaylistCopy& copy, const PlaylistPrompts& prompts,
                                 const PlaylistCallbacks& callbacks);
