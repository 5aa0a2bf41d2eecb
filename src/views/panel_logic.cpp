// Limit field parsing, size units, the elapsed-time text and the Generate rule of the panel.
#include "views/panel_logic.h"

#include <cstdio>
#include <limits>

#include "settings/settings.h"

namespace {

// Returns the index of the first character that is no blank, or the text's size when there is
// none.
std::size_t SkipBlanks(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads the leading digits and ignores what follows, unlike ReadOptionNumber: "90 min" gives 90.
// No digit at the start, as in "-5", gives 0.
std::uint32_t ReadLimitNumber(const std::string& text) {
    std::size_t i = SkipBlanks(text);
    if (i == text.size() || !IsDigit(text[i])) return 0;
    std::uint64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Tested at each digit, before the 64-bit value could wrap.
        if (value > std::numeric_limits<std::uint32_t>::max()) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint64_t SizeModeFactor(std::uint32_t sizeMode) {
    switch (sizeMode) {
        case kSizeModeKilobytes: return 1024;
        case kSizeModeMegabytes: return 1048576;
        case kSizeModeGigabytes: return 1073741824;
        default: return 1;
    }
}

std::uint64_t SizeLimitFromText(const std::string& text, std::uint32_t sizeMode) {
    std::size_t i = SkipBlanks(text);
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The bound is checked before multiplying, so the step itself cannot overflow, and once at the
    // largest value further digits leave it there. Text without leading digits gives 0.
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        // A number beyond the signed 64-bit range stays at its largest value.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value * SizeModeFactor(sizeMode);
}

// Divides without rounding, so 1572864 bytes show as 1 MB. A size that SizeLimitInUnit has made
// whole in the same unit loses nothing here.
SizeLimitDisplay ShowSizeLimitText(std::uint64_t maxSize, std::uint32_t sizeMode) {
    std::uint64_t shown;
    const char* unit;
    switch (sizeMode) {
        case kSizeModeBytes: shown = maxSize; unit = "Bytes"; break;
        case kSizeModeKilobytes: shown = maxSize / 1024; unit = "KB"; break;
        case kSizeModeMegabytes: shown = maxSize / 1048576; unit = "MB"; break;
        default: shown = maxSize / 1073741824; unit = "GB"; break;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(static_cast<std::int64_t>(shown)));
    return {buffer, unit};
}

std::uint64_t SizeLimitInUnit(std::uint64_t maxSize, std::uint32_t sizeMode) {
    const std::uint64_t factor = SizeModeFactor(sizeMode);
    std::uint64_t units = maxSize / factor;
    // In KB, 1536 leaves 512, which reaches 1024 - 512, so it becomes 2 units or 2048 bytes. For
    // bytes the threshold is 1 - 0 = 1, which the remainder 0 never reaches; comparing with factor
    // / 2 would add a byte every time.
    if (maxSize % factor >= factor - factor / 2) ++units;  // half or more of a unit
    // Keeps a small limit from turning into 0, which GenerateAllowed takes as no limit set: 100
    // bytes become 1 KB.
    if (units == 0 && maxSize != 0) units = 1;
    return units * factor;
}

std::string ElapsedTimeText(std::uint32_t nowTick, std::uint32_t startTick) {
    std::uint32_t e = nowTick >= startTick ? nowTick - startTick : nowTick + (4294967295u - startTick);
    char buffer[64];
    // Ticks are milliseconds and fractions of a second are dropped: 3725000 gives 01:02:05. Hours
    // do not wrap at 24 and may take more than two digits.
    std::snprintf(buffer, sizeof buffer, "Elapsed time: %02u:%02u:%02u", e / 3600000u, (e % 3600000u) / 60000u,
                  (e % 60000u) / 1000u);
    return buffer;
}

bool GenerateAllowed(const LibraryRows& rows, const Settings& settings, bool updating) {
    if (updating || rows.tunes.empty()) return false;
    // Only the limit of the current mode counts; the other two may be 0. An unknown mode allows
    // nothing.
    switch (settings.PlaylistMode) {
        case kPlaylistModeSongs: return settings.MaxTunes != 0;
        case kPlaylistModeSize: return settings.MaxSize != 0;
        case kPlaylistModeDuration: return settings.MaxDuration != 0;
    }
    return false;
}
