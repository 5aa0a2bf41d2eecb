// The rows of the three lists: filling, ticking and sorting them, with the
// changes reported for the controls that show them.
#include "views/list_rows.h"

#include <unordered_set>

// Old positions mean nothing once every row is new, so recorded moves are dropped. From here on
// Moved leaves `moves` empty, which Then relies on when it tests `refilled` first.
void RowChange::Refilled() {
    changed = refilled = true;
    moves.clear();
}

// Folds one more rearrangement into the mapping kept since the control last showed its rows. With
// moves {1, 0, 2} and then newIndexOfOld {2, -1, 0}, the first row goes 0 to 1 to gone, the second
// 1 to 0 to 2, the third 2 to 2 to 0, giving {-1, 2, 0}.
void RowChange::Moved(const std::vector<int>& newIndexOfOld) {
    changed = true;
    if (refilled) return;  // nothing of the shown rows is left to follow
    // An empty mapping stands for "every row in its place", so the first move is taken over whole
    // rather than composed.
    if (moves.empty()) {
        moves = newIndexOfOld;
        return;
    }
    // A row already gone stays at -1, and so does one whose index lies outside the new mapping.
    for (int& at : moves) at = at >= 0 && static_cast<std::size_t>(at) < newIndexOfOld.size() ? newIndexOfOld[at] : -1;
}

// The const overload casts const away and calls this one, so nothing here may modify the object.
RowChange& RowChanges::Of(ListKind kind) {
    switch (kind) {
        case ListKind::Genres: return genres;
        case ListKind::Artists: return artists;
        case ListKind::Tunes: break;
    }
    return tunes;
}

void RowChanges::Then(const RowChanges& later) {
    for (ListKind kind : {ListKind::Tunes, ListKind::Genres, ListKind::Artists}) {
        RowChange& mine = Of(kind);
        const RowChange& next = later.Of(kind);
        if (next.refilled)
            mine.Refilled();
        else if (!next.moves.empty())
            mine.Moved(next.moves);
        // Covers a list that was only touched: it has neither a refill nor moves to carry over,
        // yet its control still has to repaint.
        mine.changed |= next.changed;
    }
}

void RefillIndexRows(std::vector<IndexRow>& rows, IndexList& entries) {
    rows.clear();
    rows.reserve(entries.size());
    for (IndexEntry& entry : entries) rows.push_back(MakeIndexRow(entry));
}

RowChanges RefillIndexLists(LibraryRows& rows, LibraryImage& image) {
    RowChanges changes;
    RefillIndexRows(rows.genres, image.genres);
    RefillIndexRows(rows.artists, image.artists);
    changes.genres.Refilled();
    changes.artists.Refilled();
    return changes;
}

// The tunes rows have to be filled before the sort, because ResortTuneRows does nothing on an
// empty list.
RowChanges FillRows(LibraryRows& rows, LibraryImage& image, const Settings& settings) {
    RowChanges changes = RefillIndexLists(rows, image);
    rows.tunes = ListedTuneRows(image, settings);
    changes.tunes.Refilled();
    ResortTuneRows(rows, image, settings);  // refilled: no selection to follow
    return changes;
}

RowChange ResortTuneRows(LibraryRows& rows, const LibraryImage& image, const Settings& settings) {
    RowChange change;
    // Without a sort order the result stays unchanged with no moves, and callers must test
    // `changed` before they pass the moves on.
    if (rows.tunes.empty() || settings.SortColumn == -1 || settings.SortMode == 0) return change;
    change.Moved(SortTuneRows(rows.tunes, settings.SortColumn, settings.SortMode, image, settings));
    return change;
}

// The row goes to the end, unsorted and unreported, so sorting and telling the control are left to
// the caller. When the rule gives no genre text the rows stay as they were.
bool ListTune(LibraryRows& rows, const LibraryImage& image, const Settings& settings, TuneRecord& tune) {
    std::optional<std::string> genre = ListedGenreText(tune, MakeGenreRule(image, settings));
    if (!genre) return false;
    rows.tunes.push_back(MakeTuneRow(tune, *genre, tune.selected != 0));
    return true;
}

