/*
 * Hands the caller a new Win32Registry to own.
 */
#include "systemregistry.h"

#include "win32registry.h"

namespace qqf {

std::unique_ptr<Registry> CreateSystemRegistry()
{
    return std::make_unique<win32::Win32Registry>();
}

} // namespace qqf
