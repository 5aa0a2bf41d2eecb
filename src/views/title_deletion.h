// Deleting the selected titles of the tunes list from the library image: the
// rows of every selected tune leave the list and each tune leaves the image,
// or, when the selection holds every tune of the image, the image is emptied.
#pragma once

#include <string>
#include <vector>

#include "library/library_model.h"
#include "views/list_logic.h"

// `selected` are row indexes, top to bottom. `aggregateLabel` is
// DefaultAggregateName. Returns true when the image was emptied (the caller
// then empties the genres and artists lists too); otherwise the genres and
// artists are the caller's to sort and refill.
bool DeleteSelectedTitles(std::vector<TuneRow>& rows, const std::vector<int>& selected, LibraryImage& image,
                          const std::string& aggregateLabel);
