// The folders the browser tries to open at, nearest first.
#include "views/browse_folders.h"

#include <gtest/gtest.h>

namespace {

using Folders = std::vector<std::string>;

TEST(BrowseFolders, FromThePathUpToItsRoot) {
    struct Case {
        const char* path;
        Folders folders;
    };
    const Case cases[] = {
        {"C:\\music\\rock", {"C:\\music\\rock", "C:\\music", "C:\\"}},
        {"C:\\music\\", {"C:\\music", "C:\\"}},  // a trailing backslash names the same folder
        {"C:\\", {"C:\\"}},
        {"C:", {"C:\\"}},
        {"\\\\server\\share\\music", {"\\\\server\\share\\music", "\\\\server\\share"}},
        {"\\\\server\\share", {"\\\\server\\share"}},
        {"\\\\server", {"\\\\server"}},
        {"music", {"music"}},  // no folder above a relative name
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldersUpFrom(c.path), c.folders) << c.path;
}

}  // namespace
