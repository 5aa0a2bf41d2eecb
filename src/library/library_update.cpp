// The library update driver: walk, process, merge, refresh. Each directory,
// each file and each later stage catches its own failures, logs them with
// the step reached (the state number) and lets the update go on.
#include "library/library_update.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/refused_name.h"
#include "base/scoped_file.h"
#include "base/title_from_path.h"
#include "library/aggregation.h"
#include "library/diagnostic_log.h"
#include "library/directory_presence.h"
#include "library/listing_ahead.h"
#include "library/read_ahead.h"
#include "library/status_throttle.h"
#include "library/walked_folders.h"
#include "platform/path_length.h"

namespace {

// The state numbers of the log's exception reports ("State %lu"): the last
// step a directory or a file reached before it failed. They are part of the
// log's fixed text, which is compared with logs of earlier versions, so each
// keeps its number for good; the gaps are steps that no longer exist.
enum WalkState : unsigned long {
    kWalkTakingDirectory = 1,
    kWalkDirectoryTaken = 2,
    kWalkRecursing = 3,
    kWalkListing = 7,
    kWalkListingEntries = 8,
    kEntryNext = 9,
    kEntrySubdirectory = 13,
    kEntryAddingFile = 16,
    kEntryCountingFiles = 17,
    kEntryDone = 22,
};
enum FileState : unsigned long {
    kFileOpening = 3,
    kFileSizing = 4,
    kFileMakingRecord = 7,
    kFileLookingUp = 8,
    kFileReading = 9,
    kFileReusing = 10,
    kFileRecognised = 13,
    kFileGenreFound = 14,
    kFileGenreSearch = 15,
    kFileGenreAppend = 17,
    kFileArtist = 19,
    kFileArtistFound = 20,
    kFileArtistSearch = 21,
    kFileArtistAppend = 23,
    kFileArtistCounted = 24,
    kFileAppending = 25,
    kFileClosed = 28,
};

// New genres or artists, counted in first-seen order. The index makes each
// lookup constant time instead of a walk over the list.
struct IndexCounter {
    IndexList list;
    std::unordered_map<std::string_view, IndexEntry*> byName;  // views into list's names

    // Counts one tune under `name`; `state` follows the search and the append.
    void Count(std::string_view name, unsigned long& state, unsigned long searching, unsigned long appending) {
        state = searching;
        auto found = byName.find(name);
        if (found != byName.end()) {
            ++found->second->count;
            return;
        }
        state = appending;
        list.push_back({std::string(name), 1, 1});
        byName.emplace(list.back().name, &list.back());
    }
};

// The first tune of each path, as a linear search from the front finds it.
using PathIndex = std::unordered_map<std::string_view, const TuneRecord*>;

PathIndex IndexByPath(const TuneList& tunes) {
    PathIndex index;
    index.reserve(tunes.size());
    for (const TuneRecord& tune : tunes) index.try_emplace(tune.path, &tune);
    return index;
}

// The first entry of each name in `list`.
std::unordered_map<std::string_view, const IndexEntry*> IndexByName(const IndexList& list) {
    std::unordered_map<std::string_view, const IndexEntry*> index;
    index.reserve(list.size());
    for (const IndexEntry& entry : list) index.try_emplace(entry.name, &entry);
    return index;
}

const char* const kNoDirectoryLine = "The 'music directory' has not been specified\n";
const char* const kDeterminingLine = "Determining number of audio files in directory\n";
const char* const kCancelLine = "The user has selected \"Cancel\".\nTerminating music directory recursion\n";
const char* const kCancelledLine = "The update was cancelled; the library image is unchanged\n";
const char* const kExceptionLine = "***EXCEPTION***\n";
const char* const kGetLastErrorLine = "\tGetLastError: %lu\n";

enum class WalkResult { Done, ListingFailed, DirectoryGone };

struct FoundFile {
    std::string path;
    std::uint64_t lastWriteTime;  // FILETIME count
    std::uint64_t size;           // as the listing gave it
};

// The walk and the reading: the worker's, gone before the handover. The
// settings, the log and the lists it fills are its result's, which the
// handover takes.
struct UpdateRun {
    std::unique_ptr<UpdateResult> result;
    const Settings& settings;  // the worker's copy
    DiagnosticLog& log;
    const std::atomic<std::uint8_t>& cancel;
    const UpdateCallbacks& callbacks;

