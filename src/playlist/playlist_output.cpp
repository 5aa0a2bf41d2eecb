// Writing a playlist file from a selection (see playlist_output.h).
#include "playlist/playlist_output.h"

#include <cinttypes>
#include <cstdio>

#include "base/format_text.h"
#include "base/scoped_file.h"
#include "base/status_texts.h"
#include "platform/disk_space.h"
#include "platform/path_length.h"
#include "playlist/device_names.h"
#include "playlist/playlist_lines.h"
#include "playlist/steered_picks.h"

namespace {

// A refusal of a path that does not fit: told, and answered with the
// system's code for a name that is too long.
std::uint32_t RefuseLongPath(const UserPrompts& user, const std::string& text) {
    // The warning comes first so that nothing done while showing it can replace the error code set
    // after it.
    Warn(user, text);
    platform::SetLastError(platform::kErrorFilenameTooLong);
    return platform::kErrorFilenameTooLong;
}

void SetStatus(const PlaylistCallbacks& callbacks, int part, const std::string& text) {
    if (callbacks.setStatusText) callbacks.setStatusText(part, text);
}

std::string SizeLine(std::uint64_t size) {
    char buffer[96];
    // KBytes start at 102400, not at 1024: 50000 is shown as 50000 (Bytes), 102400 as 100.0
    // (KBytes).
    if (size >= 1073741824u)
        std::snprintf(buffer, sizeof buffer, "%0.1f (GBytes) Total Size\r\n", static_cast<double>(size) / 1073741824.0);
    else if (size >= 1048576u)
        std::snprintf(buffer, sizeof buffer, "%0.1f (MBytes) Total Size\r\n", static_cast<double>(size) / 1048576.0);
    else if (size >= 102400u)
        std::snprintf(buffer, sizeof buffer, "%0.1f (KBytes) Total Size\r\n", static_cast<double>(size) / 1024.0);
    else
        std::snprintf(buffer, sizeof buffer, "%" PRId64 " (Bytes) Total Size\r\n", static_cast<std::int64_t>(size));
    return buffer;
}

std::string_view WithoutTrailingBackslashes(std::string_view path) {
    while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return path;
}

// The name the tune's copy gets in this run, taken at its first entry.
// Called once for each entry, in playlist order.
const std::string& CopyNameOf(CopyNames& names, const TuneRecord& tune) {
    // The counter rises before the lookup, so a repeated tune uses up a position too: when entries
    // 1 and 2 are the same tune, the next new tune is named as entry 3.
    ++names.entries;
    auto known = names.given.find(&tune);
    if (known != names.given.end()) return known->second;
    std::string fileName = names.deviceNames
                               ? DeviceCopyName(names.entries, names.count, tune, names.folderCharacters)
                               : FileNameOf(tune.path);
    std::string name = fileName;
    // Each candidate is built from the unnumbered name, so a third tune called a.mp3 becomes a
    // (3).mp3 and not a (2) (3).mp3.
    for (std::uint32_t n = 2; names.taken.count(name) != 0; ++n) name = NumberedFileName(fileName, n);
    names.taken.insert(name);
    return names.given.emplace(&tune, std::move(name)).first->second;
}

// Whether a line of the playlist will hold a character outside ASCII: the
// name of a copied tune (the numbers added to it are ASCII), the path line,
// or the title line.
bool NeedsUtf8(const Selection& selection, const Settings& settings, const std::string& playlistDirectory,
               const CopyNames& names) {
    // This has to be known before the file is created, since the encoding holds for every line of
    // it. Names are only probed here: nothing is taken and no entry is counted, so the real naming
    // still starts at entry 1.
    for (const TuneRecord* tune : selection.chosen) {
        const std::string line =
            settings.CopyTunes != 1 ? PathLine(tune->path, settings, playlistDirectory)
            : names.deviceNames     ? DeviceCopyName(1, names.count, *tune, names.folderCharacters)
                                    : FileNameOf(tune->path);
        if (HoldsNonAscii(line) || (settings.ExtendedM3U == 1 && HoldsNonAscii(ExtInfLine(*tune)))) return true;
    }
    return false;
}

// Writes the title line when asked for, then the path line.
bool WriteEntryLines(PlaylistFile& file, const TuneRecord& tune, const Settings& settings, const std::string& line) {
    if (settings.ExtendedM3U == 1 && !file.WriteLine(ExtInfLine(tune))) return false;
    return file.WriteLine(line);
}

// With device names, before anything is written: whether the copies fit, and
// when they do not, the user's choice of copying only what fits (true, with
// the room set) or stopping (false). A volume that cannot be asked is not
// checked: a copy that runs out of room is told as it fails.
bool RoomForCopiesAgreed(const Selection& selection, const std::string& directory, const PlaylistPrompts& prompts,
                         CopyNames& names) {
    platform::DiskSpace space;
    if (!platform::DiskSpaceOf(directory, &space)) return true;
    const std::uint64_t needed = RoomForCopies(selection.chosen, space.clusterBytes);
    if (needed <= space.freeBytes) return true;
    if (!AskYesNo(prompts.panel, NoRoomQuestion(needed, space.freeBytes, directory))) return false;
    // The playlist file's own room is held back from what the copies may take.
    const std::uint64_t playlistRoom = PlaylistFileRoom(selection.chosen.size(), space.clusterBytes);
    names.room.limited = true;
    names.room.clusterBytes = space.clusterBytes;
    // With 1000000 bytes free and 4096 held back, the copies may take 995904. When the reserve is
    // as large as the free space the room is 0; a plain unsigned subtraction could wrap round to a
    // huge one.
    names.room.left = space.freeBytes > playlistRoom ? space.freeBytes - playlistRoom : 0;
    return true;
}

}  // namespace

