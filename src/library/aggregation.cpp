// Genre aggregation: fold, re-fold and relabel.
#include "library/aggregation.h"

#include <unordered_map>
#include <unordered_set>

#include "base/ascii_case.h"

namespace {

// Names of a list for the relabelling rules, so each row costs one lookup
// however many genres are folded. Copies: the rule outlives the list's order.
std::unordered_set<std::string> NamesOf(const IndexList& list) {
    std::unordered_set<std::string> names;
    for (const IndexEntry& entry : list) names.insert(entry.name);
    return names;
}

std::uint32_t SumOfCounts(const IndexList& list) {
    std::uint32_t sum = 0;
    for (const IndexEntry& entry : list) sum += entry.count;
    return sum;
}

// The tick that governs each genre's tunes: its own entry's, or the
// aggregate entry's for a folded genre (0 without an aggregate entry).
using GenreTicks = std::unordered_map<std::string, std::int32_t>;

// Copies the names, so a map taken before an edit stays usable after entries are erased.
// try_emplace keeps the first tick stored for a name, so a genre's own entry wins over a member of
// the same name.
GenreTicks GoverningTicks(const LibraryImage& image, std::uint32_t on, const std::string& label) {
    GenreTicks ticks;
    for (const IndexEntry& entry : image.genres) ticks.try_emplace(entry.name, entry.ticked);
    if (on == 1) {
        const IndexEntry* aggregate = FindEntry(image.genres, label);
        for (const IndexEntry& member : image.aggregateMembers)
            ticks.try_emplace(member.name, aggregate ? aggregate->ticked : 0);
    }
    return ticks;
}

// The genres whose governing tick changed: their tunes are listed or unlisted.
void FollowTicks(const GenreTicks& before, const GenreTicks& after, AggregationChange& change) {
    for (const auto& [name, tick] : after) {
        auto old = before.find(name);
        if (old == before.end() || (old->second == 1) == (tick == 1)) continue;
        (tick == 1 ? change.show : change.hide).insert(name);
    }
}

// A new aggregate entry's tick: unticked only when every genre folded into
// it was, so that the user's choice is kept and what it lists agrees.
std::int32_t NewAggregateTick(const IndexList& folded) {
    for (const IndexEntry& entry : folded)
        if (entry.ticked == 1) return 1;
    return folded.empty() ? 1 : 0;
}

AggregationChange Unchanged(const Settings& settings) {
    AggregationChange change;
    change.enableAggregation = settings.EnableAggregation;
    change.aggregateSize = settings.AggregateSize;
    change.aggregateName = settings.DefaultAggregateName;
    return change;
}

// The rows of the named genres show `label`.
RowRelabel LabelRowsOf(std::unordered_set<std::string> names, std::string label) {
    return [names = std::move(names), label = std::move(label)](const std::string& text,
                                                                const TuneRecord*) -> std::optional<std::string> {
        if (names.count(text)) return label;
        return std::nullopt;
    };
}

}  // namespace

IndexList::iterator FindEntryAt(IndexList& list, const std::string& name) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->name == name) return it;
    return list.end();
}

AggregationChange AggregateGenres(LibraryImage& image, const Settings& settings, std::uint32_t on, std::uint32_t size,
                                  std::string label) {
    const GenreTicks before = GoverningTicks(image, settings.EnableAggregation, settings.DefaultAggregateName);
    AggregationChange change;
    change.enableAggregation = on;
    change.aggregateSize = size;
    change.genresSorted = true;
    if (on == 1) {
        image.aggregateMembers.clear();
        std::uint32_t sum = 0;
        for (auto it = image.genres.begin(); it != image.genres.end();) {
            if (it->count <= size) {
                sum += it->count;
                auto next = std::next(it);
                image.aggregateMembers.splice(image.aggregateMembers.end(), image.genres, it);
                it = next;
            } else {
                ++it;
            }
        }
        if (sum != 0) image.genres.push_back({label, sum, NewAggregateTick(image.aggregateMembers)});
        SortGenres(image);
        change.relabel = LabelRowsOf(NamesOf(image.aggregateMembers), label);
    } else {
        const std::string current = settings.DefaultAggregateName;
        const IndexEntry* aggregate = FindEntry(image.genres, current);
        const std::int32_t governing = aggregate ? aggregate->ticked : 0;
        for (IndexEntry& member : image.aggregateMembers) member.ticked = governing;
        image.genres.remove_if([&](const IndexEntry& entry) { return entry.name == current; });
        image.genres.splice(image.genres.end(), image.aggregateMembers);
        SortGenres(image);
        change.relabel = [current](const std::string& text, const TuneRecord* tune) -> std::optional<std::string> {
            if (tune && EqualIgnoringAsciiCase(text, current)) return tune->Genre().value_or(std::string());
            return std::nullopt;
        };
    }
    change.aggregateName = std::move(label);
    FollowTicks(before, GoverningTicks(image, on, change.aggregateName), change);
    return change;
}

