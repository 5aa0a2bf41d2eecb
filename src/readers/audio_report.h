// The audio information report of one tune: its tags and state from the
// record, its file facts, and a section of stream details read afresh from
// the file by the reader of its kind. The dialog shows these lines as they are.
#pragma once

#include <string>
#include <vector>

#include "library/library_model.h"
#include "readers/mpeg_header.h"
#include "readers/ogg_reader.h"
#include "readers/reader_framework.h"

using ReportLines = std::vector<std::string>;

// Every line of the report, in order. The file is opened by the record's
// path; a file (or file object) that cannot be opened loses only its section.
// With current tag forms (`options`) the texts read from the file are
// turned into the ANSI code page as the readers turn the tags.
ReportLines AudioReportLines(const TuneRecord& tune, const ReaderOptions& options = {});

// The lines from the record alone: tags, state and file facts, ending with
// the empty line before the stream section.
ReportLines RecordReportLines(const TuneRecord& tune);

// The stream section for the record's type, read from its file; empty when
// there is none for the type or the file cannot be opened or read.
ReportLines StreamReportLines(const TuneRecord& tune, const ReaderOptions& options = {});

// The sections from values already read, as the report shows them.
ReportLines MpegReportLines(const MpegHeader& header);
ReportLines WmaReportLines(const std::string& codecName, const std::string& codecDescription);
ReportLines FlacReportLines(const std::string& vendor, std::uint32_t sampleRate);
ReportLines OggReportLines(const std::string& vendor, const VorbisIdentification& id);
ReportLines Mp4ReportLines(AudioType type, const std::string& encoder, std::uint32_t timeScale);

// "%0.1f" of value * 0.001, computed in double precision.
std::string Thousandths(std::uint32_t value);
