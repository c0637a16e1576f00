// qqfriends-extract: the step-two extraction for page texts saved in files.

#include "extract/carddavexport.h"
#include "extract/carddavtexts.h"
#include "extract/cli/clitexts.h"
#include "extract/cli/commandline.h"
#include "extract/friendcontacts.h"
#include "extract/friendsfolder.h"
#include "extract/groupfriends.h"
#include "extract/listonpage.h"
#include "extract/pagetextfile.h"
#include "extract/saveformat.h"
#include "extract/texts.h"
#include "extract/writeprogress.h"
#include "platform/ansicodec.h"
#include "platform/appfolders.h"
#include "platform/qt/carddavclient.h"
#include "platform/terminalsecret.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif
#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::cli;

namespace {

// A lone CR ends a line in the program's messages. Gives whether the text
// reached the stream.
bool print(std::FILE *stream, const QString &text)
{
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    const QByteArray bytes = lines.toLocal8Bit() + '\n';
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
            && std::fflush(stream) == 0;
}

// An error goes to standard error after the program's name.
void printError(const QString &message)
{
    print(stderr, ErrorText(message));
}

// The written file's path on standard output; when it can't go there, an
// error.
int printPath(const QString &path)
{
    if (print(stdout, QDir::toNativeSeparators(path)))
        return Written;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    printError(qqf::texts::cli::PathNotPrinted.arg(QDir::toNativeSeparators(path), why));
    return NotWritten;
}

int badUsage(const QString &error)
{
    printError(error);
    print(stderr, UsageHint());
    return BadInput;
}

// Opens the input named on the command line; gives an error text when it
// can't be read.
QString openInput(QFile &input, const Argument &name, bool stdinClosed)
{
    if (name.text == u"-") {
        if (stdinClosed)
            return qqf::texts::cli::StandardInputClosed.toString();
#ifdef Q_OS_WIN
        // The page's bytes as they come: in its text mode, Windows' C runtime
        // would take the CR out of every CR LF.
        _setmode(0, _O_BINARY);
#endif
        // Opened where it stands, so that input already read by others is not
        // read again.
        if (!input.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered,
                        QFileDevice::DontCloseHandle))
            return qqf::texts::cli::StandardInputFailed.arg(input.errorString());
        return {};
    }
    if (const QString failure = qqf::OpenArgumentFile(input, name); !failure.isEmpty())
        return qqf::texts::cli::InputFailed.arg(name.text, failure);
    return {};
}

// Why a page gives no file, told on standard error; the exit status it asks
// for.
int reportNoFile(const qqf::ListOnPage &page)
{
    switch (page.outcome) {
    // The window's hints tell where to click in it; here they would send the
    // user clicking in a terminal. What the tool reads is said instead.
    case qqf::ExtractionOutcome::NoList:
    case qqf::ExtractionOutcome::FocusHint:
        printError(qqf::texts::cli::NoListInText.toString());
        return NotWritten;
    case qqf::ExtractionOutcome::GroupHint:
        printError(qqf::texts::cli::NoListInText % qqf::texts::cli::NoGroupOpened);
        return NotWritten;
    case qqf::ExtractionOutcome::CheckboxHint:
        printError(qqf::texts::cli::NoListInText % qqf::texts::cli::FriendsTicked);
        return NotWritten;
    case qqf::ExtractionOutcome::NoGroupName:
        printError(qqf::texts::cli::NoGroupName.toString());
        return NotWritten;
    default:
        printError(page.message);
        return NotWritten;
    }
}

// The file at `path` written, or why not.
int reportWritten(const qqf::WriteResult &written, const QString &path)
{
    if (!written.saved) {
        printError(
                qqf::texts::extract::NotSaved.arg(QDir::toNativeSeparators(path), written.reason));
        return NotWritten;
    }
    return printPath(path);
}

// What the file at `path` lacks of a page's group, told on standard error as
// the window tells it: the rows left out, and fewer friends than the text
// states, which makes the file one that is not whole.
int reportLeftOut(const qqf::ListOnPage &page, const QString &path)
{
    const qqf::GroupFriends &group = *page.group;
    if (!group.withoutQqAddress().isEmpty())
        printError(qqf::texts::cli::LeftOutNote.arg(qqf::LeftOutText(group.withoutQqAddress())));
    if (!group.addressNotShown().isEmpty())
        printError(qqf::texts::cli::LeftOutNote.arg(qqf::NotShownText(group.addressNotShown())));
    if (!group.fewerThanStated())
        return Written;
    printError(qqf::texts::cli::ShortRead.arg(QString::number(group.rowCount()),
                                              QString::number(group.statedCount()),
                                              QDir::toNativeSeparators(path)));
    return NotWritten;
}

// A page's group into a file of its own in `folder`, named as step two names it.
int writeGroupFile(const qqf::ListOnPage &page, const QString &folder, qqf::SaveFormat format)
{
    const qqf::GroupFile file = qqf::GroupFileIn(folder, page.name, format);
    qqf::WriteProgress progress;
    const int status = reportWritten(
            page.group->save(format, page.name, file.path, qqf::SystemAnsiCodec(), progress),
            file.path);
    return status == Written ? reportLeftOut(page, file.path) : status;
}

