#pragma once

#include <string>

#include <windows.h>

// What the Windows implementations of the file layer and of the process lock share.
namespace platform::native {

// Paths are texts of the system code page, as the programs hold them.
std::wstring wide(const std::string& path);
// A file that another program holds open or locked.
bool heldByAnotherProgram(DWORD error);
// The errno value of a Windows error.
int errnoOf(DWORD error);

} // namespace platform::native
