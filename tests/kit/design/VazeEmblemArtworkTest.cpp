/*
 * Checks the emblem artwork by recording instead of rasterising. A QPaintEngine on a 100-by-100
 * device logs each path with the painter's transform, pen, brush, composition mode and opacity,
 * and sets flags for text, bitmaps, clipping, gradients and dashes. record() runs one drawing call
 * on a fresh device and returns the call's answer with that log. The tests first prove the
 * recorder notices each forbidden feature, then hold every emblem to the shared rules in the
 * white-glass and flat tones, then count families and shared shapes over all 75 identities.
 * Finally they rasterise each emblem at 64 pixels and require every pair to differ.
 */
#include "design/VazeEmblemArtwork.h"
#include "design/VazeEmblemRenderer.h"
#include "design/VazeFlatDraw.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace VevoZov;

namespace {

// One element as the painter handed it to its engine: the path, the paint and the transform to device space
// (the device is the 100-unit emblem space itself).
struct Element {
    QPainterPath path;
    QTransform transform;
    bool stroked = false;
    QPen pen;
    QBrush brush;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Opacity is kept so the rules can require it to be 1, but it takes no part in equality.
    qreal opacity = 1;

    // Any pen other than NoPen makes an element a stroke, and its colour is then the pen's even if
    // a brush is also set.
    QColor color() const { return stroked ? pen.color() : brush.color(); }
    bool knocksOut() const { return mode == QPainter::CompositionMode_DestinationOut; }
    // In emblem space, half the stroke width included.
    QRectF bounds() const {
        if (!stroked)
            return transform.map(path).boundingRect();
        // The widening uses round caps and joins, the style every emblem stroke must use, so a
        // 6-wide line starting at x 18 reaches 18 − 3 = 15.
        QPainterPathStroker stroker;
        stroker.setWidth(pen.widthF());
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return transform.map(stroker.createStroke(path)).boundingRect();
    }
    // Same geometry: path, transform and how it is drawn, whatever the colour.
    bool sameGeometry(const Element& other) const {
        // Pen width counts only for strokes, and colour is left out so the glass and flat
        // recordings of one emblem can be paired element by element.
        return path == other.path && transform == other.transform && stroked == other.stroked &&
               (!stroked || pen.widthF() == other.pen.widthF());
    }
    bool operator==(const Element& other) const {
        // Equality adds colour and composition mode, but still ignores opacity, brush style and
        // pen caps.
        return sameGeometry(other) && color() == other.color() && mode == other.mode;
    }
};

// The flags are sticky: once an element or a state change shows a feature, it stays set for the
// rest of the recording.
struct Recording {
    std::vector<Element> elements;
    bool text = false;
    bool bitmap = false;
    bool clip = false;
    bool gradient = false;
    bool dash = false;

    bool knocksOut() const {
        return std::any_of(elements.begin(), elements.end(), [](const Element& e) { return e.knocksOut(); });
    }
    bool rotates() const {
        // Any non-zero m12 or m21 term counts as rotation, while scaling and translation alone do
        // not.
        return std::any_of(elements.begin(), elements.end(),
                           [](const Element& e) { return e.transform.m12() != 0 || e.transform.m21() != 0; });
    }
    // Whether the elements of `part` appear here one after another, in order.
    bool contains(const Recording& part) const {
        // std::search needs the part's elements consecutive and equal under operator==, colour
        // included. An empty part would match at the start, hence the explicit emptiness check.
        const auto found =
            std::search(elements.begin(), elements.end(), part.elements.begin(), part.elements.end());
        return !part.elements.empty() && found != elements.end();
    }
};

// A paint engine that draws nothing and logs every element with the painter's state at that moment.
class RecordingEngine : public QPaintEngine {
public:
    // AllFeatures stops QPainter from emulating features, so paths arrive untransformed and the
    // transform, gradients and clipping reach this engine as painter state.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    Recording recording;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        // Clip changes can arrive with no draw call, so a clip set and enabled is flagged even if
        // nothing is drawn inside it.
        if ((state.state() & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) && state.isClipEnabled())
            recording.clip = true;
    }
    void drawPath(const QPainterPath& path) override { record(path); }
    // Polygons, rectangles, ellipses and lines are all turned into paths so every primitive is
    // compared and bounded the same way.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        QPainterPath path;
        path.addPolygon(polygon);
        record(path);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            record(path);
        }
    }
    void drawEllipse(const QRectF& rect) override {
        QPainterPath path;
        path.addEllipse(rect);
        record(path);
    }
    void drawLines(const QLineF* lines, int count) override {
        // VazeFlatDraw::line builds each line's path, so bounds() can widen it like any other
        // stroke.
        for (int i = 0; i < count; ++i)
            record(VazeFlatDraw::line(lines[i].p1(), lines[i].p2()));
    }
    // Bitmap and text draws only set their flags and add no element.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { recording.bitmap = true; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        recording.bitmap = true;
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { recording.bitmap = true; }
    void drawTextItem(const QPointF&, const QTextItem&) override { recording.text = true; }

