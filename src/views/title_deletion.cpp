// Deleting titles: one pass over the rows, then one removal per tune.
#include "views/title_deletion.h"

#include <unordered_map>
#include <unordered_set>

#include "library/image_editing.h"

namespace {

std::size_t DistinctTunes(const std::vector<TuneRow>& rows) {
    std::unordered_set<const TuneRecord*> tunes;
    for (const TuneRow& row : rows)
        if (row.tune) tunes.insert(row.tune);
    return tunes.size();
}

}  // namespace

bool DeleteSelectedTitles(std::vector<TuneRow>& rows, const std::vector<int>& selected, LibraryImage& image,
                          const std::string& aggregateLabel) {
    // Emptying the image is only right when the rows name every tune: a
    // tune listed twice must not stand in for a tune that is not listed.
    if (selected.size() == rows.size() && rows.size() == image.tunes.size() &&
        DistinctTunes(rows) == image.tunes.size()) {
        rows.clear();
        ClearImage(image);
        return true;
    }

    // The tunes of the selected rows, in the order of their first selected row.
    std::vector<const TuneRecord*> doomed;
    std::unordered_set<const TuneRecord*> seen;
    for (int index : selected) {
        if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) continue;
        const TuneRecord* tune = rows[static_cast<std::size_t>(index)].tune;
        if (tune && seen.insert(tune).second) doomed.push_back(tune);
    }
    // Every row of such a tune goes, the selected ones and any other listing.
    std::erase_if(rows, [&](const TuneRow& row) { return row.tune && seen.count(row.tune) != 0; });
    // Found in one walk of the image, so that each removal needs no search.
    std::unordered_map<const TuneRecord*, TuneList::iterator> places;
    for (auto at = image.tunes.begin(); at != image.tunes.end(); ++at)
        if (seen.count(&*at) != 0) places.emplace(&*at, at);
    for (const TuneRecord* tune : doomed) {
        auto place = places.find(tune);
        if (place != places.end()) RemoveTune(image, aggregateLabel, place->second);
    }
    return false;
}
