// What an update tells the user once, at its end: the files and folders it
// could not read for a reason other than its rules (a folder that cannot be
// listed, a file that cannot be opened, a name the system cannot express),
// a diagnostic log that could not be written whole, and a music directory
// that went away during the update. The update fills the record; the shell
// shows its text in one box owned by the main window (UpdateReportText),
// never one box a file. Hidden, system, temporary and sparse files that the
// walk leaves out on purpose are not in it, nor files deleted meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/diagnostic_log.h"

// One path the update could not read, and the system's code for why.
struct SkippedPath {
    std::string path;
    std::uint32_t error = 0;
    bool folder = false;
};

// Reasons of our own where the system gives no code.
enum : std::uint32_t {
    kSkippedNameLost = 0xC0DE0001,  // the name holds characters the ANSI code page lacks
    kSkippedTooLong = 0xC0DE0002,   // the path is longer than the system can open
};

struct UpdateReport {
    std::string musicDirectory;
    std::string logPath;               // where "library.log" is
    std::vector<SkippedPath> skipped;  // in the order met
    unsigned long skippedFiles = 0;
    unsigned long skippedFolders = 0;
    std::uint32_t logFailure = 0;  // the log could not be written whole: the system's code
    bool directoryGone = false;    // the music directory could no longer be read
    std::uint32_t goneError = 0;   // the system's code for it

    void Skip(std::string path, std::uint32_t error, bool folder);
};

// The most paths the box names; the log holds them all.
inline constexpr std::size_t kSkippedShown = 10;

inline constexpr const char* kSkippedStatusText = "%s could not be read (see library.log)";
inline constexpr const char* kSkippedStatusNoLogText = "%s could not be read";
inline constexpr const char* kSkippedBoxText = "Not in the library image: %s under '%s' that could not be read.\n\n%s";
inline constexpr const char* kSkippedLineText = "%s\n    %s\n";
inline constexpr const char* kSkippedMoreText = "\n... and %lu more, listed in the diagnostic log '%s'.\n";
inline constexpr const char* kSkippedMoreNoLogText = "\n... and %lu more.\n";
inline constexpr const char* kNameLostReason = "Its name holds characters that the system's code page lacks.";
inline constexpr const char* kTooLongReason = "Its path is longer than the system can open.";
inline constexpr const char* kLogNotWholeText =
    "The diagnostic log '%s' could not be written in full: %s\nThe update itself went on.";
inline constexpr const char* kDirectoryGoneText =
    "The music directory '%s' could no longer be read during the update: %s\n\nThe library image has been kept "
    "as it was, with its selections. Please update again once the music directory is back.";
inline constexpr const char* kDirectoryGoneStatusText =
    "The music directory could no longer be read; the library image is kept";
// The log's lines for what was skipped, after the update's other lines.
inline constexpr const char* kSkippedLogHeading = "\n\nCould not be read (%lu):\n";
inline constexpr const char* kSkippedLogLine = "'%s'\tError code %lu: %s\n";
inline constexpr const char* kSkippedLogOwnLine = "'%s'\t%s\n";  // a reason of our own, without a code

// "2 files and 1 folder".
std::string SkippedCounts(unsigned long files, unsigned long folders);
// The reason shown for a skipped path.
std::string SkippedReason(std::uint32_t error);
// The status bar's part 0 at the update's end; empty when nothing was skipped.
std::string SkippedStatusText(const UpdateReport& report);
// Every skipped path with its reason, into `log` (opened first when it is not open).
void LogSkipped(const UpdateReport& report, DiagnosticLog& log);
// The text of the box at the update's end; empty when there is nothing to tell.
std::string UpdateReportText(const UpdateReport& report);
