#include "platform/sysinfotool.h"

#include "platform/desktop.h"
#include "platform/linux/sysinfopathsearch.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace qqf {
namespace {

std::optional<std::string> firstInstalledProgram(std::string_view pathList)
{
    for (const std::string &name : SysInfoProgramCandidates()) {
        if (std::optional<std::string> program = FindProgramInPath(pathList, name))
            return program;
    }
    return std::nullopt;
}

// The program's path as a command line: a path with a space in it is quoted,
// or the space would split it into a program and an argument.
QString commandLineFor(const QString &program, const Desktop &desktop)
{
    if (!program.contains(u' ') || !desktop.isOrdinaryFile(program))
        return program;
    return u'"' + program + u'"';
}

bool startFirstInstalled(std::string_view pathList, Desktop &desktop)
{
    const std::optional<std::string> program = firstInstalledProgram(pathList);
    if (!program)
        return false;
    // A start that fails is the end: the next candidate is not a fallback.
    return desktop.startCommandLine(
            commandLineFor(QFile::decodeName(QByteArray::fromStdString(*program)), desktop));
}

} // namespace

std::optional<std::string> FindProgramInPath(std::string_view pathList, const std::string &name)
{
    const QString list = QFile::decodeName(QByteArray(pathList.data(), qsizetype(pathList.size())));
    QStringList folders;
    for (const QString &folder : list.split(u':', Qt::SkipEmptyParts)) {
        if (folder.startsWith(u'/'))
            folders.append(folder);
    }
    // Given no folders, findExecutable would search this process's own PATH.
    if (folders.isEmpty())
        return std::nullopt;
    const QString program = QStandardPaths::findExecutable(
            QFile::decodeName(QByteArray::fromStdString(name)), folders);
    if (program.isEmpty())
        return std::nullopt;
    return QFile::encodeName(program).toStdString();
}

void StartSysInfoToolFromPath(std::string_view pathList, Desktop &desktop, MessageBox &messages)
{
    bool started = false;
    try {
        started = startFirstInstalled(pathList, desktop);
    } catch (...) {
        // Whatever went wrong, the user hears the one message below.
    }
    if (!started)
        messages.show(QStringView(SysInfoUnavailableText).toString(),
                      QStringView(SysInfoMessageCaption).toString());
}

void StartSysInfoTool(Desktop &desktop, MessageBox &messages)
{
    const char *path = std::getenv("PATH");
    StartSysInfoToolFromPath(path ? std::string_view(path) : std::string_view(), desktop, messages);
}

} // namespace qqf
