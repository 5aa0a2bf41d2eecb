// Rows of the list views: the genre rule, adding and removing the rows of a
// genre or an artist, manual selections, and sorting by column.
#include "views/list_logic.h"

#include <algorithm>
#include <numeric>

namespace {

// Fills, edits and sorts the rows behind the list views. A fill makes one GenreRule and asks it
// for each tune's genre text; ticking a name appends rows, and unticking removes them through a
// shared pass that also unselects their tunes. Rows keep copies of their texts but point at
// records and entries in the image, so these must stay in place while rows refer to them. Removals
// and sorts return an index map, old row to new row, by which anything that refers to rows by
// number can follow them.
constexpr char kNoText[] = "";

// Column texts of a row, in order, each ended by a NUL.
void AppendCell(std::string& cells, std::string_view text) {
    // The NUL is the only boundary between cells, so one inside the text would shift every later
    // column; tag texts are therefore cut by ShownText first.
    cells.append(text.data(), text.size());
    cells.push_back('\0');
}

std::string_view TagShown(const TuneRecord& tune, std::uint32_t key) {
    const std::optional<std::string_view> value = TagValue(tune, key);
    return value ? ShownText(*value) : std::string_view();
}

// The tunes stop being manual selections, and every row of theirs shows it.
void UnselectTunesAndRows(std::vector<TuneRow>& rows, LibraryImage& image,
                          const std::unordered_set<TuneRecord*>& tunes) {
    if (tunes.empty()) return;
    UnselectTunes(image, tunes);
    // A tune can stand in several rows, so all rows are walked instead of stopping at the first
    // match.
    for (TuneRow& row : rows)
        if (row.checked && tunes.count(row.tune) != 0) row.checked = false;
}

// Removes the rows that `matches`, keeping the order of the rest, and unselects
// their tunes. Returns each old row's new index, -1 for a removed one.
template <typename Matches>
std::vector<int> RemoveMatchingRows(std::vector<TuneRow>& rows, LibraryImage& image, Matches matches) {
    // Starting from -1, only kept rows are filled in: with rows A, B, C and B matching, the result
    // is 0, -1, 1.
    std::vector<int> newIndex(rows.size(), -1);
    std::unordered_set<TuneRecord*> unselected;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (matches(rows[i])) {
            if (rows[i].tune) unselected.insert(rows[i].tune);
            continue;
        }
        // Skips moving a row onto itself, which could lose its text.
        if (kept != i) rows[kept] = std::move(rows[i]);
        newIndex[i] = static_cast<int>(kept++);
    }
    // Drops the moved-from tail before the unselecting pass, so that pass sees only kept rows.
    rows.resize(kept);
    UnselectTunesAndRows(rows, image, unselected);
    return newIndex;
}

// Sorts old row numbers instead of rows, so less is called with two old indices and must look its
// keys up by them. An order of 2, 0, 1 returns the map 1, 2, 0: old row 0 now stands at 1, old row
// 1 at 2 and old row 2 at 0.
template <typename Row, typename Less>
std::vector<int> Reorder(std::vector<Row>& rows, Less less) {
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    std::vector<int> newIndex(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newIndex[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(rows[order[i]]));
    }
    rows = std::move(sorted);
    return newIndex;
}

// A sort key whose first 16 bytes, folded to lower case, are packed into two
// integers, so that most comparisons touch no text: sorting 100,000 rows by
// keys scattered through the records would otherwise wait on memory.
struct PackedKey {
    std::uint64_t head0 = 0;
    std::uint64_t head1 = 0;
    // The whole text decides when the packed bytes tie; it is a view, so its characters must
    // outlive the sort.
    std::string_view text;
    // The row's index before the sort, which the key carries along to find its row again.
    int row = 0;
};

