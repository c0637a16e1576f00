#pragma once

#include <QtGlobal>

namespace qqf::test {

// The bound of a test that 20,000 names are told apart in linear time: a
// second, in which a quadratic search does not end; the sanitizers slow
// every step several times.
#ifdef __SANITIZE_ADDRESS__
inline constexpr qint64 LinearTimeBoundMs = 10000;
#else
inline constexpr qint64 LinearTimeBoundMs = 1000;
#endif

} // namespace qqf::test
