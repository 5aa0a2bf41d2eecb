// Where the folder browser opens: the folder its field names or, when the
// browser cannot show that one (it is gone, or a folder on its way is
// hidden), the nearest folder above it that it can.
#pragma once

#include <string>
#include <vector>

// The folders to try, nearest first: `path` without its trailing
// backslashes, then each folder above it, up to the drive's root ("C:\") or
// the share ("\\server\share"). Empty for an empty path.
std::vector<std::string> FoldersUpFrom(const std::string& path);
