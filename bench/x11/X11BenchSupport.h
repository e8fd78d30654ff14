#pragma once

// What the shell's X11 benchmarks share: the run's X11 application and another X client owning the
// clipboard.

#include <QApplication>
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace X11Bench {

// The X11 application of the whole run; null without a display.
inline QApplication* application() {
    static int argc = 1;
    static char name[] = "vederirur_bench_x11";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []() -> QApplication* {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return nullptr;
        qputenv("QT_QPA_PLATFORM", "xcb");
        return new QApplication(argc, argv);
    }();
    return app;
}

// Text of the size: short JSON lines, as a log or an export would be.
inline QByteArray textOfSize(qsizetype bytes) {
    QByteArray text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += "{\"id\": 12345, \"name\": \"Deep Sea Glass\", \"ok\": true},\n";
    text.truncate(bytes);
    return text;
}

// Another X client owning the CLIPBOARD selection with the bytes, for the life of the object.
class ClipboardOwner {
public:
    explicit ClipboardOwner(const QByteArray& bytes) {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            return;
        if (!file_.open())
            return;
        file_.write(bytes);
        file_.flush();
        xclip_.start(QStringLiteral("xclip"),
                     {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                      QStringLiteral("-i"), file_.fileName()});
        if (!xclip_.waitForStarted(5000))
            return;
        // Owned once another client can see the owner's targets.
        for (int i = 0; i < 100 && !ready_; ++i) {
            QProcess probe;
            probe.start(QStringLiteral("xclip"),
                        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                         QStringLiteral("-t"), QStringLiteral("TARGETS")});
            ready_ = probe.waitForFinished(5000) && probe.readAll().contains("UTF8_STRING");
        }
    }
    ~ClipboardOwner() {
        xclip_.kill();
        xclip_.waitForFinished();
    }
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    bool ready() const { return ready_; }

private:
    QTemporaryFile file_;
    QProcess xclip_;
    bool ready_ = false;
};

// The start-up benchmark's child processes: this executable, started with the variable naming which
// program to start ("studio" or "bare"), reports its first full paint and ends.
inline constexpr char startUpChildVariable[] = "VEDERIRUR_BENCH_STARTUP_CHILD";
int runStartUpChild(int argc, char** argv, const QByteArray& which);

} // namespace X11Bench
