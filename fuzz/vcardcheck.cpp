#include "fuzz/vcardcheck.h"

#include "extract/texts.h"
#include "fuzz/shown.h"

#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace fuzzing {
namespace {

using namespace Qt::Literals::StringLiterals;

// RFC 2425: a line holds at most 75 octets besides its CR LF.
constexpr qsizetype MaxLineOctets = 75;
// The most of the group's name the cards repeat.
constexpr qsizetype GroupLabelUnits = 200;

// A vCard line holds no control character but TAB (RFC 2425's value
// characters); DEL is one too.
bool isControl(QChar c)
{
    // CR and LF count as controls here, so cardText has to deal with line breaks before it asks.
    return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F;
}

// A text as a card holds it once read back: a line break (CR LF, CR or LF)
// is one LF, other control characters but TAB are gone, and a lone
// surrogate, which UTF-8 can't hold, is U+FFFD.
QString cardText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // Skipping the LF of a CR LF keeps it one break: "A", CR, LF, "B" becomes "A", LF,
            // "B", while LF CR gives two breaks.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u'\n';
        } else if (isControl(c)) {
            continue;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            // Only a surrogate without its partner gets here, as the branch above has taken whole
            // pairs.
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

// The pieces of a value between the `separator`s no backslash escapes.
QList<QStringView> splitUnescaped(QStringView value, QChar separator)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\') {
            // The character after a backslash is passed over unseen, so "a\,b,c" cut at commas
            // gives "a\,b" and "c". The pieces keep their escapes and are views into `value`,
            // which must outlive them.
            ++i;
        } else if (value[i] == separator) {
            pieces << value.sliced(start, i - start);
            start = i + 1;
        }
    }
    // The rest is a piece even when empty, so an empty value gives one piece and "x;" gives two.
    pieces << value.sliced(start);
    return pieces;
}

// One text value with its escapes undone: "\\", "\,", "\;", "\n" or "\N".
// Nothing where a comma or semicolon stands unescaped or a backslash comes
// before anything else.
std::optional<QString> unescaped(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u',' || c == u';')
            return std::nullopt;
        if (c != u'\\') {
            text += c;
            continue;
        }
        // A backslash at the very end escapes nothing and makes the value invalid. Undoing escapes
        // in a single pass matters: "\\n" is a backslash and the letter n, not a line break.
        if (++i == value.size())
            return std::nullopt;
        const QChar escaped = value[i];
        if (escaped == u'n' || escaped == u'N')
            text += u'\n';
        else if (escaped == u'\\' || escaped == u',' || escaped == u';')
            text += escaped;
        else
            return std::nullopt;
    }
    return text;
}

// One card's properties as read.
struct Card
{
    bool version = false;
    // The values stay escaped, as N and CATEGORIES must be split before their escapes are undone.
    // An absent property has no value, which differs from one that is present but empty.
    std::optional<QString> fn;
    std::optional<QString> n;
    std::optional<QString> email;
    std::optional<QString> categories;
};

QString cardProblem(const Card &card, const PageFriend &friendEntry, QStringView label,
                    const QString &labelAsRead)
{
    if (!card.version)
        return u"no VERSION:3.0"_s;
    if (!card.fn || !card.n)
        return u"no FN or no N"_s;
    QString name = cardText(friendEntry.name);
    bool blank = true;
    for (QChar c : name)
        blank = blank && (c == u' ' || c == u'\t');
    if (blank)
        name = friendEntry.number;

    const std::optional<QString> fn = unescaped(*card.fn);
    if (!fn)
        return u"FN is not escaped as vCard text: "_s + shown(*card.fn);
    if (*fn != name)
        return u"FN reads "_s + shown(*fn) + u" for "_s + shown(name);
    const QList<QStringView> components = splitUnescaped(*card.n, u';');
    if (components.size() != 5)
        return u"N has "_s + QString::number(components.size()) + u" components"_s;
    const std::optional<QString> family = unescaped(components[0]);
    if (!family)
        return u"N's family name is not escaped as vCard text: "_s + shown(components[0]);
    if (*family != name)
        return u"N reads "_s + shown(*family) + u" for "_s + shown(name);
    for (qsizetype i = 1; i < components.size(); ++i) {
        if (!components[i].isEmpty())
            return u"N has more than the family name: "_s + shown(*card.n);
    }
    const QString address = friendEntry.number + qqf::texts::extract::MailSuffix;
    if (!card.email || unescaped(*card.email) != address)
        return u"EMAIL is not "_s + address;

    if (label.isEmpty())
        return card.categories ? u"CATEGORIES without a group"_s : QString();
    if (!card.categories)
        return u"no CATEGORIES"_s;
    const QList<QStringView> categories = splitUnescaped(*card.categories, u',');
    if (categories.size() != 1)
        return u"CATEGORIES holds "_s + QString::number(categories.size()) + u" groups"_s;
    const std::optional<QString> category = unescaped(categories[0]);
    if (!category || *category != labelAsRead)
        return u"CATEGORIES reads "_s + shown(*card.categories) + u" for "_s + shown(label);
    return {};
}

} // namespace