private:
    // Each path is logged with the painter's current state. Any gradient on brush or pen, any
    // stroked pen that is not solid or has a dash pattern, and any clipping set their flags.
    void record(const QPainterPath& path) {
        const QPainter& p = *painter();
        Element element;
        element.path = path;
        element.transform = p.combinedTransform();
        element.pen = p.pen();
        element.brush = p.brush();
        element.stroked = p.pen().style() != Qt::NoPen;
        element.mode = p.compositionMode();
        element.opacity = p.opacity();
        if (p.brush().gradient() || p.pen().brush().gradient())
            recording.gradient = true;
        if (element.stroked && (p.pen().style() != Qt::SolidLine || !p.pen().dashPattern().isEmpty()))
            recording.dash = true;
        if (p.hasClipping())
            recording.clip = true;
        recording.elements.push_back(element);
    }
};

class RecordingDevice : public QPaintDevice {
public:
    // A device with one fixed engine; the engine records everything drawn on it.
    QPaintEngine* paintEngine() const override { return &engine; }
    // mutable because paintEngine() is const yet must hand out a non-const engine.
    mutable RecordingEngine engine;

protected:
    // The device reports 100 by 100 at 72 dpi and ratio 1, so one emblem unit is one device unit
    // and bounds read directly in emblem space.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is ratio 1 times the scale constant, so it is the constant itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }
};

// What a drawing call logs, with its answer.
struct Drawn {
    bool answer = false;
    Recording recording;
};

// Each call gets a fresh device, so recordings never mix. The painter is ended before the log is
// copied, so the copy holds the whole drawing.
Drawn record(const std::function<bool(QPainter&)>& draw) {
    RecordingDevice device;
    QPainter painter(&device);
    Drawn drawn;
    drawn.answer = draw(painter);
    painter.end();
    drawn.recording = device.engine.recording;
    return drawn;
}

Drawn recordEmblem(VazeAppIdentity identity, const VazeEmblemTone& tone) {
    return record(
        [&](QPainter& painter) { return VazeEmblemRenderer::drawFlatEmblem(identity, painter, tone); });
}

// The shared shape helpers return nothing, so the answer is fixed to true and dropped.
Recording recordShape(void (*shape)(QPainter&, const VazeEmblemTone&), const VazeEmblemTone& tone) {
    return record([&](QPainter& painter) {
               shape(painter, tone);
               return true;
           })
        .recording;
}

// Its primary and accent differ, so toneColour can tell which paint an element used.
const VazeEmblemTone flatTone = VazeEmblemTone::flatLight(QColor(176, 84, 30), QColor(236, 150, 64));

bool near(qreal a, qreal b) {
    // 0.003 covers alpha stored in 8 bits, whose step is 1/255 ≈ 0.0039, so a rounded value lands
    // within about 0.002.
    return std::abs(a - b) < 0.003;
}

// A colour the tone's paints can give: its primary or accent at their own alpha or a graded one, the faint
// soft and stroke variants, or (flat tone only) the light cut-out colour.
bool toneColour(const QColor& colour, const VazeEmblemTone& tone) {
    const qreal a = colour.alphaF();
    // Alphas from 0.24 to 0.95 count as graded for either colour. Primary at 0.5 passes, but
    // primary at 0.2 passes only as the tone's own alpha or the faint variant (0.16 for white
    // glass, 0.11 otherwise).
    const bool graded = a >= 0.24 - 1e-3 && a <= 0.95 + 1e-3;
    const QColor primary = tone.primaryColor, accent = tone.accentColor;
    if (colour.rgb() == primary.rgb() &&
        (graded || near(a, primary.alphaF()) || near(a, tone.isWhiteGlass ? 0.16 : 0.11)))
        return true;
    if (colour.rgb() == accent.rgb() && (graded || near(a, accent.alphaF())))
        return true;
    // The cut-out colour is accepted only for a non-glass tone and only at alpha 0.42 or more.
    return !tone.isWhiteGlass && colour.rgb() == VazeEmblemTone::lightCutoutColor().rgb() && a >= 0.42 - 1e-3;
}

