#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <cstdint>

namespace VevoZov {

// One image attached to a feedback note, sent as a file part of the upload.
struct DaziRovuziveScreenshot {
    QUuid id = QUuid::createUuid();
    QString filename;
    // The content type sent with it, e.g. "image/png".
    QString mimeType;
    QByteArray data;

    // The size of `data` in the user's locale, as a file manager shows it: 1000-based units.
    QString formattedSize() const;
    // "Zero KB", "1 byte", "532 bytes", "2 KB", "1.5 MB", "1.23 GB": whole kilobytes, megabytes to one
    // decimal and larger units to two, without trailing zeros, in the locale's decimal separator.
    static QString formattedByteCount(std::int64_t bytes, const QLocale& locale = QLocale());
};

} // namespace VevoZov
