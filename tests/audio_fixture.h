// Small byte builders for crafted FLAC and Ogg fixtures, and a helper that
// hands fixture bytes to a reader through a real file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "library/library_model.h"
#include "platform/platform.h"
#include "test_support.h"

namespace audio_fixture {

inline std::string Le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

inline std::string Le64(std::uint64_t v) { return Le32(static_cast<std::uint32_t>(v)) + Le32(static_cast<std::uint32_t>(v >> 32)); }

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
    bool accepted = reader(file, record);
    platform::CloseFile(file);
    if (!accepted) return std::nullopt;
    return record;
}

// A generated file's ffprobe play time, written beside it by the generator.
inline double ProbedDuration(const std::string& path) {
    std::string text = testing_support::ReadFileBytes(path + ".duration");
    return text.empty() ? -1.0 : std::stod(text);
}

}  // namespace audio_fixture
