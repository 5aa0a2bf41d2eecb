// Typing in a list moves to a row by the first letters of its first text
// column (Title, Genre, Artist), as list views do. Decided here on the rows
// the lists show; the shell answers the control's find request with it.
#pragma once

#include <cstddef>
#include <string_view>

#include "views/list_rows.h"

// The first text column of a row of the list `kind`.
std::string_view TypeAheadText(const LibraryRows& rows, ListKind kind, std::size_t row);

// The first row from `start` on, wrapping past the last row, whose first text
// column begins with `typed` (A to Z matching a to z), or -1. Typing the same
// letter again and again, with no row beginning with the repeated letters,
// steps to the next row beginning with that letter after `start`, so that a
// repeated key walks the rows of one letter.
int TypeAheadRow(const LibraryRows& rows, ListKind kind, int start, std::string_view typed);
