// Removing tunes and adding dropped files, outside an update.
#include "library/image_editing.h"

#include "base/scoped_file.h"
#include "base/title_from_path.h"

namespace {

// Lowers an entry's count by one and removes the entry at 0.
void CountDown(IndexList& list, IndexList::iterator entry) {
    // The count has to be at least 1 here, since it is unsigned and would wrap below 0. After the
    // erase `entry` is invalid, so no caller uses it again.
    if (--entry->count == 0) list.erase(entry);
}

// A new name goes to the end of the list, ticked and with a count of 1; AddDroppedFiles restores
// the order with its sort.
void CountUp(IndexList& list, const std::string& name) {
    if (IndexEntry* entry = FindEntry(list, name)) {
        ++entry->count;
    } else {
        list.push_back({name, 1, 1});
    }
}

std::uint32_t SumOfCounts(const IndexList& list) {
    std::uint32_t sum = 0;
    for (const IndexEntry& entry : list) sum += entry.count;
    return sum;
}

// A tune joined the aggregate. Without an aggregate entry its tune could not
// be listed, so one is made, counting every member.
void CountIntoAggregate(LibraryImage& image, const std::string& label) {
    // The caller has already put the new tune into aggregateMembers, so the sum below includes it:
    // members of 2 and 1 plus a new genre of 1 make an aggregate of 4.
    if (IndexEntry* aggregate = FindEntry(image.genres, label)) {
        ++aggregate->count;
    } else {
        image.genres.push_back({label, SumOfCounts(image.aggregateMembers), 1});
    }
}

void CountDroppedGenre(LibraryImage& image, const Settings& settings, const std::string& genre, DroppedFile& dropped) {
    if (IndexEntry* entry = FindEntry(image.genres, genre)) {
        ++entry->count;
        return;
    }
    if (settings.EnableAggregation != 1) {
        image.genres.push_back({genre, 1, 1});
        return;
    }
    const std::string label = settings.DefaultAggregateName;
    auto member = FindEntryAt(image.aggregateMembers, genre);
    if (member == image.aggregateMembers.end()) {
        // A new genre folds only as AggregateGenres would fold it: when its
        // one tune is within the size. Otherwise it is a genre of its own.
        if (settings.AggregateSize < 1) {
            image.genres.push_back({genre, 1, 1});
            return;
        }
        image.aggregateMembers.push_back({genre, 1, 1});
        CountIntoAggregate(image, label);
        return;
    }
    const std::uint32_t former = member->count++;
    if (member->count <= settings.AggregateSize) {
        CountIntoAggregate(image, label);
        return;
    }
    // The genre outgrew the aggregate: it leaves with its new count.
    image.genres.push_back(*member);
    image.aggregateMembers.remove_if([&](const IndexEntry& entry) { return entry.name == genre; });
    auto aggregate = FindEntryAt(image.genres, label);
    if (aggregate != image.genres.end()) {
        aggregate->count -= former;
        if (aggregate->count == 0) image.genres.erase(aggregate);
    }
    dropped.outgrown = [label, genre](const std::string& text, const TuneRecord* tune) -> std::optional<std::string> {
        if (tune && text == label && tune->Genre() == genre) return genre;
        return std::nullopt;
    };
}

}  // namespace

// A linear search by address; a pointer that is not an element of image.tunes removes nothing.
void RemoveTune(LibraryImage& image, const std::string& aggregateLabel, const TuneRecord* tune) {
    auto at = image.tunes.begin();
    while (at != image.tunes.end() && &*at != tune) ++at;
    if (at != image.tunes.end()) RemoveTune(image, aggregateLabel, at);
}

void RemoveTune(LibraryImage& image, const std::string& aggregateLabel, TuneList::iterator at) {
    const TuneRecord* tune = &*at;
    // The selection is matched by the tune's address, so it goes while the tune still exists.
    image.manualSelections.remove(&*at);
    if (std::optional<std::string> genre = tune->Genre()) {
        auto entry = FindEntryAt(image.genres, *genre);
        if (entry != image.genres.end()) {
            CountDown(image.genres, entry);
        } else {
            // A genre without its own entry was counted twice, as a member and within the
            // aggregate. Both go down together or neither does, which keeps the aggregate equal to
            // the sum of its members.
            auto member = FindEntryAt(image.aggregateMembers, *genre);
            auto aggregate = FindEntryAt(image.genres, aggregateLabel);
            if (member != image.aggregateMembers.end() && aggregate != image.genres.end()) {
                CountDown(image.genres, aggregate);
                CountDown(image.aggregateMembers, member);
            }
        }
    }
    if (std::optional<std::string> artist = tune->Artist()) {
        auto entry = FindEntryAt(image.artists, *artist);
        if (entry != image.artists.end()) CountDown(image.artists, entry);
    }
    // Last, because `tune` points into this element.
    image.tunes.erase(at);
}

DroppedFile AddDroppedFile(LibraryImage& image, const Settings& settings, const std::string& path,
                           const Recogniser& recognise, const StatusText& status) {
    DroppedFile dropped;
    if (status) status(3, TitleFromPath(path));
    ScopedFile file(path);
    if (!file.handle) return dropped;
    TuneRecord record;
    record.path = path;
    std::uint64_t size = 0;
    platform::GetFileSize64(file.handle, &size);
    record.size = static_cast<std::uint32_t>(size);
    if (!recognise || !recognise(file.handle, record)) return dropped;

    if (std::optional<std::string> genre = record.Genre()) CountDroppedGenre(image, settings, *genre, dropped);
    if (std::optional<std::string> artist = record.Artist()) CountUp(image.artists, *artist);
    record.selected = 0;  // a dropped tune arrives unticked
    AppendTune(image, std::move(record));
    dropped.added = true;
    return dropped;
}
