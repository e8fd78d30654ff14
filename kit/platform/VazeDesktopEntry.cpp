#include "platform/VazeDesktopEntry.h"

#include <QFile>
#include <QFileInfo>

namespace VevoZov::VazeDesktopEntry {
namespace {

QString unescapeValue(QStringView raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 's':
            out.append(QLatin1Char(' '));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        default:
            // Not a value escape: it belongs to the next level (Exec quoting), so keep both characters.
            out.append(c);
            out.append(next);
        }
    }
    return out;
}

bool isFieldCode(QChar c) {
    return QStringView(u"fFuUdDnNickvm").contains(c);
}

} // namespace

std::optional<QString> value(const QString& path, const QString& key) {
    // Only regular files: a FIFO in its place must not block the caller.
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.read(1 << 20));
    bool inGroup = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != key)
            continue;
        return unescapeValue(line.mid(equals + 1).trimmed());
    }
    return std::nullopt;
}

std::optional<QStringList> splitExec(const QString& exec) {
    QStringList arguments;
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n) {
        while (i < n && (exec[i] == QLatin1Char(' ') || exec[i] == QLatin1Char('\t')))
            ++i;
        if (i == n)
            break;
        QString argument;
        bool quoted = false;
        bool onlyFieldCodes = true;
        while (i < n && exec[i] != QLatin1Char(' ') && exec[i] != QLatin1Char('\t')) {
            const QChar c = exec[i];
            if (c == QLatin1Char('"')) {
                quoted = true;
                onlyFieldCodes = false;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar q = exec[i++];
                    if (q == QLatin1Char('"')) {
                        closed = true;
                        break;
                    }
                    if (q == QLatin1Char('\\') && i < n && QStringView(u"\"`$\\").contains(exec[i])) {
                        argument.append(exec[i++]);
                        continue;
                    }
                    if (q == QLatin1Char('%') && i < n && exec[i] == QLatin1Char('%')) {
                        argument.append(QLatin1Char('%'));
                        ++i;
                        continue;
                    }
                    argument.append(q);
                }
                if (!closed)
                    return std::nullopt;
                continue;
            }
            if (c == QLatin1Char('%') && i + 1 < n) {
                const QChar code = exec[i + 1];
                if (code == QLatin1Char('%')) {
                    argument.append(QLatin1Char('%'));
                    onlyFieldCodes = false;
                    i += 2;
                    continue;
                }
                if (isFieldCode(code)) {
                    i += 2;
                    continue;
                }
            }
            argument.append(c);
            onlyFieldCodes = false;
            ++i;
        }
        // A lone field code expands to nothing; "" is a real, empty argument.
        if (!(onlyFieldCodes && !quoted && argument.isEmpty()))
            arguments.append(argument);
    }
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    return arguments;
}

} // namespace VevoZov::VazeDesktopEntry
