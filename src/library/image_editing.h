// Edits of the library image outside an update: removing a tune and adding
// files dropped on the main window, with the genre and artist counts and
// the aggregate kept in step.
#pragma once

#include <functional>
#include <string>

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

// A status bar text: part and text.
using StatusText = std::function<void(int part, const std::string& text)>;

// What adding one dropped file did.
struct DroppedFile {
    bool added = false;  // the file is the image's last tune now
    // A genre outgrew the aggregate: the rows that show the label for its
    // tunes show the genre again.
    RowRelabel outgrown;
};

// Adds the file at `path` when it opens and `recognise` (all readers in the
// fixed order) takes it, and counts its genre and artist; status part 3
// shows its title. Nothing is reported when the file is not added. Listing
// the tune is the views' (views/image_edits_shown.h).
DroppedFile AddDroppedFile(LibraryImage& image, const Settings& settings, const std::string& path,
                           const Recogniser& recognise, const StatusText& status);
