// Shared operations on the library image.
#include "library/library_model.h"

const char* AudioTypeName(AudioType type) {
    static const char* const kNames[] = {"", "MP3", "WMA", "FLAC", "OGG", "MP4", "M4A"};
    return type >= 0 && type <= 6 ? kNames[type] : "";
}

IndexEntry* FindEntry(IndexList& list, const std::string& name) {
    for (IndexEntry& entry : list)
        if (entry.name == name) return &entry;
    return nullptr;
}

const IndexEntry* FindEntry(const IndexList& list, const std::string& name) {
    return FindEntry(const_cast<IndexList&>(list), name);
}

void SortByCount(IndexList& list) {
    // std::list::sort is a stable merge sort: entries of equal count keep
    // their input order, exactly as inserting each after every entry whose
    // count is greater or equal would, but in n log n instead of n squared.
    list.sort([](const IndexEntry& a, const IndexEntry& b) { return a.count > b.count; });
}

void SortGenres(LibraryImage& image) {
    SortByCount(image.genres);
}

void SortArtists(LibraryImage& image) {
    SortByCount(image.artists);
}

void SetTuneSelected(LibraryImage& image, TuneRecord& tune, bool ticked) {
    tune.selected = ticked ? 1 : 0;
    if (ticked)
        image.manualSelections.push_back(&tune);
    else
        image.manualSelections.remove(&tune);
}

void UnselectTunes(LibraryImage& image, const std::unordered_set<TuneRecord*>& tunes) {
    if (tunes.empty()) return;
    for (TuneRecord* tune : tunes) tune->selected = 0;
    image.manualSelections.remove_if([&](TuneRecord* t) { return tunes.count(t) != 0; });
}

void AppendTune(LibraryImage& image, TuneRecord tune) {
    image.tunes.push_back(std::move(tune));
    if (image.tunes.back().selected == 1) image.manualSelections.push_back(&image.tunes.back());
}

void SelectFlaggedTunes(LibraryImage& image) {
    image.manualSelections.clear();
    for (TuneRecord& tune : image.tunes)
        if (tune.selected == 1) image.manualSelections.push_back(&tune);
}

void ClearImage(LibraryImage& image) {
    image.tunes.clear();
    image.manualSelections.clear();
    image.genres.clear();
    image.artists.clear();
    image.aggregateMembers.clear();
}
