#include "VazeClipboardReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMimeData>
#include <QTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VevoZov {

namespace {

using Clock = std::chrono::steady_clock;

// How long an owner may take to answer one step of a transfer before the read gives up on it.
constexpr std::chrono::milliseconds ownerAnswerTimeout{2000};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// Fits a text's UTF-16 length against a UTF-8 byte limit without converting it when the length decides.
bool fitsInUTF8Bytes(const QString& text, std::size_t maximumBytes) {
    const auto units = static_cast<std::size_t>(text.size());
    if (units > maximumBytes)
        return false;
    if (maximumBytes / 3 >= units)
        return true;
    return static_cast<std::size_t>(text.toUtf8().size()) <= maximumBytes;
}

// The first `characters` UTF-16 units of the text, a surrogate pair never split.
QString startOf(QString text, std::size_t characters) {
    auto length =
        static_cast<qsizetype>(std::min<std::size_t>(characters, static_cast<std::size_t>(text.size())));
    if (length < text.size() && length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    text.truncate(length);
    return text;
}

// What one read asks for.
struct Limit {
    std::size_t maximumBytes = VazeClipboardReader::unlimited;
    // Non-zero for a read of the start only: the units kept, and the bytes that surely hold them (a UTF-16
    // unit takes at most 3 bytes in UTF-8, and a character cut at the end at most 3 more).
    std::size_t startCharacters = 0;
    std::size_t startBytes() const { return startCharacters * 3 + 3; }
};

// One private connection to the X server, used only by the reader's worker thread.
class X11SelectionFetcher {
public:
    X11SelectionFetcher() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        clipboard_ = intern("CLIPBOARD");
        utf8String_ = intern("UTF8_STRING");
        targets_ = intern("TARGETS");
        incr_ = intern("INCR");
        property_ = intern("VEDERIRUR_CLIPBOARD");
    }
    ~X11SelectionFetcher() {
        if (connection_)
            xcb_disconnect(connection_);
    }
    X11SelectionFetcher(const X11SelectionFetcher&) = delete;
    X11SelectionFetcher& operator=(const X11SelectionFetcher&) = delete;

    bool usable() const { return connection_ && !xcb_connection_has_error(connection_); }

    // Answers through `answer`, once; a transfer refused at the limit is answered at once and then run to
    // its end without keeping its bytes, since an owner (xclip, for one) serves nobody else until it ends.
    void fetch(Limit limit, const std::function<void(VazeClipboardText)>& answer) {
        answer_ = &answer;
        answered_ = false;
        reply(run(limit));
        answer_ = nullptr;
    }

private:
    void reply(VazeClipboardText result) {
        if (!answered_ && answer_)
            (*answer_)(std::move(result));
        answered_ = true;
    }

    VazeClipboardText run(Limit limit) {
        if (!usable())
            return {};
        const XcbPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
        if (!owner || owner->owner == XCB_NONE)
            return {};
        // A fresh window per read: a transfer abandoned at the limit cannot write into the next read's
        // property, since its window is gone.
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, 0, window, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        // Only a text form the owner lists: some owners answer any target with what they hold (an image).
        const std::optional<std::vector<xcb_atom_t>> offered = targets(window);
        const auto offers = [&offered](xcb_atom_t target) {
            return !offered || std::find(offered->begin(), offered->end(), target) != offered->end();
        };
        Answer answer{{}, true};
        if (offers(utf8String_))
            answer = convert(window, utf8String_, limit);
        if (answer.refused && offers(XCB_ATOM_STRING))
            answer = convert(window, XCB_ATOM_STRING, limit);
        xcb_destroy_window(connection_, window);
        xcb_flush(connection_);
        return answer.result;
    }

    // The targets the owner offers, or nothing when it does not say.
    std::optional<std::vector<xcb_atom_t>> targets(xcb_window_t window) {
        xcb_convert_selection(connection_, window, clipboard_, targets_, property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        const auto notify = waitFor([window](xcb_generic_event_t* event) {
            return (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<xcb_selection_notify_event_t*>(event)->requestor == window;
        });
        if (!notify || reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
            return std::nullopt;
        const auto list = property(window, true, 4096);
        if (!list || list->type != XCB_ATOM_ATOM || list->format != 32)
            return std::nullopt;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
        return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(list.get()) / 4);
    }

    struct Answer {
        VazeClipboardText result;
        bool refused = false; // the owner has no such form: the next target may do
    };

    xcb_atom_t intern(const char* name) {
        const XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Waits for the first event the predicate accepts, dropping the others; nothing after the timeout.
    template <typename Match>
    XcbPtr<xcb_generic_event_t> waitFor(Match match) {
        const auto deadline = Clock::now() + ownerAnswerTimeout;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                XcbPtr<xcb_generic_event_t> owned(event);
                if (match(owned.get()))
                    return owned;
            }
            if (xcb_connection_has_error(connection_))
                return nullptr;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return nullptr;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

    XcbPtr<xcb_get_property_reply_t> property(xcb_window_t window, bool remove, std::uint32_t words) {
        return XcbPtr<xcb_get_property_reply_t>(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, remove ? 1 : 0, window, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                   nullptr));
    }

    // The text of the bytes; for a read of the start, of as many bytes as hold it, cut.
    static QString decode(xcb_atom_t target, xcb_atom_t utf8, const char* bytes, std::size_t length,
                          Limit limit) {
        if (limit.startCharacters)
            length = std::min(length, limit.startBytes());
        const auto size = static_cast<qsizetype>(length);
        QString text = target == utf8 ? QString::fromUtf8(bytes, size) : QString::fromLatin1(bytes, size);
        return limit.startCharacters ? startOf(std::move(text), limit.startCharacters) : text;
    }

    Answer convert(xcb_window_t window, xcb_atom_t target, Limit limit) {
        xcb_convert_selection(connection_, window, clipboard_, target, property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        const auto notify = waitFor([window](xcb_generic_event_t* event) {
            return (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<xcb_selection_notify_event_t*>(event)->requestor == window;
        });
        if (!notify)
            return {};
        if (reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
            return {{}, true};
        // First only the type and the size.
        const auto head = property(window, false, 0);
        if (!head)
            return {};
        if (head->type == incr_)
            return incremental(window, target, limit);
        std::size_t wanted = head->bytes_after;
        if (limit.startCharacters)
            wanted = std::min(wanted, limit.startBytes());
        else if (wanted > limit.maximumBytes)
            return {{VazeClipboardText::Kind::tooLarge, {}}};
        // A read of the start leaves the rest: the property goes with the window.
        const auto whole = property(window, true, static_cast<std::uint32_t>((wanted + 3) / 4));
        if (!whole)
            return {};
        return {{VazeClipboardText::Kind::text,
                 decode(target, utf8String_, static_cast<const char*>(xcb_get_property_value(whole.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(whole.get())), limit)}};
    }

    // The owner announced an incremental transfer, with a lower bound of its size; deleting the property
    // asks for each next piece, and an empty piece ends it.
    Answer incremental(xcb_window_t window, xcb_atom_t target, Limit limit) {
        const auto announce = property(window, false, 1);
        if (!announce)
            return {};
        const std::size_t maximumBytes = limit.startCharacters ? limit.startBytes() : limit.maximumBytes;
        if (xcb_get_property_value_length(announce.get()) >= 4) {
            std::uint32_t lowerBound = 0;
            std::memcpy(&lowerBound, xcb_get_property_value(announce.get()), 4);
            if (lowerBound > maximumBytes && !limit.startCharacters)
                return refuseAndDrain(window);
            if (maximumBytes != VazeClipboardReader::unlimited)
                lowerBound = std::min<std::uint32_t>(lowerBound, static_cast<std::uint32_t>(maximumBytes));
            bytes_.clear();
            bytes_.reserve(lowerBound);
        }
        bytes_.clear();
        xcb_delete_property(connection_, window, property_);
        xcb_flush(connection_);
        for (;;) {
            const auto piece =
                waitFor([this, window](xcb_generic_event_t* event) { return isNewPiece(event, window); });
            if (!piece)
                return {};
            // Everything there, deleted with the reading, which asks the owner for the next piece.
            const auto chunk = property(window, true, 0x1fffffff);
            if (!chunk)
                return {};
            const auto length = static_cast<std::size_t>(xcb_get_property_value_length(chunk.get()));
            if (length == 0)
                break;
            if (bytes_.size() + length > maximumBytes && !limit.startCharacters) {
                std::string().swap(bytes_);
                return refuseAndDrain(window, false);
            }
            bytes_.append(static_cast<const char*>(xcb_get_property_value(chunk.get())), length);
            if (limit.startCharacters && bytes_.size() >= maximumBytes) {
                // The start is in hand: answered now, the rest of the transfer let go by unread.
                Answer answer{{VazeClipboardText::Kind::text,
                               decode(target, utf8String_, bytes_.data(), bytes_.size(), limit)}};
                std::string().swap(bytes_);
                reply(answer.result);
                drain(window, false);
                return answer;
            }
        }
        Answer answer{{VazeClipboardText::Kind::text,
                       decode(target, utf8String_, bytes_.data(), bytes_.size(), limit)}};
        // A big transfer's buffer is not kept between reads.
        std::string().swap(bytes_);
        return answer;
    }

    // Answers tooLarge now, then lets the owner send the rest, each piece deleted unread, until the empty
    // piece that ends the transfer (or the owner stops answering).
    Answer refuseAndDrain(xcb_window_t window, bool started = true) {
        reply({VazeClipboardText::Kind::tooLarge, {}});
        drain(window, started);
        return {{VazeClipboardText::Kind::tooLarge, {}}};
    }

    // Lets the owner send the rest of a transfer, each piece deleted unread.
    void drain(xcb_window_t window, bool started) {
        if (started) {
            xcb_delete_property(connection_, window, property_);
            xcb_flush(connection_);
        }
        for (;;) {
            if (!waitFor([this, window](xcb_generic_event_t* event) { return isNewPiece(event, window); }))
                break;
            const auto size = property(window, false, 0);
            xcb_delete_property(connection_, window, property_);
            xcb_flush(connection_);
            if (!size || size->bytes_after == 0)
                break;
        }
    }

    bool isNewPiece(xcb_generic_event_t* event, xcb_window_t window) const {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
        return change->window == window && change->atom == property_ &&
               change->state == XCB_PROPERTY_NEW_VALUE;
    }

    const std::function<void(VazeClipboardText)>* answer_ = nullptr;
    bool answered_ = false;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t utf8String_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    std::string bytes_;
};

} // namespace

VazeClipboardReader::VazeClipboardReader(QObject* parent)
    : QObject(parent), x11_(QGuiApplication::platformName() == QLatin1String("xcb")) {}

VazeClipboardReader::~VazeClipboardReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void VazeClipboardReader::readText(std::size_t maximumBytes, QObject* context, Completion done) {
    ask({0, maximumBytes}, context, std::move(done));
}

void VazeClipboardReader::readTextStart(std::size_t maximumCharacters, QObject* context, Completion done) {
    ask({0, unlimited, std::max<std::size_t>(maximumCharacters, 1)}, context, std::move(done));
}

void VazeClipboardReader::ask(Job job, QObject* context, Completion done) {
    const std::uint64_t id = job.id = nextId_++;
    pending_[id] = Pending{context, context != nullptr, std::move(done)};
    if (!x11_) {
        // Qt's own clipboard, read on this thread, but still answered later like the worker's reads.
        QTimer::singleShot(0, this, [this, job] {
            QString text;
            if (job.startCharacters) {
                // The text as the clipboard holds it, shared: cut without converting the whole of it.
                const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                text = data ? startOf(data->text(), job.startCharacters) : QString();
            } else {
                text = QGuiApplication::clipboard()->text();
            }
            VazeClipboardText result;
            if (text.isEmpty())
                result = {};
            else if (!job.startCharacters && !fitsInUTF8Bytes(text, job.maximumBytes))
                result = {VazeClipboardText::Kind::tooLarge, {}};
            else
                result = {VazeClipboardText::Kind::text, std::move(text)};
            finish(job.id, std::move(result));
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
        if (!worker_.joinable())
            worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
}

void VazeClipboardReader::workerLoop() {
    // Made on the worker, lazily: a studio that never reads the clipboard never connects.
    std::unique_ptr<X11SelectionFetcher> fetcher;
    for (;;) {
        Job job{};
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = queue_.front();
            queue_.pop_front();
        }
        if (!fetcher || !fetcher->usable())
            fetcher = std::make_unique<X11SelectionFetcher>();
        fetcher->fetch({job.maximumBytes, job.startCharacters},
                       [this, id = job.id](const VazeClipboardText& result) {
                           QMetaObject::invokeMethod(
                               this, [this, id, result] { finish(id, result); }, Qt::QueuedConnection);
                       });
    }
}

void VazeClipboardReader::finish(std::uint64_t id, VazeClipboardText result) {
    const auto found = pending_.find(id);
    if (found == pending_.end())
        return;
    Pending pending = std::move(found->second);
    pending_.erase(found);
    if (pending.hasContext && !pending.context)
        return;
    if (pending.done)
        pending.done(std::move(result));
}

} // namespace VevoZov
