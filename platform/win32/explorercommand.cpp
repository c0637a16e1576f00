#include "explorercommand.h"

namespace qqf::win32 {
namespace {

std::u16string_view withoutTrailingSeparators(std::u16string_view path)
{
    while (!path.empty() && (path.back() == u'\\' || path.back() == u'/'))
        path.remove_suffix(1);
    return path;
}

std::u16string quotedProgram(std::u16string_view folder, std::u16string_view name)
{
    return u'"' + std::u16string(withoutTrailingSeparators(folder)) + u'\\' + std::u16string(name)
            + u'"';
}

} // namespace

std::u16string ExplorerCommandLine(std::u16string_view windowsFolder, std::u16string_view folder)
{
    std::u16string argument(withoutTrailingSeparators(folder));
    // A drive's root without its separator would be the drive's current
    // folder; "C:\." is the root and does not end in a backslash.
    if (argument.empty() || argument.back() == u':')
        argument += u"\\.";
    return quotedProgram(windowsFolder, u"explorer.exe") + u" \"" + argument + u'"';
}

std::u16string NotepadCommandLine(std::u16string_view systemFolder, std::u16string_view file)
{
    return quotedProgram(systemFolder, u"notepad.exe") + u" \"" + std::u16string(file) + u'"';
}

} // namespace qqf::win32