AggregationChange ChangeAggregateSize(LibraryImage& image, const Settings& settings, std::uint32_t size) {
    AggregationChange change = Unchanged(settings);
    change.aggregateSize = size;
    if (settings.EnableAggregation != 1) return change;
    const std::string label = settings.DefaultAggregateName;
    auto present = FindEntryAt(image.genres, label);
    // Without an entry to carry over, start from what the members already
    // hold, so that members leaving cannot take the count below zero.
    IndexEntry replacement{label, SumOfCounts(image.aggregateMembers), 1};
    if (present != image.genres.end()) {
        replacement.count = present->count;
        replacement.ticked = present->ticked;
    }
    const GenreTicks before = GoverningTicks(image, 1, label);

    if (size > settings.AggregateSize) {
        IndexList joining;
        for (auto it = image.genres.begin(); it != image.genres.end();) {
            auto next = std::next(it);
            if (it != present && it->count <= size) {
                replacement.count += it->count;
                joining.splice(joining.end(), image.genres, it);
            }
            it = next;
        }
        if (joining.empty()) return change;
        if (present == image.genres.end()) replacement.ticked = NewAggregateTick(joining);
        if (present != image.genres.end()) image.genres.erase(present);
        if (replacement.count != 0) image.genres.push_back(replacement);
        SortGenres(image);
        change.genresSorted = true;
        change.relabel = LabelRowsOf(NamesOf(joining), label);
        image.aggregateMembers.splice(image.aggregateMembers.end(), joining);
        FollowTicks(before, GoverningTicks(image, 1, label), change);
        return change;
    }

    IndexList leaving;
    for (auto it = image.aggregateMembers.begin(); it != image.aggregateMembers.end();) {
        auto next = std::next(it);
        if (it->count > size) {
            replacement.count -= it->count;
            // Its tunes were listed by the aggregate's tick; its own takes over.
            it->ticked = present != image.genres.end() ? present->ticked : 0;
            image.genres.push_back(*it);
            leaving.splice(leaving.end(), image.aggregateMembers, it);
        }
        it = next;
    }
    if (leaving.empty()) return change;
    if (present != image.genres.end()) image.genres.erase(present);
    if (replacement.count != 0) image.genres.push_back(replacement);
    SortGenres(image);
    change.genresSorted = true;
    change.relabel = [names = NamesOf(leaving)](const std::string&,
                                                const TuneRecord* tune) -> std::optional<std::string> {
        if (!tune) return std::nullopt;
        std::optional<std::string> genre = tune->Genre();
        if (genre && names.count(*genre)) return genre;
        return std::nullopt;
    };
    return change;
}

AggregationChange RenameAggregate(LibraryImage& image, const Settings& settings, std::string label) {
    AggregationChange change = Unchanged(settings);
    if (settings.EnableAggregation == 1) {
        const std::string current = settings.DefaultAggregateName;
        if (IndexEntry* entry = FindEntry(image.genres, current)) {
            entry->name = label;
            change.renamed = entry;
        }
        change.relabel = [current, label](const std::string& text, const TuneRecord*) -> std::optional<std::string> {
            if (EqualIgnoringAsciiCase(text, current)) return label;
            return std::nullopt;
        };
    }
    change.aggregateName = std::move(label);
    return change;
}
