// The user, as the logic reaches it: the error box of a system code, a
// question with Yes and No, and a warning with OK. The logic never shows a box
// itself; the shell fills this record with functions that show each box on
// the thread of its owner window (the record's context says which window),
// and tests fill it with recorders that answer. A record without a function
// shows nothing for it, and its questions are answered No.
#pragma once

#include <cstdint>
#include <string>

struct UserPrompts {
    void* context = nullptr;
    // The operating-system error box for `code`.
    void (*showSystemError)(void* context, std::uint32_t code) = nullptr;
    // The same box about one file, with a line naming it; a record without
    // it shows the plain box instead.
    void (*showFileError)(void* context, std::uint32_t code, const std::string& path) = nullptr;
    // True when the user answers Yes.
    bool (*askYesNo)(void* context, const std::string& question) = nullptr;
    void (*warn)(void* context, const std::string& text) = nullptr;
};

// Shows the error box for the calling thread's last error and returns that
// code, which stays the thread's last error afterwards.
std::uint32_t ReportLastError(const UserPrompts& user);
// The same, naming the file the error came from on a line of its own.
std::uint32_t ReportLastFileError(const UserPrompts& user, const std::string& path);
bool AskYesNo(const UserPrompts& user, const std::string& question);
void Warn(const UserPrompts& user, const std::string& text);