// The first byte goes into the highest bits, so comparing the integers compares the texts byte by
// byte from the left. "AB" gives 0x6162000000000000 in head0 and 0 in head1.
PackedKey Pack(std::string_view text, int row) {
    PackedKey key;
    key.text = text;
    key.row = row;
    for (std::size_t i = 0; i < 16; ++i) {
        // Positions past the end count as 0, which puts "ab" before "abc".
        std::uint64_t byte = i < text.size() ? LowerAscii(static_cast<unsigned char>(text[i])) : 0;
        (i < 8 ? key.head0 : key.head1) |= byte << (8 * (7 - (i % 8)));
    }
    return key;
}

bool PackedLess(const PackedKey& a, const PackedKey& b) {
    if (a.head0 != b.head0) return a.head0 < b.head0;
    if (a.head1 != b.head1) return a.head1 < b.head1;
    // With equal heads, two texts this short can differ only in NULs at the end, which look like
    // the padding, so the shorter goes first. A longer text needs the full comparison.
    if (a.text.size() <= 16 && b.text.size() <= 16) return a.text.size() < b.text.size();
    return CompareIgnoringAsciiCase(a.text, b.text) < 0;
}

// Needs one text per row, in row order. The views are not read after the sort, when the rows are
// moved out.
template <typename Row>
std::vector<int> ReorderByKeys(std::vector<Row>& rows, const std::vector<std::string_view>& texts, bool ascending) {
    std::vector<PackedKey> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) keys.push_back(Pack(texts[i], static_cast<int>(i)));
    // Descending swaps the arguments instead of reversing the result, which would also reverse
    // rows with equal keys.
    if (ascending)
        std::stable_sort(keys.begin(), keys.end(), PackedLess);
    else
        std::stable_sort(keys.begin(), keys.end(), [](const PackedKey& a, const PackedKey& b) { return PackedLess(b, a); });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    std::vector<int> newIndex(rows.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        newIndex[keys[i].row] = static_cast<int>(i);
        sorted.push_back(std::move(rows[keys[i].row]));
    }
    rows = std::move(sorted);
    return newIndex;
}

}  // namespace

std::string_view ShownText(std::string_view value) {
    std::size_t nul = value.find('\0');
    return nul == std::string_view::npos ? value : value.substr(0, nul);
}

std::string_view ReadBackText(std::string_view text) {
    return text.size() > kRowTextCapacity ? text.substr(0, kRowTextCapacity) : text;
}

std::optional<std::string_view> TagValue(const TuneRecord& tune, std::uint32_t key) {
    auto it = tune.tags.find(key);
    if (it == tune.tags.end()) return std::nullopt;
    // The view points into the record's own string and ends with it.
    return it->second;
}

TuneRow MakeTuneRow(TuneRecord& tune, std::string_view genreText, bool checked) {
    TuneRow row;
    row.tune = &tune;
    row.checked = checked;
    // The cells follow the order of kTuneColumns, which is what lets TuneCellText find them by
    // counting. A missing tag still adds an empty cell, keeping later columns in place.
    for (const TuneColumn& column : kTuneColumns) {
        // The genre comes from the caller because the row may show the aggregate label instead of
        // the tune's own tag.
        if (column.tag == kTagGenre)
            AppendCell(row.cells, ShownText(genreText));
        else if (column.tag == 0)
            AppendCell(row.cells, tune.TypeName());
        else
            AppendCell(row.cells, TagShown(tune, column.tag));
    }
    return row;
}

std::string_view TuneCellText(const TuneRow& row, int column) {
    if (column < 1 || column > kTunesLastColumn) return {};
    std::string_view cells = row.cells;
    std::size_t start = 0;
    // Skips one NUL for each column before the wanted one: in "A", "B", "C" column 3 passes the
    // NULs at 1 and 3 and starts at 4. The result is a view into the row's cells and is void once
    // they change.
    for (int c = 1; c < column; ++c) {
        std::size_t nul = cells.find('\0', start);
        if (nul == std::string_view::npos) return {};
        start = nul + 1;
    }
    std::size_t end = cells.find('\0', start);
    if (end == std::string_view::npos) return {};
    return cells.substr(start, end - start);
}

void SetTuneCellText(TuneRow& row, int column, std::string_view text) {
    // Built in a separate string, because TuneCellText is still reading the old cells. A column
    // outside the range leaves the texts as they were.
    std::string cells;
    for (int c = 1; c <= kTunesLastColumn; ++c) AppendCell(cells, c == column ? ShownText(text) : TuneCellText(row, c));
    row.cells = std::move(cells);
}

