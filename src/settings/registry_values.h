// Typed reads and writes of registry values in the byte forms the settings
// use: REG_DWORD little-endian, 8-byte REG_BINARY little-endian, and REG_SZ
// stored with its terminating NUL (and read with or without one, as older
// versions stored it).
#pragma once

#include <cstdint>
#include <string>

// Each read asks for the field's own size, as a fixed buffer would: a value
// larger than that counts as missing and leaves the field alone; a smaller
// one overwrites only its own leading bytes. The registry type is not checked.
bool ReadDwordValue(const std::string& key, const std::string& name, std::uint32_t& field);
bool ReadDwordValue(const std::string& key, const std::string& name, std::int32_t& field);
bool ReadQwordValue(const std::string& key, const std::string& name, std::uint64_t& field);
// The text ends at the first NUL or at the end of the data; a value that
// does not fit 260 bytes with room for that NUL counts as missing.
bool ReadTextValue(const std::string& key, const std::string& name, std::string& field);

bool WriteDwordValue(const std::string& key, const std::string& name, std::uint32_t value);
bool WriteQwordValue(const std::string& key, const std::string& name, std::uint64_t value);
bool WriteTextValue(const std::string& key, const std::string& name, const std::string& text);