// The recorder sees each thing the rules forbid, so the table below cannot pass on a blind recording.
TEST(VazeEmblemArtwork, TheRecorderSeesWhatTheRulesForbid) {
    struct Case {
        const char* what;
        std::function<void(QPainter&)> draw;
        std::function<bool(const Recording&)> seen;
    };
    // The last case checks bounds() itself: the 6-wide stroke from x 18 widens to 15, just past
    // the 16 limit the next test enforces.
    const Case cases[] = {
        {"text", [](QPainter& p) { p.drawText(QPointF(30, 50), QStringLiteral("A")); },
         [](const Recording& r) { return r.text; }},
        {"bitmap", [](QPainter& p) { p.drawImage(QPointF(30, 30), QImage(4, 4, QImage::Format_ARGB32)); },
         [](const Recording& r) { return r.bitmap; }},
        {"clip",
         [](QPainter& p) {
             p.setClipRect(QRectF(20, 20, 30, 30));
             p.drawEllipse(QRectF(30, 30, 20, 20));
         },
         [](const Recording& r) { return r.clip; }},
        {"gradient",
         [](QPainter& p) {
             p.setBrush(QLinearGradient(0, 0, 100, 100));
             p.drawEllipse(QRectF(30, 30, 20, 20));
         },
         [](const Recording& r) { return r.gradient; }},
        {"dash",
         [](QPainter& p) {
             p.setPen(QPen(Qt::white, 3, Qt::DashLine));
             p.drawLine(QPointF(30, 50), QPointF(70, 50));
         },
         [](const Recording& r) { return r.dash; }},
        {"knock-out and rotation",
         [](QPainter& p) {
             p.rotate(-45);
             // cutout(1) is what knocksOut() detects here, and the −45° rotate gives the non-zero
             // shear terms rotates() looks for.
             VazeFlatDraw::fill(p, VazeFlatDraw::roundedRect({40, 40, 10, 10}, 2), VazeFlatPaint::cutout(1));
         },
         [](const Recording& r) { return r.knocksOut() && r.rotates(); }},
        {"a stroke reaching past 16",
         [](QPainter& p) {
             VazeFlatDraw::stroke(p, VazeFlatDraw::line({18, 50}, {60, 50}), 6,
                                  VazeEmblemTone::whiteGlass().primary());
         },
         [](const Recording& r) { return r.elements.size() == 1 && r.elements[0].bounds().left() == 15; }},
    };
    for (const Case& c : cases) {
        const Recording recording = record([&](QPainter& painter) {
                                        c.draw(painter);
                                        return true;
                                    }).recording;
        EXPECT_TRUE(c.seen(recording)) << c.what;
    }
}

