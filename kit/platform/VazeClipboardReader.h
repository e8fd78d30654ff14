#pragma once

#include "VazeClipboardText.h"

#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace VevoZov {

// Reads the clipboard's plain text without ever blocking the GUI thread. On X11 a worker thread asks the
// X server over a private connection of its own for the CLIPBOARD selection as UTF8_STRING (STRING when the
// owner has no UTF-8 form), incremental transfers included, so a clipboard of many megabytes costs the GUI
// thread nothing and no image-format plugin is loaded to ask what the clipboard holds. Elsewhere (Wayland,
// the offscreen platform) Qt's clipboard text is read on the GUI thread. Either way the answer comes later,
// never inside the call.
class VazeClipboardReader final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(VazeClipboardText)>;
    // No limit: the whole text, however long.
    static constexpr std::size_t unlimited = static_cast<std::size_t>(-1);

    explicit VazeClipboardReader(QObject* parent = nullptr);
    // Stops the worker; reads still pending are dropped without their completions.
    ~VazeClipboardReader() override;

    // Reads the clipboard's text, at most maximumBytes of it in UTF-8 (a longer text is reported tooLarge
    // without being fetched whole), and calls done on the GUI thread with what was found, unless context
    // (when given) is gone by then. Reads are answered in the order they were asked.
    void readText(std::size_t maximumBytes, QObject* context, Completion done);
    // Reads only the start of the clipboard's text: its first maximumCharacters UTF-16 units (the whole text
    // when shorter), answered as soon as they are in hand; the rest of a long transfer is fetched and
    // dropped. What a single-line field of limited length takes from a paste.
    void readTextStart(std::size_t maximumCharacters, QObject* context, Completion done);

    // True when reads go over the private X11 connection.
    bool readsOverX11() const { return x11_; }

private:
    // Kept on the GUI thread; the worker sees only the number and the limit.
    struct Pending {
        QPointer<QObject> context;
        bool hasContext = false;
        Completion done;
    };
    struct Job {
        std::uint64_t id;
        std::size_t maximumBytes;
        // Non-zero: only this many UTF-16 units of the start are kept, however long the text is.
        std::size_t startCharacters = 0;
    };

    void ask(Job job, QObject* context, Completion done);
    void workerLoop();
    void finish(std::uint64_t id, VazeClipboardText result);

    bool x11_ = false;
    std::map<std::uint64_t, Pending> pending_;
    std::uint64_t nextId_ = 1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace VevoZov
