// printf into a std::string of whatever length the result needs: the one
// formatter behind the status texts, messages and log lines.
#pragma once

#include <cstdarg>
#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, std::va_list args);
