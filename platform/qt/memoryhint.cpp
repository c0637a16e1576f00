/*
 * Asks Linux to back a large buffer with huge pages.
 */
#include "memoryhint.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace qqf {

void PreferHugePages([[maybe_unused]] void *data, [[maybe_unused]] std::size_t size)
{
#ifdef Q_OS_LINUX
    constexpr quintptr Page = 4096;
    // Rounds inward to whole pages: address 5000 with size 10000 gives 8192 to 12288.
    const quintptr begin = (quintptr(data) + Page - 1) & ~(Page - 1);
    const quintptr end = (quintptr(data) + size) & ~(Page - 1);
    if (end > begin + (2u << 20))
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace qqf
