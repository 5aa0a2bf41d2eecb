// Aggregation changes and dropped files, applied to the image and its rows.
#include "views/image_edits_shown.h"

// Carries edits of the library image over to the list rows and gathers what changed in a
// RowChanges. Image edits come first and row edits after them, because the genre rule and the
// refills read the finished image. The options sheet's effects run an aggregate operation, pass
// its result to the rows and only then store the settings; a drop adds its files one by one, then
// sorts and refills the index lists.
RowChanges ApplyAggregationChange(LibraryRows& rows, LibraryImage& image, const AggregationChange& change) {
    RowChanges changes;
    if (change.genresSorted) {
        RefillIndexRows(rows.genres, image.genres);
        changes.genres.Refilled();
    }
    if (change.renamed) {
        // Rows are matched by the entry's address, not by name, because the row still shows the
        // old name.
        for (IndexRow& row : rows.genres) {
            if (row.entry != change.renamed) continue;
            row.name = change.renamed->name;
            changes.genres.Touched();
            break;
        }
    }
    if (RelabelTuneRows(rows.tunes, change.relabel)) changes.tunes.Touched();
    if (!change.hide.empty()) {
        const std::size_t before = rows.tunes.size();
        std::vector<int> moves = RemoveRowsOfGenres(rows.tunes, image, change.hide);
        // Moves holds an index for each old row even when none was removed, so the row count
        // decides.
        if (rows.tunes.size() != before) changes.tunes.Moved(moves);
    }
    if (!change.show.empty()) {
        // The settings are stored only after this function returns, so the genre rule gets the new
        // values from the change itself.
        Settings after;
        after.EnableAggregation = change.enableAggregation;
        after.DefaultAggregateName = change.aggregateName;
        if (AddRowsOfGenres(rows.tunes, image, after, change.show) > 0) changes.tunes.Touched();
    }
    return changes;
}

OptionsEffects AggregationEffects(LibraryImage& image, LibraryRows& rows, Settings& s, RowChanges& changes) {
    // The effects keep references to all four arguments, which must outlive them; apply is a
    // local, so each effect holds a copy.
    auto apply = [&image, &rows, &s, &changes](const AggregationChange& change) {
        changes.Then(ApplyAggregationChange(rows, image, change));
        StoreAggregation(s, change);
    };
    OptionsEffects effects;
    effects.aggregateGenres = [&image, &s, apply](std::uint32_t on, std::uint32_t size, const std::string& label) {
        apply(AggregateGenres(image, s, on, size, label));
    };
    effects.changeAggregateSize = [&image, &s, apply](std::uint32_t size) {
        apply(ChangeAggregateSize(image, s, size));
    };
    effects.renameAggregate = [&image, &s, apply](const std::string& label) {
        apply(RenameAggregate(image, s, label));
    };
    return effects;
}

RowChanges AddDroppedTune(LibraryRows& rows, LibraryImage& image, const Settings& settings, const std::string& path,
                          const Recogniser& recognise, const StatusText& status) {
    RowChanges changes;
    DroppedFile dropped = AddDroppedFile(image, settings, path, recognise, status);
    if (RelabelTuneRows(rows.tunes, dropped.outgrown)) changes.tunes.Touched();
    if (dropped.added && ListTune(rows, image, settings, image.tunes.back())) changes.tunes.Touched();
    return changes;
}

RowChanges AddDroppedTunes(LibraryRows& rows, LibraryImage& image, const Settings& settings,
                           const std::vector<std::string>& paths, const Recogniser& recognise,
                           const StatusText& status) {
    RowChanges changes;
    if (status) status(0, kAddingTitlesText);
    for (const std::string& path : paths)
        if (!path.empty()) changes.Then(AddDroppedTune(rows, image, settings, path, recognise, status));
    if (status) {
        status(0, kSortingGenreText);
        status(3, "");
    }
    // Both sorts precede the refill, so the index rows come out in the final order.
    SortGenres(image);
    if (status) status(0, kSortingArtistsText);
    SortArtists(image);
    changes.Then(RefillIndexLists(rows, image));
    return changes;
}
