#include "shellopen.h"

#include "platform/win32/widetext.h"

#include <windows.h>

#include <shellapi.h>

namespace qqf::win32 {

void OpenWebAddress(const std::u16string &address)
{
    ShellExecuteW(nullptr, nullptr, Wide(address), nullptr, nullptr, 0);
}

} // namespace qqf::win32
