// The update's diagnostic log, "\library.log" beside the executable: a text
// file rewritten by each update. Every line end is written as carriage
// return and line feed, as a Windows text-mode stream writes it, on both
// builds, so the file has the same bytes wherever it was made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/format_text.h"

#include "platform/platform.h"

#if defined(__GNUC__)
#define CORVINEL_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define CORVINEL_PRINTF_FORMAT(fmt, first)
#endif

inline constexpr const char* kLogFileName = "\\library.log";


class DiagnosticLog {
public:
    DiagnosticLog() = default;
    DiagnosticLog(const DiagnosticLog&) = delete;
    DiagnosticLog& operator=(const DiagnosticLog&) = delete;
    ~DiagnosticLog() { Close(); }

    // Creates the file, replacing an earlier one; false leaves the log closed.
    bool Open(const std::string& path);

    // Appends `text` with each "\n" written as "\r\n"; nothing when closed.
    void Write(std::string_view text);
    void Printf(const char* format, ...) CORVINEL_PRINTF_FORMAT(2, 3);

    bool IsOpen() const { return file_ != nullptr; }

    // Writes what is buffered and closes the file.
    void Close();

    // The system's code for the first thing that could not be written (the
    // file itself, when it could not be made): 0 while the log is whole.
    // Nothing more is written after it, so the log never has a hole.
    std::uint32_t Failure() const { return failure_; }

private:
    void Flush();
    void Fail();

    platform::FileHandle file_ = nullptr;
    std::uint32_t failure_ = 0;
    std::string pending_;  // lines gathered so a large update makes few writes
};
