// Edits of the library image outside an update: removing a tune and adding
// files dropped on the main window, with the genre and artist counts and
// the aggregate kept in step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "library/aggregation.h"
#include "library/library_model.h"
#include "platform/platform.h"

// Offers an open file to the readers; true when one filled the record.
using Recogniser = std::function<bool(platform::FileHandle file, TuneRecord& record)>;

inline constexpr const char* kAddingTitlesText = "Adding titles to music image";
inline constexpr const char* kSortingGenreText = "Sorting genre";
inline constexpr const char* kSortingArtistsText = "Sorting artists";

// Removes the tune (an element of image.tunes) with its selection and its
// counts; `aggregateLabel` is DefaultAggregateName. The caller sorts the
// genres and artists afterwards.
void RemoveTune(LibraryImage& image, const std::string& aggregateLabel, const TuneRecord* tune);
// The same for a tune already found in image.tunes: many removals need no search each.
void RemoveTune(LibraryImage& image, const std::string& aggregateLabel, TuneList::iterator tune);

// Adds the file at `path` when it opens and `recognise` (all readers in the
// fixed order) takes it, counts its genre and artist, and lists it through
// views.listTune. False when the file was not added; nothing is reported.
bool AddDroppedFile(LibraryImage& image, const Settings& settings, const std::string& path, const Recogniser& recognise,
                    const ImageViews& views);

// The drop handler's work on the image: the status texts, AddDroppedFile for
// each path in the drop's order, then the genre and artist sorts. Enabling
// "Generate", the closing "Done" and releasing the drop are the window's.
void AddDroppedFiles(LibraryImage& image, const Settings& settings, const std::vector<std::string>& paths,
                     const Recogniser& recognise, const ImageViews& views);