bool LiesInPlaylistDirectory(const std::string& path, const std::string& playlistDirectory) {
    std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) return false;
    std::string_view directory = WithoutTrailingBackslashes(std::string_view(path).substr(0, slash));
    return !directory.empty() && EqualIgnoringAsciiCase(directory, WithoutTrailingBackslashes(playlistDirectory));
}

void ReserveNamesInPlace(CopyNames& names, const std::vector<const TuneRecord*>& chosen,
                         const std::string& playlistDirectory) {
    // Tunes already in the playlist directory claim their present names before the other copies
    // are named. With C:\Lists\a.mp3 chosen, D:\Rock\a.mp3 is then copied as a (2).mp3, even if it
    // is listed first, and does not replace the tune that is there. A tune that already has a name
    // is skipped, so repeats in the list do no harm.
    for (const TuneRecord* tune : chosen) {
        if (names.given.count(tune) != 0 || !LiesInPlaylistDirectory(tune->path, playlistDirectory)) continue;
        std::string name = FileNameOf(tune->path);
        names.taken.insert(name);
        names.given.emplace(tune, std::move(name));
    }
}

std::string NumberedFileName(const std::string& fileName, std::uint32_t n) {
    // The number goes before the last dot: live.take.mp3 with 2 gives live.take (2).mp3. A name
    // without a dot gets it at the end.
    std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos) dot = fileName.size();
    return fileName.substr(0, dot) + " (" + std::to_string(n) + ")" + fileName.substr(dot);
}

std::string PlaylistPath(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '\\') return directory + name;
    return directory + "\\" + name;
}

std::string CopyDestination(const std::string& directory, const std::string& fileName) {
    return directory + "\\" + fileName;
}

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RelativeLine(const std::string& path, const std::string& musicDirectory) {
    const std::size_t length = musicDirectory.size();
    // Under the directory: its text, then a separator (its own trailing
    // backslash or the path's next character), then at least one character.
    bool under = length != 0 && path.size() > length && path.compare(0, length, musicDirectory) == 0 &&
                 (musicDirectory.back() == '\\' || path[length] == '\\');
    if (!under) return path;
    std::size_t start = path[length] == '\\' ? length + 1 : length;
    // A path made of just the directory and its separator would otherwise give an empty line.
    if (start >= path.size()) return path;
    return path.substr(start);
}

std::string PathLine(const std::string& path, const Settings& settings, const std::string& playlistDirectory) {
    if (settings.RelativePaths != 1) return path;
    // Both helpers hand the path back unchanged when it cannot be made relative; the comparison
    // below relies on this to tell a relative line from a full one.
    std::string line = settings.RelativeTo == kRelativeToPlaylistFolder ? PathFromFolder(path, playlistDirectory)
                                                                       : RelativeLine(path, settings.MusicDirectory);
    // A path that stays full (another drive) keeps its backslashes.
    if (line != path && settings.ForwardSlashes == 1) line = WithForwardSlashes(std::move(line));
    return line;
}

