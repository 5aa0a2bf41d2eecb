// Finding a row by its first letters.
#include "views/type_ahead.h"

#include "base/ascii_case.h"

namespace {

std::size_t RowsOf(const LibraryRows& rows, ListKind kind) {
    switch (kind) {
        case ListKind::Genres: return rows.genres.size();
        case ListKind::Artists: return rows.artists.size();
        case ListKind::Tunes: break;
    }
    return rows.tunes.size();
}

bool BeginsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The first row from `start`, wrapping, that begins with `prefix`.
int FirstBeginningWith(const LibraryRows& rows, ListKind kind, std::size_t start, std::string_view prefix) {
    const std::size_t count = RowsOf(rows, kind);
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder is taken only inside the loop, so an empty list never divides by zero.
        std::size_t row = (start + i) % count;
        if (BeginsWith(TypeAheadText(rows, kind, row), prefix)) return static_cast<int>(row);
    }
    return -1;
}

// One letter alone is no repeat, and letters are compared exactly, so "sS" is none either.
bool OneLetterRepeated(std::string_view typed) {
    return typed.size() > 1 && typed.find_first_not_of(typed.front()) == std::string_view::npos;
}

}  // namespace

std::string_view TypeAheadText(const LibraryRows& rows, ListKind kind, std::size_t row) {
    switch (kind) {
        case ListKind::Genres: return rows.genres[row].name;
        case ListKind::Artists: return rows.artists[row].name;
        case ListKind::Tunes: break;
    }
    return TuneCellText(rows.tunes[row], 1);
}

int TypeAheadRow(const LibraryRows& rows, ListKind kind, int start, std::string_view typed) {
    const std::size_t count = RowsOf(rows, kind);
    if (count == 0 || typed.empty()) return -1;
    // A start outside the rows, such as -1, begins at row 0.
    const std::size_t from =
        start >= 0 && static_cast<std::size_t>(start) < count ? static_cast<std::size_t>(start) : 0;
    int row = FirstBeginningWith(rows, kind, from, typed);
    // The whole text is tried first, so "aa" can still find "Aaron". With rows Sade, Seal and
    // Sting and start 0, "ss" matches nothing, and "s" searched from row 1 gives Seal; from the
    // last row the search wraps to row 0.
    if (row < 0 && OneLetterRepeated(typed))
        row = FirstBeginningWith(rows, kind, (from + 1) % count, typed.substr(0, 1));
    return row;
}
