// What the five audio readers share: the text helpers for tag fields, the
// default title and genre, the mapped view four readers see the file
// through, and the guard that turns any failure inside a reader into a
// declined file or an empty answer.
//
// The four mapped readers (FLAC, Ogg, MP4, WMA) are built alike: parsers on
// plain bytes in a namespace of the format (flac::, ogg::, mp4::, asf::),
// which accept any bytes and never read outside them; a file object holding
// the mapping, opened by Open<Kind>File(file object, handle) through
// ReadFileStart and MapAndCheck and closed by Close<Kind>File; queries on the
// file object that read the view and so run under GuardedQuery; and the
// entry point Read<Kind>File.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

#include "base/title_from_path.h"
#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/reader_options.h"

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
    // The mapped bytes, never more than `limit` (a size recorded at opening).
    std::span<const std::uint8_t> Bytes(std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) const {
        return {view.data, limit < view.size ? static_cast<std::size_t>(limit) : view.size};
    }
};

// Reads the first `count` bytes of the file into `bytes`; false unless all
// of them were there. The open checks look at these first, so that the many
// files of another kind are never mapped.
bool ReadFileStart(platform::FileHandle file, std::uint8_t* bytes, std::uint32_t count);

// Runs a reader's body and returns its answer, or false if it threw or a
// read of a mapped view faulted (a file that shrank or whose disk failed).
// The body must not own resources that need releasing: on a fault its frame
// is left without unwinding. Keep mappings outside, in the caller's frame.
template <typename Body>
bool RunReaderGuarded(Body&& body) {
    struct Context {
        std::remove_reference_t<Body>* body;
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

// Maps the first `length` bytes of `file` (0: the whole file) into `mapped`
// and runs `check` on them inside the guard: true when both succeed, else
// false with nothing left mapped.
template <typename Check>
bool MapAndCheck(MappedAudioFile& mapped, platform::FileHandle file, std::uint32_t length, Check&& check) {
    if (!mapped.Open(file, length)) return false;
    if (RunReaderGuarded(check)) return true;
    mapped.Close();
    return false;
}

// The answer of `query`, run inside the guard, or `fallback` when it threw or
// a read of the mapped view faulted.
template <typename T, typename Query>
T GuardedQuery(T fallback, Query&& query) {
    T answer = fallback;
    if (!RunReaderGuarded([&] {
            answer = query();
            return true;
        }))
        return fallback;
    return answer;
}
