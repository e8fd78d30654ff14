// The image services: recognising one rendered line of text (fast and accurate), and the translational
// offset of two 1,024-pixel-square images.
#include <benchmark/benchmark.h>

#include "foundation/VazeVisionServices.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

using namespace VevoZov;

namespace {

// Text rendering needs the platform's font database.
void ensureGuiApplication() {
    // An existing application instance, core or GUI, is reused; only the first call creates one.
    if (QCoreApplication::instance())
        return;
    // The offscreen platform lets text render without a display, and a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because the application keeps referring to argc and argv for its whole life, and the
    // application itself lives until exit.
    static int argc = 1;
    static char name[] = "vederirur_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

QImage renderedLine() {
    ensureGuiApplication();
    // A white 1000×200 image with the sentence centred in 48-pixel black text.
    QImage image(1000, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 1000, 200), Qt::AlignCenter,
                     QStringLiteral("The quick brown fox 1234567890"));
    return image;
}

void recognise(benchmark::State& state, bool accurate) {
    // Rendered once outside the loop so that only recognition is timed.
    const QImage image = renderedLine();
    for (auto _ : state) {
        const VazeOCRResult result =
            VazeVisionServices::recognizeText(image, {QStringLiteral("en-US")}, accurate);
        benchmark::DoNotOptimize(result.lines.size());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Vision_recognizeLineFast(benchmark::State& state) {
    recognise(state, false);
}
BENCHMARK(BM_Vision_recognizeLineFast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vision_recognizeLineAccurate(benchmark::State& state) {
    recognise(state, true);
}
BENCHMARK(BM_Vision_recognizeLineAccurate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixed seed 11 gives both scenes the same 300 ellipses, so the two images differ only by the
// shift, apart from shapes cut at the edges.
QImage scene(QPoint shift) {
    QImage image(1024, 1024, QImage::Format_RGB32);
    image.fill(QColor(120, 120, 120));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(11);
    for (int i = 0; i < 300; ++i) {
        // OR-ing in 0xff000000 makes every colour fully opaque.
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000u));
        painter.drawEllipse(
            QRect(random.bounded(1024), random.bounded(1024), random.bounded(8, 120), random.bounded(8, 120))
                .translated(shift));
    }
    return image;
}

void BM_Vision_translationalOffset1024(benchmark::State& state) {
    const QImage from = scene({});
    // The second scene's shapes are moved 37 pixels right and 21 pixels up.
    const QImage to = scene({37, -21});
    for (auto _ : state) {
        const QPointF offset = VazeVisionServices::translationalOffset(from, to);
        benchmark::DoNotOptimize(offset);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Vision_translationalOffset1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
