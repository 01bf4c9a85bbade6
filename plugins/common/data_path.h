// Opening the game's data files. The game names its files with Windows
// separators ("textures\font.mip", "Music\Music4.xm"); this turns them into
// the platform's before opening, so the same names work everywhere.
#pragma once

#include <cstdio>
#include <string>

inline std::string NativeDataPath(const char* gamePath)
{
    std::string path = gamePath ? gamePath : "";
#ifndef _WIN32
    for (char& c : path)
        if (c == '\\')
            c = '/';
#endif
    return path;
}

// fopen of a game path; null when the file cannot be opened.
inline std::FILE* OpenDataFile(const char* gamePath, const char* mode)
{
    return std::fopen(NativeDataPath(gamePath).c_str(), mode);
}