bool AsksRelativeTo(const Settings& settings, const std::string& playlistDirectory) {
    return settings.CopyTunes != 1 && settings.RelativePaths == 1 &&
           settings.RelativeTo == kRelativeToMusicDirectory && !settings.MusicDirectory.empty() &&
           !FolderLiesUnder(playlistDirectory, settings.MusicDirectory);
}

std::string PlaylistSummary(const std::string& name, std::uint32_t count, std::uint64_t totalSize,
                            std::uint64_t totalDuration, const std::string& optionLines) {
    char songs[32];
    std::snprintf(songs, sizeof songs, "%d Songs\r\n", static_cast<int>(count));
    char duration[64];
    // 3725 seconds give 01:02:05. The hours are not wrapped into days: 360000 seconds give
    // 100:00:00.
    std::snprintf(duration, sizeof duration, "Duration %02" PRIu64 ":%02" PRIu64 ":%02" PRIu64 "\r\n",
                  totalDuration / 3600, totalDuration % 3600 / 60, totalDuration % 60);
    return "Last Playlist Created: " + name + "\r\n\n" + "Playlist Contained:\r\n" + songs + SizeLine(totalSize) +
           duration + optionLines + "\n";
}

std::string OptionSummaryLines(const Settings& settings, std::uint64_t writtenSize, std::uint64_t writtenDuration,
                               std::uint32_t usedAgain, std::uint32_t sameArtistNeighbours) {
    std::string lines;
    char text[96];
    const std::uint64_t limit = settings.PlaylistMode == kPlaylistModeSize ? settings.MaxSize : settings.MaxDuration;
    if (KeepsLimit(settings) && limit != 0) {
        const std::uint64_t total = settings.PlaylistMode == kPlaylistModeSize ? writtenSize : writtenDuration;
        // In tenths of a percent, rounded down; a total is at most a few
        // million times 2^32, so the product stays within 64 bits.
        const std::uint64_t tenths = total >= limit ? 1000 : total * 1000 / limit;
        std::snprintf(text, sizeof text, "%" PRIu64 ".%" PRIu64 "%% of the limit\r\n", tenths / 10, tenths % 10);
        lines += text;
    }
    if (usedAgain != 0) {
        std::snprintf(text, sizeof text, "%lu %s of recent playlists used again\r\n",
                      static_cast<unsigned long>(usedAgain), usedAgain == 1 ? "song" : "songs");
        lines += text;
    }
    if (sameArtistNeighbours != 0) {
        std::snprintf(text, sizeof text, "%lu %s by the same artist\r\n",
                      static_cast<unsigned long>(sameArtistNeighbours),
                      sameArtistNeighbours == 1 ? "pair of neighbours" : "pairs of neighbours");
        lines += text;
    }
    return lines;
}

std::uint32_t CopyTuneFile(const std::string& path, const std::string& playlistDirectory,
                           const std::string& fileName, const UserPrompts& user,
                           const std::atomic<std::uint8_t>* cancel) {
    std::string destination = CopyDestination(playlistDirectory, fileName);
    if (platform::PathCharacters(destination) > platform::kMaxPathLength)
        return RefuseLongPath(user, "The copy destination '" + destination +
                                              "'\nis longer than 259 characters.\n\n"
                                              "The song cannot be copied and no further songs will be written "
                                              "to the playlist.");
    // A copy cut off half way (a full disk, a cancel) is removed by the seam and must not pass for the
    // tune; one that fails to start leaves a file there before (an earlier playlist's copy, or the tune
    // itself under another spelling of its folder) untouched.
    platform::CopyGoOn goOn;
    // The flag is read anew at each call, so a cancel set by another thread during a long copy is
    // noticed at the next one.
    if (cancel) goOn = [cancel](std::uint64_t) { return cancel->load() == 0; };
    if (!platform::CopyFileInPieces(path, destination, goOn)) {
        // A cancel is passed on without a box, and CopyNextEntry turns it into CopyEnd::Cancelled.
        // Other failures are reported right here, so the callers pass the code on and do not
        // report it again.
        if (platform::LastError() == platform::kErrorRequestAborted) return platform::kErrorRequestAborted;
        return ReportLastError(user);
    }
    return 0;
}

