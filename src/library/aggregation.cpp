// Genre aggregation: fold, re-fold and relabel.
#include "library/aggregation.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii_case.h"

namespace {

// Names of a list for the relabelling passes, so each row costs one lookup
// however many genres are folded.
std::unordered_set<std::string_view> NamesOf(const IndexList& list) {
    // The views point into the entries' own names, so the set is usable only while those entries
    // live; splicing them to another list leaves them in place.
    std::unordered_set<std::string_view> names;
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

// Lists or unlists the tunes of the genres whose governing tick changed.
void FollowTicks(const GenreTicks& before, const GenreTicks& after, const ImageViews& views) {
    std::unordered_set<std::string> hide, show;
    for (const auto& [name, tick] : after) {
        auto old = before.find(name);
        // Only a change between 1 and any other value counts. Names that were not there before,
        // such as a newly made aggregate entry, have no earlier state to follow and are skipped.
        if (old == before.end() || (old->second == 1) == (tick == 1)) continue;
        (tick == 1 ? show : hide).insert(name);
    }
    if (!hide.empty() && views.hideGenreTunes) views.hideGenreTunes(hide);
    if (!show.empty() && views.showGenreTunes) views.showGenreTunes(show);
}

// A new aggregate entry's tick: unticked only when every genre folded into
// it was, so that the user's choice is kept and what it lists agrees.
std::int32_t NewAggregateTick(const IndexList& folded) {
    for (const IndexEntry& entry : folded)
        if (entry.ticked == 1) return 1;
    return folded.empty() ? 1 : 0;
}

}  // namespace

IndexList::iterator FindEntryAt(IndexList& list, const std::string& name) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->name == name) return it;
    return list.end();
}

void RelabelTuneRows(const ImageViews& views, const RowRelabel& relabel) {
    if (!views.tuneRowCount || !views.readTuneRow) return;
    // Counted once before the loop, so neither relabel nor setTuneRowGenre may add or remove rows
    // during the pass.
    const std::size_t rows = views.tuneRowCount();
    for (std::size_t row = 0; row < rows; ++row) {
        std::string text;
        const TuneRecord* tune = nullptr;
        if (!views.readTuneRow(row, &text, &tune)) {
            if (views.showSystemError) views.showSystemError();
            continue;
        }
        std::optional<std::string> replacement = relabel(text, tune);
        if (replacement && views.setTuneRowGenre) views.setTuneRowGenre(row, *replacement);
    }
}

void AggregateGenres(LibraryImage& image, Settings& settings, std::uint32_t on, std::uint32_t size, std::string label,
                     const ImageViews& views) {
    // Must be taken under the old settings before any entry moves; the last step compares it with
    // the ticks under the new settings.
    const GenreTicks before = GoverningTicks(image, settings.EnableAggregation, settings.DefaultAggregateName);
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
        // With size 3, genres with counts 2, 3 and 7 leave the 7 alone and give an aggregate entry
        // of 5. When nothing folds, or only genres with count 0 do, no entry is made.
        if (sum != 0) image.genres.push_back({label, sum, NewAggregateTick(image.aggregateMembers)});
        SortGenres(image, views.refillGenres);
        const auto members = NamesOf(image.aggregateMembers);
        RelabelTuneRows(views, [&](const std::string& text, const TuneRecord*) -> std::optional<std::string> {
            if (members.count(text)) return label;
            return std::nullopt;
        });
    } else {
        const std::string current = settings.DefaultAggregateName;
        const IndexEntry* aggregate = FindEntry(image.genres, current);
        // The tick is read and handed to the members before remove_if destroys the entry that
        // aggregate points to.
        const std::int32_t governing = aggregate ? aggregate->ticked : 0;
        for (IndexEntry& member : image.aggregateMembers) member.ticked = governing;
        image.genres.remove_if([&](const IndexEntry& entry) { return entry.name == current; });
        image.genres.splice(image.genres.end(), image.aggregateMembers);
        SortGenres(image, views.refillGenres);
        RelabelTuneRows(views, [&](const std::string& text, const TuneRecord* tune) -> std::optional<std::string> {
            // The row shows only the aggregate's label, so the real genre comes from the tune's
            // record; a tune without one gets an empty text.
            if (tune && EqualIgnoringAsciiCase(text, current)) return tune->Genre().value_or(std::string());
            return std::nullopt;
        });
    }
    settings.EnableAggregation = on;
    settings.AggregateSize = size;
    settings.DefaultAggregateName = std::move(label);
    FollowTicks(before, GoverningTicks(image, on, settings.DefaultAggregateName), views);
}

