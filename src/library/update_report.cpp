// What an update tells at its end (see update_report.h).
#include "library/update_report.h"

#include "base/format_text.h"
#include "base/system_error_text.h"

// Collects the paths an update could not read and turns the record into a status line, log lines
// and one closing box text. Skip raises one of the two counters and appends to the list together,
// because the texts take their totals from the counters but decide emptiness and overflow from the
// list. The status and box texts change their wording when logFailure is set, so it has to be
// recorded before they are built. SkippedReason words each error for both the log and the box.
void UpdateReport::Skip(std::string path, std::uint32_t error, bool folder) {
    ++(folder ? skippedFolders : skippedFiles);
    skipped.push_back({std::move(path), error, folder});
}

// Zero counts drop out along with the " and ": (1, 0) gives "1 file", (0, 3) gives "3 folders",
// and (0, 0) gives an empty text.
std::string SkippedCounts(unsigned long files, unsigned long folders) {
    std::string text;
    if (files) text = FormatText("%lu %s", files, files == 1 ? "file" : "files");
    if (files && folders) text += " and ";
    if (folders) text += FormatText("%lu %s", folders, folders == 1 ? "folder" : "folders");
    return text;
}

std::string SkippedReason(std::uint32_t error) {
    // The two codes of our own are tested first, since the system has no message for them.
    if (error == kSkippedNameLost) return kNameLostReason;
    if (error == kSkippedTooLong) return kTooLongReason;
    return SystemReasonText(error);
}

std::string SkippedStatusText(const UpdateReport& report) {
    if (report.skipped.empty()) return {};
    const std::string counts = SkippedCounts(report.skippedFiles, report.skippedFolders);
    return FormatText(report.logFailure ? kSkippedStatusNoLogText : kSkippedStatusText, counts.c_str());
}

void LogSkipped(const UpdateReport& report, DiagnosticLog& log) {
    if (report.skipped.empty()) return;
    // A log that has already recorded a failure is not opened again.
    if (!log.IsOpen() && log.Failure() == 0) log.Open(report.logPath);
    log.Printf(kSkippedLogHeading, static_cast<unsigned long>(report.skipped.size()));
    for (const SkippedPath& skipped : report.skipped) {
        const std::string reason = SkippedReason(skipped.error);
        if (skipped.error == kSkippedNameLost || skipped.error == kSkippedTooLong)
            log.Printf(kSkippedLogOwnLine, skipped.path.c_str(), reason.c_str());
        else
            log.Printf(kSkippedLogLine, skipped.path.c_str(), static_cast<unsigned long>(skipped.error),
                       reason.c_str());
    }
}

std::string UpdateReportText(const UpdateReport& report) {
    std::string text;
    // A vanished music directory takes the place of the skipped list, even when paths were skipped
    // before it went.
    if (report.directoryGone) {
        text = FormatText(kDirectoryGoneText, report.musicDirectory.c_str(), SkippedReason(report.goneError).c_str());
    } else if (!report.skipped.empty()) {
        std::string lines;
        const std::size_t shown = report.skipped.size() < kSkippedShown ? report.skipped.size() : kSkippedShown;
        for (std::size_t i = 0; i < shown; ++i)
            lines += FormatText(kSkippedLineText, report.skipped[i].path.c_str(),
                                SkippedReason(report.skipped[i].error).c_str());
        // Zero ends the list without this line; 13 skipped paths show 10 and give "3 more".
        if (const unsigned long more = static_cast<unsigned long>(report.skipped.size() - shown)) {
            lines += report.logFailure ? FormatText(kSkippedMoreNoLogText, more)
                                       : FormatText(kSkippedMoreText, more, report.logPath.c_str());
        }
        const std::string counts = SkippedCounts(report.skippedFiles, report.skippedFolders);
        text = FormatText(kSkippedBoxText, counts.c_str(), report.musicDirectory.c_str(), lines.c_str());
    }
    // The log's failure follows either text above, or stands alone as the whole box.
    if (report.logFailure) {
        if (!text.empty()) text += "\n";
        text += FormatText(kLogNotWholeText, report.logPath.c_str(), SystemReasonText(report.logFailure).c_str());
    }
    return text;
}