std::uint32_t WritePlaylistEntry(const TuneRecord& tune, PlaylistFile& file, const std::string& playlistDirectory,
                                 const Settings& settings, const PlaylistPrompts& prompts,
                                 const PlaylistCallbacks& callbacks, CopyNames& names) {
    if (settings.CopyTunes == 1) {
        // This has to be read before the calls below: both ReserveNamesInPlace and CopyNameOf add
        // the tune to names.given, after which a new tune would look copied and its file would
        // never be made.
        const bool copiedBefore = names.given.count(&tune) != 0;
        const bool inPlace = LiesInPlaylistDirectory(tune.path, playlistDirectory);
        // Reserving first makes CopyNameOf return the name the file already has. Otherwise it
        // could hand out a device name or a numbered one, and the playlist would list a file that
        // does not exist.
        if (inPlace && !copiedBefore) ReserveNamesInPlace(names, {&tune}, playlistDirectory);
        const std::string name = CopyNameOf(names, tune);
        // A copy onto itself would be pointless, and one made before is there.
        if (!copiedBefore && !inPlace) {
            // Asked before the status text and the copy, so a tune that does not fit leaves no
            // file behind. No box is shown: CopyNextEntry takes this code together with
            // names.room.ranOut as an ordinary end of the playlist.
            if (!TakeRoom(names.room, tune.size)) {
                platform::SetLastError(platform::kErrorDiskFull);
                return platform::kErrorDiskFull;
            }
            SetStatus(callbacks, 0, "Copying '" + FileNameOf(tune.path) + "'");
            if (std::uint32_t error =
                    CopyTuneFile(tune.path, playlistDirectory, name, prompts.mainWindow, callbacks.cancel))
                return error;
        }
        // Listed only once its copy is whole.
        if (!WriteEntryLines(file, tune, settings, name) || !file.Flush()) return ReportLastError(prompts.panel);
        return 0;
    }
    const std::string line = PathLine(tune.path, settings, playlistDirectory);
    // With RelativePaths on, the limit also applies to a line that came back as a full path. With
    // it off, paths are written at whatever length they have.
    if (settings.RelativePaths == 1 && platform::PathCharacters(line) > platform::kMaxPathLength)
        return RefuseLongPath(prompts.panel, "The relative path '" + line +
                                                 "'\nis longer than 259 characters.\n\n"
                                                 "No further songs will be written to the playlist.");
    // Unlike the copying branch, this one does not flush after each entry, so a write error may
    // show at a later entry or when the file is closed.
    if (!WriteEntryLines(file, tune, settings, line)) return ReportLastError(prompts.panel);
    return 0;
}

