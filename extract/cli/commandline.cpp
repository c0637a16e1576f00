#include "commandline.h"

#include "extract/cli/clitexts.h"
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
      texts::cli::OutHelp,
      [](CommandLine &line, const Argument &value) -> QString {
          if (!value.decodes)
              return texts::cli::FolderNotUtf8.arg(value.text);
          line.outFolder = value;
          return QString();
      } },
    { u"--format",
      {},
      u"FORMAT",
      texts::cli::FormatHelp,
      [](CommandLine &line, const Argument &value) -> QString {
          const std::optional<SaveFormat> format = SaveFormatFromKey(value.text);
          if (!format)
              return texts::cli::UnknownFormat.arg(value.text);
          line.format = *format;
          return QString();
      } },
    { u"--one-file",
      {},
      u"NAME",
      texts::cli::OneFileHelp,
      [](CommandLine &line, const Argument &value) -> QString {
          if (!value.decodes)
              return texts::cli::FileNameNotUtf8.arg(value.text);
          if (value.text.contains(u'/') || value.text.contains(u'\\'))
              return texts::cli::OneFileInFolder.toString();
          // The written path goes out one a line: a line break in it would
          // read as two paths.
          const bool control = std::any_of(value.text.cbegin(), value.text.cend(), [](QChar c) {
              return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
          });
          if (control)
              return texts::cli::OneFileControl.toString();
          line.oneFile = value;
          return QString();
      } },
    { u"--carddav",
      {},
      u"URL",
      texts::cli::CardDavHelp,
      [](CommandLine &line, const Argument &value) -> QString {
          line.carddav = true;
          line.carddavServer = value.text;
          return QString();
      },
      true },
    { u"--user",
      {},
      u"QQ",
      texts::cli::UserHelp,
      [](CommandLine &line, const Argument &value) -> QString {
          line.carddavUser = value.text;
          return QString();
      } },
    { u"--help",
      u"-h",
      {},
      texts::cli::HelpHelp,
      [](CommandLine &line, const Argument &) -> QString {
          line.action = CommandLine::Action::Help;
          return QString();
      } },
    { u"--version",
      u"-v",
      {},
      texts::cli::VersionHelp,
      [](CommandLine &line, const Argument &) -> QString {
          // Help sets its action unconditionally and this one gives way, so --help wins over
          // --version in either order.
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
    { Written, texts::cli::WrittenHelp },
    { NotWritten, texts::cli::NotWrittenHelp },
    { BadInput, texts::cli::BadInputHelp },
};

// Compares the whole name, so short options can't be bundled: "-hv" is unknown. The pointer leads
// into the static table, and is null for an unknown name.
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
    // The limit is coarse: curly quotes such as “ (U+201C) lie above it too and count as two
    // columns.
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
        // Offsets into `text`; `end` is one past the last character.
        qsizetype start;
        qsizetype end;
        bool spaceBefore;
    };
    QList<Piece> pieces;
    bool space = false;
    // The step is left to the body: a space moves on by one, a piece by its whole length.
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u' ') {
            space = true;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (!isWide(text[i])) {
            // A no-break space is neither u' ' nor wide, so it stays inside the word here.
            while (end < text.size() && text[end] != u' ' && !isWide(text[end]))
                ++end;
        }
        // A piece grows instead of a new one starting when a break here would strand a mark.
        // "（默认）" becomes "（默" and "认）": 默 joins the opening mark before it, ） joins 认. A space in
        // between always allows a break.
        if (!space && !pieces.isEmpty()
            && (startsNoLine(text[i]) || endsNoLine(text[pieces.last().end - 1])))
            pieces.last().end = end;
        else
            pieces.append({ i, end, space });
        space = false;
        i = end;
    }

    QString out;
    // The caller has already filled `indent` columns of the first line, so counting starts there
    // and no margin is put out.
    qsizetype column = indent;
    const QString margin(indent, u' ');
    for (const Piece &piece : pieces) {
        const QStringView word = text.sliced(piece.start, piece.end - piece.start);
        const qsizetype gap = column > indent && piece.spaceBefore ? 1 : 0;
        // A piece may end exactly at `width`. At column 78 a wide character would reach 80, over
        // 79, and goes to the next line, where its leading space is dropped. A piece too long for
        // any line is put out whole, since a line that is still empty is never broken.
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
    // Only now that the breaks are settled may the no-break spaces become plain ones.
    return out.replace(QChar::Nbsp, u' ');
}

