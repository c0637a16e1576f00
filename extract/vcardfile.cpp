#include "vcardfile.h"

#include "extract/texts.h"
#include "extract/wholefile.h"
#include "extract/writeprogress.h"

#include <QIODevice>
#include <QStringEncoder>

#include <initializer_list>

namespace qqf {
namespace {

// RFC 2426 and RFC 2425: a line holds at most 75 bytes besides its CR LF; a
// longer one goes on in lines that begin with a space.
constexpr qsizetype MaxLineBytes = 75;
constexpr qsizetype WriteBlock = 256 * 1024;

// Text values: backslash, comma and semicolon escaped, every line break
// (CR LF, CR or LF) written as "\n". Other control characters have no place
// in a vCard value and are left out; TAB stays.
void appendEscaped(QString &out, QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u',':
            out += u"\\,";
            break;
        case u';':
            out += u"\\;";
            break;
        case u'\r':
            if (i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
            Q_FALLTHROUGH();
        case u'\n':
            out += u"\\n";
            break;
        default:
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
                out += c;
            else if (c == u'\t')
                out += c;
            break;
        }
    }
}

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
        m_out.append("\r\n", 2);
    }

    // "NAME:" and the values, each escaped, folded, with CR LF.
    void line(QStringView name, std::initializer_list<QStringView> values)
    {
        m_text.resize(0);
        m_text += name;
        m_text += u':';
        for (QStringView value : values)
            appendEscaped(m_text, value);
        writeFolded();
    }

    // A value escaped already, part by part: N.
    void rawLine(QStringView name, QStringView value)
    {
        m_text.resize(0);
        m_text += name;
        m_text += u':';
        m_text += value;
        writeFolded();
    }

    bool finish()
    {
        flush();
        return m_ok;
    }

    bool ok() const { return m_ok; }

private:
    void writeFolded()
    {
        const qsizetype room = m_encoder.requiredSpace(m_text.size());
        if (m_bytes.size() < room)
            m_bytes.resize(room);
        const char *const bytes = m_bytes.constData();
        const qsizetype size = m_encoder.appendToBuffer(m_bytes.data(), m_text) - bytes;
        qsizetype at = 0;
        qsizetype width = MaxLineBytes;
        while (size - at > width) {
            // Back up to the first byte of a character, never into one.
            qsizetype cut = at + width;
            while (cut > at && (uchar(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            m_out.append(bytes + at, cut - at);
            m_out.append("\r\n ", 3);
            at = cut;
            width = MaxLineBytes - 1; // the leading space counts
        }
        m_out.append(bytes + at, size - at);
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
    bool m_ok = true;
};

} // namespace

bool WriteVCardsTo(const std::vector<Friend> &friends, QStringView groupName, QIODevice &device,
                   WriteProgress &progress)
{
    CardWriter cards(device);
    QString structured;
    const qint64 total = qint64(friends.size());
    for (qint64 i = 0; i < total && cards.ok(); ++i) {
        const Friend &entry = friends[size_t(i)];
        const QStringView shown = entry.nickname.isEmpty() ? entry.number : entry.nickname;
        // The whole name as the family name: a nickname has no given name to
        // split off.
        structured.resize(0);
        appendEscaped(structured, shown);
        structured += u";;;;";

        cards.plainLine("BEGIN:VCARD");
        cards.plainLine("VERSION:3.0");
        cards.line(u"FN", { shown });
        cards.rawLine(u"N", structured);
        cards.line(u"EMAIL;TYPE=INTERNET", { entry.number, texts::extract::MailSuffix });
        if (!groupName.isEmpty())
            cards.line(u"CATEGORIES", { groupName });
        cards.plainLine("END:VCARD");
        progress.update(i + 1, total);
    }
    const bool written = cards.finish();
    if (written)
        progress.report(total, total);
    return written;
}

WriteResult WriteVCardFile(const std::vector<Friend> &friends, QStringView groupName,
                           const QString &filePath, WriteProgress &progress)
{
    return SaveWholeFile(filePath, [&](QIODevice &device) {
        return WriteVCardsTo(friends, groupName, device, progress);
    });
}

} // namespace qqf