// Refusals and questions come before the file is created, because creating it truncates an
// existing playlist. Answering No to creating the directory, to overwriting or to copying only
// what fits returns 0, so 0 means that no error occurred, not that a playlist was written. The
// selection is made before the room is checked and the encoding chosen, as both depend on the
// tunes in it. With CopyTunes on, the writing is left to a PlaylistCopy; otherwise the entries are
// written here.
std::uint32_t GeneratePlaylist(const PlaylistPrompts& prompts, const std::string& playlistName,
                               const std::vector<const TuneRecord*>& rows, const SelectionList& manualSelections,
                               Settings& settings, const PlaylistCallbacks& callbacks,
                               const std::string& imageDirectory, std::unique_ptr<PlaylistCopy>* copyToRun) {
    if (HasRefusedNameCharacter(playlistName)) {
        Warn(prompts.panel, FormatText(kRefusedNameText, playlistName.c_str(), kRefusedNameCharacters));
        platform::SetLastError(platform::kErrorInvalidName);
        return platform::kErrorInvalidName;
    }
    const std::string name = WithPlaylistExtension(playlistName);
    std::string directory = settings.PlaylistDirectory;
    if (directory.empty()) {
        directory = platform::ExecutableDirectory();
    } else if (!platform::IsDirectory(directory)) {
        if (!AskYesNo(prompts.panel, "The specified path '" + directory +
                                    "' does not exist.\n\nWould you like to create it?"))
            return 0;
        if (!platform::CreateDirectoryAt(directory)) return ReportLastError(prompts.panel);
    }

    std::string path = PlaylistPath(directory, name);
    if (platform::PathCharacters(path) > platform::kMaxPathLength)
        return RefuseLongPath(prompts.panel, "The playlist path '" + path +
                                                 "'\nis longer than 259 characters.\n\n"
                                                 "Please choose a shorter playlist name or playlist directory.");
    // The temporary ScopedFile is gone once the condition has been evaluated, so it no longer has
    // the path open when the question is shown or when Create opens it.
    if (ScopedFile(path).handle) {
        if (!AskYesNo(prompts.panel, "The playlist file '" + path +
                                    "' already exists.\n\nWould you like to overwrite this file?"))
            return 0;
    }
    // settings is the caller's own object, so the answer outlives this call. It has to be stored
    // before NeedsUtf8 and the writing, which build their lines through PathLine.
    if (AsksRelativeTo(settings, directory))
        settings.RelativeTo =
            AskYesNo(prompts.panel,
                     FormatText(kRelativeToQuestion, directory.c_str(), settings.MusicDirectory.c_str()))
                ? kRelativeToPlaylistFolder
                : kRelativeToMusicDirectoryKept;

    std::uint32_t seed = callbacks.tickCount ? callbacks.tickCount() : platform::TickCount();
    const bool avoidRecent = settings.AvoidRecent != 0;
    RecentPlaylists recent;
    if (avoidRecent) recent = LoadRecentPlaylists(imageDirectory);
    Selection selection = SelectTunes(prompts.panel, rows, manualSelections, settings, seed, &recent);

    const bool copying = settings.CopyTunes == 1;
    CopyNames names;
    if (copying && settings.DeviceNames == 1) {
        names.deviceNames = true;
        names.count = selection.count;
        names.folderCharacters = platform::PathCharacters(directory);
        if (!RoomForCopiesAgreed(selection, directory, prompts, names)) return 0;
    }

    PlaylistFile file;
    const bool utf8File = NamesUtf8Playlist(name);
    // names must hold the device-name fields by now, since NeedsUtf8 builds sample names from
    // them. A .m3u8 name forces UTF-8 even when every line is ASCII.
    if (!file.Create(path, utf8File || NeedsUtf8(selection, settings, directory, names), !utf8File))
        return ReportLastError(prompts.panel);
    if (callbacks.playlistCreated) callbacks.playlistCreated(path);
    // The header is far below the flush threshold, so this call only gathers it and its result has
    // nothing to tell; a disk error comes out at a later flush.
    file.WriteLine(kM3uHeader);

    if (copying) {
        SetStatus(callbacks, 0, "Preparing to create playlist and copy files");
        SetStatus(callbacks, 1, "");
        SetStatus(callbacks, 2, "");
        SetStatus(callbacks, 3, "");
        if (callbacks.showProgressBar) callbacks.showProgressBar(selection.count);
    }

    OutputOrder order = StartOutputOrder(selection, settings);
    if (copying) {
        // The copy takes its own records of the tunes and the entries in order, the file and the names.
        auto copy = std::make_unique<PlaylistCopy>();
        copy->playlistName = name;
        copy->directory = directory;
        copy->settings = settings;
        std::vector<const TuneRecord*> entries;
        entries.reserve(selection.count);
        while (const TuneRecord* tune = NextOutputEntry(order, selection)) {
            entries.push_back(tune);
            // One flag is added for each entry, so fromRecent runs in step with entries and
            // CopyNextEntry can look it up by the entry's index. The range test gives false when
            // the selection holds no flag for that position.
            copy->fromRecent.push_back(order.last < selection.fromRecent.size() && selection.fromRecent[order.last]);
        }
        TakeEntries(*copy, selection.chosen, entries);
        copy->sameArtistNeighbours = order.spread ? order.sameArtistNeighbours : 0;
        copy->avoidRecent = avoidRecent;
        copy->recent = std::move(recent);
        copy->imageDirectory = imageDirectory;
        copy->names = std::move(names);
        // Names are looked up by the address of the record, so they must be reserved under the
        // copy's own records. This therefore has to follow TakeEntries; reserved under the
        // selection's pointers, they would not be found during the copy.
        ReserveNamesInPlace(copy->names, copy->entries, directory);
        copy->file = std::move(file);
        copy->progress.count = selection.count;
        // A caller that passes copyToRun becomes the owner and has to run RunPlaylistCopy and then
        // FinishPlaylistCopy; the 0 says only that the preparation succeeded. Without it, the same
        // two steps run here on the calling thread, with a cancel flag that stays 0.
        if (copyToRun) {
            *copyToRun = std::move(copy);
            return 0;
        }
        CopyProgress shown = copy->progress;
        const std::atomic<std::uint8_t> never{0};
        RunPlaylistCopy(*copy, never,
                        [&](const CopyProgress& progress) { ShowCopyProgress(progress, shown, callbacks); });
        return FinishPlaylistCopy(*copy, prompts, callbacks);
    }

    std::uint32_t result = 0;
    std::uint32_t written = 0;
    std::uint64_t writtenSize = 0, writtenDuration = 0;
    std::uint32_t usedAgain = 0;
    std::vector<std::string> writtenPaths;
    while (const TuneRecord* tune = NextOutputEntry(order, selection)) {
        result = WritePlaylistEntry(*tune, file, directory, settings, prompts, callbacks, names);
        // The entry that failed is not counted, so the totals and the summary cover just the
        // entries before it.
        if (result != 0) break;
        ++written;
        writtenSize += tune->size;
        writtenDuration += tune->duration;
        if (order.last < selection.fromRecent.size() && selection.fromRecent[order.last]) ++usedAgain;
        if (avoidRecent) writtenPaths.push_back(tune->path);
    }
    // The entries that did not fit end the playlist as its end would.
    if (names.room.ranOut) result = 0;

    // A failed write was reported where it happened; one found only now is reported here.
    bool wasFailed = file.Failed();
    // Close is called even after an earlier failure, because it also releases the handle.
    if (!file.Close() && !wasFailed) result = ReportLastError(prompts.panel);
    // A broken playlist file gets no summary; a stop at a refused line does,
    // for the entries before it.
    if (!file.Failed() && callbacks.showSummary) {
        // The neighbour count belongs to the full order, so a playlist that ended early passes 0
        // and gets no such line.
        std::string optionLines = OptionSummaryLines(
            settings, writtenSize, writtenDuration, usedAgain,
            order.spread && written == selection.chosen.size() ? order.sameArtistNeighbours : 0);
        if (names.room.ranOut) optionLines += LeftOutForRoomLine(selection.count - written);
        callbacks.showSummary(PlaylistSummary(name, written, writtenSize, writtenDuration, optionLines));
    }
    // Only a playlist written whole is one the user will hear. The history
    // is a convenience: a save that fails leaves the previous one, unsaid.
    if (avoidRecent && result == 0 && !file.Failed()) {
        AddRecentPlaylist(recent, std::move(writtenPaths), settings.AvoidRecent);
        SaveRecentPlaylists(recent, imageDirectory);
    }
    return result;
}

