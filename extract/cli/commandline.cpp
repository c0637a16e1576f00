#include "commandline.h"

#include "extract/programinfo.h"

#include <QStringBuilder>

namespace qqf::cli {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QStringView ProgramName = u"qqfriends-extract";

// Sets what an option means; gives an error text, or an empty one.
using Apply = QString (*)(CommandLine &, const Argument &value);

struct Option
{
    QStringView name;      // "--out"
    QStringView shortName; // "-h", or empty
    QStringView valueName; // "FOLDER"; empty for an option without a value
    QStringView help;
    Apply apply;
};

// Every option: add one here and it is parsed and shown in --help.
const Option Options[] = {
    { u"--out",
      {},
      u"FOLDER",
      u"Write the file into FOLDER, which must exist (default: the folder QQ好友 beside the program, "
      u"or QQ好友 in the documents folder when that one can't be written).",
      [](CommandLine &line, const Argument &value) -> QString {
          if (!value.decodes)
              return u"文件夹名称不是有效的 UTF-8，无法使用：“"_s % value.text % u"”。"_s;
          line.outFolder = value;
          return QString();
      } },
    { u"--format",
      {},
      u"FORMAT",
      u"The kind of file: xls, a tab-separated text file <group>.xls (the default); xlsx, an Excel "
      u"workbook <group>.xlsx; vcf, vCard contacts <group>.vcf.",
      [](CommandLine &line, const Argument &value) -> QString {
          const std::optional<SaveFormat> format = SaveFormatFromKey(value.text);
          if (!format)
              return u"未知的保存格式“"_s % value.text % u"”：可用 xls、xlsx 或 vcf。"_s;
          line.format = *format;
          return QString();
      } },
    { u"--help",
      u"-h",
      {},
      u"Show this help and exit.",
      [](CommandLine &line, const Argument &) -> QString {
          line.action = CommandLine::Action::Help;
          return QString();
      } },
    { u"--version",
      {},
      {},
      u"Show the program's version and exit.",
      [](CommandLine &line, const Argument &) -> QString {
          if (line.action == CommandLine::Action::Extract)
              line.action = CommandLine::Action::Version;
          return QString();
      } },
};

struct ExitStatusHelp
{
    int status;
    QStringView meaning;
};

const ExitStatusHelp ExitStatuses[] = {
    { Written, u"the file was written; its path is on standard output." },
    { NotWritten,
      u"nothing was written: the text holds no friend list (or one of the two hints), the list has "
      u"no group name, or the file could not be written (an earlier file of that name is kept as "
      u"it was); or the file was written but its path could not be put on standard output. The "
      u"reason is on standard error." },
    { BadInput,
      u"bad usage, or the input could not be read: a read error, more than 1\u00A0GiB, or text that "
      u"does not decode (a character cut off at the end, bytes that are no UTF-8, an unpaired "
      u"UTF-16 surrogate, UTF-32). Nothing was written." },
};

const Option *findOption(QStringView name)
{
    for (const Option &option : Options) {
        if (option.name == name || (!option.shortName.isEmpty() && option.shortName == name))
            return &option;
    }
    return nullptr;
}

// Wraps `text` at `width` columns, each line after the first indented.
QString wrapped(QStringView text, qsizetype indent, qsizetype width = 79)
{
    QString out;
    qsizetype column = indent;
    const QString margin(indent, u' ');
    // A no-break space holds two words together ("1 GiB").
    for (QStringView word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (column > indent && column + 1 + word.size() > width) {
            out += u'\n' % margin;
            column = indent;
        } else if (column > indent) {
            out += u' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out.replace(QChar::Nbsp, u' ');
}

} // namespace

CommandLine ParseCommandLine(const QList<Argument> &arguments)
{
    CommandLine line;
    QList<Argument> files;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
        const Argument &argument = arguments[i];
        const QString &text = argument.text;
        if (optionsEnd || text == u"-" || !text.startsWith(u'-')) {
            files.append(argument);
            continue;
        }
        if (text == u"--") {
            optionsEnd = true;
            continue;
        }
        const qsizetype equals = text.startsWith(u"--") ? text.indexOf(u'=') : -1;
        const QString name = equals < 0 ? text : text.first(equals);
        const Option *option = findOption(name);
        if (!option) {
            line.error = u"未知的选项“"_s % name % u"”。"_s;
            break;
        }
        Argument value;
        if (option->valueName.isEmpty()) {
            if (equals >= 0) {
                line.error = u"选项“"_s % option->name % u"”不带值。"_s;
                break;
            }
        } else if (equals >= 0) {
            value.text = text.sliced(equals + 1);
            // The bytes after the first "=", which is one byte in UTF-8 too.
            value.bytes = argument.bytes.isEmpty()
                    ? QByteArray()
                    : argument.bytes.sliced(argument.bytes.indexOf('=') + 1);
            value.decodes = argument.decodes;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            line.error = u"选项“"_s % option->name % u"”缺少值 "_s % option->valueName % u"。"_s;
            break;
        }
        if (!option->valueName.isEmpty() && value.text.isEmpty()) {
            line.error = u"选项“"_s % option->name % u"”的值 "_s % option->valueName
                    % u" 不能为空。"_s;
            break;
        }
        line.error = option->apply(line, value);
    }
    if (line.error.isEmpty() && line.action == CommandLine::Action::Extract) {
        if (files.size() != 1)
            line.error = u"需要且只需要一个输入文件（或用 - 表示标准输入）。"_s;
        else
            line.input = files.first();
    }
    return line;
}

QString HelpText()
{
    QString help =
            u"Usage: "_s % ProgramName % u" [--format xls|xlsx|vcf] [--out FOLDER] FILE\n\n"_s
            % wrapped(
                    u"Cuts every friend's nickname and QQ number out of the saved text of a QQ Mail "
                    u"friend-list page and writes them into a file named after the group, as step "
                    u"two of the window does: a tab-separated .xls file, an Excel workbook .xlsx or "
                    u"vCard contacts .vcf.",
                    0)
            % u"\n\n"_s
            % wrapped(u"FILE holds the page text (select all and copy in a browser, then save), in "
                      u"UTF-8 (byte-order mark optional) or UTF-16 with a byte-order mark, at most "
                      u"1\u00A0GiB; - reads standard input from where it stands.",
                      0)
            % u"\n\nOptions:\n"_s;
    for (const Option &option : Options) {
        QString head = u"  "_s;
        if (!option.shortName.isEmpty())
            head += option.shortName % u", "_s;
        head += option.name;
        if (!option.valueName.isEmpty())
            head += u' ' % option.valueName;
        constexpr qsizetype Column = 20;
        head = head.size() + 1 < Column ? head.leftJustified(Column)
                                        : head % u'\n' % QString(Column, u' ');
        help += head % wrapped(option.help, Column) % u'\n';
    }
    help += u"\nExit status:\n"_s;
    for (const ExitStatusHelp &status : ExitStatuses)
        help += u"  "_s % QString::number(status.status) % u"  "_s % wrapped(status.meaning, 5)
                % u'\n';
    return help;
}

QString VersionText()
{
    return ProgramName % u' ' % program::Version;
}

QString UsageHint()
{
    return u"用法："_s % ProgramName % u" [--format xls|xlsx|vcf] [--out FOLDER] FILE（详见 "_s
            % ProgramName % u" --help）"_s;
}

} // namespace qqf::cli