    UpdateRun(const Settings& s, const std::atomic<std::uint8_t>& c, const UpdateCallbacks& cb)
        : result(std::make_unique<UpdateResult>(s)), settings(result->settings), log(result->log), cancel(c),
          callbacks(cb) {}

    std::deque<std::string> queue;
    std::vector<FoundFile> files;
    TuneList& newTunes = result->tunes;
    IndexCounter newGenres;
    IndexCounter newArtists;
    unsigned long processed = 0;
    unsigned long state = 0;
    std::string& progressText = result->progressText;
    StatusThrottle fileCount;  // "Number of files %d" during the walk
    StatusThrottle fileShown;  // each file's title, and "Processed" with the progress bar
    PathIndex current;         // the basis's tunes by path, while reading
    WalkedFolders walked;
    UpdateReport report;           // what could not be read, for the handover
    DirectoryPresence presence;    // the music directory as the walk found it
    bool gone = false;             // it is no longer there: the update ends

    // A subfolder or file could not be listed or opened with `error`: the
    // music directory gone ends the update, a path that is no longer there
    // was deleted meanwhile (and is dropped as such), anything else is
    // skipped and told. False when the update ends.
    bool Unreadable(const std::string& path, std::uint32_t error, bool folder);

    bool Cancelled() const { return cancel.load(std::memory_order_relaxed) != 0; }

    void Status(int part, const std::string& text) const {
        if (callbacks.setStatusText) callbacks.setStatusText(part, text);
    }

    void StopTimer() const {
        if (callbacks.stopTimer) callbacks.stopTimer();
    }

    WalkResult Walk();
    UpdateOutcome DirectoryGone();
    void ListOne(const std::string& directory, const std::vector<platform::DirEntry>& entries);
    void Process(const TuneList& basis);
    // Opens and sizes the file and, unless the image describes it, runs its
    // reader with `user`; `step` follows it for the failure report. Runs on
    // the worker or on a helper reading ahead, and changes nothing but `into`.
    void Examine(const FoundFile& found, AheadFile& into, const UserPrompts& user, unsigned long& step) const;
    // `shown`: the file's title goes to the status bar. `ahead`: what a
    // helper found for the file, or nullptr when the worker examines it.
    void ProcessOne(const FoundFile& found, bool shown, AheadFile* ahead);
    void ShowProgress() const;
    void PlaceNewTunes(const TuneList& basis);
    // The result, whole: the counted genres and artists join it.
    std::unique_ptr<UpdateResult> TakeResult();
};

// The swap's helpers, on the window's thread, with the result and the sink.
void Status(const UpdateSwapSink& sink, int part, const std::string& text) {
    if (sink.setStatusText) sink.setStatusText(part, text);
}

void StopTimer(const UpdateSwapSink& sink) {
    if (sink.stopTimer) sink.stopTimer();
}

// A later stage: its failure is reported with `stage` and the update goes on.
template <typename Body>
void Stage(DiagnosticLog& log, const char* stage, Body&& body) {
    try {
        body();
    } catch (...) {
        log.Write(kExceptionLine);
        log.Printf("\tAn exception occurred in %s\n", stage);
        log.Printf(kGetLastErrorLine, static_cast<unsigned long>(platform::LastError()));
    }
}

}  // namespace

// The pattern the walk lists a directory with.
std::string ListingPattern(std::string directory) {
    if (directory.back() != '\\') directory.push_back('\\');
    return directory + "*.*";
}

bool UpdateRun::Unreadable(const std::string& path, std::uint32_t error, bool folder) {
    if (!StillThere(presence)) {
        gone = true;
        report.goneError = error;
        return false;
    }
    // A folder is opened by its listing pattern.
    if (platform::FailedForLength(error, folder ? ListingPattern(path) : path)) {
        report.Skip(path, kSkippedTooLong, folder);
        return true;
    }
    // Deleted since it was listed: dropped as any deleted file, with nothing to tell.
    const bool notFound = error == platform::kErrorFileNotFound || error == platform::kErrorPathNotFound;
    if (notFound && !platform::FileExists(path)) return true;
    report.Skip(path, error, folder);
    return true;
}

