#include "explorercommand.h"

namespace qqf::win32 {

std::u16string explorerCommandLine(std::u16string_view folder)
{
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.remove_suffix(1);
    std::u16string argument(folder);
    // A drive's root without its separator would be the drive's current
    // folder; "C:\." is the root and does not end in a backslash.
    if (argument.empty() || argument.back() == u':')
        argument += u"\\.";
    return u"explorer \"" + argument + u'"';
}

} // namespace qqf::win32
