/*
 * Asks the desktop portal's screenshot interface for one PickColor through VazePortalRequest and
 * turns its outcome into picked, cancelled or unavailable. The colour is read from the "color"
 * entry of the results as three doubles. report() hands the result to the handler given to start()
 * and then drops that handler, so each start() reaches its handler at most once.
 */
#include "platform/VazeScreenColorPortal.h"

#include <QDBusArgument>

#include <utility>

namespace VevoZov {

namespace {

constexpr const char* kScreenshotInterface = "org.freedesktop.portal.Screenshot";

// The portal reports the colour as a (ddd) structure inside the results' variant.
std::optional<VazeSampledColor> colorFrom(const QVariantMap& results) {
    const QVariant value = results.value(QStringLiteral("color"));
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    // Only an exact (ddd) structure is read; any other shape counts as no colour, and alpha stays
    // at 1.
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    VazeSampledColor color;
    argument.beginStructure();
    argument >> color.red >> color.green >> color.blue;
    argument.endStructure();
    return color;
}

} // namespace

VazeScreenColorPortal::VazeScreenColorPortal(QDBusConnection bus, std::chrono::milliseconds replyTimeout,
                                             std::chrono::milliseconds responseTimeout, QObject* parent)
    : QObject(parent), request_(new VazePortalRequest(std::move(bus), replyTimeout, responseTimeout, this)) {}

VazeScreenColorPortal::~VazeScreenColorPortal() {
    // From here on report() finds no handler, so nothing is reported from destruction.
    handler_ = nullptr;
}

bool VazeScreenColorPortal::isAvailable(const QDBusConnection& bus) {
    return VazePortalRequest::isAvailable(bus);
}

void VazeScreenColorPortal::start(Handler handler) {
    handler_ = std::move(handler);
    // An empty parent-window identifier and no options.
    request_->start(QString::fromLatin1(kScreenshotInterface), QStringLiteral("PickColor"), {QString()}, {},
                    [this](VazePortalRequest::Outcome outcome, uint response, const QVariantMap& results) {
                        switch (outcome) {
                        case VazePortalRequest::Outcome::unavailable:
                            report(Outcome::unavailable);
                            return;
                        // The portal had taken the request, so a timeout counts as the user not
                        // picking rather than as no portal.
                        case VazePortalRequest::Outcome::timedOut:
                            report(Outcome::cancelled);
                            return;
                        case VazePortalRequest::Outcome::answered:
                            break;
                        }
                        // By the portal's convention, 0 means success and 1 means the user
                        // cancelled.
                        if (response == 0) {
                            const auto color = colorFrom(results);
                            report(color ? Outcome::picked : Outcome::cancelled, color);
                        } else if (response == 1) {
                            report(Outcome::cancelled);
                        } else {
                            // Ended some other way: the portal's back end could not pick (none installed,
                            // refused).
                            report(Outcome::unavailable);
                        }
                    });
}

// std::exchange empties handler_ before the call, so a second report for the same start() does
// nothing.
void VazeScreenColorPortal::report(Outcome outcome, std::optional<VazeSampledColor> color) {
    if (auto handler = std::exchange(handler_, nullptr))
        handler(outcome, color);
}

} // namespace VevoZov