QString usage()
{
    // Two lines a form, to fit a terminal of 80 columns.
    const QString head = texts::cli::Usage % ProgramName;
    const QString indent(columns(head) + 1, u' ');
    const QString second = QString(columns(texts::cli::Usage), u' ') % ProgramName;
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
            line.error = texts::cli::UnknownOption.arg(name);
            break;
        }
        Argument value;
        if (option->optionalValue) {
            if (equals >= 0)
                value.text = text.sliced(equals + 1);
        } else if (option->valueName.isEmpty()) {
            if (equals >= 0) {
                line.error = texts::cli::OptionTakesNoValue.arg(option->name);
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
            line.error = texts::cli::OptionValueMissing.arg(option->name, option->valueName);
            break;
        }
        if (!option->valueName.isEmpty() && !option->optionalValue && value.text.isEmpty()) {
            line.error = texts::cli::OptionValueEmpty.arg(option->name, option->valueName);
            break;
        }
        line.error = option->apply(line, value);
    }
    if (line.error.isEmpty() && line.action == CommandLine::Action::Extract && line.carddav) {
        if (files.size() > 1 || (files.size() == 1 && !line.carddavServer.isEmpty()))
            line.error = texts::cli::CardDavOneServer.toString();
        else if (line.carddavUser.isEmpty())
            line.error = texts::cli::CardDavNeedsUser.toString();
        else if (line.oneFile)
            line.error = texts::cli::OneFileWithCardDav.toString();
        if (line.error.isEmpty() && files.size() == 1)
            line.carddavServer = files.first().text;
        return line;
    }
    if (line.error.isEmpty() && line.action == CommandLine::Action::Extract
        && !line.carddavUser.isEmpty()) {
        line.error = texts::cli::UserWithoutCardDav.toString();
        return line;
    }
    if (line.error.isEmpty() && line.action == CommandLine::Action::Extract) {
        const auto standardInput = std::count_if(files.cbegin(), files.cend(),
                                                 [](const Argument &f) { return f.text == u"-"; });
        if (files.isEmpty())
            line.error = texts::cli::NoInput.toString();
        else if (standardInput > 1)
            line.error = texts::cli::StandardInputTwice.toString();
        else if (line.oneFile && !WritesOneFile(line.format))
            line.error = texts::cli::OneFileFormat.toString();
        else if (line.oneFile && !fitsFileNameLimit(OneFileName(line.oneFile->text, line.format)))
            line.error = texts::cli::OneFileTooLong.arg(QString::number(MaxFileNameLength),
                                                        QString::number(MaxFileNameLength));
        else
            line.inputs = files;
    }
    return line;
}

QString HelpText()
{
    QString help = usage() % u"\n\n"_s % wrapped(texts::cli::HelpSummary, 0) % u"\n\n"_s
            % wrapped(texts::cli::HelpFiles, 0) % u"\n\n"_s % wrapped(texts::cli::HelpPages, 0)
            % u"\n\n"_s % texts::cli::HelpOptions % u'\n';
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
    help += u'\n' % texts::cli::HelpExitStatus % u'\n';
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
    // The case of the extension does not matter: for a workbook, "a.XLSX" stays as it is.
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name % extension;
}

QString UsageHint()
{
    return usage() % texts::cli::HelpHint.arg(ProgramName);
}

QString ErrorText(QStringView message)
{
    return ProgramName % u": "_s % message;
}

} // namespace qqf::cli
