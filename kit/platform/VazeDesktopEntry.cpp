/*
 * Converts between a program path and the Exec value of a desktop entry, and reads keys from a
 * file's "[Desktop Entry]" group. execValue() applies two layers, quoting for Exec and then the
 * file's string escape. value() undoes the string layer and splitExec() undoes the quoting, so a
 * value written by execValue(), read back through value() and then execProgram(), gives the same
 * path.
 */
#include "platform/VazeDesktopEntry.h"

#include <QList>

namespace VevoZov::VazeDesktopEntry {

namespace {

// Tab counts too, so a path holding a tab is refused by execValue().
bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Inside a quoted Exec argument these four are written with a backslash before them.
bool escapedInQuotes(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// A backslash before any other character is kept together with it, and a trailing lone backslash
// is kept. For example, "a\sb\x" becomes "a b\x".
QString unescapeString(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else
            out += QStringView(text).mid(i - 1, 2);
    }
    return out;
}

} // namespace

// For example, /opt/a$b becomes "/opt/a\$b" after quoting and "/opt/a\\$b" in the file. An empty
// path gives nothing.
std::optional<QString> execValue(QStringView program) {
    if (program.isEmpty())
        return std::nullopt;
    QString exec = QStringLiteral("\"");
    for (const QChar c : program) {
        if (isControl(c))
            return std::nullopt;
        if (escapedInQuotes(c))
            exec += u'\\';
        exec += c;
        if (c == u'%')
            exec += u'%';
    }
    exec += u'"';
    // The string escape comes last: a literal backslash ends up as four in the file.
    return exec.replace(u'\\', QStringLiteral("\\\\"));
}

std::optional<QStringList> splitExec(QStringView value) {
    QStringList arguments;
    qsizetype i = 0;
    for (;;) {
        while (i < value.size() && (value[i] == u' ' || value[i] == u'\t'))
            ++i;
        if (i == value.size())
            break;
        QString argument;
        // A quoted argument must close, its backslashes may only precede the four escaped
        // characters, and it must be followed by a blank or the end. Field codes are not dropped
        // inside quotes; only "%%" is reduced.
        if (value[i] == u'"') {
            for (++i;; ++i) {
                if (i == value.size())
                    return std::nullopt;
                if (value[i] == u'"') {
                    ++i;
                    break;
                }
                if (value[i] == u'\\') {
                    if (i + 1 == value.size() || !escapedInQuotes(value[i + 1]))
                        return std::nullopt;
                    ++i;
                }
                argument += value[i];
            }
            if (i < value.size() && value[i] != u' ' && value[i] != u'\t')
                return std::nullopt;
            arguments << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
            continue;
        }
        // Tracks whether the argument held nothing but field codes, so that one is dropped instead
        // of added empty. For example, "app %U --x" gives ["app", "--x"], while "%z" or a final
        // lone "%" stay as written.
        bool fieldCodeOnly = true;
        while (i < value.size() && value[i] != u' ' && value[i] != u'\t') {
            if (value[i] == u'"' || value[i] == u'\\')
                return std::nullopt;
            if (value[i] == u'%' && i + 1 < value.size()) {
                if (value[i + 1] == u'%') {
                    argument += u'%';
                    fieldCodeOnly = false;
                    i += 2;
                    continue;
                }
                // Field codes (%f, %U, …) stand for files and URLs we never pass: they expand to nothing.
                if (QStringView(u"fFuUdDnNickvm").contains(value[i + 1])) {
                    i += 2;
                    continue;
                }
            }
            fieldCodeOnly = false;
            argument += value[i++];
        }
        if (!(fieldCodeOnly && argument.isEmpty()))
            arguments << argument;
    }
    // A value of only field codes, or one starting with "", names no program.
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    return arguments;
}

std::optional<QString> execProgram(QStringView value) {
    const auto arguments = splitExec(value);
    return arguments ? std::optional<QString>(arguments->first()) : std::nullopt;
}

std::optional<QString> value(const QByteArray& fileText, QStringView key) {
    bool inEntryGroup = false;
    for (const QByteArray& rawLine : fileText.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // A later group header switches the flag off again, so a key that sits outside
            // "[Desktop Entry]" is ignored.
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Only the first matching line counts. The name is compared whole, so "Name[de]" does not
        // match "Name".
        if (!inEntryGroup || equals < 0 || QStringView(line).left(equals).trimmed() != key)
            continue;
        return unescapeString(QStringView(line).mid(equals + 1).trimmed());
    }
    return std::nullopt;
}

} // namespace VevoZov::VazeDesktopEntry
