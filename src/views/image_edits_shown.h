// Edits of the library image made outside an update, together with the rows
// that show it: the aggregation changes of the options sheet and the files
// dropped on the main window. Each returns what changed in the rows.
#pragma once

#include <string>
#include <vector>

#include "library/aggregation.h"
#include "library/image_editing.h"
#include "views/list_rows.h"
#include "views/options_logic.h"

// The rows after an aggregation operation: the genres rows made again when
// the genres were sorted, the renamed entry's row, the tunes rows' genre
// column relabelled, and the tunes of genres whose governing tick changed
// removed or appended (as the genre rule shows them under the new settings).
RowChanges ApplyAggregationChange(LibraryRows& rows, LibraryImage& image, const AggregationChange& change);

// The options sheet's aggregation effects as the real operations: the image,
// then the rows (their changes gathered in `changes`), then the settings
// stored by the options logic.
OptionsEffects AggregationEffects(LibraryImage& image, LibraryRows& rows, Settings& settings, RowChanges& changes);

// Adds one dropped file (AddDroppedFile) and lists its tune by the genre rule.
RowChanges AddDroppedTune(LibraryRows& rows, LibraryImage& image, const Settings& settings, const std::string& path,
                          const Recogniser& recognise, const StatusText& status);

// The drop handler's work on the image and the rows: the status texts,
// AddDroppedTune for each path in the drop's order, then the genre and
// artist sorts. Enabling "Generate", the closing "Done" and releasing the
// drop are the window's.
RowChanges AddDroppedTunes(LibraryRows& rows, LibraryImage& image, const Settings& settings,
                           const std::vector<std::string>& paths, const Recogniser& recognise,
                           const StatusText& status);