// Both tones must report that they drew, and the glass drawing must use 3 to 9 elements with no
// text, bitmap, clip, gradient or dash. Each element must lie within 16 to 84 including half its
// stroke width and be fully opaque. It must be either a round-capped stroke 1.6 to 11 wide with no
// brush or a solid fill.
TEST(VazeEmblemArtwork, EveryEmblemKeepsTheSharedDrawingRules) {
    for (const VazeAppIdentity identity : VazeAppIdentity::allCases()) {
        SCOPED_TRACE(identity.rawValue().toStdString());
        const Drawn glass = recordEmblem(identity, VazeEmblemTone::whiteGlass());
        const Drawn flat = recordEmblem(identity, flatTone);
        EXPECT_TRUE(glass.answer);
        EXPECT_TRUE(flat.answer);
        const std::vector<Element>& elements = glass.recording.elements;
        EXPECT_GE(elements.size(), 3u);
        EXPECT_LE(elements.size(), 9u);
        for (const Drawn* drawn : {&glass, &flat}) {
            EXPECT_FALSE(drawn->recording.text);
            EXPECT_FALSE(drawn->recording.bitmap);
            EXPECT_FALSE(drawn->recording.clip);
            EXPECT_FALSE(drawn->recording.gradient);
            EXPECT_FALSE(drawn->recording.dash);
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            SCOPED_TRACE("element " + std::to_string(i));
            const Element& e = elements[i];
            const QRectF bounds = e.bounds();
            EXPECT_GE(bounds.left(), 16 - 1e-6);
            EXPECT_GE(bounds.top(), 16 - 1e-6);
            EXPECT_LE(bounds.right(), 84 + 1e-6);
            EXPECT_LE(bounds.bottom(), 84 + 1e-6);
            EXPECT_EQ(e.opacity, 1);
            if (e.stroked) {
                EXPECT_GE(e.pen.widthF(), 1.6);
                EXPECT_LE(e.pen.widthF(), 11);
                EXPECT_EQ(e.pen.capStyle(), Qt::RoundCap);
                EXPECT_EQ(e.pen.joinStyle(), Qt::RoundJoin);
                EXPECT_EQ(e.brush.style(), Qt::NoBrush);
            } else {
                EXPECT_EQ(e.brush.style(), Qt::SolidPattern);
            }
            // A knock-out erases in DestinationOut, where only the source alpha counts, so it must
            // be black with alpha at least 0.55. Every other element draws SourceOver in a
            // white-glass colour.
            if (e.knocksOut()) {
                EXPECT_EQ(e.color().rgb(), qRgb(0, 0, 0));
                EXPECT_GE(e.color().alphaF(), 0.55 - 1e-3);
            } else {
                EXPECT_EQ(e.mode, QPainter::CompositionMode_SourceOver);
                EXPECT_TRUE(toneColour(e.color(), VazeEmblemTone::whiteGlass()))
                    << e.color().name(QColor::HexArgb).toStdString();
            }
        }
        // The flat tone draws the same geometry, painting what white glass erases.
        ASSERT_EQ(flat.recording.elements.size(), elements.size());
        // The flat tone records the same elements in the same order and geometry but never uses
        // DestinationOut. Where glass erases, flat paints with the cut-out colour or the accent.
        for (std::size_t i = 0; i < elements.size(); ++i) {
            SCOPED_TRACE("element " + std::to_string(i));
            const Element& g = elements[i];
            const Element& f = flat.recording.elements[i];
            EXPECT_TRUE(g.sameGeometry(f));
            EXPECT_EQ(f.mode, QPainter::CompositionMode_SourceOver);
            EXPECT_TRUE(toneColour(f.color(), flatTone)) << f.color().name(QColor::HexArgb).toStdString();
            if (g.knocksOut()) {
                EXPECT_TRUE(f.color().rgb() == VazeEmblemTone::lightCutoutColor().rgb() ||
                            f.color() == flatTone.accentColor);
            }
        }
    }
}

