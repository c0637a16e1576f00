#pragma once

#include <QString>
#include <QStringList>

namespace qqf::test {

// Every fake given the same log writes to it, so tests can check the order of
// what happened across them.
struct Log
{
    QStringList lines;
    void add(const QString &line) { lines.append(line); }
};

} // namespace qqf::test
