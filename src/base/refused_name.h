// The characters Windows refuses in a file name. A playlist's name is
// checked against them before it is written; the update meets them in Unix
// names that Wine lists as they are, which no Windows program can open.
#pragma once

#include <string>

// Whether Windows refuses `name` as a file name for one of the characters
// \ / : * ? " < > | (or a control character).
bool HasRefusedNameCharacter(const std::string& name);
