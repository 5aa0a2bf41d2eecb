// The code page of the library image's texts. The image file holds bytes of
// the ANSI code page they were written in, which the registry value
// ImageCodePage records beside it; an image of an earlier version has no such
// value and is in the user's legacy code page. Loaded under another code page
// (the program now runs in UTF-8), every text is converted, so that paths
// still match the files the walk lists and names still show right.
#pragma once

#include <cstdint>

#include "library/library_model.h"

// The code page the image file's texts are in: `stored` (ImageCodePage), or
// the legacy code page when it was never stored (0).
std::uint32_t ImageFileCodePage(std::uint32_t stored);

// Converts every text of `image` (paths, tag values, genre, artist and
// aggregate member names) from code page `from` to `to`; ticks, counts and
// selections are left as they are. Nothing changes when the two are the
// same.
void ConvertImageTexts(LibraryImage& image, std::uint32_t from, std::uint32_t to);
