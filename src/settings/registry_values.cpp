// Registry values in the settings' byte forms, on top of the platform seam.
#include "settings/registry_values.h"

#include <cstring>
#include <vector>

#include "platform/path_length.h"
#include "platform/platform.h"

namespace {

// Win32 ERROR_MORE_DATA: the value does not fit the buffer offered.
constexpr std::size_t kTextBufferSize = 260;

// Overlays the stored bytes on the little-endian form of `field`.
bool ReadFixed(const std::string& key, const std::string& name, std::uint64_t& field, std::size_t width) {
    platform::RegType type;
    std::vector<std::uint8_t> data;
    if (!platform::RegistryRead(key, name, &type, &data)) return false;
    if (data.size() > width) {
        platform::SetLastError(platform::kErrorMoreData);
        return false;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        field &= ~(std::uint64_t{0xFF} << (8 * i));
        field |= std::uint64_t{data[i]} << (8 * i);
    }
    return true;
}

bool WriteFixed(const std::string& key, const std::string& name, platform::RegType type, std::uint64_t value,
                std::size_t width) {
    std::uint8_t bytes[8];
    for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return platform::RegistryWrite(key, name, type, bytes, static_cast<std::uint32_t>(width));
}

}  // namespace

bool ReadDwordValue(const std::string& key, const std::string& name, std::uint32_t& field) {
    std::uint64_t wide = field;
    if (!ReadFixed(key, name, wide, 4)) return false;
    field = static_cast<std::uint32_t>(wide);
    return true;
}

bool ReadDwordValue(const std::string& key, const std::string& name, std::int32_t& field) {
    std::uint32_t bits = static_cast<std::uint32_t>(field);
    if (!ReadDwordValue(key, name, bits)) return false;
    field = static_cast<std::int32_t>(bits);
    return true;
}

bool ReadQwordValue(const std::string& key, const std::string& name, std::uint64_t& field) {
    return ReadFixed(key, name, field, 8);
}

bool ReadTextValue(const std::string& key, const std::string& name, std::string& field) {
    platform::RegType type;
    std::vector<std::uint8_t> data;
    if (!platform::RegistryRead(key, name, &type, &data)) return false;
    const void* nul = data.empty() ? nullptr : std::memchr(data.data(), 0, data.size());
    std::size_t length = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data.data())
                             : data.size();
    // 259 characters and the NUL that ends them are all the buffer holds
    // (characters, not bytes: in UTF-8 one may take several).
    const std::string stored(reinterpret_cast<const char*>(data.data()), data.size());
    if (platform::PathCharacters(stored) > kTextBufferSize ||
        platform::PathCharacters(stored.substr(0, length)) >= kTextBufferSize) {
        platform::SetLastError(platform::kErrorMoreData);
        return false;
    }
    field.assign(reinterpret_cast<const char*>(data.data()), length);
    return true;
}

bool WriteDwordValue(const std::string& key, const std::string& name, std::uint32_t value) {
    return WriteFixed(key, name, platform::RegType::Dword, value, 4);
}

bool WriteQwordValue(const std::string& key, const std::string& name, std::uint64_t value) {
    return WriteFixed(key, name, platform::RegType::Binary, value, 8);
}

bool WriteTextValue(const std::string& key, const std::string& name, const std::string& text) {
    // With its terminating NUL, as the system's own tools write a text: an
    // export of the key and its import then keep the last character.
    return platform::RegistryWrite(key, name, platform::RegType::String, text.c_str(),
                                   static_cast<std::uint32_t>(text.size() + 1));
}