// ---- Copy mode's copy, entry by entry -------------------------------------

namespace {

// The boxes of one owner, held in the copy until the window's thread shows them.
struct HeldOwner {
    PlaylistCopy* copy;
    bool onPanel;
};

// The code is stored by value because the system's last error will have moved on by the time the
// box is shown; FinishPlaylistCopy sets it again just before reporting.
void HoldSystemError(void* context, std::uint32_t code) {
    auto* owner = static_cast<HeldOwner*>(context);
    owner->copy->boxes.push_back({owner->onPanel, HeldBox::Kind::SystemError, code, {}});
}

void HoldWarning(void* context, const std::string& text) {
    auto* owner = static_cast<HeldOwner*>(context);
    owner->copy->boxes.push_back({owner->onPanel, HeldBox::Kind::Warning, 0, text});
}

// The context is the address of owner itself, so owner must outlive the prompts returned.
// CopyNextEntry keeps both owners on its stack while the entry is written.
UserPrompts HeldPrompts(HeldOwner& owner) {
    UserPrompts user;
    user.context = &owner;
    user.showSystemError = HoldSystemError;
    user.warn = HoldWarning;  // the copy asks no questions
    return user;
}

void Post(const PlaylistCopy& copy, const CopyProgressSink& post) {
    if (post) post(copy.progress);
}

}  // namespace

