// Genre aggregation: folding the genres with few tunes into one aggregate
// entry, re-folding when the size changes, relabelling it, and the rule by
// which a tune's genre decides its row in the tunes list. The list views are
// reached only through the callbacks of ImageViews.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "library/library_model.h"
#include "settings/settings.h"

// What the image edits need of the windows; the shell fills them with list
// view and status bar calls, tests with recorders. Any may be left empty.
struct ImageViews {
    // Rows of the tunes list view, in row order.
    std::function<std::size_t()> tuneRowCount;
    // Reads one row: its genre column (column 6) and its tune, nullptr when
    // the row has none. False when the row cannot be read (last error set).
    std::function<bool(std::size_t row, std::string* genreText, const TuneRecord** tune)> readTuneRow;
    std::function<void(std::size_t row, const std::string& genreText)> setTuneRowGenre;
    // The refills SortGenres and SortArtists end with (FillIndexList).
    RefillIndexList refillGenres;
    RefillIndexList refillArtists;
    // The genres list row whose item data is `entry` shows its new name.
    std::function<void(const IndexEntry& entry)> genreRowRenamed;
    // ListTune: gives a tune a row when the genre rule lists it.
    std::function<void(TuneRecord& tune)> listTune;
    // When an aggregation change turns the tick that governs genres on or
    // off: removes every row of their tunes (which become unselected), or
    // appends an unticked row for each of their tunes as the genre rule shows it.
    std::function<void(const std::unordered_set<std::string>& genres)> hideGenreTunes;
    std::function<void(const std::unordered_set<std::string>& genres)> showGenreTunes;
    std::function<void(int part, const std::string& text)> setStatusText;
    // The operating-system error box for the panel, for the last error.
    std::function<void()> showSystemError;
};

// The first entry named `name` byte for byte, or the list's end.
IndexList::iterator FindEntryAt(IndexList& list, const std::string& name);

// One relabelling pass over the tunes list, in row order: `relabel` gets a
// row's genre text and tune and gives the row's new genre text, or none to
// leave it. A row that cannot be read shows the error box and is passed over.
using RowRelabel = std::function<std::optional<std::string>(const std::string& genreText, const TuneRecord* tune)>;
void RelabelTuneRows(const ImageViews& views, const RowRelabel& relabel);

// The aggregate entry governs the tick of every genre folded into it. So
// that a genre's tick always says whether its tunes are listed, a genre that
// leaves the aggregate takes the aggregate's tick; a new aggregate entry is
// ticked unless every genre folded into it was unticked; and the tunes whose
// governing tick a change turns on or off are listed or unlisted.

// Folds (on 1) or unfolds (any other value) the small genres, sorts the
// genres, relabels the tunes list's genre column and stores EnableAggregation,
// AggregateSize and DefaultAggregateName in `settings`.
void AggregateGenres(LibraryImage& image, Settings& settings, std::uint32_t on, std::uint32_t size, std::string label,
                     const ImageViews& views);

// Folds more genres or lets members leave when the size changes.
void ChangeAggregateSize(LibraryImage& image, Settings& settings, std::uint32_t size, const ImageViews& views);

// Relabels the aggregate entry and the rows showing it; the genres keep their order.
void RenameAggregate(LibraryImage& image, Settings& settings, std::string label, const ImageViews& views);
