#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>

namespace qqf {

// Names told apart without regard to case, as Windows tells file names and
// Excel sheet names apart: a name given before gets " (2)", " (3)" … after
// it, its own text cut first where the name's limit would not hold both.
// Linear in the names given, whatever they are; each search ends.
class DistinctNames
{
public:
    // `cut` gives `name` shortened so that `suffix` (ASCII) still fits
    // after it within the limit; `name` itself where it does.
    using Cut = std::function<QString(QStringView name, QStringView suffix)>;

    explicit DistinctNames(Cut cut) : m_cut(std::move(cut)) { }

    // `name`, or its numbered form where that was given before; from then on
    // taken.
    QString take(const QString &name);

private:
    Cut m_cut;
    QSet<QString> m_taken;
    // For a cut name and the digits of its numbers, the first number not
    // yet looked at: each number below it is taken.
    QHash<QString, int> m_next;
};

} // namespace qqf
