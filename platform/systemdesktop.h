#pragma once

#include "platform/desktop.h"

#include <memory>

namespace qqf {

// The desktop commands of this system.
std::unique_ptr<Desktop> CreateSystemDesktop();

} // namespace qqf
