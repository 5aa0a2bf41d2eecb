// The MP3 reader: recognises MPEG audio files by their ID3v2 header, their
// ID3v1 tail or MPEG frames at the start, files their tags and counts their
// frames for the duration. Also finds the header the information report shows.
#pragma once

#include <cstdint>
#include <optional>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/mpeg_header.h"
#include "readers/reader_framework.h"

// True when the file is taken as MP3 and the record filled. An ID3v2 tag that
// cannot be read in full declines the file with the system error that
// stopped the reading, put in `*readError` for the caller to show. `options`
// says which ID3v2 tag forms are read.
bool ReadMp3File(platform::FileHandle file, TuneRecord& record, std::uint32_t* readError = nullptr,
                 const ReaderOptions& options = {});

// The first header with usable fields after any ID3v2 tag, searched up to
// `size` (the record's size); none when the file cannot be read or holds no
// such header.
std::optional<MpegHeader> ReadFirstMpegHeader(platform::FileHandle file, std::uint32_t size);
