#pragma once

#include "platform/VazePortalRequest.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

namespace VevoZov {

// A colour as the screen shows it: sRGB channels as reported (a portal may report values outside 0...1),
// with alpha.
struct VazeSampledColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const VazeSampledColor&) const = default;
};

// One PickColor request to the desktop portal (org.freedesktop.portal.Screenshot). The outcome arrives
// once, from the event loop: a colour, nothing (the user cancelled, or no colour came back), or
// "unavailable" when no portal took the request, so the caller may offer another way to pick.
class VazeScreenColorPortal : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        picked,
        cancelled,
        unavailable,
    };
    using Handler = std::function<void(Outcome, std::optional<VazeSampledColor>)>;

    static constexpr const char* kService = VazePortalRequest::kService;

    // replyTimeout bounds the call itself (no answer: unavailable); responseTimeout bounds the wait for the
    // user's pick once the portal took the request (then the request is closed and the outcome is cancelled).
    VazeScreenColorPortal(QDBusConnection bus, std::chrono::milliseconds replyTimeout,
                          std::chrono::milliseconds responseTimeout, QObject* parent = nullptr);
    // Closes a request still open on the portal, without reporting an outcome.
    ~VazeScreenColorPortal() override;

    // Whether a portal is on the bus or can be started by it.
    static bool isAvailable(const QDBusConnection& bus);

    void start(Handler handler);

    // The request object path the portal is expected to answer on (known once start() ran).
    QString requestPath() const { return request_->requestPath(); }

private:
    void report(Outcome outcome, std::optional<VazeSampledColor> color = std::nullopt);

    Handler handler_;
    VazePortalRequest* request_;
};

} // namespace VevoZov
