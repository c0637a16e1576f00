#include "shellopen.h"

#include <windows.h>

#include <shellapi.h>

namespace qqf::win32 {

void openWebAddress(const std::string &addressAnsi)
{
    ShellExecuteA(nullptr, nullptr, addressAnsi.c_str(), nullptr, nullptr, 0);
}

} // namespace qqf::win32
