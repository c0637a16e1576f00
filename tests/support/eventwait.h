#pragma once

#include <QDeadlineTimer>
#include <QTest>

namespace qqf::test {

// Waits until `predicate` holds, at most `timeoutMs`, handling the events of
// the window all the while; true when it held. For tests on Qt WebEngine use
// this, not QTest::qWaitFor: that one handles one round of events and then
// sleeps 10 ms, and Qt WebEngine's browser side does its work as a chain of
// posted events, one a round, so that a page with two frames took seconds to
// load under it. QTest::qWait goes on through the events posted meanwhile.
template<typename Predicate>
bool waitFor(Predicate predicate, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired())
            return predicate();
        QTest::qWait(5);
    }
    return true;
}

} // namespace qqf::test
