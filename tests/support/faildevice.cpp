/*
 * Lets bytes through until a limit is reached, then reports an I/O error. Reads are counted in
 * m_read and writes by the size of m_written, each against the same m_failAfter, so bytes read
 * take no room from writes.
 */
#include "faildevice.h"

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace qqf::test {

FailDevice::FailDevice(qint64 failAfter, QByteArray input, qint64 chunk)
    : m_input(std::move(input)), m_failAfter(failAfter), m_chunk(chunk)
{
    // Unbuffered, so that QIODevice does not read ahead and m_read stays at what callers asked
    // for.
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

qint64 FailDevice::readData(char *data, qint64 size)
{
    if (m_read >= m_failAfter) {
        setErrorString(u"Input/output error"_s);
        return -1;
    }
    // With 20 bytes of input, a limit of 10 and chunks of 7, large reads give 7, then 3, then the
    // error.
    const qint64 count =
            std::min({ size, m_chunk, m_failAfter - m_read, qint64(m_input.size()) - m_read });
    std::memcpy(data, m_input.constData() + m_read, size_t(count));
    m_read += count;
    return count;
}

qint64 FailDevice::writeData(const char *data, qint64 size)
{
    const qint64 room = m_failAfter - m_written.size();
    if (m_writeFailed || room <= 0) {
        // Adds 1 only if an earlier write had failed; the first refusal itself is not counted.
        m_writesAfterFailure += m_writeFailed;
        m_writeFailed = true;
        setErrorString(u"Input/output error"_s);
        return -1;
    }
    const qint64 count = std::min(size, room);
    m_written.append(data, count);
    // A short write is the failure: the rest would fail with the next one.
    m_writeFailed = count < size;
    return count;
}

} // namespace qqf::test
