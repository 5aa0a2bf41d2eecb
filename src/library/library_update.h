// The library update: walks the music directory breadth first, reuses the
// tunes the image already describes (same path and size) and has the
// readers recognise the rest, counts genres and artists, then replaces the
// image's lists. The walk and the reading run on the worker thread with
// lists of their own and a copy of the image's tunes; the worker hands what
// it built to the window's thread once, at its end, and there the image's
// lists are replaced, folded and sorted. The windows are reached only
// through the callbacks of UpdateCallbacks during the walk and the reading,
// and through the swap's own UpdateSwapSink after. Helper threads list the walk's
// folders (library/listing_ahead.h) and open and read its files
// (library/read_ahead.h) ahead of the worker, and call only the recogniser.
// What could not be read, and a music directory that went away meanwhile,
// are told once at the end (library/update_report.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/status_texts.h"
#include "base/user_prompts.h"
#include "library/diagnostic_log.h"
#include "library/update_report.h"
#include "library/image_editing.h"
#include "library/library_model.h"
#include "settings/settings.h"

// The status bar layouts an update applies (right edges in the shell).
enum class UpdateLayout { Scan, Read, Settle };

// Everything the update needs of the windows and the settings store. Empty
// callbacks are skipped; tickCount and systemTime fall back to the seam.
struct UpdateCallbacks {
    std::function<void(int part, const std::string& text)> setStatusText;
    std::function<void(UpdateLayout layout)> setStatusParts;
    std::function<void(UpdateLayout layout, std::uint32_t range)> showProgressBar;
    std::function<void(std::uint32_t position)> setProgressPos;
    std::function<void(UpdateLayout layout)> hideProgressBar;
    // Stores updateStartTick and starts the panel's elapsed-time timer (one second).
    std::function<void(std::uint32_t startTick)> startTimer;
    std::function<void()> stopTimer;
    // The error box for the main window, when a directory cannot be listed.
    std::function<void()> showSystemError;
    // The swap's, given to it by UpdateLibraryImage (see UpdateSwapSink).
    std::function<void(const std::string& name, std::uint64_t time)> writeSettingTime;
    std::function<void(std::uint32_t readModernTags)> storeImageTagForms;
    std::function<std::uint32_t()> tickCount;
    std::function<std::uint64_t()> systemTime;
    // The clock that spaces out the per-file status texts (milliseconds);
    // the seam's tick count when empty.
    std::function<std::uint32_t()> statusClock;
    // The extension dispatch (ReadByExtension) in the program, showing a
    // reader's error box to `user`. On the worker that is the prompts below;
    // on a helper thread reading ahead it is a record that only notes a box,
    // and the worker reads that file again in its turn, so the box shows
    // when the file's turn comes.
    std::function<bool(platform::FileHandle file, TuneRecord& record, const UserPrompts& user)> recognise;
    // Where a reader's error box goes.
    UserPrompts user;
    // The helper threads that list folders and read files ahead of the
    // worker; unset, one per core beyond the worker's, at most seven
    // (DefaultReadAheadHelpers). Set by benchmarks and tests.
    std::optional<unsigned> readAheadHelpers;
};

// What the swap tells and stores, on the window's thread: a record of its
// own, handed to SwapInUpdate, so that nothing of the worker's is used after
// the handover. Empty functions are skipped; systemTime falls back to the seam.
struct UpdateSwapSink {
    std::function<void(int part, const std::string& text)> setStatusText;
    // Stops the panel's elapsed-time timer.
    std::function<void()> stopTimer;
    // WriteSettingTime: stores the 8-byte time under `name` ("LastUpdated").
    std::function<void(const std::string& name, std::uint64_t time)> writeSettingTime;
    // The update replaced the image with tunes read under `readModernTags`:
    // the settings' ImageReadModernTags takes it.
    std::function<void(std::uint32_t readModernTags)> storeImageTagForms;
    std::function<std::uint64_t()> systemTime;
};

// The same functions of `callbacks`, for an update that runs both parts on one thread.
UpdateSwapSink SwapSinkOf(const UpdateCallbacks& callbacks);

enum class UpdateOutcome {
    NoMusicDirectory,  // nothing was done
    ListingFailed,     // a directory could not be listed; the image is unchanged
    Cancelled,         // the user cancelled; the image and LastUpdated are unchanged
    NothingFound,      // no audio file beside an image of tunes: the image and LastUpdated are unchanged
    DirectoryGone,     // the music directory went away meanwhile: the image and LastUpdated are unchanged
    Finished,          // the image was replaced
};

