#pragma once

#include "registry.h"

#include <memory>

namespace qqf {

// The registry of this system; a stand-in where the system has none.
std::unique_ptr<Registry> CreateSystemRegistry();

} // namespace qqf
