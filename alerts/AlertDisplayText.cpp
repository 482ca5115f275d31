/*
 * Decodes a text as UTF-8 and, if any part of it is invalid, reads all its bytes as Latin-1
 * instead.
 */
#include "alerts/AlertDisplayText.h"

#include <QStringDecoder>

QString AlertDisplayText(const std::string& text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QString shown = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return shown;
}
