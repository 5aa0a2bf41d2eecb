// Genre aggregation: folding the genres with few tunes into one aggregate
// entry, re-folding when the size changes, relabelling it, and the rule by
// which a tune's genre decides its row in the tunes list. The operations
// change the image only; what the change means for the rows of the lists is
// returned as an AggregationChange, which the views apply
// (views/image_edits_shown.h), and the settings it leaves are the caller's
// to store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "library/library_model.h"
#include "settings/settings.h"

// One relabelling rule for the tunes list: given a row's genre text and
// tune, the row's new genre text, or none to leave it.
using RowRelabel = std::function<std::optional<std::string>(const std::string& genreText, const TuneRecord* tune)>;

// What an aggregation operation did, for the rows that show the image and
// for the settings.
struct AggregationChange {
    // EnableAggregation, AggregateSize and DefaultAggregateName after the change.
    std::uint32_t enableAggregation = 0;
    std::uint32_t aggregateSize = 0;
    std::string aggregateName;
    bool genresSorted = false;            // the genres were sorted: their rows are made again
    const IndexEntry* renamed = nullptr;  // the genres row of this entry shows its new name
    RowRelabel relabel;                   // for the tunes list's genre column; empty: no row changes
    // Genres whose governing tick the change turned off or on: their tunes
    // leave the tunes list, or join it as the genre rule shows them.
    std::unordered_set<std::string> hide;
    std::unordered_set<std::string> show;
};

// The first entry named `name` byte for byte, or the list's end.
IndexList::iterator FindEntryAt(IndexList& list, const std::string& name);

// The aggregate entry governs the tick of every genre folded into it. So
// that a genre's tick always says whether its tunes are listed, a genre that
// leaves the aggregate takes the aggregate's tick; a new aggregate entry is
// ticked unless every genre folded into it was unticked; and the tunes whose
// governing tick a change turns on or off are listed or unlisted.

// Folds (on 1) or unfolds (any other value) the small genres and sorts the
// genres. `settings` holds the aggregation as it was.
AggregationChange AggregateGenres(LibraryImage& image, const Settings& settings, std::uint32_t on, std::uint32_t size,
                                  std::string label);

// Folds more genres or lets members leave when the size changes.
AggregationChange ChangeAggregateSize(LibraryImage& image, const Settings& settings, std::uint32_t size);

// Relabels the aggregate entry (and the rows showing it); the genres keep their order.
AggregationChange RenameAggregate(LibraryImage& image, const Settings& settings, std::string label);