// Gives each chosen tune one record of its own, shared by all entries that repeat it; names are
// found by record address, so a repeated tune is copied once and listed again under the same name.
// The deque matters: push_back leaves its earlier elements where they are, while a growing vector
// would move them and leave the pointers in own and entries dangling.
void TakeEntries(PlaylistCopy& copy, const std::vector<const TuneRecord*>& chosen,
                 const std::vector<const TuneRecord*>& entries) {
    std::unordered_map<const TuneRecord*, const TuneRecord*> own;
    for (const TuneRecord* tune : chosen) {
        if (own.count(tune) != 0) continue;
        copy.tunes.push_back(*tune);
        own.emplace(tune, &copy.tunes.back());
    }
    copy.entries.clear();
    copy.entries.reserve(entries.size());
    // Each entry must also be in chosen; at() throws for one that is not.
    for (const TuneRecord* tune : entries) copy.entries.push_back(own.at(tune));
}

bool CopyNextEntry(PlaylistCopy& copy, const std::atomic<std::uint8_t>& cancel, const CopyProgressSink& post) {
    if (copy.end != CopyEnd::Running) return false;
    // Tested before the cancel flag, so an empty playlist ends as Finished even when the flag is
    // already set.
    if (copy.next >= copy.entries.size()) {
        copy.end = CopyEnd::Finished;
        return false;
    }
    if (cancel.load() != 0) {
        copy.end = CopyEnd::Cancelled;
        return false;
    }
    // next moves on before the entry is written, so an entry that fails is not taken a second
    // time. From here on the current entry's index is next - 1.
    const TuneRecord& tune = *copy.entries[copy.next++];
    HeldOwner panel{&copy, true}, mainWindow{&copy, false};
    const PlaylistPrompts prompts{HeldPrompts(panel), HeldPrompts(mainWindow)};
    PlaylistCallbacks callbacks;
    // The status text goes into the progress record and out through the sink, since this may run
    // in a job, away from the window's thread. Texts for other parts are dropped; ShowCopyProgress
    // builds part 3 from the counters.
    callbacks.setStatusText = [&](int part, const std::string& text) {
        if (part != 0) return;
        copy.progress.status = text;
        ++copy.progress.statusCount;
        Post(copy, post);
    };
    callbacks.cancel = &cancel;
    const std::uint32_t result =
        WritePlaylistEntry(tune, copy.file, copy.directory, copy.settings, prompts, callbacks, copy.names);
    // This test has to stand before the general one below: a cancel is no error, so copy.result
    // stays 0 and the summary speaks of a cancel, not of a stop.
    if (result == platform::kErrorRequestAborted) {
        copy.end = CopyEnd::Cancelled;
        return false;
    }
    // The entries that do not fit end the playlist as its end would.
    if (result == platform::kErrorDiskFull && copy.names.room.ranOut) {
        // ranOut tells a playlist cut to the room agreed beforehand from a disk that filled up
        // during a copy. The second case falls through to Stopped and keeps its error code.
        copy.end = CopyEnd::Finished;
        return false;
    }
    if (result != 0) {
        copy.result = result;
        copy.end = CopyEnd::Stopped;
        return false;
    }
    // Reached only after the entry's line has been flushed, so these totals describe what the file
    // really lists.
    ++copy.written;
    copy.writtenSize += tune.size;
    copy.writtenDuration += tune.duration;
    if (copy.fromRecent[copy.next - 1]) ++copy.usedAgain;
    if (copy.avoidRecent) copy.writtenPaths.push_back(tune.path);
    ++copy.progress.processed;
    Post(copy, post);
    // The last entry settles the end at once, so the caller's loop stops without a further call.
    if (copy.next >= copy.entries.size()) copy.end = CopyEnd::Finished;
    return copy.end == CopyEnd::Running;
}