WalkResult UpdateRun::Walk() {
    presence = TakePresence(settings.MusicDirectory);
    queue.push_back(settings.MusicDirectory);
    // Helpers list the queued directories ahead; `handed` counts those at
    // the queue's end that they have been given.
    ListingAhead listing(callbacks.readAheadHelpers.value_or(DefaultReadAheadHelpers()), cancel);
    std::size_t handed = 0;
    bool root = true;
    while (!queue.empty()) {
        for (; handed < queue.size(); ++handed)
            if (!queue[handed].empty()) listing.Queue(ListingPattern(queue[handed]));
        try {
            state = kWalkTakingDirectory;
            // Taken off before anything can fail, so a failing directory is never retried.
            std::string directory = std::move(queue.front());
            state = kWalkDirectoryTaken;
            queue.pop_front();
            --handed;
            if (directory.empty()) {
                log.Write("The directory recursion list is empty\n");
                continue;
            }
            state = kWalkRecursing;
            if (const std::string* before = WalkedBefore(walked, directory)) {
                log.Printf("Omit '%s' (FOLDER WALKED BEFORE AS '%s')\n", directory.c_str(), before->c_str());
                continue;
            }
            log.Printf("Recursing '%s'\n", directory.c_str());
            const std::string folder = directory;
            const std::string pattern = ListingPattern(directory);
            if (directory.back() != '\\') directory.push_back('\\');
            state = kWalkListing;
            std::vector<platform::DirEntry> entries;
            const bool listed = listing.List(pattern, &entries);
            const bool isRoot = std::exchange(root, false);
            if (!listed) {
                const std::uint32_t error = platform::LastError();
                log.Printf("Failure of Windows API function FindFirstFile\tError code %lu\n",
                           static_cast<unsigned long>(error));
                // One subfolder the user may not read costs only its own files, and is told.
                if (!isRoot) {
                    if (!Unreadable(folder, error, true)) return WalkResult::DirectoryGone;
                    continue;
                }
                log.Close();
                platform::SetLastError(error);
                if (callbacks.showSystemError) callbacks.showSystemError();
                StopTimer();
                return WalkResult::ListingFailed;
            }
            state = kWalkListingEntries;
            ListOne(directory, entries);
        } catch (...) {
            log.Write(kExceptionLine);
            log.Printf("\tAn exception occurred while recursing the music directory.\tState %lu\n", state);
            log.Printf(kGetLastErrorLine, static_cast<unsigned long>(platform::LastError()));
            log.Printf("\tNumber of directories:\t%lu\n", static_cast<unsigned long>(queue.size()));
            log.Printf("\tNumber of file:\t%lu\n", static_cast<unsigned long>(files.size()));
        }
        if (Cancelled()) break;
    }
    // The last count is always shown.
    if (fileCount.TakePending()) Status(3, FormatText("Number of files %d", static_cast<int>(files.size())));
    return WalkResult::Done;
}

void UpdateRun::ListOne(const std::string& directory, const std::vector<platform::DirEntry>& entries) {
    constexpr std::uint32_t kLeftOut = platform::kAttrSystem | platform::kAttrTemporary | platform::kAttrSparse;
    for (const platform::DirEntry& entry : entries) {
        state = kEntryNext;
        if (Cancelled()) {
            log.Write(kCancelLine);
            return;
        }
        const std::uint32_t attributes = entry.attributes;
        if (entry.nameLost) {
            // Its name in '?' would open nothing: told rather than lost without a word.
            const std::string path = directory + entry.name;
            log.Printf("Omit '%s' (0x%.8X NAME OUTSIDE THE CODE PAGE)\n", path.c_str(), attributes);
            report.Skip(path, kSkippedNameLost, (attributes & platform::kAttrDirectory) != 0);
        } else if (HasRefusedNameCharacter(entry.name)) {
            // A Unix name that no Windows program can open, as Wine lists it:
            // with a backslash in it, it would even name another file.
            std::string path = directory + entry.name;
            log.Printf("Omit '%s' (0x%.8X NAME WINDOWS REFUSES)\n", path.c_str(), attributes);
            report.Skip(std::move(path), platform::kErrorInvalidName, (attributes & platform::kAttrDirectory) != 0);
        } else if (attributes & platform::kAttrDirectory) {
            if (entry.name != "." && entry.name != "..") {
                state = kEntrySubdirectory;
                std::string path = directory + entry.name;
                // Its listing pattern (path, "\" and "*.*") must fit.
                if (platform::PathTooLong(path + "\\*.*")) {
                    log.Printf("Omit '%s' (0x%.8X PATH TOO LONG)\n", path.c_str(), attributes);
                    report.Skip(std::move(path), kSkippedTooLong, true);
                } else {
                    queue.push_back(std::move(path));
                }
            }
        } else if (attributes & kLeftOut) {
            std::string path = directory + entry.name;
            log.Printf("Omit '%s' (0x%.8X", path.c_str(), attributes);
            if (attributes & platform::kAttrSystem) log.Write(" SYSTEM FILE");
            if (attributes & platform::kAttrTemporary) log.Write(" TEMP FILE");
            if (attributes & platform::kAttrSparse) log.Write(" SPARSE FILE");
            log.Write(")\n");
        } else {
            std::string path = directory + entry.name;
            if (platform::PathTooLong(path)) {
                log.Printf("Omit '%s' (0x%.8X PATH TOO LONG)\n", path.c_str(), attributes);
                report.Skip(std::move(path), kSkippedTooLong, false);
            } else {
                state = kEntryAddingFile;
                files.push_back({std::move(path), entry.lastWriteTime, entry.size});
                state = kEntryCountingFiles;
                if (fileCount.Due()) Status(3, FormatText("Number of files %d", static_cast<int>(files.size())));
                log.Printf("'%s' (0x%.8X)\n", files.back().path.c_str(), attributes);
            }
        }
        state = kEntryDone;
    }
}