QString vcardProblem(const QByteArray &file, const std::vector<PageFriend> &friends,
                     QStringView groupName)
{
    if (file.isEmpty())
        return friends.empty()
                ? QString()
                : u"no cards for "_s + QString::number(friends.size()) + u" friends"_s;
    if (!file.endsWith("\r\n"))
        return u"the file does not end with CR LF"_s;

    // The physical lines, then the content lines unfolded from them.
    QStringList lines;
    qsizetype lineNumber = 0;
    for (qsizetype start = 0; start < file.size();) {
        const qsizetype end = file.indexOf("\r\n", start);
        const QByteArrayView line(file.constData() + start, end - start);
        start = end + 2;
        // Made only for a problem: most lines have none.
        auto where = [number = ++lineNumber]() -> QString {
            return u" (line "_s + QString::number(number) + u")"_s;
        };
        if (line.contains('\r') || line.contains('\n'))
            return u"a CR or LF that ends no line"_s + where();
        if (line.size() > MaxLineOctets)
            return u"a line of "_s + QString::number(line.size()) + u" octets"_s + where();
        // Each line on its own: a character split by the folding is no UTF-8.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless
                                       | QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(line);
        if (decoder.hasError())
            return u"a line that is no whole UTF-8"_s + where();
        for (QChar c : text) {
            if (isControl(c))
                return u"a control character in a line"_s + where();
        }
        if (text.startsWith(u' ') || text.startsWith(u'\t')) {
            if (lines.isEmpty())
                return u"the file begins with a folded line"_s;
            lines.last() += QStringView(text).sliced(1);
        } else {
            lines << text;
        }
    }

    QStringView label = groupName.first(qMin(groupName.size(), GroupLabelUnits));
    // Cut where a longer name would lose half a pair; a name that fits is
    // whole, a lone surrogate at its end too.
    if (groupName.size() > GroupLabelUnits && label.back().isHighSurrogate())
        label.chop(1);

    // The label as a card holds it, the same for every card.
    const QString labelAsRead = cardText(label);
    size_t count = 0;
    std::optional<Card> card;
    for (const QString &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            return u"a line without a colon: "_s + shown(line);
        const QStringView head = QStringView(line).first(colon);
        const QStringView value = QStringView(line).sliced(colon + 1);
        const QString property = head.first(head.contains(u';') ? head.indexOf(u';') : head.size())
                                         .toString()
                                         .toUpper();
        auto where = [&count]() -> QString {
            return u" (card "_s + QString::number(count + 1) + u")"_s;
        };
        if (property == u"BEGIN") {
            if (card || value.compare(u"VCARD", Qt::CaseInsensitive) != 0)
                return u"BEGIN:"_s + value + where();
            card.emplace();
            continue;
        }
        if (!card)
            return u"a line outside a card: "_s + shown(line);
        if (property == u"END") {
            if (value.compare(u"VCARD", Qt::CaseInsensitive) != 0)
                return u"END:"_s + value + where();
            if (count == friends.size())
                return u"more cards than friends"_s;
            if (const QString problem = cardProblem(*card, friends[count], label, labelAsRead);
                !problem.isEmpty())
                return problem + where();
            card.reset();
            ++count;
            continue;
        }
        std::optional<QString> *field = property == u"FN" ? &card->fn
                : property == u"N"                        ? &card->n
                : property == u"EMAIL"                    ? &card->email
                : property == u"CATEGORIES"               ? &card->categories
                                                          : nullptr;
        if (property == u"VERSION") {
            if (value != u"3.0")
                return u"VERSION:"_s + value + where();
            card->version = true;
        } else if (field) {
            if (*field)
                return property + u" twice"_s + where();
            *field = value.toString();
        }
    }
    if (card)
        return u"the last card does not end"_s;
    if (count != friends.size())
        return QString::number(count) + u" cards for "_s + QString::number(friends.size())
                + u" friends"_s;
    return {};
}

} // namespace fuzzing
