#pragma once

namespace qqf {

// Lets the window handle its pending events in the middle of a long handler.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

} // namespace qqf