// With aggregation off only the number is stored. A larger size pulls further genres in, a smaller
// or equal one lets members out; both paths build a replacement for the aggregate entry, and stop
// before sorting and relabelling when no genre moves.
void ChangeAggregateSize(LibraryImage& image, Settings& settings, std::uint32_t size, const ImageViews& views) {
    if (settings.EnableAggregation != 1) {
        settings.AggregateSize = size;
        return;
    }
    const std::string label = settings.DefaultAggregateName;
    // List iterators survive the moving of other nodes, so present stays valid through the loops
    // below, until its own entry is erased.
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
            // The aggregate entry must not fold into itself: going from size 3 to 10, an entry
            // with count 5 would otherwise qualify. If counts 4 and 6 join it, the replacement
            // ends at 15.
            if (it != present && it->count <= size) {
                replacement.count += it->count;
                joining.splice(joining.end(), image.genres, it);
            }
            it = next;
        }
        if (joining.empty()) {
            settings.AggregateSize = size;
            return;
        }
        if (present == image.genres.end()) replacement.ticked = NewAggregateTick(joining);
        if (present != image.genres.end()) image.genres.erase(present);
        if (replacement.count != 0) image.genres.push_back(replacement);
        SortGenres(image, views.refillGenres);
        const auto names = NamesOf(joining);
        RelabelTuneRows(views, [&](const std::string& text, const TuneRecord*) -> std::optional<std::string> {
            if (names.count(text)) return label;
            return std::nullopt;
        });
        image.aggregateMembers.splice(image.aggregateMembers.end(), joining);
        settings.AggregateSize = size;
        // The joined genres must already be among the members, or the new map would lack them and
        // their tunes would not follow the aggregate's tick.
        FollowTicks(before, GoverningTicks(image, 1, label), views);
        return;
    }

    IndexList leaving;
    for (auto it = image.aggregateMembers.begin(); it != image.aggregateMembers.end();) {
        auto next = std::next(it);
        // A member whose count equals the size stays: at size 5, a count of 5 stays and 6 leaves.
        if (it->count > size) {
            replacement.count -= it->count;
            // Its tunes were listed by the aggregate's tick; its own takes over.
            it->ticked = present != image.genres.end() ? present->ticked : 0;
            // The genre list gets a copy, made after the tick is set; the original goes to
            // leaving, which supplies the names for relabelling.
            image.genres.push_back(*it);
            leaving.splice(leaving.end(), image.aggregateMembers, it);
        }
        it = next;
    }
    if (leaving.empty()) {
        settings.AggregateSize = size;
        return;
    }
    if (present != image.genres.end()) image.genres.erase(present);
    if (replacement.count != 0) image.genres.push_back(replacement);
    SortGenres(image, views.refillGenres);
    const auto names = NamesOf(leaving);
    // Rows of leaving and staying members show the same label, so the tune's own genre tells them
    // apart.
    RelabelTuneRows(views, [&](const std::string&, const TuneRecord* tune) -> std::optional<std::string> {
        if (!tune) return std::nullopt;
        std::optional<std::string> genre = tune->Genre();
        if (genre && names.count(*genre)) return genre;
        return std::nullopt;
    });
    // Members that left took the tick that already governed them, so their tunes need no
    // FollowTicks here.
    settings.AggregateSize = size;
}

// Renames the entry in place without sorting or refilling, then finds the rows by the old label,
// ignoring ASCII case. With aggregation off just the stored name changes.
void RenameAggregate(LibraryImage& image, Settings& settings, std::string label, const ImageViews& views) {
    if (settings.EnableAggregation == 1) {
        const std::string current = settings.DefaultAggregateName;
        if (IndexEntry* entry = FindEntry(image.genres, current)) {
            entry->name = label;
            if (views.genreRowRenamed) views.genreRowRenamed(*entry);
        }
        RelabelTuneRows(views, [&](const std::string& text, const TuneRecord*) -> std::optional<std::string> {
            if (EqualIgnoringAsciiCase(text, current)) return label;
            return std::nullopt;
        });
    }
    settings.DefaultAggregateName = std::move(label);
}
