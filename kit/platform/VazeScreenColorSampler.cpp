#include "platform/VazeScreenColorSampler.h"

#include "platform/VazeScreenColorOverlay.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace VevoZov {

namespace {

QImage grabScreen(QScreen* screen) {
    return screen->grabWindow(0).toImage();
}

// Completions run from the event loop, never inside the call that ends a pick, and survive the sampler.
void deliverLater(VazeScreenColorSampler::Completion completion, std::optional<VazeSampledColor> color) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [completion = std::move(completion), color] { completion(color); });
}

VazeSampledColor sampledFrom(QRgb rgb) {
    return {qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0, qAlpha(rgb) / 255.0};
}

} // namespace

VazeScreenColorSampler::VazeScreenColorSampler(VazeScreenColorSamplerOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    if (!options_.capture)
        options_.capture = grabScreen;
}

VazeScreenColorSampler::~VazeScreenColorSampler() {
    // Not inside an overlay's handler here (completions never run inside one), so delete at once.
    for (auto& overlay : overlays_)
        delete overlay.data();
    overlays_.clear();
    finish(std::nullopt);
}

std::vector<VazeScreenColorOverlay*> VazeScreenColorSampler::overlays() const {
    std::vector<VazeScreenColorOverlay*> open;
    for (const auto& overlay : overlays_)
        if (overlay)
            open.push_back(overlay);
    return open;
}

void VazeScreenColorSampler::pick(Completion completion) {
    finish(std::nullopt);
    completion_ = std::move(completion);
    const QDBusConnection bus = options_.bus ? *options_.bus : QDBusConnection::sessionBus();
    if (!options_.usePortal || !VazeScreenColorPortal::isAvailable(bus)) {
        startOverlay();
        return;
    }
    portal_ = std::make_unique<VazeScreenColorPortal>(bus, options_.portalReplyTimeout,
                                                      options_.portalResponseTimeout);
    portal_->start([this](VazeScreenColorPortal::Outcome outcome, std::optional<VazeSampledColor> color) {
        // The portal object is inside its own call here: release it from the event loop.
        if (portal_)
            portal_.release()->deleteLater();
        if (outcome == VazeScreenColorPortal::Outcome::unavailable)
            startOverlay();
        else
            finish(color);
    });
}

void VazeScreenColorSampler::cancel() {
    finish(std::nullopt);
}

void VazeScreenColorSampler::startOverlay() {
    if (!completion_)
        return;
    for (QScreen* screen : QGuiApplication::screens()) {
        QImage capture = options_.capture(screen);
        if (capture.isNull())
            continue; // nothing to show for this screen (a compositor that refuses captures)
        auto* overlay = new VazeScreenColorOverlay(screen, std::move(capture));
        connect(overlay, &VazeScreenColorOverlay::picked, this,
                [this](QRgb rgb) { finish(sampledFrom(rgb)); });
        connect(overlay, &VazeScreenColorOverlay::cancelled, this, [this] { finish(std::nullopt); });
        overlays_.emplace_back(overlay);
    }
    if (overlays_.empty()) {
        finish(std::nullopt);
        return;
    }
    for (const auto& overlay : overlays_)
        overlay->present();
    // Keyboard focus goes to the screen under the pointer, so Escape works where the user looks.
    QScreen* pointerScreen = QGuiApplication::screenAt(QCursor::pos());
    for (const auto& overlay : overlays_)
        if (overlay->targetScreen() == pointerScreen)
            overlay->activateWindow();
    emit overlayShown();
}

void VazeScreenColorSampler::tearDown() {
    portal_.reset();
    for (auto& overlay : overlays_) {
        if (!overlay)
            continue;
        overlay->disconnect(this);
        overlay->hide();
        // May be inside the overlay's own event handler.
        overlay->deleteLater();
    }
    overlays_.clear();
}

void VazeScreenColorSampler::finish(std::optional<VazeSampledColor> color) {
    tearDown();
    if (auto completion = std::exchange(completion_, nullptr))
        deliverLater(std::move(completion), color);
}

} // namespace VevoZov
