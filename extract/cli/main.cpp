// qqfriends-extract: the step-two extraction for a page text saved in a file.

#include "ansicodec.h"
#include "appfolders.h"
#include "extractioncommand.h"
#include "friendsfolder.h"
#include "headlessextraction.h"
#include "pagetextfile.h"
#include "saveformat.h"
#include "texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

enum ExitStatus { Written = 0, NotWritten = 1, BadInput = 2 };

void print(std::FILE *stream, const QString &text)
{
    // A lone CR ends a line in the program's messages.
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    std::fputs(lines.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"qqfriends-extract"_s);
    QCoreApplication::setApplicationVersion(
            QString::number(QQFRIENDS_VERSION_MAJOR) % u'.' % QString::number(QQFRIENDS_VERSION_MINOR)
            % u'.' % QString::number(QQFRIENDS_VERSION_PATCH));

    QCommandLineParser parser;
    parser.setApplicationDescription(
            u"Cuts every friend's nickname and QQ number out of the saved text of a QQ Mail\n"
            "friend-list page and writes them into a file named after the group: a tab-separated\n"
            "text file .xls (the default), an Excel workbook .xlsx or vCard contacts .vcf.\n"
            "FILE holds the page text in UTF-8 (byte-order mark optional) or UTF-16 with a\n"
            "byte-order mark; '-' reads standard input.\n\n"
            "Exit status: 0 file written (its path on standard output); 1 no list found, no\n"
            "group name, or the file could not be written (the reason on standard error);\n"
            "2 bad usage or input that does not decode."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption outOption(u"out"_s,
                                       u"Write the file into FOLDER (default: the folder QQ好友 "
                                       "beside the program)."_s,
                                       u"FOLDER"_s);
    parser.addOption(outOption);
    const QCommandLineOption formatOption(u"format"_s,
                                          u"The kind of file: xls (tab-separated text, the default), "
                                          "xlsx (Excel workbook) or vcf (vCard contacts)."_s,
                                          u"FORMAT"_s, u"xls"_s);
    parser.addOption(formatOption);
    parser.addPositionalArgument(u"FILE"_s, u"The page text, or - for standard input."_s);
    parser.process(app);

    const std::optional<qqf::SaveFormat> format = qqf::SaveFormatFromKey(parser.value(formatOption));
    if (!format) {
        print(stderr, u"未知的保存格式“"_s % parser.value(formatOption) % u"”：可用 xls、xlsx 或 vcf。"_s);
        return BadInput;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        print(stderr, u"需要且只需要一个输入文件。用法：qqfriends-extract [--format xls|xlsx|vcf] [--out FOLDER] FILE"_s);
        return BadInput;
    }

    QFile input;
    const bool opened = files.first() == u"-"
            ? input.open(stdin, QIODevice::ReadOnly)
            : (input.setFileName(files.first()), input.open(QIODevice::ReadOnly));
    if (!opened) {
        print(stderr, u"无法读取输入文件“"_s % files.first() % u"”："_s % input.errorString());
        return BadInput;
    }
    // A file is read through a mapping: no copy of its bytes on the heap.
    const qint64 size = input.isSequential() ? 0 : input.size();
    const uchar *mapped = size > 0 ? input.map(0, size) : nullptr;
    const std::optional<QString> pageText = mapped
            ? qqf::DecodePageText(QByteArrayView(mapped, size))
            : qqf::DecodePageText(input.readAll());
    if (mapped)
        input.unmap(const_cast<uchar *>(mapped));
    if (!pageText) {
        print(stderr, u"输入不是有效的文本：需要 UTF-8 编码（可带字节序标记），或带字节序标记的 UTF-16 编码。"_s);
        return BadInput;
    }

    QString folder;
    if (parser.isSet(outOption)) {
        folder = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(outOption)));
    } else {
        folder = qqf::EnsureFriendsFolder(qqf::SystemAppFolders());
    }

    const qqf::ExtractionResult result = qqf::RunHeadlessExtraction(*pageText, folder, *format);
    switch (result.outcome) {
    case qqf::ExtractionOutcome::Saved:
        print(stdout, QDir::toNativeSeparators(result.filePath));
        return Written;
    case qqf::ExtractionOutcome::NoList:
        print(stderr, u"文本中没有找到好友列表（没有“"_s % qqf::texts::ListToolbarMarker
                      % u"”、“"_s % qqf::texts::FocusHintMarker % u"”或“"_s
                      % qqf::texts::CheckboxHintMarker % u"”）。"_s);
        return NotWritten;
    default:
        print(stderr, result.message);
        return NotWritten;
    }
}