IndexRow MakeIndexRow(IndexEntry& entry) {
    IndexRow row;
    row.entry = &entry;
    // The row takes copies, so a later change of the entry shows only when the row is changed or
    // made again.
    row.name = std::string(ShownText(entry.name));
    row.count = entry.count;
    row.checked = entry.ticked != 0;
    return row;
}

std::string IndexCellText(const IndexRow& row, int column) {
    if (column == 1) return row.name;
    if (column == 2) return std::to_string(row.count);
    return {};
}

GenreRule MakeGenreRule(const LibraryImage& image, const Settings& settings) {
    GenreRule rule;
    rule.genres.reserve(image.genres.size());
    for (const IndexEntry& e : image.genres) rule.genres.emplace(e.name, &e);  // the first of a name wins
    rule.aggregation = settings.EnableAggregation == 1;
    if (rule.aggregation) {
        for (const IndexEntry& e : image.aggregateMembers) rule.aggregateMembers.insert(e.name);
        rule.label = settings.DefaultAggregateName;
        // Stays null when no genre entry bears the label; folded tunes are then not listed.
        rule.labelEntry = FindEntry(image.genres, rule.label);
    }
    return rule;
}

std::optional<std::string> ListedGenreText(const TuneRecord& tune, const GenreRule& rule) {
    const std::optional<std::string_view> genre = TagValue(tune, kTagGenre);
    if (!genre) return std::nullopt;
    auto found = rule.genres.find(*genre);
    // A genre with its own entry is decided by that entry's tick alone: if it is unticked, the
    // tune is not listed even when the genre is also an aggregate member. Both look-ups are byte
    // for byte.
    if (found != rule.genres.end()) {
        if (found->second->ticked != 1) return std::nullopt;
        return std::string(*genre);
    }
    if (!rule.aggregation || rule.aggregateMembers.count(*genre) == 0) return std::nullopt;
    if (!rule.labelEntry || rule.labelEntry->ticked != 1) return std::nullopt;
    return rule.label;
}

std::vector<TuneRow> ListedTuneRows(LibraryImage& image, const Settings& settings) {
    GenreRule rule = MakeGenreRule(image, settings);
    std::vector<TuneRow> rows;
    rows.reserve(image.tunes.size());
    for (TuneRecord& tune : image.tunes) {
        if (auto genre = ListedGenreText(tune, rule)) rows.push_back(MakeTuneRow(tune, *genre, tune.selected != 0));
    }
    return rows;
}

bool SetTuneRowsChecked(std::vector<TuneRow>& rows, const TuneRecord* tune, bool ticked) {
    bool changed = false;
    for (TuneRow& row : rows) {
        // Rows already showing this state are passed over, so the result reports only real
        // changes.
        if (row.tune != tune || row.checked == ticked) continue;
        row.checked = ticked;
        changed = true;
    }
    return changed;
}

std::size_t AddGenreRows(std::vector<TuneRow>& rows, LibraryImage& image, const Settings& settings,
                         std::string_view name) {
    return AddRowsOfNames(rows, image, settings, {std::string(name)}, NameColumn::Genre);
}

std::size_t AddArtistRows(std::vector<TuneRow>& rows, LibraryImage& image, std::string_view name) {
    // Default settings will do, since AddRowsOfNames reads them only for genres.
    return AddRowsOfNames(rows, image, Settings(), {std::string(name)}, NameColumn::Artist);
}

std::vector<int> RemoveGenreRows(std::vector<TuneRow>& rows, LibraryImage& image, std::string_view name) {
    return RemoveRowsOfNames(rows, image, {std::string(name)}, NameColumn::Genre);
}

std::vector<int> RemoveArtistRows(std::vector<TuneRow>& rows, LibraryImage& image, std::string_view name) {
    return RemoveRowsOfNames(rows, image, {std::string(name)}, NameColumn::Artist);
}

