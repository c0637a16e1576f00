#include "platform/memoryhint.h"

#include <QtGlobal>

#include <sys/mman.h>

namespace qqf {

void PreferHugePages(void *data, std::size_t size)
{
    // Whole pages inside the buffer only, and only where a huge page fits.
    constexpr quintptr Page = 4096;
    const quintptr begin = (quintptr(data) + Page - 1) & ~(Page - 1);
    const quintptr end = (quintptr(data) + size) & ~(Page - 1);
    if (end > begin + (2u << 20))
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace qqf
