// Copy mode's copying, entry by entry (see playlist_copy.h).
#include "playlist/playlist_copy.h"

#include <cstdio>
#include <unordered_map>

#include "base/format_text.h"
#include "base/status_texts.h"
#include "platform/platform.h"

namespace {

// The boxes of one owner, held in the copy until the window's thread shows them.
struct HeldOwner {
    PlaylistCopy* copy;
    // Chooses between the panel's and the main window's prompts when FinishPlaylistCopy shows the
    // box.
    bool onPanel;
};

// Keeps the code alone, without a text: FinishPlaylistCopy makes it the last error again and
// reports it then.
void HoldSystemError(void* context, std::uint32_t code) {
    auto* owner = static_cast<HeldOwner*>(context);
    owner->copy->boxes.push_back({owner->onPanel, HeldBox::Kind::SystemError, code, {}});
}

void HoldWarning(void* context, const std::string& text) {
    auto* owner = static_cast<HeldOwner*>(context);
    owner->copy->boxes.push_back({owner->onPanel, HeldBox::Kind::Warning, 0, text});
}

// The prompts keep a pointer to `owner`, so it must outlive them; CopyNextEntry holds both for the
// length of one call.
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

void SetStatus(const PlaylistCallbacks& callbacks, int part, const std::string& text) {
    if (callbacks.setStatusText) callbacks.setStatusText(part, text);
}

}  // namespace

// Copies each chosen tune once into `copy.tunes` and points the entries at those copies, so that
// the copying no longer reads the caller's records. Every tune in `entries` must also be in
// `chosen`, or the lookup at the end throws.
void TakeEntries(PlaylistCopy& copy, const std::vector<const TuneRecord*>& chosen,
                 const std::vector<const TuneRecord*>& entries) {
    std::unordered_map<const TuneRecord*, const TuneRecord*> own;
    for (const TuneRecord* tune : chosen) {
        if (own.count(tune) != 0) continue;
        copy.tunes.push_back(*tune);
        // The address goes on into `copy.entries`, so the tunes must not move in memory as more
        // are added or later on.
        own.emplace(tune, &copy.tunes.back());
    }
    copy.entries.clear();
    copy.entries.reserve(entries.size());
    for (const TuneRecord* tune : entries) copy.entries.push_back(own.at(tune));
}

// Writes one entry and tells whether another call is needed. The end of the list is checked before
// the cancel flag, so a cancel that comes after the last entry leaves the copy finished.
bool CopyNextEntry(PlaylistCopy& copy, const std::atomic<std::uint8_t>& cancel, const CopyProgressSink& post) {
    if (copy.end != CopyEnd::Running) return false;
    if (copy.next >= copy.entries.size()) {
        copy.end = CopyEnd::Finished;
        return false;
    }
    if (cancel.load() != 0) {
        copy.end = CopyEnd::Cancelled;
        return false;
    }
    // The place moves on before the write, so an entry that fails is not tried again; `written`
    // and the totals grow only after a success.
    const TuneRecord& tune = *copy.entries[copy.next++];
    HeldOwner panel{&copy, true}, mainWindow{&copy, false};
    const PlaylistPrompts prompts{HeldPrompts(panel), HeldPrompts(mainWindow)};
    PlaylistCallbacks callbacks;
    callbacks.setStatusText = [&](int part, const std::string& text) {
        // Only the first status part is passed on; part 3 is filled by ShowCopyProgress from the
        // processed count.
        if (part != 0) return;
        copy.progress.status = text;
        // The count marks a new status even when its text equals the one before, and spares
        // ShowCopyProgress comparing texts.
        ++copy.progress.statusCount;
        Post(copy, post);
    };
    callbacks.cancel = &cancel;
    const std::uint32_t result =
        WritePlaylistEntry(tune, copy.file, copy.directory, copy.settings, prompts, callbacks, copy.names);
    // A cancel noticed during the write comes back as this code. It is kept apart from failures,
    // so `copy.result` does not receive it.
    if (result == platform::kErrorRequestAborted) {
        copy.end = CopyEnd::Cancelled;
        return false;
    }
    if (result != 0) {
        copy.result = result;
        copy.end = CopyEnd::Stopped;
        return false;
    }
    ++copy.written;
    copy.writtenSize += tune.size;
    copy.writtenDuration += tune.duration;
    ++copy.progress.processed;
    Post(copy, post);
    // Set along with the last entry, so no further call is needed to end the copy.
    if (copy.next >= copy.entries.size()) copy.end = CopyEnd::Finished;
    return copy.end == CopyEnd::Running;
}

// Runs the entries until one call ends the copy, then closes the playlist file however it ended,
// so the entries written before a cancel or a stop are kept in it.
void RunPlaylistCopy(PlaylistCopy& copy, const std::atomic<std::uint8_t>& cancel, const CopyProgressSink& post) {
    while (CopyNextEntry(copy, cancel, post)) {
    }
    if (copy.end == CopyEnd::Running) copy.end = CopyEnd::Finished;
    // A failed write was held where it happened; one found only now is held here.
    const bool wasFailed = copy.file.Failed();
    if (!copy.file.Close() && !wasFailed) {
        // Read before anything else can change the last error; it replaces a result left by a
        // stopped entry.
        copy.result = platform::LastError();
        copy.boxes.push_back({true, HeldBox::Kind::SystemError, copy.result, {}});
    }
    copy.fileBroken = copy.file.Failed();
}

// Shows only what changed since `shown`, which the caller keeps between calls. Several updates may
// fall between two calls: going from 3 to 5 of 10 shows just "Processed 5 / 10".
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

// To be called once RunPlaylistCopy has returned, as it reads the boxes, totals and end state left
// there. The held boxes come first, in the order they arose, then the progress display is reset
// and the summary shown.
std::uint32_t FinishPlaylistCopy(PlaylistCopy& copy, const PlaylistPrompts& prompts,
                                 const PlaylistCallbacks& callbacks) {
    for (const HeldBox& box : copy.boxes) {
        const UserPrompts& user = box.onPanel ? prompts.panel : prompts.mainWindow;
        if (box.kind == HeldBox::Kind::Warning) {
            Warn(user, box.text);
        } else {
            // ReportLastError is given no code, so the held one is put back as the last error
            // right before it.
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
        std::string summary = PlaylistSummary(copy.playlistName, copy.written, copy.writtenSize, copy.writtenDuration);
        const unsigned written = copy.written, count = copy.progress.count;
        // At most one of these two lines is added; with 3 of 10 entries written, both get 3 and
        // 10.
        if (copy.end == CopyEnd::Cancelled) summary += FormatText(kCopyCancelledText, written, count);
        if (copy.end == CopyEnd::Stopped) summary += FormatText(kCopyStoppedText, written, count);
        callbacks.showSummary(summary);
    }
    return copy.result;
}