void UpdateRun::Examine(const FoundFile& found, AheadFile& into, const UserPrompts& user,
                        unsigned long& step) const {
    const std::string& path = found.path;
    // Retagging keeps the size; a write since the last update shows it.
    const bool rewritten = settings.LastUpdated != 0 && found.lastWriteTime > settings.LastUpdated;
    // Records read under other tag forms would keep the old values.
    const bool reusable = !rewritten && !ImageTagFormsChanged(settings);
    auto known = current.find(path);
    // A tune the image describes at the size the listing gave needs no size
    // query: the file is only opened, to see that it still can be.
    const bool listedAsKnown = reusable && known != current.end() &&
                               known->second->size == static_cast<std::uint32_t>(found.size);
    step = kFileOpening;
    std::uint64_t size = found.size;
    ScopedFile file(listedAsKnown ? platform::OpenForSharedRead(path) : platform::OpenForSharedRead(path, &size));
    if (!file.handle) {
        into.openError = platform::LastError();
        into.tooLong = platform::FailedForLength(into.openError, path);
        return;
    }
    step = kFileSizing;  // opened and sized at once
    into.opened = true;
    into.size = static_cast<std::uint32_t>(size);
    step = kFileLookingUp;
    if (known != current.end() && reusable && known->second->size == into.size) {
        into.reuse = known->second;
    } else {
        step = kFileMakingRecord;
        into.record.path = path;
        into.record.size = into.size;
        step = kFileReading;
        into.recognised = callbacks.recognise && callbacks.recognise(file.handle, into.record, user);
    }
}