// Counts over all 75 identities: which family routine claims each emblem (27 + 16 + 32 = 75), how
// many knock out or rotate, how many ignore the white-glass flag, and how many contain each shared
// shape. Only the expected counts fail the test; the printed lines are a report.
TEST(VazeEmblemArtwork, TheFamiliesAndTheGrainOverAllSeventyFive) {
    struct Count {
        const char* what;
        int expected;
        int found = 0;
    };
    Count productivity{"productivity", 27}, media{"media", 16}, systemNet{"system and network", 32};
    Count knockOuts{"knock-outs", 48}, flagFree{"independent of the white-glass flag", 3};
    Count displayFrame{"displayFrame", 2}, foldedSheet{"foldedSheet", 1}, splitShield{"splitShield", 3};
    Count rotated{"rotated by -pi/4", 2};

    // The white-glass colours without the flag: a routine that reads the flag draws differently.
    const VazeEmblemTone unflagged{VazeEmblemTone::whiteGlass().primaryColor,
                                   VazeEmblemTone::whiteGlass().accentColor, false};
    // Each shared shape is recorded alone in the glass tone and matched by contains(), colour and
    // transform included. A use in another colour or position is therefore not counted.
    const Recording shapes[] = {recordShape(&VazeFlatDraw::displayFrame, VazeEmblemTone::whiteGlass()),
                                recordShape(&VazeFlatDraw::foldedSheet, VazeEmblemTone::whiteGlass()),
                                recordShape(&VazeFlatDraw::splitShield, VazeEmblemTone::whiteGlass())};
    std::map<int, int> elementCounts;
    std::string beyondTheBox;
    for (const VazeAppIdentity identity : VazeAppIdentity::allCases()) {
        const VazeEmblemTone& glass = VazeEmblemTone::whiteGlass();
        if (record([&](QPainter& p) {
                return VazeEmblemArtworkProductivity::draw(identity, p, glass);
            }).answer)
            ++productivity.found;
        const bool mediaRoutine =
            record([&](QPainter& p) { return VazeEmblemArtworkMedia::draw(identity, p, glass); }).answer;
        // The one media emblem composed in the dispatch.
        if (mediaRoutine ||
            (emblemFamily(identity) == VazeEmblemFamily::media && identity == VazeAppIdentity::vazePlay))
            ++media.found;
        if (record([&](QPainter& p) { return VazeEmblemArtworkSystemNet::draw(identity, p, glass); }).answer)
            ++systemNet.found;

        const Recording drawn = recordEmblem(identity, glass).recording;
        ++elementCounts[int(drawn.elements.size())];
        QRectF inked;
        for (const Element& element : drawn.elements)
            inked |= element.bounds();
        // The 61-unit square from 19.5 is the 20 to 80 box with half a unit of slack. Emblems
        // inked beyond it are listed, not failed.
        if (!QRectF(19.5, 19.5, 61, 61).contains(inked))
            beyondTheBox += " " + identity.rawValue().toStdString();
        knockOuts.found += drawn.knocksOut();
        rotated.found += drawn.rotates();
        const Recording withoutFlag = recordEmblem(identity, unflagged).recording;
        // An emblem counts as flag-free when its element list, colours included, is identical with
        // and without the white-glass flag.
        flagFree.found += drawn.elements == withoutFlag.elements;
        displayFrame.found += drawn.contains(shapes[0]);
        foldedSheet.found += drawn.contains(shapes[1]);
        splitShield.found += drawn.contains(shapes[2]);
    }
    for (const Count* count : {&productivity, &media, &systemNet, &knockOuts, &flagFree, &displayFrame,
                               &foldedSheet, &splitShield, &rotated}) {
        EXPECT_EQ(count->found, count->expected) << count->what;
    }
    // 48 knock-outs of 75 would print as 64 %.
    std::printf("knock-outs in %d of 75 emblems (%.0f %%)\n", knockOuts.found, knockOuts.found * 100.0 / 75);
    std::printf("strokes reaching past the 20-80 box (within 16-84):%s\n", beyondTheBox.c_str());
    std::printf("elements per emblem:");
    // The map keys are element counts in ascending order, printed as emblems×elements, for example
    // "5×4" for five emblems of four elements.
    for (const auto& [elements, emblems] : elementCounts)
        std::printf(" %d×%d", emblems, elements);
    std::printf("\n");
}

// All 75 emblems are rasterised at 64 pixels, and each of the 75 × 74 / 2 = 2775 pairs is compared
// on alpha alone. A pixel counts when the alphas differ by more than 85 of 255. Each pair needs at
// least 300 such pixels, about 7 % of 4096.
TEST(VazeEmblemArtwork, EveryPairDiffersClearlyAtSixtyFourPixels) {
    std::vector<QImage> images;
    for (const VazeAppIdentity identity : VazeAppIdentity::allCases())
        images.push_back(VazeEmblemRenderer::rasterize(identity, 64));
    // Pixels whose coverage differs by more than a third of full.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < 64; ++y) {
            const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < 64; ++x)
                count += std::abs(qAlpha(ra[x]) - qAlpha(rb[x])) > 85;
        }
        return count;
    };
    // Starting at the full 4096 makes the first pair compared the closest so far.
    int closest = 64 * 64;
    std::string closestPair;
    const auto& all = VazeAppIdentity::allCases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const int count = differing(images[i], images[j]);
            EXPECT_GE(count, 300) << all[i].rawValue().toStdString() << " and "
                                  << all[j].rawValue().toStdString();
            if (count < closest) {
                closest = count;
                closestPair = all[i].rawValue().toStdString() + " and " + all[j].rawValue().toStdString();
            }
        }
    }
    std::printf("closest pair at 64 px: %s, %d pixels apart\n", closestPair.c_str(), closest);
}

} // namespace
