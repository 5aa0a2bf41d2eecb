// Copy mode's copying and its lines, taken entry by entry. Generate asks its
// questions and makes the selection on the window's thread, then hands a
// PlaylistCopy (its own copies of the chosen tunes, the open playlist file,
// the copy names) to a job, which runs it with a cancel flag and a progress
// sink; the window's thread shows the progress and, at the hand-over, the
// boxes the copy held and the summary. A line is written only for a whole
// copy, so a copy that is cancelled or stopped by a failure leaves a
// playlist that names exactly the copies made.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/user_prompts.h"
#include "library/library_model.h"
#include "playlist/playlist_file.h"
#include "playlist/playlist_output.h"
#include "settings/settings.h"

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
