// The rows of the three list views and the rules that fill, edit and sort
// them, kept free of windows: the genre rule of ListTune, adding and removing
// the rows of a genre or an artist, the sort keys, and what the check boxes
// change in the library image. The list controls only show these rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ascii_case.h"
#include "library/library_model.h"
#include "settings/settings.h"

// The columns of the tunes list after its check box (column 0), in order:
// the header, and the tag the column shows and sorts by; the genre column
// may show the aggregate label instead, and the type column (no tag) shows
// the type's name. The genres and artists lists: 0, 1 name, 2 Count.
struct TuneColumn {
    const char* header;
    std::uint32_t tag;  // 0: the type
};
inline constexpr TuneColumn kTuneColumns[] = {
    {"Title", kTagTitle}, {"Artist", kTagArtist}, {"Album", kTagAlbum}, {"Year", kTagYear},
    {"Track", kTagTrack}, {"Genre", kTagGenre},   {"Type", 0},
};
// Columns 1 to this one show texts.
inline constexpr int kTunesLastColumn = static_cast<int>(std::size(kTuneColumns));
static_assert(kTunesLastColumn + 1 == kTunesColumnCount, "the stored widths are those of every column");

// The column that shows `tag`, or -1.
constexpr int TunesColumnOf(std::uint32_t tag) {
    for (int c = 1; c <= kTunesLastColumn; ++c)
        if (kTuneColumns[c - 1].tag == tag) return c;
    return -1;
}
inline constexpr int kTunesColumnGenre = TunesColumnOf(kTagGenre);
inline constexpr int kTunesColumnArtist = TunesColumnOf(kTagArtist);

// Texts read back from a list row hold at most this many characters.
inline constexpr std::size_t kRowTextCapacity = 259;

// One row of the tunes list. Like a list control it keeps its own copy of the
// texts it shows and its own check box; `tune` is the record it refers to.
struct TuneRow {
    TuneRecord* tune = nullptr;
    std::string cells;  // the texts of columns 1 to kTunesLastColumn, each ended by a NUL
    bool checked = false;
};

// One row of the genres or artists list.
struct IndexRow {
    IndexEntry* entry = nullptr;
    std::string name;  // column 1 as shown
    std::uint32_t count = 0;
    bool checked = false;
};

// A tag value as a list shows it: up to its first NUL.
std::string_view ShownText(std::string_view value);
// A row text read back into a 260-byte buffer: its first 259 characters.
std::string_view ReadBackText(std::string_view text);

// The value under `key` (a view into the tune's tags), or none when the tune has none.
std::optional<std::string_view> TagValue(const TuneRecord& tune, std::uint32_t key);

// A row for `tune` with the column texts of its record and `genreText`.
TuneRow MakeTuneRow(TuneRecord& tune, std::string_view genreText, bool checked);
// The text of `column` (1 to kTunesLastColumn) of a tune row; column 0 and others are empty.
std::string_view TuneCellText(const TuneRow& row, int column);
void SetTuneCellText(TuneRow& row, int column, std::string_view text);

IndexRow MakeIndexRow(IndexEntry& entry);
// Column 1 the name, column 2 the count in decimal.
std::string IndexCellText(const IndexRow& row, int column);

// The look-ups of the genre rule, made once for a whole fill.
struct GenreRule {
    std::unordered_map<std::string_view, const IndexEntry*> genres;  // first entry by name
    std::unordered_set<std::string_view> aggregateMembers;
    bool aggregation = false;
    std::string label;
    const IndexEntry* labelEntry = nullptr;
};
// The lists of `image` must outlive the rule and stay unchanged while it is used.
GenreRule MakeGenreRule(const LibraryImage& image, const Settings& settings);

// The genre rule of ListTune: the genre text of the tune's row, or none when
// the tune is not listed (no genre, its genre unticked, or folded into an
// aggregate that is unticked or missing).
std::optional<std::string> ListedGenreText(const TuneRecord& tune, const GenreRule& rule);

// The rows of every listed tune of `image`, in list order, boxes from `selected`.
std::vector<TuneRow> ListedTuneRows(LibraryImage& image, const Settings& settings);

// Gives every row of `tune` the box `ticked`: however many rows a tune
// stands in, they all show whether it is a manual selection. Returns whether
// a box changed.
bool SetTuneRowsChecked(std::vector<TuneRow>& rows, const TuneRecord* tune, bool ticked);

// Appends an unticked row for every tune whose genre equals `name` ignoring
// case, and, with aggregation on and `name` the label exactly, for every tune
// of a folded genre (its row showing the label). The tunes of the added rows
// become unselected, in all their rows. Returns the number of rows added.
std::size_t AddGenreRows(std::vector<TuneRow>& rows, LibraryImage& image, const Settings& settings,
                         std::string_view name);
// The same for an artist; the rows show each tune's own genre.
std::size_t AddArtistRows(std::vector<TuneRow>& rows, LibraryImage& image, std::string_view name);

// Which name a row is added and removed by: its tune's genre (column 6) or artist (column 2).
enum class NameColumn { Genre, Artist };

// AddGenreRows (AddArtistRows) for several names in one walk of the tunes:
// the rows come out as if each name were ticked on its own, in turn.
std::size_t AddRowsOfNames(std::vector<TuneRow>& rows, LibraryImage& image, const Settings& settings,
                           const std::vector<std::string>& names, NameColumn column);
// RemoveGenreRows (RemoveArtistRows) for several names in one pass over the rows.
std::vector<int> RemoveRowsOfNames(std::vector<TuneRow>& rows, LibraryImage& image,
                                   const std::vector<std::string>& names, NameColumn column);

// Removes every row whose genre (artist) column reads `name` ignoring case and
// unselects their tunes, unticking their other rows. Returns, for every old row, its new index or -1.
std::vector<int> RemoveGenreRows(std::vector<TuneRow>& rows, LibraryImage& image, std::string_view name);
std::vector<int> RemoveArtistRows(std::vector<TuneRow>& rows, LibraryImage& image, std::string_view name);

// For aggregation changes: removes every row of a tune whose genre is one of
// `genres` (byte for byte), or appends an unticked row, as the genre rule
// shows it, for every such tune that the rule lists. Either way the tunes
// become unselected, as when their genre is unticked or ticked.
std::vector<int> RemoveRowsOfGenres(std::vector<TuneRow>& rows, LibraryImage& image,
                                    const std::unordered_set<std::string>& genres);
std::size_t AddRowsOfGenres(std::vector<TuneRow>& rows, LibraryImage& image, const Settings& settings,
                            const std::unordered_set<std::string>& genres);

// Sort mode 2 sorts ascending (under the sort-down arrow), every other mode
// descending (mode 1, under the sort-up arrow). Rows with equal keys keep
// their order. Returns, for every old row, its new index.
std::vector<int> SortTuneRows(std::vector<TuneRow>& rows, int column, std::uint32_t mode,
                              const LibraryImage& image, const Settings& settings);
std::vector<int> SortIndexRows(std::vector<IndexRow>& rows, int column, std::uint32_t mode);
