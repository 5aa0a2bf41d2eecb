// Texts the system gives wide (dropped files, the folder browser's choice)
// as the ANSI texts Corvinel keeps.
#pragma once

#include <windows.h>

#include <string>

// The text in the ANSI code page; what it cannot hold becomes '?'.
std::string AnsiText(const wchar_t* text);
// True, with the text in `ansi`, when the ANSI code page holds every one of
// its characters (always under UTF-8), so that the name opens again.
bool ExactAnsiText(const std::wstring& text, std::string* ansi);
