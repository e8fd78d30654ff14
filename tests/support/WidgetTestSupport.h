#pragma once

#include "design/VazeGroundBackground.h"
#include "design/VazeProductPalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace VedeRirurTest {

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_ ? 1 : 0;
        return false;
    }

private:
    QEvent::Type type_;
};

// Every paint the application delivers while it lives, by the painted widget's class and object name: an
// idle view shows up empty. Layouts and repaints on their way count apart.
class PaintRecorder : public QObject {
public:
    PaintRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList painted;
    int layoutsAndUpdates = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            painted << QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char('/') +
                           watched->objectName();
            break;
        case QEvent::LayoutRequest:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            ++layoutsAndUpdates;
            break;
        default:
            break;
        }
        return false;
    }
};

// The paints over one second, once what was already under way has settled: half a second without a paint,
// a layout or a repaint on its way (on a busy machine laying out a whole window can take longer than that
// before it paints), or five seconds at most (a view that repaints itself faster than that never settles,
// and shows).
inline QStringList paintsWhileIdle() {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        PaintRecorder quiet;
        QTest::qWait(500);
        if ((quiet.painted.isEmpty() && quiet.layoutsAndUpdates == 0) || waited.elapsed() > 5000)
            break;
    }
    PaintRecorder recorder;
    QTest::qWait(1000);
    return recorder.painted;
}

// The control of that object name below root; fails the test naming what was looked for.
template <typename T = QWidget>
T* findControl(const QObject* root, const QString& objectName) {
    T* found = root->findChild<T*>(objectName);
    if (!found)
        throw std::runtime_error("no control named \"" + objectName.toStdString() +
                                 "\" of the expected type below \"" + root->objectName().toStdString() +
                                 "\"");
    return found;
}

// The pointer entering (or leaving) the widget, as the window system reports it.
inline void hover(QWidget* widget, bool entering = true) {
    if (entering) {
        const QPointF centre = QRectF(widget->rect()).center();
        QEnterEvent enter(centre, widget->mapToGlobal(centre), widget->mapToGlobal(centre));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

// A left click in the middle of the control.
inline void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Types text at the editor's cursor: ASCII key by key, anything else (which keyClicks cannot send) as one
// insertion at the cursor, the way an input method commits it.
template <typename Editor>
void type(Editor* editor, const QString& text) {
    bool ascii = true;
    for (const QChar ch : text)
        ascii = ascii && ch.unicode() >= 0x20 && ch.unicode() < 0x7f;
    if (ascii)
        QTest::keyClicks(editor, text);
    else
        editor->insertPlainText(text);
}

// Puts the text on the system clipboard and pastes it over the editor's whole text, as Ctrl+A, Ctrl+V do.
template <typename Editor>
void pasteOver(Editor* editor, const QString& text) {
    QApplication::clipboard()->setText(text);
    editor->selectAll();
    editor->paste();
}

// The widget as it appears on the palette's ground, at a device pixel ratio (1 or 2). The widget is laid
// out at its current size (its size hint when it has none yet).
inline QImage renderOnGround(QWidget* widget, qreal devicePixelRatio,
                             VevoZov::VazeProductPalette palette = VevoZov::VazeProductPalette::deepAmber) {
    widget->ensurePolished();
    if (widget->size().isEmpty() || !widget->testAttribute(Qt::WA_Resized)) {
        const QSize hint = widget->sizeHint();
        widget->resize(hint.width(),
                       widget->hasHeightForWidth() ? widget->heightForWidth(hint.width()) : hint.height());
    }
    if (widget->layout())
        widget->layout()->activate();
    QImage image(widget->size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::black);
    QPainter painter(&image);
    // On screen a widget's painter starts in the application's direction; one drawing into an image would
    // start in none (each text in its own), and its widgets' painters take that over.
    painter.setLayoutDirection(QGuiApplication::layoutDirection());
    VevoZov::VazeGroundBackground::paint(painter, QRectF(QPointF(0, 0), QSizeF(widget->size())), palette);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image;
}

// Writes <name>.png at scale 1 and <name>@2x.png at scale 2 into folder; returns false on a write failure.
inline bool saveScreenshots(QWidget* widget, const QString& folder, const QString& name,
                            VevoZov::VazeProductPalette palette = VevoZov::VazeProductPalette::deepAmber) {
    QDir().mkpath(folder);
    const QImage one = renderOnGround(widget, 1, palette);
    const QImage two = renderOnGround(widget, 2, palette);
    return one.save(QDir(folder).filePath(name + QStringLiteral(".png"))) &&
           two.save(QDir(folder).filePath(name + QStringLiteral("@2x.png")));
}

// Where screenshots go: $VEDERIRUR_SCREENSHOT_DIR when set (docs/screenshots when refreshing them), else
// a folder under the test run's temporary cache.
inline QString screenshotFolder() {
    const QString fromEnv = qEnvironmentVariable("VEDERIRUR_SCREENSHOT_DIR");
    return fromEnv.isEmpty()
               ? QDir(qEnvironmentVariable("XDG_CACHE_HOME")).filePath(QStringLiteral("screenshots"))
               : fromEnv;
}

// `over` drawn over `under` at its alpha, as a fully opaque colour: the pixel a colour leaves on a ground.
inline QColor composite(const QColor& over, const QColor& under) {
    const double a = over.alphaF();
    auto mix = [&](double top, double bottom) { return top * a + bottom * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(over.redF(), under.redF())),
                            static_cast<float>(mix(over.greenF(), under.greenF())),
                            static_cast<float>(mix(over.blueF(), under.blueF())));
}

// Colours equal within tolerance per 8-bit component.
inline ::testing::AssertionResult colorNear(const QColor& actual, const QColor& expected, int tolerance = 2) {
    const int dr = std::abs(actual.red() - expected.red()), dg = std::abs(actual.green() - expected.green()),
              db = std::abs(actual.blue() - expected.blue());
    if (dr <= tolerance && dg <= tolerance && db <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.name().toStdString() << " is not within "
                                         << tolerance << " of " << expected.name().toStdString();
}

} // namespace VedeRirurTest