void RunPlaylistCopy(PlaylistCopy& copy, const std::atomic<std::uint8_t>& cancel, const CopyProgressSink& post) {
    while (CopyNextEntry(copy, cancel, post)) {
    }
    if (copy.end == CopyEnd::Running) copy.end = CopyEnd::Finished;
    // A failed write was held where it happened; one found only now is held here.
    const bool wasFailed = copy.file.Failed();
    // The file is closed after a cancel or a stop as well, so it ends as a playlist of the entries
    // written. When only this step fails, copy.end keeps its value, and result and fileBroken
    // carry the failure.
    if (!copy.file.Close() && !wasFailed) {
        // Close puts back the error code of its failed flush after closing the handle, so the code
        // read here is the one for the write.
        copy.result = platform::LastError();
        copy.boxes.push_back({true, HeldBox::Kind::SystemError, copy.result, {}});
    }
    copy.fileBroken = copy.file.Failed();
}

// Counters are compared, not texts, so posts may be skipped: if the last one shown had 3 entries
// processed and the newest has 7, the bar goes straight to 7. The caller must pass the same shown
// object each time, as it is the memory between calls.
void ShowCopyProgress(const CopyProgress& now, CopyProgress& shown, const PlaylistCallbacks& callbacks) {
    if (now.statusCount != shown.statusCount) SetStatus(callbacks, 0, now.status);
    if (now.processed != shown.processed) {
        char text[64];
        std::snprintf(text, sizeof text, "Processed %lu / %lu", static_cast<unsigned long>(now.processed),
                      static_cast<unsigned long>(now.count));
        SetStatus(callbacks, 3, text);
        if (callbacks.setProgressPos) callbacks.setProgressPos(now.processed);
    }
    shown = now;
}

// To be called once for a copy that RunPlaylistCopy has ended: a second call would show the held
// boxes again, and the list of written paths is moved out below.
std::uint32_t FinishPlaylistCopy(PlaylistCopy& copy, const PlaylistPrompts& prompts,
                                 const PlaylistCallbacks& callbacks) {
    for (const HeldBox& box : copy.boxes) {
        const UserPrompts& user = box.onPanel ? prompts.panel : prompts.mainWindow;
        if (box.kind == HeldBox::Kind::Warning) {
            Warn(user, box.text);
        } else {
            // ReportLastError gets no code passed to it, so the held one has to become the
            // system's last error first.
            platform::SetLastError(box.code);
            ReportLastError(user);
        }
    }
    if (callbacks.hideProgressBar) callbacks.hideProgressBar();
    SetStatus(callbacks, 0, kReadyText);
    SetStatus(callbacks, 3, "");
    if (callbacks.showTotals) callbacks.showTotals();

    // A broken playlist file gets no summary; a copy that ended short does,
    // for the entries written, and says why it is short.
    if (!copy.fileBroken && callbacks.showSummary) {
        const bool whole = copy.written == copy.entries.size();
        const unsigned written = copy.written, count = copy.progress.count;
        std::string optionLines = OptionSummaryLines(copy.settings, copy.writtenSize, copy.writtenDuration,
                                                     copy.usedAgain, whole ? copy.sameArtistNeighbours : 0);
        if (copy.names.room.ranOut) optionLines += LeftOutForRoomLine(count - written);
        std::string summary =
            PlaylistSummary(copy.playlistName, copy.written, copy.writtenSize, copy.writtenDuration, optionLines);
        // A copy cut short by the agreed room has ended as Finished and gets neither line;
        // LeftOutForRoomLine has already told of it. A cancel after 12 of 40 entries adds "Copying
        // Cancelled after 12 of 40 Songs".
        if (copy.end == CopyEnd::Cancelled) summary += FormatText(kCopyCancelledText, written, count);
        if (copy.end == CopyEnd::Stopped) summary += FormatText(kCopyStoppedText, written, count);
        callbacks.showSummary(summary);
    }
    // The tunes the playlist names join the history, as for a playlist without copies.
    if (copy.avoidRecent && copy.result == 0 && !copy.fileBroken) {
        // A cancelled copy has result 0, so the tunes it did write are remembered too; one stopped
        // by an error leaves the history as it was.
        AddRecentPlaylist(copy.recent, std::move(copy.writtenPaths), copy.settings.AvoidRecent);
        SaveRecentPlaylists(copy.recent, copy.imageDirectory);
    }
    return copy.result;
}
