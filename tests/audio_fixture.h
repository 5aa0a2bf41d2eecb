// What the reader tests share: byte builders for crafted files, the reading
// of a file or of fixture bytes through a real file, the tag expectations
// and the play times the generators probed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/reader_options.h"
#include "test_support.h"

namespace audio_fixture {

// Calls a reader given as a function or a lambda; an entry point whose tag
// forms argument is left out (a default a function pointer loses) reads by
// the literal rules.
template <typename Reader>
bool CallReader(Reader& reader, platform::FileHandle file, TuneRecord& record) {
    if constexpr (std::is_invocable_v<Reader&, platform::FileHandle, TuneRecord&>)
        return reader(file, record);
    else
        return reader(file, record, ReaderOptions{});
}

inline std::string Le16(std::uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
inline std::string Le32(std::uint32_t v) { return Le16(v) + Le16(v >> 16); }
inline std::string Le64(std::uint64_t v) {
    return Le32(static_cast<std::uint32_t>(v)) + Le32(static_cast<std::uint32_t>(v >> 32));
}
inline std::string Be16(std::uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
inline std::string Be32(std::uint32_t v) { return Be16(v >> 16) + Be16(v); }
inline std::string Be64(std::uint64_t v) {
    return Be32(static_cast<std::uint32_t>(v >> 32)) + Be32(static_cast<std::uint32_t>(v));
}

// A Vorbis comment list; `count` overrides the stated number of comments.
inline std::string CommentList(const std::string& vendor, std::initializer_list<std::string> comments,
                               std::optional<std::uint32_t> count = std::nullopt) {
    std::string s = Le32(static_cast<std::uint32_t>(vendor.size())) + vendor;
    s += Le32(count.value_or(static_cast<std::uint32_t>(comments.size())));
    for (const std::string& c : comments) s += Le32(static_cast<std::uint32_t>(c.size())) + c;
    return s;
}

// Writes `bytes` to a file called `name` in a scratch folder and runs
// `reader` on it with a fresh record; the record if the reader accepted it.
template <typename Reader>
std::optional<TuneRecord> ReadThroughFile(Reader reader, const std::string& bytes,
                                          const std::string& name = "Fixture Song.bin") {
    testing_support::ScratchDir dir;
    std::string path = dir.File(name);
    testing_support::WriteFileBytes(path, bytes);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) return std::nullopt;
    TuneRecord record;
    record.path = path;
    record.size = static_cast<std::uint32_t>(bytes.size());
    bool accepted = CallReader(reader, file, record);
    platform::CloseFile(file);
    if (!accepted) return std::nullopt;
    return record;
}

// Runs `reader` on the file at `path` with a record of that path.
struct ReadResult {
    bool accepted = false;
    TuneRecord record;
};
template <typename Reader>
ReadResult ReadPathWith(Reader reader, const std::string& path) {
    ReadResult r;
    r.record.path = path;
    platform::FileHandle file = platform::OpenForSharedRead(path);
    EXPECT_NE(file, nullptr) << path;
    if (!file) return r;
    r.accepted = CallReader(reader, file, r.record);
    platform::CloseFile(file);
    return r;
}
// The same on `bytes` written to a scratch file called `name`.
template <typename Reader>
ReadResult ReadBytesWith(Reader reader, const std::string& bytes, const std::string& name) {
    testing_support::ScratchDir dir;
    const std::string path = dir.File(name);
    testing_support::WriteFileBytes(path, bytes);
    return ReadPathWith(reader, path);
}

// The six tags a record should carry; none where it should have none.
struct ExpectedTags {
    std::optional<std::string> title, artist, album, year, track, genre;
};
inline void ExpectTags(const TuneRecord& r, const ExpectedTags& t) {
    EXPECT_EQ(r.Title(), t.title);
    EXPECT_EQ(r.Artist(), t.artist);
    EXPECT_EQ(r.Album(), t.album);
    EXPECT_EQ(r.Year(), t.year);
    EXPECT_EQ(r.Track(), t.track);
    EXPECT_EQ(r.Genre(), t.genre);
}

// A generated file's ffprobe play time, written beside it by the generator.
inline double ProbedDuration(const std::string& path) {
    std::string text = testing_support::ReadFileBytes(path + ".duration");
    return text.empty() ? -1.0 : std::stod(text);
}

}  // namespace audio_fixture
