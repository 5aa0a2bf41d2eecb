// Choosing the reader for a file: the one its name suggests first, then all
// five in the fixed order. Shared by the library update and dropped files.
#pragma once

#include <cstdint>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/reader_framework.h"

// Offers the open file to the readers whose extension the path contains
// (from its first dot on, ignoring case), then, if none took it, to all five
// in the order MP3, MP4, WMA, OGG, FLAC. True when one recognised the file.
// `*readError` gets the system error of an MP3 tag that could not be read
// (and is left alone when there is none), however often the file was tried;
// showing it is the caller's. `options` is handed to every reader.
bool ReadByExtension(platform::FileHandle file, TuneRecord& record, std::uint32_t* readError,
                     const ReaderOptions& options = {});

// Offers the file to all five readers in the fixed order, whatever its name.
bool ReadAnyKind(platform::FileHandle file, TuneRecord& record, std::uint32_t* readError,
                 const ReaderOptions& options = {});
