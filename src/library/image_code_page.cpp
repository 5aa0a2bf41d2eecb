// Converting the library image's texts between code pages (see image_code_page.h).
#include "library/image_code_page.h"

#include "platform/code_page.h"

std::uint32_t ImageFileCodePage(std::uint32_t stored) {
    return stored != 0 ? stored : platform::LegacyAnsiCodePage();
}

namespace {
void ConvertNames(IndexList& list, std::uint32_t from, std::uint32_t to) {
    for (IndexEntry& entry : list) entry.name = platform::ConvertCodePage(entry.name, from, to);
}
}  // namespace

void ConvertImageTexts(LibraryImage& image, std::uint32_t from, std::uint32_t to) {
    if (from == to) return;
    for (TuneRecord& tune : image.tunes) {
        tune.path = platform::ConvertCodePage(tune.path, from, to);
        TagMap converted;
        for (const auto& [key, value] : tune.tags) converted.emplace(key, platform::ConvertCodePage(value, from, to));
        tune.tags = std::move(converted);
    }
    ConvertNames(image.genres, from, to);
    ConvertNames(image.artists, from, to);
    ConvertNames(image.aggregateMembers, from, to);
}