// Texts the update shows and stores.
inline constexpr const char* kDeterminingText = "\nDetermining number of audio files in directory\n";
inline constexpr const char* kElapsedZeroText = "Elapsed time: 00:00:00";
inline constexpr const char* kPreservingText = "Preserving current selections";
inline constexpr const char* kLoadingTunesText = "Loading tunes";
inline constexpr const char* kAggregatingText = "Aggregating genre";
inline constexpr const char* kCancelledText = "Update cancelled";
inline constexpr const char* kLastUpdatedName = "LastUpdated";
inline constexpr const char* kNothingFoundStatusText = "No audio files found; the library image is kept";
// The question after an update that found nothing where the image holds
// tunes, with the music directory.
inline constexpr const char* kNothingFoundQuestion =
    "No audio files (MP3, WMA, M4A, etc.) were detected in '%s'.\n\nThe library image has been kept as it "
    "was.\n\nWould you like to browse for another directory?";

// What the walk and the reading produced: the worker's copy of the
// settings, the lists read and the log, still open, which the swap ends.
// Nothing in it points into the worker's own data.
struct UpdateResult {
    const Settings settings;  // taken when the update started
    DiagnosticLog log;        // "library.log", open when LogLibrary is 1
    TuneList tunes;           // in the walk's order
    IndexList genres;         // counted, in first-seen order
    IndexList artists;
    // For each tune, the place in the basis of the first tune with its path
    // (kNoPlace: none), and the basis's length: the image's tunes stand as
    // the basis's while the worker reads, so the swap finds a tune's tick by
    // its place instead of by a search.
    static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
    std::vector<std::size_t> basisPlaces;
    std::size_t basisLength = 0;
    std::string progressText;  // "Processed n / N": part 1 when the update ends
    // The tunes the swap took out of the image: they go with the result, on
    // whichever thread lets the handover go.
    LibraryImage replaced;

    explicit UpdateResult(const Settings& s) : settings(s) {}
};

// What the worker hands to the window's thread at its end: the outcome, and
// when the walk and the reading were done, their result, waiting to replace
// the image's lists.
struct UpdateHandover {
    UpdateOutcome outcome = UpdateOutcome::NoMusicDirectory;
    std::unique_ptr<UpdateResult> result;  // set while the lists wait to be swapped in
    // What the user is told once the update has ended (the shell's box),
    // complete when the swap returns.
    UpdateReport report;

    UpdateHandover();
    UpdateHandover(UpdateHandover&&) noexcept;
    UpdateHandover& operator=(UpdateHandover&&) noexcept;
    ~UpdateHandover();
};

// The worker's part: the walk and the reading. `basis` is the worker's own
// copy of the image's tunes, whose records are reused; neither it nor
// `callbacks` is used once this returns. Returns the handover to give SwapInUpdate.
UpdateHandover ReadMusicDirectory(const Settings& settings, const TuneList& basis,
                                  const std::atomic<std::uint8_t>& cancelRequested, const UpdateCallbacks& callbacks,
                                  const std::string& logDirectory);

// The window's part, on the thread that owns `image`: a cancel seen now
// leaves the image as it was; otherwise the merge (carrying the ticks the
// image holds now over when MaintainSelections is 1), the aggregation or the
// genre sort, the artist sort, LastUpdated and the end of the log. The rows
// that show the image are the caller's to make again when this returns
// Finished. The handover then keeps the tunes the image held before, so that
// the caller may let them go on another thread. What it shows and stores
// goes to `sink`.
UpdateOutcome SwapInUpdate(UpdateHandover& handover, LibraryImage& image,
                           const std::atomic<std::uint8_t>& cancelRequested, const UpdateSwapSink& sink);

// Both parts on the calling thread. `settings` is the caller's copy, taken when the update starts:
// MusicDirectory, LogLibrary, MaintainSelections, the aggregation fields and
// LastUpdated (a file written after it is read again even when its size is
// the same) are read; when ReadModernTags differs from ImageReadModernTags
// every file is read again, none reused from the image. `logDirectory` is
// where "\library.log" goes (the executable's directory); `cancelRequested` is
// polled before each directory entry and each file.
// What the user is to be told at the end goes to `report` when it is given.
UpdateOutcome UpdateLibraryImage(const Settings& settings, LibraryImage& image,
                                 const std::atomic<std::uint8_t>& cancelRequested, const UpdateCallbacks& callbacks,
                                 const std::string& logDirectory, UpdateReport* report = nullptr);
