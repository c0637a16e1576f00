#pragma once

#include <cstddef>

namespace qqf {

// Asks the system to back a large buffer with huge pages, where it has them:
// a buffer of many megabytes then costs far fewer page faults to fill.
// Only a hint; nothing changes where the system has no such thing.
void PreferHugePages(void *data, std::size_t size);

} // namespace qqf
