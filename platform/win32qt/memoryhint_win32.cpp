#include "platform/memoryhint.h"

namespace qqf {

void PreferHugePages(void *, std::size_t)
{
    // Windows gives large pages only to memory allocated as such, never to a
    // buffer that exists already: nothing to hint.
}

} // namespace qqf
