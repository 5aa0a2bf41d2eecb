// Choosing the reader for a file: the one its name suggests first, then all
// five in the fixed order. Shared by the library update and dropped files.
#pragma once

#include "base/user_prompts.h"
#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/reader_framework.h"

// Offers the open file to the readers whose extension the path contains
// (from its first dot on, ignoring case), then, if none took it, to all five
// in the order MP3, MP4, WMA, OGG, FLAC. True when one recognised the file.
// `user` hears of an MP3 tag that cannot be read; `options` is handed to
// every reader.
bool ReadByExtension(platform::FileHandle file, TuneRecord& record, const UserPrompts& user,
                     const ReaderOptions& options = {});

// Offers the file to all five readers in the fixed order, whatever its name.
bool ReadAnyKind(platform::FileHandle file, TuneRecord& record, const UserPrompts& user,
                 const ReaderOptions& options = {});
