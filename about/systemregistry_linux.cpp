/*
 * Builds the Linux registry: a StandInRegistry with two callbacks, one finding a program by name,
 * the other converting a path's encoding.
 */
#include "systemregistry.h"

#include "ansicodec.h"
#include "standinregistry.h"

#include <QString>

namespace qqf {

std::unique_ptr<Registry> CreateSystemRegistry()
{
    return std::make_unique<StandInRegistry>(
            [](const std::string &name) { return findProgramInEnvironmentPath(name); },
            [](const std::string &nativePath) {
                // Goes through Unicode, from the local 8-bit encoding to the ANSI one.
                const QByteArray ansi = systemAnsiCodec().encode(QString::fromLocal8Bit(nativePath));
                return std::string(ansi.constData(), size_t(ansi.size()));
            });
}

} // namespace qqf
