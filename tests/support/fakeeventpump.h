#pragma once

#include "platform/eventpump.h"

#include <functional>
#include <utility>

namespace qqf::test {

// Counts the rounds of events a long handler lets through, and lets a test act
// in them: `onEvents` in every round, `onNextEvents` in the next one only.
class FakeEventPump final : public EventPump
{
public:
    void processPendingEvents() override
    {
        ++calls;
        if (onNextEvents)
            std::exchange(onNextEvents, {})();
        if (onEvents)
            onEvents();
    }
    int calls = 0;
    std::function<void()> onEvents;
    std::function<void()> onNextEvents;
};

} // namespace qqf::test