// Several groups into the one file, once every input was read.
int writeOneFile(const std::vector<qqf::ListOnPage> &read, const QString &path,
                 qqf::SaveFormat format)
{
    std::vector<qqf::FriendGroup> groups;
    groups.reserve(read.size());
    for (const qqf::ListOnPage &page : read)
        groups.push_back({ page.name, page.group->friends() });
    qqf::WriteProgress progress;
    const qqf::GroupsWriter write = qqf::FormatRow(format).writeGroups;
    Q_ASSERT(write); // the command line takes --one-file only for these formats
    int status =
            reportWritten(write(groups, QFileInfo(path).completeBaseName(), path, progress), path);
    if (status == Written) {
        for (const qqf::ListOnPage &page : read)
            status = std::max(status, reportLeftOut(page, path));
    }
    return status;
}

// Nobody watches the command line's reading.
class QuietWatcher final : public qqf::CardDavWatcher
{
public:
    void readingCards(qsizetype, const QString &) override { }
    bool cancelled() const override { return false; }
};

// The contacts of a CardDAV server into files, as the window's export writes
// them. The code comes from the environment or the terminal, never from the
// command line, where every user of the machine could read it.
int exportCardDav(const CommandLine &line, const QString &folder)
{
    qqf::CardDavAccount account;
    account.server = qqf::CardDavServerUrl(line.carddavServer);
    account.user = line.carddavUser;
    if (qEnvironmentVariableIsSet("QQFRIENDS_CARDDAV_CODE")) {
        account.code = qEnvironmentVariable("QQFRIENDS_CARDDAV_CODE");
    } else if (const std::optional<QString> typed =
                       qqf::ReadSecretFromTerminal(qqf::texts::cli::CodePrompt.toString())) {
        account.code = *typed;
    } else {
        printError(qqf::texts::cli::NoCode.toString());
        return BadInput;
    }
    qqf::QtCardDavClient client;
    QuietWatcher watcher;
    const qqf::CardDavExportResult result = qqf::ExportContacts(
            client, account, watcher, folder, line.format, qqf::SystemAnsiCodec(), nullptr);
    account.code.fill(u'\0');
    if (result.outcome == qqf::CardDavExportResult::Outcome::Failed
        || result.outcome == qqf::CardDavExportResult::Outcome::Cancelled) {
        printError(result.message);
        return NotWritten;
    }
    QStringList written;
    bool allSaved = true;
    for (const qqf::GroupReport &group : result.groups.groups) {
        if (group.outcome == qqf::GroupOutcome::Saved) {
            const QString path = QDir(folder).filePath(group.fileName);
            if (!written.contains(path))
                written.append(path);
        } else if (group.outcome == qqf::GroupOutcome::NotSaved) {
            allSaved = false;
        }
    }
    print(stderr, result.message);
    int status = allSaved && !written.isEmpty() ? Written : NotWritten;
    for (const QString &path : written)
        status = std::max(status, printPath(path));
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything opens a file, which would then take standard input's place.
    const bool stdinClosed = qqf::StandardInputClosed();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(ProgramName.toString());

    const CommandLine line = ParseCommandLine(qqf::ProgramArguments(argc, argv));
    if (!line.error.isEmpty())
        return badUsage(line.error);
    if (line.action == CommandLine::Action::Help)
        return print(stdout, HelpText().chopped(1)) ? Written : NotWritten;
    if (line.action == CommandLine::Action::Version)
        return print(stdout, VersionText()) ? Written : NotWritten;

    const QString folder = line.outFolder
            ? QDir::cleanPath(QDir::current().absoluteFilePath(line.outFolder->text))
            : qqf::EnsureFriendsFolder(qqf::SystemAppFolders());

    if (line.carddav)
        return exportCardDav(line, folder);

    // Each input in turn, as if on its own; one that fails leaves the others
    // be, and the worst status counts.
    int status = Written;
    std::vector<qqf::ListOnPage> groups;
    for (const Argument &name : line.inputs) {
        QFile input;
        if (const QString error = openInput(input, name, stdinClosed); !error.isEmpty()) {
            printError(error);
            status = BadInput;
            continue;
        }
        qqf::PageText page = qqf::ReadPageText(input);
        input.close();
        if (!page.error.isEmpty()) {
            printError(page.error);
            status = BadInput;
            continue;
        }
        // The text is all there is: no rows drawn, no one to ask for a name.
        qqf::ListOnPage group = qqf::ReadListOnPage(std::move(page.text), {});
        if (!group.toSave())
            status = std::max(status, reportNoFile(group));
        else if (!line.oneFile)
            status = std::max(status, writeGroupFile(group, folder, line.format));
        else
            groups.push_back(std::move(group));
    }
    if (line.oneFile && !groups.empty()) {
        const QString path = QDir(folder).filePath(OneFileName(line.oneFile->text, line.format));
        status = std::max(status, writeOneFile(groups, path, line.format));
    }
    return status;
}
