#include "workbookparts.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

#include <unzip.h>
#include <zip.h>

namespace qqf::test {

QMap<QByteArray, QByteArray> zipMembers(const QString &path)
{
    QMap<QByteArray, QByteArray> members;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return {};
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info {};
        char name[512];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        const int got = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        if (unzCloseCurrentFile(zip) != UNZ_OK || got != bytes.size())
            break;
        members.insert(QByteArray(name), bytes);
    }
    unzClose(zip);
    return status == UNZ_END_OF_LIST_OF_FILE ? members : QMap<QByteArray, QByteArray> {};
}

bool writeZip(const QString &path, const QMap<QByteArray, QByteArray> &members, bool stored)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (auto it = members.cbegin(); ok && it != members.cend(); ++it) {
        zip_fileinfo info {};
        ok = zipOpenNewFileInZip64(zip, it.key().constData(), &info, nullptr, 0, nullptr, 0,
                                   nullptr, stored ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0)
                        == ZIP_OK
                && zipWriteInFileInZip(zip, it.value().constData(), unsigned(it.value().size()))
                        == ZIP_OK
                && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

QString xmlProblem(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    bool ended = false;
    while (!reader.atEnd())
        ended = reader.readNext() == QXmlStreamReader::EndDocument || ended;
    if (reader.hasError())
        return reader.errorString();
    return ended ? QString() : QStringLiteral("no end");
}

QStringList elementTexts(const QByteArray &xml, QStringView element)
{
    QStringList texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return texts;
}

QString excelText(QStringView written)
{
    auto hexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    QString text;
    for (qsizetype i = 0; i < written.size(); ++i) {
        // Four hexadecimal digits exactly: QString::toUInt would also take
        // "0x1F" or " 1F", which Excel reads as text.
        if (written[i] == u'_' && i + 7 <= written.size() && written[i + 1] == u'x'
            && written[i + 6] == u'_'
            && std::all_of(written.begin() + i + 2, written.begin() + i + 6, hexDigit)) {
            text += QChar(char16_t(written.sliced(i + 2, 4).toUInt(nullptr, 16)));
            i += 6;
            continue;
        }
        text += written[i];
    }
    return text;
}

} // namespace qqf::test
