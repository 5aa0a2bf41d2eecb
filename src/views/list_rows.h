// The rows of the three lists as plain data. AppState holds one LibraryRows
// beside the library image and edits it on the window's thread; the list
// controls only paint it. Every edit reports what it changed, so that the
// shell tells each control once: its row count, where its selected rows
// went, one repaint.
#pragma once

#include <cstdint>
#include <vector>

#include "library/aggregation.h"
#include "library/library_model.h"
#include "settings/settings.h"
#include "views/list_logic.h"

enum class ListKind { Tunes, Genres, Artists };

struct LibraryRows {
    std::vector<TuneRow> tunes;
    std::vector<IndexRow> genres;
    std::vector<IndexRow> artists;
};

// What changed in one list since its control last showed the rows.
struct RowChange {
    bool changed = false;
    bool refilled = false;  // every row is new: no selection carries over
    // For each row the control shows, its new index or -1 (gone); empty
    // while every row keeps its place (rows may have been added at the end).
    std::vector<int> moves;

    void Touched() { changed = true; }
    void Refilled();
    // The rows moved as `newIndexOfOld` says (indexes of the rows as they
    // stood before this move).
    void Moved(const std::vector<int>& newIndexOfOld);
};

struct RowChanges {
    RowChange tunes;
    RowChange genres;
    RowChange artists;

    RowChange& Of(ListKind kind);
    const RowChange& Of(ListKind kind) const { return const_cast<RowChanges*>(this)->Of(kind); }
    // `later` happened after these changes.
    void Then(const RowChanges& later);
    bool Any() const { return tunes.changed || genres.changed || artists.changed; }
};

// The genres or artists rows made again from their entries, in list order.
void RefillIndexRows(std::vector<IndexRow>& rows, IndexList& entries);

// Every list made again from the image: the tunes by the genre rule, sorted
// by the tunes list's sort state; the genres and artists in list order.
RowChanges FillRows(LibraryRows& rows, LibraryImage& image, const Settings& settings);

// The genres and artists rows after SortGenres and SortArtists.
RowChanges RefillIndexLists(LibraryRows& rows, LibraryImage& image);

// Sorts the tunes rows by the sort state held in the settings (SortColumn,
// SortMode); nothing when none is set. Returns the moves.
RowChange ResortTuneRows(LibraryRows& rows, const LibraryImage& image, const Settings& settings);

// ListTune: appends a row for `tune` when the genre rule lists it.
bool ListTune(LibraryRows& rows, const LibraryImage& image, const Settings& settings, TuneRecord& tune);

// Ticking: the rows at `indexes` (top to bottom) of the list `kind` get the
// box `ticked`, with all that means, in one pass however many they are. A
// tune becomes or stops being a manual selection, and all its rows show it;
// genres and artists add or remove their tunes' rows, and the tunes rows are
// sorted again by their sort state. Rows whose box already shows `ticked`
// change nothing.
RowChanges SetRowsTicked(LibraryRows& rows, LibraryImage& image, const Settings& settings, ListKind kind,
                         const std::vector<int>& indexes, bool ticked);

// The tune stops being a manual selection; all its rows show it.
RowChanges UntickTune(LibraryRows& rows, LibraryImage& image, TuneRecord& tune);

// Every row of the tunes list: `relabel` gets its genre text (as read back)
// and its tune and gives the row's new genre text, or none to leave it.
// Returns whether a row changed.
bool RelabelTuneRows(std::vector<TuneRow>& rows, const RowRelabel& relabel);