void UpdateRun::ProcessOne(const FoundFile& found, bool shown, AheadFile* ahead) {
    const std::string& path = found.path;
    try {
        state = kFileOpening;
        if (shown) Status(0, TitleFromPath(path));
        AheadFile own;
        if (ahead && !ahead->onWorker) {
            // As the helper left it, for the failure report below.
            platform::SetLastError(ahead->lastError);
        } else {
            Examine(found, own, callbacks.user, state);
            ahead = &own;
        }
        if (ahead->tooLong) {
            // Listed, but too long for the system to open: counted, not lost without a word.
            log.Printf("Omit '%s' (PATH TOO LONG)\n", path.c_str());
            report.Skip(path, kSkippedTooLong, false);
        } else if (!ahead->opened) {
            Unreadable(path, ahead->openError, false);
        }
        if (!ahead->opened) return;
        TuneRecord record;
        bool recognised = false;
        if (ahead->reuse) {
            state = kFileReusing;
            record = *ahead->reuse;
            // Without preserved selections the manual selections start
            // empty, so no tune may keep a tick either.
            if (settings.MaintainSelections != 1) record.selected = 0;
            log.Printf("'%s' found in current image\n", path.c_str());
            recognised = true;
        } else {
            state = kFileReading;
            record = std::move(ahead->record);
            recognised = ahead->recognised;
            if (!recognised) log.Printf("Didn't recognize '%s'\n", path.c_str());
        }
        if (recognised) {
            state = kFileRecognised;
            // The values in place: most files count under a name seen before.
            if (auto genre = record.tags.find(kTagGenre); genre != record.tags.end()) {
                state = kFileGenreFound;
                newGenres.Count(genre->second, state, kFileGenreSearch, kFileGenreAppend);
            }
            state = kFileArtist;
            if (auto artist = record.tags.find(kTagArtist); artist != record.tags.end()) {
                state = kFileArtistFound;
                newArtists.Count(artist->second, state, kFileArtistSearch, kFileArtistAppend);
                state = kFileArtistCounted;
            }
            log.Printf("'%s' (%s)\n", path.c_str(), record.TypeName());
            state = kFileAppending;
            newTunes.push_back(std::move(record));
        }
        state = kFileClosed;
    } catch (...) {
        const std::uint32_t error = platform::LastError();
        log.Write(kExceptionLine);
        log.Printf("\tAn exception occurred while processing the music files\tState %lu\n", state);
        log.Printf(kGetLastErrorLine, static_cast<unsigned long>(error));
        log.Printf("\tNumber of files processed:\t%lu\n", processed);
        log.Printf("\tNumber of items in music list:\t%lu\n", static_cast<unsigned long>(newTunes.size()));
        log.Printf("\tNumber of items in genre list:\t%lu\n", static_cast<unsigned long>(newGenres.list.size()));
        log.Printf("\tNumber of items in artist list:\t%lu\n", static_cast<unsigned long>(newArtists.list.size()));
        log.Printf("\tCurrent file:\t%s\n", path.c_str());
    }
}

void UpdateRun::ShowProgress() const {
    Status(3, progressText);
    if (callbacks.setProgressPos) callbacks.setProgressPos(static_cast<std::uint32_t>(processed));
}

void UpdateRun::Process(const TuneList& basis) {
    current = IndexByPath(basis);
    const unsigned long found = static_cast<unsigned long>(files.size());
    const FoundFile* last = nullptr;
    // The helpers examine the files ahead; everything the user or the log
    // sees happens here, in the files' order.
    ReadAhead ahead(
        files.size(), callbacks.readAheadHelpers.value_or(DefaultReadAheadHelpers()),
        [this](std::size_t index, AheadFile& into, const UserPrompts& user) {
            unsigned long step = 0;
            Examine(files[index], into, user, step);
        },
        cancel);
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (Cancelled() || gone) break;
        const FoundFile& file = files[index];
        const bool shown = fileShown.Due();
        ProcessOne(file, shown, ahead.Take(index));
        last = &file;
        ++processed;
        if (shown) {
            progressText = FormatText("Processed %lu / %lu", processed, found);
            ShowProgress();
        }
    }
    if (last) progressText = FormatText("Processed %lu / %lu", processed, found);
    ahead.Stop();
    // The newest title and count are always shown.
    if (last && fileShown.TakePending()) {
        Status(0, TitleFromPath(last->path));
        ShowProgress();
    }
    PlaceNewTunes(basis);
    current.clear();  // it points into the basis, which is the worker's
    log.Printf("\n\nNumber of music files (%lu)\n", static_cast<unsigned long>(newTunes.size()));
    log.Write("\n\nDestroying progress bar\n");
    if (callbacks.hideProgressBar) callbacks.hideProgressBar(UpdateLayout::Settle);
    Status(3, "");
}

void UpdateRun::PlaceNewTunes(const TuneList& basis) {
    std::unordered_map<const TuneRecord*, std::size_t> placeOf;
    placeOf.reserve(basis.size());
    for (const TuneRecord& tune : basis) placeOf.emplace(&tune, placeOf.size());
    std::vector<std::size_t>& places = result->basisPlaces;
    places.reserve(newTunes.size());
    for (const TuneRecord& tune : newTunes) {
        auto found = current.find(tune.path);
        places.push_back(found != current.end() ? placeOf[found->second] : UpdateResult::kNoPlace);
    }
    result->basisLength = basis.size();
}

std::unique_ptr<UpdateResult> UpdateRun::TakeResult() {
    result->genres.splice(result->genres.end(), newGenres.list);
    result->artists.splice(result->artists.end(), newArtists.list);
    newGenres.byName.clear();
    newArtists.byName.clear();
    return std::move(result);
}

