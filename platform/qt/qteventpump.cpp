/*
 * Runs Qt's waiting events on the calling thread, slots included.
 */
#include "qteventpump.h"

#include <QCoreApplication>

namespace qqf {

void QtEventPump::processPendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace qqf
