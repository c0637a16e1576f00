#pragma once

#include <QByteArray>
#include <QIODevice>

namespace qqf::test {

// A device that fails as a disk or a pipe can (EIO), once `failAfter` bytes
// have gone through it. Reading gives `input` a few bytes at a time (`chunk`)
// until then; writing takes bytes until then, and a write that crosses the
// limit is cut short, as on a disk that has just filled up. Opened for both
// at construction; sequential, as a pipe is.
class FailDevice final : public QIODevice
{
public:
    explicit FailDevice(qint64 failAfter, QByteArray input = {}, qint64 chunk = 7);

    bool isSequential() const override { return true; }
    // Bytes read so far.
    qint64 consumed() const { return m_read; }
    // Bytes taken by writes so far.
    const QByteArray &written() const { return m_written; }
    // Writes that came after one was refused or cut short.
    int writesAfterFailure() const { return m_writesAfterFailure; }

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QByteArray m_input;
    qint64 m_failAfter;
    qint64 m_chunk;
    qint64 m_read = 0;
    QByteArray m_written;
    bool m_writeFailed = false;
    int m_writesAfterFailure = 0;
};

} // namespace qqf::test
