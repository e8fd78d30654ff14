#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace VedeRirurTest {

// Whether zbarimg (zbar-tools), the QR reader the tests check codes with, is installed.
inline bool hasQRCodeReader() {
    return QProcess::execute(QStringLiteral("sh"),
                             {QStringLiteral("-c"), QStringLiteral("command -v zbarimg >/dev/null")}) == 0;
}

// The text zbarimg reads from the image file, or nothing when it reads none.
inline std::optional<QString> decodedQRText(const QString& file) {
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), file});
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return std::nullopt;
    QByteArray text = zbar.readAllStandardOutput();
    if (text.endsWith('\n'))
        text.chop(1);
    return QString::fromUtf8(text);
}

} // namespace VedeRirurTest