namespace {

// The ticks as they are now: the user may have changed them during the walk.
void CarryTunesTicks(UpdateResult& result, LibraryImage& image) {
    TuneList& newTunes = result.tunes;
    std::vector<const TuneRecord*> now;
    now.reserve(image.tunes.size());
    for (const TuneRecord& tune : image.tunes) now.push_back(&tune);
    if (now.size() == result.basisLength && result.basisPlaces.size() == newTunes.size()) {
        auto place = result.basisPlaces.begin();
        for (TuneRecord& tune : newTunes) {
            if (*place != UpdateResult::kNoPlace) tune.selected = now[*place]->selected;
            ++place;
        }
        return;
    }
    // The image changed its tunes meanwhile: they are found by path.
    const PathIndex byPath = IndexByPath(image.tunes);
    for (TuneRecord& tune : newTunes) {
        auto found = byPath.find(tune.path);
        if (found != byPath.end()) tune.selected = found->second->selected;
    }
}

// Carries the ticks of `old` over to the entries of the same name in
// `fresh`, then makes `fresh` the list.
void PreserveIndexListState(IndexList& old, IndexList& fresh) {
    {
        const auto byName = IndexByName(old);
        for (IndexEntry& entry : fresh) {
            auto found = byName.find(entry.name);
            if (found != byName.end()) entry.ticked = found->second->ticked;
        }
    }
    old.clear();
    old.splice(old.end(), fresh);
}

void Merge(UpdateResult& result, const UpdateSwapSink& sink, LibraryImage& image) {
    const Settings& settings = result.settings;
    DiagnosticLog& log = result.log;
    LibraryImage& replaced = result.replaced;
    if (settings.MaintainSelections == 1) {
        Status(sink, 0, kPreservingText);
        log.Write("Preserving audio list state\n");
        Stage(log, "PreserveAudioListState", [&] {
            CarryTunesTicks(result, image);
            image.manualSelections.clear();
            replaced.tunes.splice(replaced.tunes.end(), image.tunes);
            image.tunes.splice(image.tunes.end(), result.tunes);
            SelectFlaggedTunes(image);
        });
        log.Write("Preserving genre list state\n");
        Stage(log, "PreserveIndexListState(genres)", [&] {
            // A folded genre has no entry of its own: the aggregate's tick
            // governed it, and the aggregation stage folds it again.
            const IndexEntry* aggregate =
                settings.EnableAggregation == 1 ? FindEntry(image.genres, settings.DefaultAggregateName) : nullptr;
            if (aggregate) {
                const auto folded = IndexByName(image.aggregateMembers);
                const auto own = IndexByName(image.genres);
                for (IndexEntry& entry : result.genres)
                    if (!own.count(entry.name) && folded.count(entry.name)) entry.ticked = aggregate->ticked;
            }
            PreserveIndexListState(image.genres, result.genres);
        });
        log.Write("Preserving artist list state\n");
        Stage(log, "PreserveIndexListState(artists)", [&] { PreserveIndexListState(image.artists, result.artists); });
    } else {
        log.Write("Cleaning up\n");
        Stage(log, "CleanUp", [&] {
            image.manualSelections.clear();
            replaced.tunes.splice(replaced.tunes.end(), image.tunes);
            ClearImage(image);
        });
        log.Write("Splicing data lists\n");
        log.Write("Splicing audio list\n");
        image.tunes.splice(image.tunes.end(), result.tunes);
        log.Write("Splicing genre list\n");
        image.genres.splice(image.genres.end(), result.genres);
        log.Write("Splicing artist list\n");
        image.artists.splice(image.artists.end(), result.artists);
    }
}

// The rows of the lists are made again from the final image once the swap
// is done; the stage's text and log line keep their place.
void Refresh(UpdateResult& result, const UpdateSwapSink& sink, LibraryImage& image) {
    const Settings& settings = result.settings;
    DiagnosticLog& log = result.log;
    Status(sink, 0, kLoadingTunesText);
    log.Write("Loading the tunes listview control\n");
    if (settings.EnableAggregation == 1) {
        Status(sink, 0, kAggregatingText);
        log.Write("Aggregating genre\n");
        // The rows are made afresh, so what the fold means for them is not needed.
        Stage(log, "EnableAggregation",
              [&] { AggregateGenres(image, settings, 1, settings.AggregateSize, settings.DefaultAggregateName); });
    } else {
        Status(sink, 0, kSortingGenreText);
        log.Write("Sorting genre\n");
        Stage(log, "SortGenre", [&] { SortGenres(image); });
    }
    Status(sink, 0, kSortingArtistsText);
    log.Write("Sorting artists\n");
    Stage(log, "SortArtist", [&] { SortArtists(image); });
}

// After the log is closed: whether it was written whole, and part 0 says
// how many paths could not be read; the box is the caller's (UpdateReportText).
void EndStatus(const UpdateResult& result, UpdateReport& report, const UpdateSwapSink& sink) {
    report.logFailure = result.log.Failure();
    if (const std::string skipped = SkippedStatusText(report); !skipped.empty()) Status(sink, 0, skipped);
}

void Finish(UpdateResult& result, UpdateReport& report, const UpdateSwapSink& sink) {
    DiagnosticLog& log = result.log;
    Status(sink, 0, kDoneText);
    log.Write("Updating the image last update time\n");
    const std::uint64_t now = sink.systemTime ? sink.systemTime() : platform::SystemTimeAsFileTime();
    if (sink.writeSettingTime) sink.writeSettingTime(kLastUpdatedName, now);
    if (sink.storeImageTagForms) sink.storeImageTagForms(result.settings.ReadModernTags);
    StopTimer(sink);
    Status(sink, 1, result.progressText);
    // Every path that could not be read goes to the log, even without LogLibrary.
    LogSkipped(report, log);
    log.Write("\n\nDone!\n");
    log.Close();
    EndStatus(result, report, sink);
}

// A folder that holds no audio while the image holds tunes is most often a
// drive not mounted or a card not inserted: replacing the image would lose
// every tick and manual selection, so the image stays as it was.
UpdateOutcome NothingFound(UpdateResult& result, UpdateReport& report, const UpdateSwapSink& sink) {
    StopTimer(sink);
    Status(sink, 0, kNothingFoundStatusText);
    Status(sink, 1, result.progressText);
    result.log.Printf("No audio files were found under %s; the library image is kept as it was\n",
                      result.settings.MusicDirectory.c_str());
    LogSkipped(report, result.log);
    result.log.Close();
    EndStatus(result, report, sink);
    return UpdateOutcome::NothingFound;
}

// A cancelled update leaves the image, its ticks and LastUpdated as they
// were: half a walk is no picture of the collection. The walk and the swap
// both end a cancelled update here.
UpdateOutcome Cancel(DiagnosticLog& log, const UpdateSwapSink& sink) {
    StopTimer(sink);
    Status(sink, 0, kCancelledText);
    log.Write(kCancelledLine);
    log.Close();
    return UpdateOutcome::Cancelled;
}

}  // namespace

