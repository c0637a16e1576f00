#include "vcardfile.h"

#include "extract/texts.h"
#include "extract/wholefile.h"
#include "extract/writeprogress.h"

#include <QIODevice>
#include <QStringEncoder>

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
        m_out.reserve(WriteBlock + 1024);
    }

    // A line that needs neither escaping nor folding.
    void plainLine(QByteArrayView line)
    {
        m_out.append(line.data(), line.size());
        endLine();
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
        const qsizetype room = m_encoder.requiredSpace(m_text.size());
        if (m_bytes.size() < room)
            m_bytes.resize(room);
        const char *const bytes = m_bytes.constData();
        const qsizetype size = m_encoder.appendToBuffer(m_bytes.data(), m_text) - bytes;
        putBytes(QByteArrayView(bytes, size));
        m_text.resize(0);
    }

    // Whole UTF-8 characters onto the line, folded before one that would take
    // it past 75 bytes; a continuation line's leading space counts.
    void putBytes(QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const qsizetype room = MaxLineBytes - m_lineBytes;
            if (bytes.size() <= room) {
                m_out.append(bytes.data(), bytes.size());
                m_lineBytes += bytes.size();
                break;
            }
            // Back up to the first byte of a character, never into one.
            qsizetype cut = room;
            while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            m_out.append(bytes.data(), cut);
            m_out.append("\r\n ", 3);
            m_lineBytes = 1;
            bytes = bytes.sliced(cut);
        }
        if (m_out.size() >= WriteBlock)
            flush();
    }

    void endLine()
    {
        m_out.append("\r\n", 2);
        if (m_out.size() >= WriteBlock)
            flush();
    }

    void flush()
    {
        if (m_ok && !m_out.isEmpty() && m_device.write(m_out) != m_out.size())
            m_ok = false;
        m_out.resize(0);
    }

    QIODevice &m_device;
    QStringEncoder m_encoder;
    QString m_text;
    QByteArray m_bytes;
    QByteArray m_out;
    qsizetype m_lineBytes = 0;
    bool m_ok = true;
};

// The cards of one group onto `cards`; `done` counts the cards of every group
// so far, out of `total`.
void writeCards(CardWriter &cards, const std::vector<Friend> &friends, QStringView groupName,
                WriteProgress &progress, qint64 &done, qint64 total)
{
    const QStringView category = GroupLabel(groupName);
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
        if (!category.isEmpty()) {
            cards.begin("CATEGORIES:");
            cards.escaped(category);
            cards.end();
        }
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