std::size_t AddRowsOfNames(std::vector<TuneRow>& rows, LibraryImage& image, const Settings& settings,
                           const std::vector<std::string>& names, NameColumn column) {
    // Where each name (ignoring case) stands among `names`; a name given twice
    // adds its rows twice, as ticking it twice would.
    std::unordered_map<std::string_view, std::vector<std::size_t>, HashIgnoringAsciiCase, EqualIgnoringAsciiCaseTo>
        places;
    // The keys are views into names, and case is ignored: "Rock" and "rock" share one key with the
    // places 0 and 1.
    for (std::size_t i = 0; i < names.size(); ++i) places[names[i]].push_back(i);
    // Names that are the aggregate label exactly also take the tunes of the folded genres.
    std::vector<std::size_t> labelPlaces;
    std::unordered_set<std::string_view> members;
    const bool genres = column == NameColumn::Genre;
    if (genres && settings.EnableAggregation == 1) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == settings.DefaultAggregateName) labelPlaces.push_back(i);
        if (!labelPlaces.empty())
            for (const IndexEntry& e : image.aggregateMembers) members.insert(e.name);
    }
    struct Listed {
        TuneRecord* tune;
        bool byLabel;
    };
    // One bucket per name lets a single walk of the tunes produce the order of separate walks,
    // name after name.
    std::vector<std::vector<Listed>> byName(names.size());
    for (TuneRecord& tune : image.tunes) {
        const std::optional<std::string_view> key = TagValue(tune, genres ? kTagGenre : kTagArtist);
        // A tune without the tag matches no name, not even an empty one.
        if (!key) continue;
        auto found = places.find(*key);
        const std::vector<std::size_t>* own = found != places.end() ? &found->second : nullptr;
        if (own)
            for (std::size_t at : *own) byName[at].push_back({&tune, false});
        if (labelPlaces.empty() || !members.count(*key)) continue;
        // A tune already listed here under its own genre is not added again by the label. With the
        // label "Other" at place 0, a tune of genre "Other" that is also a member gets one row
        // there, not two.
        for (std::size_t at : labelPlaces)
            if (!own || std::find(own->begin(), own->end(), at) == own->end()) byName[at].push_back({&tune, true});
    }
    // Rows of each name together, names in their order, tunes in list order.
    std::unordered_set<TuneRecord*> added;
    const std::size_t before = rows.size();
    for (const std::vector<Listed>& listed : byName) {
        for (const Listed& l : listed) {
            // Artist rows show the tune's own genre, or an empty cell when it has none.
            const std::optional<std::string_view> genre = TagValue(*l.tune, kTagGenre);
            rows.push_back(MakeTuneRow(
                *l.tune,
                l.byLabel ? std::string_view(settings.DefaultAggregateName) : genre.value_or(std::string_view()),
                false));
            added.insert(l.tune);
        }
    }
    // Runs once all rows are in: the new ones start unticked, and this unticks older rows of the
    // same tunes.
    UnselectTunesAndRows(rows, image, added);
    return rows.size() - before;
}

std::vector<int> RemoveRowsOfNames(std::vector<TuneRow>& rows, LibraryImage& image,
                                   const std::vector<std::string>& names, NameColumn column) {
    std::unordered_set<std::string_view, HashIgnoringAsciiCase, EqualIgnoringAsciiCaseTo> wanted;
    // Name and cell are both cut to 259 characters, so a name of 300 still matches its row.
    for (const std::string& name : names) wanted.insert(ReadBackText(name));
    // Matches the text shown, so a row under the aggregate label goes with the label's name, not
    // with the tune's own genre.
    const int cell = column == NameColumn::Genre ? kTunesColumnGenre : kTunesColumnArtist;
    return RemoveMatchingRows(
        rows, image, [&](const TuneRow& row) { return wanted.count(ReadBackText(TuneCellText(row, cell))) != 0; });
}

