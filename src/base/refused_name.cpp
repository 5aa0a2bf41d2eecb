// The characters Windows refuses in a file name (see refused_name.h).
#include "base/refused_name.h"

#include <string_view>

bool HasRefusedNameCharacter(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return true;
    return false;
}
