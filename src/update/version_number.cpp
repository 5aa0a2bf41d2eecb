// Version numbers: comparison, the resource's word form and the text form.
#include "update/version_number.h"

#include "update/scan_text.h"

bool IsNewerVersion(const VersionNumber& candidate, const VersionNumber& running) {
    if (candidate.major != running.major) return candidate.major > running.major;
    if (candidate.minor != running.minor) return candidate.minor > running.minor;
    if (candidate.build != running.build) return candidate.build > running.build;
    // Strictly greater, so equal versions count as not newer.
    return candidate.revision > running.revision;
}

VersionNumber VersionFromFileWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant) {
    // 0x00020005 as the most significant word gives major 2 and minor 5.
    return {static_cast<std::uint16_t>(mostSignificant >> 16), static_cast<std::uint16_t>(mostSignificant & 0xFFFF),
            static_cast<std::uint16_t>(leastSignificant >> 16), static_cast<std::uint16_t>(leastSignificant & 0xFFFF)};
}

int ScanVersionText(const char* text, std::size_t size, VersionNumber* version) {
    TextScanner scan{text, size};
    std::uint16_t* fields[] = {&version->major, &version->minor, &version->build, &version->revision};
    int count = 0;
    for (std::uint16_t* field : fields) {
        // Fields are stored as they are read, so a stop keeps the earlier ones: "1.2" returns 2
        // and leaves build and revision unchanged.
        if (count > 0 && !scan.Literal(".")) break;
        std::int64_t value;
        if (!scan.Number(0, 0xFFFF, &value)) break;
        *field = static_cast<std::uint16_t>(value);
        ++count;
    }
    return count;
}
