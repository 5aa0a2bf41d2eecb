// What the five audio readers share: the text helpers for tag fields, the
// default title and genre, the mapped view four readers see the file
// through, and the guard that turns any failure inside a reader into a
// declined file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/title_from_path.h"
#include "library/library_model.h"
#include "platform/platform.h"

inline constexpr const char* kUnknownGenre = "Unknown";

// Space, tab, line feed, vertical tab, form feed, carriage return. Bytes
// 0x80 to 0xFF are never white space (nor letters) for the readers.
inline bool IsTagSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The bytes from the first to the last byte that is neither NUL nor white
// space; NULs inside are kept.
std::string TrimField(const std::uint8_t* bytes, std::size_t count);
inline std::string TrimField(const std::string& s) {
    return TrimField(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// White space removed from both ends; NUL is not white space here.
std::string TrimSpaces(std::string value);

// Files TitleFromPath under TIT2 and "Unknown" under TCON where no value was filed.
void FileDefaultTitleAndGenre(TuneRecord& record);

// The leading part of the WMA, FLAC, Ogg and MP4 file objects: a read-only
// mapping and its view. It does not own the file handle; it owns the mapping
// and unmaps it when closed or destroyed.
struct MappedAudioFile {
    platform::MappedView view;

    MappedAudioFile() = default;
    MappedAudioFile(const MappedAudioFile&) = delete;
    MappedAudioFile& operator=(const MappedAudioFile&) = delete;
    ~MappedAudioFile() { Close(); }

    // Maps the first `length` bytes (0: the whole file).
    bool Open(platform::FileHandle file, std::uint32_t length) {
        Close();
        return platform::MapReadOnly(file, length, &view);
    }
    void Close() { platform::Unmap(&view); }

    const std::uint8_t* data() const { return view.data; }
    std::size_t size() const { return view.size; }
};

// Runs a reader's body and returns its answer, or false if it threw or a
// read of a mapped view faulted (a file that shrank or whose disk failed).
// The body must not own resources that need releasing: on a fault its frame
// is left without unwinding. Keep mappings outside, in the caller's frame.
template <typename Body>
bool RunReaderGuarded(Body&& body) {
    struct Context {
        Body* body;
        bool result;
    } context{&body, false};
    bool completed = platform::RunGuarded(
        [](void* p) {
            auto* c = static_cast<Context*>(p);
            try {
                c->result = (*c->body)();
            } catch (...) {
                c->result = false;
            }
        },
        &context);
    return completed && context.result;
}
