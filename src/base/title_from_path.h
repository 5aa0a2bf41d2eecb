// The title a tune gets from its file name when it has no title tag, and the
// name the status bar shows for the file being read.
#pragma once

#include <string>

// The part after the last backslash, cut before its first dot.
std::string TitleFromPath(const std::string& path);