// The music directory went away during the walk or the reading: what was
// read is no picture of the collection, so the image, its ticks and
// LastUpdated stay as they were, and the user is told.
UpdateOutcome UpdateRun::DirectoryGone() {
    StopTimer();
    if (callbacks.hideProgressBar) callbacks.hideProgressBar(UpdateLayout::Settle);
    Status(3, "");
    Status(0, kDirectoryGoneStatusText);
    log.Printf("The music directory %s could no longer be read (Error code %lu); the library image is kept as it "
               "was\n",
               settings.MusicDirectory.c_str(), static_cast<unsigned long>(report.goneError));
    log.Close();
    report.directoryGone = true;
    return UpdateOutcome::DirectoryGone;
}

UpdateSwapSink SwapSinkOf(const UpdateCallbacks& callbacks) {
    UpdateSwapSink sink;
    sink.setStatusText = callbacks.setStatusText;
    sink.stopTimer = callbacks.stopTimer;
    sink.writeSettingTime = callbacks.writeSettingTime;
    sink.storeImageTagForms = callbacks.storeImageTagForms;
    sink.systemTime = callbacks.systemTime;
    return sink;
}

UpdateHandover::UpdateHandover() = default;
UpdateHandover::UpdateHandover(UpdateHandover&&) noexcept = default;
UpdateHandover& UpdateHandover::operator=(UpdateHandover&&) noexcept = default;
UpdateHandover::~UpdateHandover() = default;

