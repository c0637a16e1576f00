#include "distinctnames.h"

#include <limits>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

QString DistinctNames::take(const QString &name)
{
    if (!m_taken.contains(name.toCaseFolded())) {
        m_taken.insert(name.toCaseFolded());
        return name;
    }
    // Each number tried and found taken moves one counter past it for good,
    // so that all searches together look at each taken name at most once.
    for (int n = 2; n < std::numeric_limits<int>::max(); ++n) {
        const QString suffix = u" ("_s % QString::number(n) % u')';
        const QString stem = m_cut(name, suffix);
        const QString key = stem.toCaseFolded() % QChar(u'\0') % QString::number(suffix.size());
        int &next = m_next[key];
        if (n < next) {
            n = next - 1;
            continue;
        }
        const QString numbered = stem % suffix;
        next = n + 1;
        if (!m_taken.contains(numbered.toCaseFolded())) {
            m_taken.insert(numbered.toCaseFolded());
            return numbered;
        }
    }
    return name;
}

} // namespace qqf
