// The library image on disk: "\Corvinel.dat" beside the executable, and the
// migration from the older layout (the same file with tunes only, plus the
// companion "\Genre.dat" and "\Artist.dat").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/user_prompts.h"
#include "library/library_model.h"
#include "platform/platform.h"

inline constexpr const char* kImageFileName = "\\Corvinel.dat";
inline constexpr const char* kOlderGenreFileName = "\\Genre.dat";
inline constexpr const char* kOlderArtistFileName = "\\Artist.dat";

// Writes the whole image to `directory` + "\Corvinel.dat" through a temporary
// file in the same folder that then replaces it, so a failed save leaves the
// previous file as it was. Returns whether the new file is in place; failures
// show nothing.
bool SaveLibraryImage(const LibraryImage& image,
                      const std::string& directory = platform::ExecutableDirectory());

inline constexpr const char* kDamagedImageSuffix = ".bad";
// With the image file's path.
inline constexpr const char* kImageNotKeptText =
    "The library image '%s' could not be read in full when Corvinel started, and it could not be kept "
    "as Corvinel.dat.bad. It has not been replaced, so the changes to the library image since then "
    "are not saved.";

// A save that failed, with the file's path and the system's reason.
inline constexpr const char* kImageNotSavedText =
    "The library image was not saved: '%s' could not be written.\n\n%s";

// The save at exit and at the end of the session. An image file that did not
// load in full (`loadedWhole` false) is first kept as "Corvinel.dat.bad",
// replacing an older one; if it cannot be kept, nothing is saved over it and
// `user` is warned. A save that fails tells `user` that the image was not
// saved, where and why, and leaves the previous file. Returns whether the
// image was saved.
bool SaveLibraryImageAtExit(const LibraryImage& image, bool loadedWhole, const UserPrompts& user,
                            const std::string& directory = platform::ExecutableDirectory());

// Appends the image file of `directory` (or the older files there) to the
// lists of `image`, which are expected to be empty. A current-format file
// that exists but cannot be opened, or is short or damaged, shows `user` the
// system error box and leaves the records read before the failure. Returns
// whether the image file loaded in full (true also when there is none).
bool LoadLibraryImage(LibraryImage& image, const UserPrompts& user,
                      const std::string& directory = platform::ExecutableDirectory());
