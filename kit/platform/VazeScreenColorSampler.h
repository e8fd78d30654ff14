#pragma once

#include "platform/VazeScreenColorPortal.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScreen;

namespace VevoZov {

class VazeScreenColorOverlay;

struct VazeScreenColorSamplerOptions {
    // The bus the desktop portal is looked for on; the session bus when not set.
    std::optional<QDBusConnection> bus;
    bool usePortal = true;
    // A portal that does not take the request within this time is passed over for the overlay.
    std::chrono::milliseconds portalReplyTimeout{5000};
    // A portal that took the request but does not answer within this time ends the pick with nothing.
    std::chrono::milliseconds portalResponseTimeout{std::chrono::minutes(2)};
    // How a screen is captured for the overlay, in device pixels; QScreen::grabWindow when not set.
    std::function<QImage(QScreen*)> capture;
};

// Lets the user pick one pixel's colour anywhere on the screen: through the desktop portal's colour picker
// where a portal answers, otherwise through full-screen overlays (one per screen) over a capture of every
// screen. Each pick's completion runs exactly once, from the event loop on the GUI thread (never inside
// pick()), with the colour in sRGB or with nothing when the user cancelled. A new pick while one is open
// ends the open one with nothing; destroying the sampler ends an open pick with nothing too.
class VazeScreenColorSampler : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<VazeSampledColor>)>;

    explicit VazeScreenColorSampler(VazeScreenColorSamplerOptions options = {}, QObject* parent = nullptr);
    ~VazeScreenColorSampler() override;

    void pick(Completion completion);
    // Ends the open pick, if any, with nothing.
    void cancel();
    bool isPicking() const { return static_cast<bool>(completion_); }

    // The overlay windows of the open pick, one per screen; empty while the portal is asked.
    std::vector<VazeScreenColorOverlay*> overlays() const;

Q_SIGNALS:
    // The overlay windows are shown (the portal was passed over or is absent).
    void overlayShown();

private:
    void startOverlay();
    void finish(std::optional<VazeSampledColor> color);
    void tearDown();

    VazeScreenColorSamplerOptions options_;
    Completion completion_;
    std::unique_ptr<VazeScreenColorPortal> portal_;
    std::vector<QPointer<VazeScreenColorOverlay>> overlays_;
};

} // namespace VevoZov