UpdateHandover ReadMusicDirectory(const Settings& settings, const TuneList& basis,
                                  const std::atomic<std::uint8_t>& cancelRequested, const UpdateCallbacks& callbacks,
                                  const std::string& logDirectory) {
    UpdateHandover handover;
    UpdateRun run(settings, cancelRequested, callbacks);
    run.fileCount.clock = callbacks.statusClock;
    run.fileShown.clock = callbacks.statusClock;
    if (settings.LogLibrary != 0) run.log.Open(logDirectory + kLogFileName);

    // Only lists that were read in full wait to be swapped in; the log of
    // any other run closes with it.
    auto ended = [&handover, &run](UpdateOutcome outcome) {
        handover.outcome = outcome;
        // Only a music directory gone is told at the end of an update that did not read it all.
        if (outcome == UpdateOutcome::DirectoryGone) handover.report = std::move(run.report);
        return std::move(handover);
    };

    if (settings.MusicDirectory.empty()) {
        run.log.Write(kNoDirectoryLine);
        return ended(UpdateOutcome::NoMusicDirectory);
    }

    run.Status(0, kDeterminingText);
    run.log.Write(kDeterminingLine);
    for (int part = 1; part <= 3; ++part) run.Status(part, "");
    if (callbacks.setStatusParts) callbacks.setStatusParts(UpdateLayout::Scan);
    const std::uint32_t start = callbacks.tickCount ? callbacks.tickCount() : platform::TickCount();
    if (callbacks.startTimer) callbacks.startTimer(start);
    run.Status(1, kElapsedZeroText);

    run.report.musicDirectory = settings.MusicDirectory;
    run.report.logPath = logDirectory + kLogFileName;
    const WalkResult walked = run.Walk();
    if (walked == WalkResult::ListingFailed) return ended(UpdateOutcome::ListingFailed);
    if (walked == WalkResult::DirectoryGone) return ended(run.DirectoryGone());
    if (run.Cancelled()) return ended(Cancel(run.log, SwapSinkOf(callbacks)));

    const unsigned long found = static_cast<unsigned long>(run.files.size());
    run.log.Printf("\n\nNumber of file found under %s (%lu)\n\n", settings.MusicDirectory.c_str(), found);
    run.progressText = FormatText("Number of files in directory %d", static_cast<int>(found));
    run.Status(0, run.progressText);
    if (callbacks.showProgressBar) callbacks.showProgressBar(UpdateLayout::Read, static_cast<std::uint32_t>(found));

    run.Process(basis);
    if (run.gone) return ended(run.DirectoryGone());
    if (run.Cancelled()) return ended(Cancel(run.log, SwapSinkOf(callbacks)));
    handover.outcome = UpdateOutcome::Finished;
    handover.report = std::move(run.report);
    handover.result = run.TakeResult();
    return handover;
}

UpdateOutcome SwapInUpdate(UpdateHandover& handover, LibraryImage& image,
                           const std::atomic<std::uint8_t>& cancelRequested, const UpdateSwapSink& sink) {
    std::unique_ptr<UpdateResult> result = std::move(handover.result);
    if (!result) return handover.outcome;
    // A cancel that came while the lists were on their way still counts.
    if (cancelRequested.load() != 0) {
        handover.report = UpdateReport();  // a cancelled update tells nothing more
        return handover.outcome = Cancel(result->log, sink);
    }
    if (result->tunes.empty() && !image.tunes.empty())
        return handover.outcome = NothingFound(*result, handover.report, sink);
    Merge(*result, sink, image);
    Refresh(*result, sink, image);
    Finish(*result, handover.report, sink);
    handover.result = std::move(result);
    return handover.outcome = UpdateOutcome::Finished;
}

UpdateOutcome UpdateLibraryImage(const Settings& settings, LibraryImage& image,
                                 const std::atomic<std::uint8_t>& cancelRequested, const UpdateCallbacks& callbacks,
                                 const std::string& logDirectory, UpdateReport* report) {
    UpdateHandover handover = ReadMusicDirectory(settings, image.tunes, cancelRequested, callbacks, logDirectory);
    const UpdateOutcome outcome = SwapInUpdate(handover, image, cancelRequested, SwapSinkOf(callbacks));
    if (report) *report = std::move(handover.report);
    return outcome;
}