namespace {

// Tune rows: each tune whose box changes becomes or stops being a manual
// selection once, in the order of its first changed row, and every row of
// it shows the new state.
void TickTuneRows(LibraryRows& rows, LibraryImage& image, const std::vector<int>& indexes, bool ticked,
                  RowChanges& changes) {
    // The set answers quickly whether a tune was already handled; the vector keeps the order of
    // first appearance, which the set does not.
    std::unordered_set<TuneRecord*> changed;
    std::vector<TuneRecord*> order;
    for (int index : indexes) {
        if (index < 0 || static_cast<std::size_t>(index) >= rows.tunes.size()) continue;
        TuneRow& row = rows.tunes[static_cast<std::size_t>(index)];
        // A further row of a tune already handled is passed over here and gets its box in the last
        // loop. A row without a tune changes only its own box.
        if (row.checked == ticked || (row.tune && changed.count(row.tune))) continue;
        row.checked = ticked;
        changes.tunes.Touched();
        if (row.tune && changed.insert(row.tune).second) order.push_back(row.tune);
    }
    // Also reached when only rows without a tune changed: they are reported already and the image
    // has nothing to store.
    if (changed.empty()) return;
    if (ticked) {
        for (TuneRecord* tune : order) SetTuneSelected(image, *tune, true);
    } else {
        UnselectTunes(image, changed);
    }
    // Brings along the tune's rows that were not in `indexes`. If a tune is shown in rows 2 and 5
    // and only 2 was clicked, row 5 changes here; the list was already marked as touched for row
    // 2.
    for (TuneRow& row : rows.tunes)
        if (row.tune && row.checked != ticked && changed.count(row.tune)) row.checked = ticked;
}

}  // namespace

RowChanges SetRowsTicked(LibraryRows& rows, LibraryImage& image, const Settings& settings, ListKind kind,
                         const std::vector<int>& indexes, bool ticked) {
    RowChanges changes;
    if (kind == ListKind::Tunes) {
        TickTuneRows(rows, image, indexes, ticked, changes);
        return changes;
    }
    std::vector<IndexRow>& list = kind == ListKind::Genres ? rows.genres : rows.artists;
    std::vector<std::string> names;
    for (int index : indexes) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) continue;
        IndexRow& row = list[static_cast<std::size_t>(index)];
        // Only names whose box really changes are collected, so ticking a ticked genre again
        // cannot add its tunes' rows a second time.
        if (row.checked == ticked) continue;
        row.checked = ticked;
        if (row.entry) row.entry->ticked = ticked ? 1 : 0;
        names.emplace_back(ReadBackText(row.name));
    }
    // Leaves before the sort, so a click that changes nothing does not rearrange the tunes list.
    if (names.empty()) return changes;
    changes.Of(kind).Touched();
    const NameColumn column = kind == ListKind::Genres ? NameColumn::Genre : NameColumn::Artist;
    if (ticked) {
        if (AddRowsOfNames(rows.tunes, image, settings, names, column) > 0) changes.tunes.Touched();
    } else {
        const std::size_t before = rows.tunes.size();
        std::vector<int> moves = RemoveRowsOfNames(rows.tunes, image, names, column);
        // Reported before the sort below, since each mapping counts from the positions the
        // previous one left.
        if (rows.tunes.size() != before) changes.tunes.Moved(moves);
    }
    RowChange sorted = ResortTuneRows(rows, image, settings);
    // Composes the sort onto a removal: with the middle of three rows gone the moves are {0, -1,
    // 1}, and a sort that swaps the other two, {1, 0}, makes them {1, -1, 0}. Without the test,
    // the empty moves of an unsorted list would turn every recorded row into -1.
    if (sorted.changed) changes.tunes.Moved(sorted.moves);
    return changes;
}

// The image is updated even when no row shows the tune; the list counts as changed only when a box
// did.
RowChanges UntickTune(LibraryRows& rows, LibraryImage& image, TuneRecord& tune) {
    RowChanges changes;
    SetTuneSelected(image, tune, false);
    if (SetTuneRowsChecked(rows.tunes, &tune, false)) changes.tunes.Touched();
    return changes;
}

// The rows keep their places even when the list is sorted by genre. A replacement equal to the old
// text still counts as a change.
bool RelabelTuneRows(std::vector<TuneRow>& rows, const RowRelabel& relabel) {
    if (!relabel) return false;
    bool changed = false;
    for (TuneRow& row : rows) {
        const std::string text(ReadBackText(TuneCellText(row, kTunesColumnGenre)));
        std::optional<std::string> replacement = relabel(text, row.tune);
        if (!replacement) continue;
        SetTuneCellText(row, kTunesColumnGenre, *replacement);
        changed = true;
    }
    return changed;
}
