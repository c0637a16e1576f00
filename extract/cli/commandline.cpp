#include "commandline.h"

#include "extract/programinfo.h"

#include <QStringBuilder>

#include <algorithm>

namespace qqf::cli {
namespace {

// The longest name of a file that Linux (in UTF-8 bytes) and Windows (in
// UTF-16 units) keep.
constexpr qsizetype MaxFileNameLength = 255;

bool fitsFileNameLimit(const QString &fileName)
{
    return fileName.size() <= MaxFileNameLength && fileName.toUtf8().size() <= MaxFileNameLength;
}

using namespace Qt::Literals::StringLiterals;

// Sets what an option means; gives an error text, or an empty one.
using Apply = QString (*)(CommandLine &, const Argument &value);

struct Option
{
    QStringView name;      // "--out"
    QStringView shortName; // "-h", or empty
    QStringView valueName; // "FOLDER"; empty for an option without a value
    QStringView help;
    Apply apply;
    // The value may be left out; then it is only taken after "=".
    bool optionalValue = false;
};

// Every option: add one here and it is parsed and shown in --help.
const Option Options[] = {
    { u"--out",
      {},
      u"FOLDER",
      u"把文件写入文件夹 FOLDER，它必须已经存在（默认：程序旁边的“QQ好友”文件夹；"
      u"程序是安装的或那里不能写入时，为“文档”文件夹中的“QQ好友”）。",
      [](CommandLine &line, const Argument &value) -> QString {
          if (!value.decodes)
              return u"文件夹名称不是有效的 UTF-8，无法使用：“"_s % value.text % u"”。"_s;
          line.outFolder = value;
          return QString();
      } },
    { u"--format",
      {},
      u"FORMAT",
      u"文件的种类：xls，用制表符分隔的文本表格“分组名称.xls”（默认）；xlsx，Excel 工作簿"
      u"“分组名称.xlsx”；vcf，vCard 联系人“分组名称.vcf”。",
      [](CommandLine &line, const Argument &value) -> QString {
          const std::optional<SaveFormat> format = SaveFormatFromKey(value.text);
          if (!format)
              return u"未知的保存格式“"_s % value.text % u"”：可用 xls、xlsx 或 vcf。"_s;
          line.format = *format;
          return QString();
      } },
    { u"--one-file",
      {},
      u"NAME",
      u"与 --format xlsx 或 vcf 一起使用：把所有输入文件的分组写入文件夹中的一个文件 NAME"
      u"（没有扩展名时加上 .xlsx 或 .vcf）：工作簿中每个分组一个工作表（同名的工作表加上"
      u"“ (2)”等区分），vCard 文件中每个分组的联系人以分组名称为类别。",
      [](CommandLine &line, const Argument &value) -> QString {
          if (!value.decodes)
              return u"文件名称不是有效的 UTF-8，无法使用：“"_s % value.text % u"”。"_s;
          if (value.text.contains(u'/') || value.text.contains(u'\\'))
              return u"选项“--one-file”的值 NAME 是文件夹中的文件名称，不能含有“/”或“\\”。"_s;
          // The written path goes out one a line: a line break in it would
          // read as two paths.
          const bool control = std::any_of(value.text.cbegin(), value.text.cend(), [](QChar c) {
              return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
          });
          if (control)
              return u"选项“--one-file”的值 NAME 不能含有换行符或其他控制字符。"_s;
          line.oneFile = value;
          return QString();
      } },
    { u"--carddav",
      {},
      u"URL",
      u"不读取页面文字，而从 CardDAV 服务器读取通讯录（默认 https://dav.qq.com），按分组"
      u"写入文件，与窗口中的“文件”-“通过 CardDAV 导出通讯录”相同：每个类别、联系人组和其他"
      u"通讯录各是一个分组，不在任何分组中的联系人在“未分组”中。需要 --user；授权码取自环境"
      u"变量 QQFRIENDS_CARDDAV_CODE，没有设置时在终端上询问（不显示），不能写在命令行上。"
      u"URL 也可以写在 --carddav 后面，作为唯一的参数。",
      [](CommandLine &line, const Argument &value) -> QString {
          line.carddav = true;
          line.carddavServer = value.text;
          return QString();
      },
      true },
    { u"--user",
      {},
      u"QQ",
      u"与 --carddav 一起使用：登录 CardDAV 服务器的QQ号码（或邮箱地址）。",
      [](CommandLine &line, const Argument &value) -> QString {
          line.carddavUser = value.text;
          return QString();
      } },
    { u"--help",
      u"-h",
      {},
      u"显示本帮助并退出。",
      [](CommandLine &line, const Argument &) -> QString {
          line.action = CommandLine::Action::Help;
          return QString();
      } },
    { u"--version",
      u"-v",
      {},
      u"显示程序的版本并退出。",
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
    { Written,
      u"每个输入的文件都已写入（用 --one-file 时，每个输入的分组都在那个文件中），"
      u"路径写在标准输出上。" },
    { NotWritten,
      u"有输入没有写入文件：文字中没有好友列表（或只有两种提示之一），列表没有分组名称，或文件无法写入"
      u"（原有的同名文件保持原样）；或者文件已写入，但无法把它的路径写到标准输出。原因写在标准错误上；"
      u"其他输入照常写入。用 --carddav 时：读取通讯录失败（QQ号码或授权码不正确、不是 CardDAV 服务、"
      u"30 秒没有响应、连接被拒绝、证书没有通过检查、转到另一台主机），没有分组有好友，或文件无法写入。" },
    { BadInput,
      u"用法错误（没有读取或写入任何文件；用 --carddav 时也包括没有授权码），或有输入无法读取：读取出错、超过 1\u00A0GiB，"
      u"或文字无法解码（末尾的字符不完整、不是 UTF-8 的字节、不成对的 UTF-16 代理项、UTF-32）；"
      u"其他输入照常写入。" },
};

const Option *findOption(QStringView name)
{
    for (const Option &option : Options) {
        if (option.name == name || (!option.shortName.isEmpty() && option.shortName == name))
            return &option;
    }
    return nullptr;
}

// Chinese characters (and the other East Asian scripts) take two columns in
// a terminal.
bool isWide(QChar c)
{
    return c.unicode() >= 0x1100;
}

qsizetype columns(QStringView text)
{
    qsizetype count = 0;
    for (QChar c : text)
        count += isWide(c) ? 2 : 1;
    return count;
}

// Punctuation that never starts a line, and punctuation that never ends one.
bool startsNoLine(QChar c)
{
    return QStringView(u"，。、；：？！）”’》").contains(c);
}
bool endsNoLine(QChar c)
{
    return QStringView(u"（“‘《").contains(c);
}

// Wraps `text` at `width` columns, each line after the first indented. Lines
// break at spaces and between Chinese characters, never before a closing or
// after an opening mark; a no-break space holds two words together ("1 GiB").
QString wrapped(QStringView text, qsizetype indent, qsizetype width = 79)
{
    // The pieces a line may break between: a word, or one wide character with
    // the marks that cling to it.
    struct Piece
    {
        qsizetype start;
        qsizetype end;
        bool spaceBefore;
    };
    QList<Piece> pieces;
    bool space = false;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u' ') {
            space = true;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (!isWide(text[i])) {
            while (end < text.size() && text[end] != u' ' && !isWide(text[end]))
                ++end;
        }
        if (!space && !pieces.isEmpty()
            && (startsNoLine(text[i]) || endsNoLine(text[pieces.last().end - 1])))
            pieces.last().end = end;
        else
            pieces.append({ i, end, space });
        space = false;
        i = end;
    }

    QString out;
    qsizetype column = indent;
    const QString margin(indent, u' ');
    for (const Piece &piece : pieces) {
        const QStringView word = text.sliced(piece.start, piece.end - piece.start);
        const qsizetype gap = column > indent && piece.spaceBefore ? 1 : 0;
        if (column > indent && column + gap + columns(word) > width) {
            out += u'\n' % margin;
            column = indent;
        } else if (gap) {
            out += u' ';
            ++column;
        }
        out += word;
        column += columns(word);
    }
    return out.replace(QChar::Nbsp, u' ');
}

QString Usage()
{
    // Two lines a form, to fit a terminal of 80 columns.
    const QString head = u"用法："_s % ProgramName;
    const QString indent(columns(head) + 1, u' ');
    const QString second = QString(columns(u"用法："), u' ') % ProgramName;
    return head % u" [--format xls|xlsx|vcf] [--out FOLDER]\n"_s % indent
            % u"[--one-file NAME] FILE...\n"_s % second % u" --carddav [URL] --user QQ\n"_s % indent
            % u"[--format xls|xlsx|vcf] [--out FOLDER]"_s;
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
        if (option->optionalValue) {
            if (equals >= 0)
                value.text = text.sliced(equals + 1);
        } else if (option->valueName.isEmpty()) {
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
        if (!option->valueName.isEmpty() && !option->optionalValue && value.text.isEmpty()) {
            line.error = u"选项“"_s % option->name % u"”的值 "_s % option->valueName
                    % u" 不能为空。"_s;
            break;
        }
        line.error = option->apply(line, value);
    }
    if (line.error.isEmpty() && line.action == CommandLine::Action::Extract && line.carddav) {
        if (files.size() > 1 || (files.size() == 1 && !line.carddavServer.isEmpty()))
            line.error = u"与 --carddav 一起只能给出一个服务器地址 URL，不能给出输入文件。"_s;
        else if (line.carddavUser.isEmpty())
            line.error = u"选项“--carddav”需要 --user QQ。"_s;
        else if (line.oneFile)
            line.error = u"选项“--one-file”不能与 --carddav 一起使用。"_s;
        if (line.error.isEmpty() && files.size() == 1)
            line.carddavServer = files.first().text;
        return line;
    }
    if (line.error.isEmpty() && line.action == CommandLine::Action::Extract
        && !line.carddavUser.isEmpty()) {
        line.error = u"选项“--user”只能与 --carddav 一起使用。"_s;
        return line;
    }
    if (line.error.isEmpty() && line.action == CommandLine::Action::Extract) {
        const auto standardInput = std::count_if(files.cbegin(), files.cend(),
                                                 [](const Argument &f) { return f.text == u"-"; });
        if (files.isEmpty())
            line.error = u"需要至少一个输入文件（或用 - 表示标准输入）。"_s;
        else if (standardInput > 1)
            line.error = u"标准输入（-）只能读取一次。"_s;
        else if (line.oneFile && !WritesOneFile(line.format))
            line.error = u"选项“--one-file”只能与 --format xlsx 或 --format vcf 一起使用。"_s;
        else if (line.oneFile && !fitsFileNameLimit(OneFileName(line.oneFile->text, line.format)))
            line.error = u"选项“--one-file”的值 NAME 太长：文件名称（连同扩展名）最多 "_s
                    % QString::number(MaxFileNameLength) % u" 个字节（UTF-8），在 Windows 上最多 "_s
                    % QString::number(MaxFileNameLength) % u" 个字符。"_s;
        else
            line.inputs = files;
    }
    return line;
}

QString HelpText()
{
    QString help =
            Usage() % u"\n\n"_s
            % wrapped(
                    u"从保存下来的QQ邮箱好友列表页面的文字中，取出每个好友的昵称和QQ号码，写入以分组名称"
                    u"命名的文件，与窗口中的“第二步：提取好友”相同：用制表符分隔的文本表格 .xls、"
                    u"Excel 工作簿 .xlsx 或 vCard 联系人 .vcf。",
                    0)
            % u"\n\n"_s
            % wrapped(
                    u"FILE 是页面的文字（在浏览器中全选、复制，再保存下来），编码为 UTF-8（字节顺序标记"
                    u"可有可无）或带字节顺序标记的 UTF-16，最大 1\u00A0GiB。- 表示从标准输入的当前"
                    u"位置读取。可以给出多个 FILE：按顺序逐个处理，每个都与单独处理时写入相同的文件"
                    u"（用 --one-file 时写入同一个文件）；一个 FILE 出错不影响其他的。",
                    0)
            % u"\n\n"_s
            % wrapped(
                    u"读取两种从旧版QQ邮箱（框架式）的好友分组页面复制的文字：最初的页面（有“工具新建组"
                    u"通讯录”和“姓名↓邮箱↓”），和 2018 年前后的页面（有分组名称和单独一行的“姓名↓邮箱”，"
                    u"其后每行一位好友，昵称和邮箱连在一起；以数字结尾的昵称分不出来，数字都算作QQ号码）。"
                    u"新版QQ邮箱（wx.mail.qq.com）复制不出好友列表，请在窗口中提取。"
                    u"从最初的页面取出的 .xls 与原来的软件相同：每个好友前有一个空行，最后一行是页面上"
                    u"好友列表后面的文字。",
                    0)
            % u"\n\n选项：\n"_s;
    for (const Option &option : Options) {
        QString head = u"  "_s;
        if (!option.shortName.isEmpty())
            head += option.shortName % u", "_s;
        head += option.name;
        if (option.optionalValue)
            head += u" [URL]"_s;
        else if (!option.valueName.isEmpty())
            head += u' ' % option.valueName;
        constexpr qsizetype Column = 20;
        head = head.size() + 1 < Column ? head.leftJustified(Column)
                                        : head % u'\n' % QString(Column, u' ');
        help += head % wrapped(option.help, Column) % u'\n';
    }
    help += u"\n退出状态：\n"_s;
    for (const ExitStatusHelp &status : ExitStatuses)
        help += u"  "_s % QString::number(status.status) % u"  "_s % wrapped(status.meaning, 5)
                % u'\n';
    return help;
}

QString VersionText()
{
    return ProgramName % u' ' % program::Version;
}

QString OneFileName(const QString &name, SaveFormat format)
{
    const QStringView extension = FormatExtension(format);
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name % extension;
}

QString UsageHint()
{
    return Usage() % u"（详见 "_s % ProgramName % u" --help）"_s;
}

QString ErrorText(QStringView message)
{
    return ProgramName % u": "_s % message;
}

} // namespace qqf::cli
