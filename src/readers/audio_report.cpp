// The audio information report: the record's lines, then one stream section
// read again from the file with the file object of the tune's kind.
#include "readers/audio_report.h"

#include <optional>

#include "base/ansi_text.h"
#include "base/format_text.h"
#include "base/scoped_file.h"
#include "readers/flac_reader.h"
#include "readers/mp3_reader.h"
#include "readers/mp4_reader.h"
#include "readers/reader_framework.h"
#include "readers/wma_reader.h"

namespace {

// Goes under the heading text in every section; AddHeading puts an empty line after it, so a
// section begins with three lines before its first value.
constexpr const char* kRule = "----------";

// A tag as printed with %s: absent is empty, and the text ends at a NUL.
std::string TagText(const TuneRecord& tune, std::uint32_t key) {
    // Building a string from c_str() is what cuts at the NUL: a value of "AB", NUL, "CD" comes
    // back as "AB". The callers join the result with +, which would carry the NUL and the rest
    // along, so the cut has to be made here. An absent tag still leaves its label in the report
    // with nothing after the tab.
    std::optional<std::string> value = tune.Tag(key);
    return value ? std::string(value->c_str()) : std::string();
}

// Vendor and encoder texts are UTF-8, shown as the tags are: turned into the
// ANSI code page when current tag forms are read.
std::string ShownText(std::string text, const ReaderOptions& options) {
    return Utf8TagText(std::move(text), options.modernTags);
}

// Appends to the lines it is given and clears nothing, which lets RecordReportLines call it twice
// on one list.
void AddHeading(ReportLines& lines, const char* heading) {
    lines.push_back(heading);
    lines.push_back(kRule);
    lines.push_back("");
}

// The header search is given the size kept in the record, not one asked of the open file. When no
// header is found the result has no lines at all, so the report shows no heading over an empty
// section.
ReportLines MpegSection(platform::FileHandle file, const TuneRecord& tune) {
    std::optional<MpegHeader> header = ReadFirstMpegHeader(file, tune.size);
    return header ? MpegReportLines(*header) : ReportLines{};
}

ReportLines WmaSection(platform::FileHandle file) {
    WmaFile wma;
    if (!OpenWmaFile(wma, file)) return {};
    // Name and description are both fetched inside the fallback, so a failed query drops the whole
    // section, heading included. A file without audio ends the same way.
    return QueryOrFallback(ReportLines{}, [&] {
        return WmaHasAudio(wma) ? WmaReportLines(WmaCodecName(wma), WmaCodecDescription(wma)) : ReportLines{};
    });
}

ReportLines FlacSection(platform::FileHandle file, const ReaderOptions& options) {
    FlacFile flac;
    if (!OpenFlacFile(flac, file, options)) return {};
    // A vendor text that cannot be read leaves the rest of the section.
    std::string vendor = QueryOrFallback(std::string(), [&] { return FlacVendorText(flac); });
    // Only the vendor text has a fallback of its own. If it fails, the empty string goes on from
    // here, and the section still appears with a bare "Codec:" line and its sample rate.
    return FlacReportLines(ShownText(std::move(vendor), options), FlacSampleRate(flac));
}

ReportLines OggSection(platform::FileHandle file, const ReaderOptions& options) {
    OggFile ogg;
    if (!OpenOggFile(ogg, file, options)) return {};
    return OggReportLines(ShownText(OggVendorText(ogg), options), OggIdentification(ogg));
}

ReportLines Mp4Section(platform::FileHandle file, AudioType type, const ReaderOptions& options) {
    Mp4File mp4;
    if (!OpenMp4File(mp4, file, options)) return {};
    // Unlike the FLAC section, one fallback covers both the encoder text and the time scale:
    // losing either loses the section, and no half-filled lines are returned.
    return QueryOrFallback(ReportLines{}, [&] {
        return Mp4ReportLines(type, ShownText(Mp4EncoderText(mp4), options), Mp4TimeScale(mp4));
    });
}

}  // namespace

// Turns Hz into kHz and bits per second into kilobits, with one decimal: 44100 gives "44.1" and
// 128000 gives "128.0". The unit is added by the caller.
std::string Thousandths(std::uint32_t value) { return FormatText("%0.1f", static_cast<double>(value) * 0.001); }

ReportLines RecordReportLines(const TuneRecord& tune) {
    ReportLines lines;
    AddHeading(lines, "Audio Info:");
    lines.push_back("Title:\t" + TagText(tune, kTagTitle));
    lines.push_back("Artist:\t" + TagText(tune, kTagArtist));
    lines.push_back("Album:\t" + TagText(tune, kTagAlbum));
    lines.push_back("Year:\t" + TagText(tune, kTagYear));
    lines.push_back("Track:\t" + TagText(tune, kTagTrack));
    lines.push_back("Genre:\t" + TagText(tune, kTagGenre));
    lines.push_back("");
    // Only the value 1 counts as selected; any other value of the field prints as not selected.
    lines.push_back(tune.selected == 1 ? "State:\tSelected" : "State:\tNot selected");
    lines.push_back("");
    AddHeading(lines, "File Info:");
    lines.push_back(FormatText("Name:\t%s", tune.path.c_str()));
    lines.push_back(FormatText("Size:\t%lu", static_cast<unsigned long>(tune.size)));
    lines.push_back(FormatText("Type:\t%s", tune.TypeName()));
    // The precision in %.2d pads the seconds with a zero, so 245 seconds print as 4:05. Minutes
    // are not carried into hours: 3725 seconds print as 62:05.
    lines.push_back(FormatText("Duration:\t%d:%.2d", static_cast<int>(tune.duration / 60),
                               static_cast<int>(tune.duration % 60)));
    lines.push_back("");
    return lines;
}

