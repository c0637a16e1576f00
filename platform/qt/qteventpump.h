#pragma once

#include "platform/eventpump.h"

namespace qqf {

// Handles the events that are waiting now, then returns.
class QtEventPump final : public EventPump
{
public:
    void processPendingEvents() override;
};

} // namespace qqf
