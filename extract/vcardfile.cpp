#include "vcardfile.h"

#include "extract/texts.h"
#include "extract/wholefile.h"
#include "extract/writeprogress.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringEncoder>

#include <cstring>

namespace qqf {
namespace {

// RFC 2426 and RFC 2425: a line holds at most 75 bytes besides its CR LF; a
// longer one goes on in lines that begin with a space.
constexpr qsizetype MaxLineBytes = 75;
constexpr qsizetype WriteBlock = 256 * 1024;
// Escaped text goes to the encoder in pieces of about this many code units,
// so that a value as long as the page takes no memory of its own.
constexpr qsizetype TextPiece = 16 * 1024;

// Control characters have no place in a vCard value and are left out; TAB
// stays, and line breaks are written as "\n".
bool isDropped(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c.unicode() == 0x7F;
}

// Whether the nickname, once its control characters are left out, holds
// nothing but spaces and TABs: no name for a card.
bool isBlankOnceCleaned(QStringView nickname)
{
    for (QChar c : nickname) {
        if (!isDropped(c) && c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

// Writes the cards' lines as they come, value by value: escaped, encoded as
// UTF-8 and folded in pieces, into blocks that go to the device when full.
class CardWriter
{
public:
    explicit CardWriter(QIODevice &device)
        : m_device(device), m_encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
    {
    }

    // A line that needs neither escaping nor folding.
    void plainLine(QByteArrayView line)
    {
        append(line);
        endLine();
    }

    // Whole lines as they are, CR LF and folds included.
    void lines(QByteArrayView bytes)
    {
        constexpr qsizetype Part = 64;
        while (!bytes.isEmpty()) {
            const QByteArrayView part = bytes.first(qMin(Part, bytes.size()));
            append(part);
            bytes = bytes.sliced(part.size());
            if (m_used >= WriteBlock)
                flush();
        }
    }

    // Begins a line with its name and colon ("FN:").
    void begin(QByteArrayView nameAndColon)
    {
        m_lineBytes = 0;
        putBytes(nameAndColon);
    }

    // Text values: backslash, comma and semicolon escaped, every line break
    // (CR LF, CR or LF) written as "\n", control characters left out.
    void escaped(QStringView value)
    {
        for (qsizetype i = 0; i < value.size(); ++i) {
            // Most of a value needs no escaping: such a run goes on whole.
            qsizetype run = i;
            while (run < value.size() && isPlain(value[run]))
                ++run;
            if (run > i) {
                plainText(value.sliced(i, run - i));
                i = run - 1;
                continue;
            }
            const QChar c = value[i];
            switch (c.unicode()) {
            case u'\\':
                m_text += u"\\\\";
                break;
            case u',':
                m_text += u"\\,";
                break;
            case u';':
                m_text += u"\\;";
                break;
            case u'\r':
                if (i + 1 < value.size() && value[i + 1] == u'\n')
                    ++i;
                Q_FALLTHROUGH();
            case u'\n':
                m_text += u"\\n";
                break;
            default:
                if (isDropped(c))
                    break;
                if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
                    // A surrogate pair goes to the encoder whole.
                    m_text += c;
                    m_text += value[++i];
                } else if (c.isSurrogate()) {
                    // UTF-8 can't hold a lone surrogate. Replaced here, not by
                    // the encoder: the halves of a pair with a left-out control
                    // character between them would meet there and make a
                    // character the page does not hold.
                    m_text += QChar(QChar::ReplacementCharacter);
                } else {
                    m_text += c;
                }
                break;
            }
            if (m_text.size() >= TextPiece)
                putText();
        }
    }

    // Text that needs no escaping (";;;;").
    void raw(QStringView text) { m_text += text; }

    // Characters that stand for themselves in a value: no escape, no line
    // break, no control character, no half of a surrogate pair.
    static bool isPlain(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 0x20 || u == u'\t') && u != 0x7F && u != u'\\' && u != u',' && u != u';'
                && !c.isSurrogate();
    }

    // A run of plain characters, encoded as it stands in pieces of at most
    // TextPiece code units, after the escaped text before it.
    void plainText(QStringView text)
    {
        putText();
        while (!text.isEmpty()) {
            const qsizetype count = qMin(text.size(), TextPiece);
            putEncoded(text.first(count));
            text = text.sliced(count);
        }
    }

    // Ends the line begun with begin().
    void end()
    {
        putText();
        endLine();
    }

    bool finish()
    {
        flush();
        return m_ok;
    }

    bool ok() const { return m_ok; }

private:
    void putText()
    {
        if (m_text.isEmpty())
            return;
        putEncoded(m_text);
        m_text.resize(0);
    }

    void putEncoded(QStringView text)
    {
        const qsizetype room = m_encoder.requiredSpace(text.size());
        if (m_bytes.size() < room)
            m_bytes.resize(room);
        const char *const bytes = m_bytes.constData();
        const qsizetype size = m_encoder.appendToBuffer(m_bytes.data(), text) - bytes;
        putBytes(QByteArrayView(bytes, size));
    }

    // Bytes onto the block; at most 78 of them since the last flush check.
    void append(QByteArrayView bytes)
    {
        // The block grows as the cards need it, up to its full size and room
        // for what the last append before its flush adds: at most a folded
        // line's 75 bytes and a line end.
        if (m_used + bytes.size() > m_out.size())
            m_out.resize(
                    qMin(WriteBlock + 1024,
                         qMax(qMax<qsizetype>(4096, 2 * m_out.size()), m_used + bytes.size())));
        std::memcpy(m_out.data() + m_used, bytes.data(), size_t(bytes.size()));
        m_used += bytes.size();
    }

    // Whole UTF-8 characters onto the line, folded before one that would take
    // it past 75 bytes; a continuation line's leading space counts.
    void putBytes(QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const qsizetype room = MaxLineBytes - m_lineBytes;
            if (bytes.size() <= room) {
                append(bytes);
                m_lineBytes += bytes.size();
                break;
            }
            // Back up to the first byte of a character, never into one.
            qsizetype cut = room;
            while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            append(bytes.first(cut));
            append("\r\n ");
            m_lineBytes = 1;
            bytes = bytes.sliced(cut);
            if (m_used >= WriteBlock)
                flush();
        }
        if (m_used >= WriteBlock)
            flush();
    }

    void endLine()
    {
        append("\r\n");
        if (m_used >= WriteBlock)
            flush();
    }

    void flush()
    {
        if (m_ok && m_used > 0 && m_device.write(m_out.constData(), m_used) != m_used)
            m_ok = false;
        m_used = 0;
    }

    QIODevice &m_device;
    QStringEncoder m_encoder;
    QString m_text;
    QByteArray m_bytes;
    QByteArray m_out;
    qsizetype m_used = 0;
    qsizetype m_lineBytes = 0;
    bool m_ok = true;
};

// The cards of one group onto `cards`; `done` counts the cards of every group
// so far, out of `total`.
void writeCards(CardWriter &cards, const std::vector<Friend> &friends, QStringView groupName,
                WriteProgress &progress, qint64 &done, qint64 total)
{
    // Every card of the group ends with the same category line: made once.
    const QStringView category = GroupLabel(groupName);
    QByteArray categoryLine;
    if (!category.isEmpty()) {
        QBuffer buffer(&categoryLine);
        buffer.open(QIODevice::WriteOnly);
        CardWriter line(buffer);
        line.begin("CATEGORIES:");
        line.escaped(category);
        line.end();
        line.finish();
    }
    for (size_t i = 0; i < friends.size() && cards.ok(); ++i) {
        const Friend &entry = friends[i];
        const QStringView shown = isBlankOnceCleaned(entry.nickname) ? entry.number
                                                                     : entry.nickname;
        cards.plainLine("BEGIN:VCARD");
        cards.plainLine("VERSION:3.0");
        cards.begin("FN:");
        cards.escaped(shown);
        cards.end();
        // The whole name as the family name: a nickname has no given name to
        // split off.
        cards.begin("N:");
        cards.escaped(shown);
        cards.raw(u";;;;");
        cards.end();
        cards.begin("EMAIL;TYPE=INTERNET:");
        cards.escaped(entry.number);
        cards.escaped(texts::extract::MailSuffix);
        cards.end();
        cards.lines(categoryLine);
        cards.plainLine("END:VCARD");
        progress.update(++done, total);
    }
}

} // namespace

bool WriteVCardsTo(const std::vector<Friend> &friends, QStringView groupName, QIODevice &device,
                   WriteProgress &progress)
{
    CardWriter cards(device);
    const qint64 total = qint64(friends.size());
    qint64 done = 0;
    writeCards(cards, friends, groupName, progress, done, total);
    const bool written = cards.finish();
    if (written)
        progress.report(total, total);
    return written;
}

bool WriteVCardGroupsTo(const std::vector<FriendGroup> &groups, QIODevice &device,
                        WriteProgress &progress)
{
    CardWriter cards(device);
    qint64 total = 0;
    for (const FriendGroup &group : groups)
        total += qint64(group.friends.size());
    qint64 done = 0;
    for (const FriendGroup &group : groups)
        writeCards(cards, group.friends, group.name, progress, done, total);
    const bool written = cards.finish();
    if (written)
        progress.report(total, total);
    return written;
}

WriteResult WriteVCardFile(const std::vector<Friend> &friends, QStringView groupName,
                           const QString &filePath, WriteProgress &progress)
{
    return SaveWholeFile(filePath, [&](QIODevice &device, QString &) {
        return WriteVCardsTo(friends, groupName, device, progress);
    });
}

WriteResult WriteVCardGroupsFile(const std::vector<FriendGroup> &groups, const QString &filePath,
                                 WriteProgress &progress)
{
    return SaveWholeFile(filePath, [&](QIODevice &device, QString &) {
        return WriteVCardGroupsTo(groups, device, progress);
    });
}

} // namespace qqf