ReportLines StreamReportLines(const TuneRecord& tune, const ReaderOptions& options) {
    // Checked before the file is opened, so a type without a section costs no file access. The
    // default branch below relies on this range too: whatever is not named there goes to the MP4
    // reader.
    if (tune.type < kAudioMp3 || tune.type > kAudioM4a) return {};
    // Stays in scope until the section is built. The sections return their lines by value, so the
    // result does not depend on the handle afterwards.
    ScopedFile file(tune.path);
    if (!file.handle) return {};
    switch (tune.type) {
        case kAudioMp3: return MpegSection(file.handle, tune);
        case kAudioWma: return WmaSection(file.handle);
        case kAudioFlac: return FlacSection(file.handle, options);
        case kAudioOgg: return OggSection(file.handle, options);
        default: return Mp4Section(file.handle, tune.type, options);
    }
}

ReportLines AudioReportLines(const TuneRecord& tune, const ReaderOptions& options) {
    ReportLines lines = RecordReportLines(tune);
    ReportLines stream = StreamReportLines(tune, options);
    // The record's lines are complete before the file is touched, so an empty stream section
    // simply leaves them as the whole report.
    lines.insert(lines.end(), stream.begin(), stream.end());
    return lines;
}

ReportLines MpegReportLines(const MpegHeader& h) {
    ReportLines lines;
    AddHeading(lines, "MPEG Specific Info:");
    lines.push_back(FormatText("Version:\t%s", MpegVersionText(h)));
    lines.push_back(FormatText("Layer:\t%s", MpegLayerText(h)));
    lines.push_back(FormatText("Protection:\t%s", MpegProtectionText(h)));
    lines.push_back(FormatText("Bit Rate:\t%d kbps", static_cast<int>(MpegBitrateKbps(h))));
    lines.push_back(FormatText("Sample Rate:\t%d Hz", static_cast<int>(MpegSampleRate(h))));
    lines.push_back(FormatText("Padding\t%s", MpegPaddingText(h)));
    lines.push_back(FormatText("Private\t%s", MpegPrivateText(h)));
    lines.push_back(FormatText("Mode:\t%s", MpegModeText(h)));
    // Mode 1 is joint stereo, the one mode in which the extension bits of an MPEG header have a
    // meaning; for the others the line is left out.
    if (h.mode == 1) lines.push_back(FormatText("Mode Extension:\t%s", MpegModeExtensionText(h)));
    lines.push_back(FormatText("Copyright:\t%s", MpegCopyrightText(h)));
    lines.push_back(FormatText("Original/Copy:\t%s", MpegOriginalText(h)));
    lines.push_back(FormatText("Emphasis:\t%s", MpegEmphasisText(h)));
    return lines;
}

ReportLines WmaReportLines(const std::string& codecName, const std::string& codecDescription) {
    ReportLines lines;
    AddHeading(lines, "WMA Specific Info:");
    lines.push_back(FormatText("Codec:\t%s", codecName.c_str()));
    lines.push_back(FormatText("Description:\t%s", codecDescription.c_str()));
    return lines;
}

ReportLines FlacReportLines(const std::string& vendor, std::uint32_t sampleRate) {
    ReportLines lines;
    AddHeading(lines, "fLaC Specific Info:");
    lines.push_back(FormatText("Codec:\t%s", vendor.c_str()));
    lines.push_back("Sample Rate\t" + Thousandths(sampleRate) + " kHz");
    return lines;
}

ReportLines OggReportLines(const std::string& vendor, const VorbisIdentification& id) {
    ReportLines lines;
    AddHeading(lines, "Ogg Specific Info:");
    lines.push_back(FormatText("Codec:\t%s", vendor.c_str()));
    lines.push_back(FormatText("Version:\t%d", static_cast<int>(id.version)));
    lines.push_back(FormatText("Channels:\t%d", static_cast<int>(id.channels)));
    lines.push_back("Sample Rate\t" + Thousandths(id.sampleRate) + " kHz");
    // One nonzero bound is enough for the VBR form. With nominal 128000, minimum 0 and maximum
    // 160000 the lines show 128.0, 0.0 and 160.0; with both bounds zero only the nominal rate is
    // printed, as CBR.
    if (id.maxBitRate == 0 && id.minBitRate == 0) {
        lines.push_back("Bit Rate\t" + Thousandths(id.nominalBitRate) + " kHz CBR");
    } else {
        lines.push_back("Bit Rate\t" + Thousandths(id.nominalBitRate) + " kHz VBR");
        lines.push_back("Min Bit Rate\t" + Thousandths(id.minBitRate) + " kHz");
        lines.push_back("Max Bit Rate\t" + Thousandths(id.maxBitRate) + " kHz");
    }
    lines.push_back(FormatText("Block size 0\t%d", static_cast<int>(id.blockSize0)));
    lines.push_back(FormatText("Block size 1\t%d", static_cast<int>(id.blockSize1)));
    lines.push_back(FormatText("Framing bit\t%d", static_cast<int>(id.framing)));
    return lines;
}

ReportLines Mp4ReportLines(AudioType type, const std::string& encoder, std::uint32_t timeScale) {
    ReportLines lines;
    // Any type other than kAudioMp4 gets the M4A heading; the lines below it are the same for
    // both.
    AddHeading(lines, type == kAudioMp4 ? "MP4 Specific Info:" : "M4A Specific Info:");
    lines.push_back(FormatText("Codec:\t%s", encoder.c_str()));
    lines.push_back("Sample Rate\t" + Thousandths(timeScale) + " kHz");
    return lines;
}