std::vector<int> RemoveRowsOfGenres(std::vector<TuneRow>& rows, LibraryImage& image,
                                    const std::unordered_set<std::string>& genres) {
    return RemoveMatchingRows(rows, image, [&](const TuneRow& row) {
        // Reads the record, not the cell, so rows showing the label are still found by their
        // folded genre. Rows without a record are kept.
        const std::optional<std::string_view> genre = row.tune ? TagValue(*row.tune, kTagGenre) : std::nullopt;
        return genre && genres.count(std::string(*genre)) > 0;
    });
}

std::size_t AddRowsOfGenres(std::vector<TuneRow>& rows, LibraryImage& image, const Settings& settings,
                            const std::unordered_set<std::string>& genres) {
    // The rule follows the settings passed in, which ApplyAggregationChange fills with the values
    // after the change.
    const GenreRule rule = MakeGenreRule(image, settings);
    std::unordered_set<TuneRecord*> added;
    const std::size_t before = rows.size();
    for (TuneRecord& tune : image.tunes) {
        const std::optional<std::string_view> genre = TagValue(tune, kTagGenre);
        if (!genre || !genres.count(std::string(*genre))) continue;
        // Being in the wanted genres is not enough: the rule may still leave the tune out, and
        // such a tune keeps its selection.
        if (std::optional<std::string> text = ListedGenreText(tune, rule)) {
            rows.push_back(MakeTuneRow(tune, *text, false));
            added.insert(&tune);
        }
    }
    UnselectTunesAndRows(rows, image, added);
    return rows.size() - before;
}

std::vector<int> SortTuneRows(std::vector<TuneRow>& rows, int column, std::uint32_t mode,
                              const LibraryImage& image, const Settings& settings) {
    // Keys are computed once per row; they point into the records, which do
    // not change while the rows are sorted.
    std::unordered_set<std::string_view> members;
    bool folding = column == kTunesColumnGenre && settings.EnableAggregation == 1;
    if (folding)
        for (const IndexEntry& e : image.aggregateMembers) members.insert(e.name);
    std::vector<std::string_view> keys(rows.size());
    // Sized in full beforehand, because the keys are views into these strings and growing the
    // vector could move them.
    std::vector<std::string> selectedTexts(column == 0 ? rows.size() : 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TuneRecord* tune = rows[i].tune;
        if (!tune) continue;  // a row without a record sorts as the empty text
        if (column == 0) {
            selectedTexts[i] = std::to_string(tune->selected);
            keys[i] = selectedTexts[i];
        } else if (column >= 1 && column <= kTunesLastColumn) {
            const std::uint32_t tag = kTuneColumns[column - 1].tag;
            if (tag == 0) {
                keys[i] = tune->TypeName();
                continue;
            }
            const std::optional<std::string_view> value = TagValue(*tune, tag);
            keys[i] = value.value_or(std::string_view(kNoText));
            // Folded genres sort by the label they are shown under: "Ska" folded into "Other"
            // stands among the O's.
            if (folding && value && members.count(*value)) keys[i] = settings.DefaultAggregateName;
        }
    }
    return ReorderByKeys(rows, keys, mode == 2);
}

std::vector<int> SortIndexRows(std::vector<IndexRow>& rows, int column, std::uint32_t mode) {
    bool ascending = mode == 2;
    if (column == 2) {
        // Indexed by old row, as Reorder passes old indices. Counts compare as numbers, so 9 comes
        // before 10, which as text would be the other way round.
        std::vector<std::uint32_t> counts(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) counts[i] = rows[i].entry ? rows[i].entry->count : 0;
        return Reorder(rows, [&](int a, int b) { return ascending ? counts[a] < counts[b] : counts[b] < counts[a]; });
    }
    // Keys of rows without an entry stay empty, as do all keys for a column other than 0 and 1,
    // and then the order does not change.
    std::vector<std::string> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const IndexEntry* e = rows[i].entry;
        if (!e) continue;
        if (column == 0) keys[i] = std::to_string(e->ticked);
        if (column == 1) keys[i] = e->name;
    }
    // The views are taken only after every key has its final text, since assigning to a string can
    // move its characters.
    std::vector<std::string_view> texts(keys.begin(), keys.end());
    return ReorderByKeys(rows, texts, ascending);
}
