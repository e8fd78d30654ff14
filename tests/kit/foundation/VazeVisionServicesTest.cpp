/*
 * Exercises the vision services on images drawn at run time: text recognition and its result type,
 * the mapping from language codes to recognition language names, the translational offset between
 * two images, and feature prints compared by distance. recognizeText accepts an optional attempt
 * function, and a counting or scripted one shows how many tries are made and with which level and
 * engine. Bounding boxes and offsets use a y-up frame, the opposite of QPainter's y-down drawing.
 * Failures arrive as VazeVisionError with a kind, a detail and a localized description.
 */
#include "foundation/VazeVisionServices.h"
#include "../KitTestSupport.h"
#include "localization/VazeLanguage.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace VevoZov;

namespace {

struct Placed {
    QString text;
    QPoint topLeft;
};

// Text drawn in DejaVu Sans at `pixelSize`, each entry's top-left corner where it says.
QImage drawText(QSize size, const std::vector<Placed>& texts, QColor background = Qt::white,
                QImage::Format format = QImage::Format_ARGB32, int pixelSize = 40) {
    QImage image(size, format);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    for (const Placed& placed : texts)
        painter.drawText(placed.topLeft + QPoint(0, metrics.ascent()), placed.text);
    return image;
}

QImage drawLine(const QString& text, QColor background = Qt::white) {
    // One line at {30, 30} on a 600 by 120 ground, for tests that only need some readable text.
    return drawText({600, 120}, {{text, {30, 30}}}, background);
}

// Defaults to no languages and the accurate level, which is what most tests here want.
VazeOCRResult recognise(const QImage& image, const QStringList& languages = {}, bool accurate = true) {
    return VazeVisionServices::recognizeText(image, languages, accurate);
}

TEST(VazeVisionServicesTest, ResultJoinsLinesWithoutTrailingFeed) {
    // fullText joins lines with a single newline and adds none at the end, so no lines give an
    // empty string and three lines give A, B and C separated by two newlines.
    EXPECT_EQ(VazeOCRResult{}.fullText(), QString());
    const VazeOCRResult result{
        {{QStringLiteral("A"), {}, 1}, {QStringLiteral("B"), {}, 1}, {QStringLiteral("C"), {}, 1}}};
    EXPECT_EQ(result.fullText(), QStringLiteral("A\nB\nC"));
    const VazeOCRLine line{QStringLiteral("A"), QRectF(0.25, 0.5, 0.25, 0.125), 0.5f};
    // Line equality compares normalized boxes. Width -0.25 from x 0.5 spans 0.25 to 0.5, and
    // height -0.125 from y 0.625 spans 0.5 to 0.625, so the box matches the first one.
    EXPECT_TRUE(line == (VazeOCRLine{QStringLiteral("A"), QRectF(0.5, 0.625, -0.25, -0.125), 0.5f}));
    // Exact, unlike QRectF's fuzzy comparison.
    EXPECT_FALSE(line == (VazeOCRLine{QStringLiteral("A"), QRectF(0.25, 0.5, 0.25, 0.125 + 1e-15), 0.5f}));
}

TEST(VazeVisionServicesTest, ReadsALineOnWhiteAndOnTransparent) {
    // A fully transparent ground must read like white at both recognition levels, with a
    // confidence above one half and no more than one.
    for (const QColor background : {QColor(Qt::white), QColor(Qt::transparent)}) {
        for (const bool accurate : {true, false}) {
            const VazeOCRResult result =
                recognise(drawLine(QStringLiteral("HELLO 123"), background), {}, accurate);
            ASSERT_EQ(result.lines.size(), 1u)
                << background.alpha() << accurate << result.fullText().toStdString();
            EXPECT_EQ(result.fullText(), QStringLiteral("HELLO 123")) << background.alpha() << accurate;
            EXPECT_GT(result.lines[0].confidence, 0.5f);
            EXPECT_LE(result.lines[0].confidence, 1.0f);
        }
    }
}

TEST(VazeVisionServicesTest, ThreeLinesInOrder) {
    const QImage image = drawText({500, 300}, {{QStringLiteral("Alpha"), {30, 20}},
                                               {QStringLiteral("Bravo"), {30, 110}},
                                               {QStringLiteral("Charlie"), {30, 200}}});
    // Three lines placed 90 pixels apart must come back in reading order, top line first.
    const VazeOCRResult result = recognise(image, {QStringLiteral("en-US")});
    EXPECT_EQ(result.fullText(), QStringLiteral("Alpha\nBravo\nCharlie"));
    for (const VazeOCRLine& line : result.lines) {
        EXPECT_GE(line.confidence, 0.0f);
        EXPECT_LE(line.confidence, 1.0f);
    }
    // Lower-left origin: the first line sits highest.
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_GT(result.lines[0].boundingBox.y(), result.lines[1].boundingBox.y());
    EXPECT_GT(result.lines[1].boundingBox.y(), result.lines[2].boundingBox.y());
}

TEST(VazeVisionServicesTest, BoxesHaveTheirOriginAtTheLowerLeft) {
    const QSize size(900, 600);
    const QImage topLeft = drawText(size, {{QStringLiteral("Corner"), {4, 2}}});
    // Text at {4, 2} on a 900 by 600 image sits at the upper-left corner, so in the normalized
    // y-up frame its box starts near x 0 and ends near y 1. Its width is expected near 0.15, about
    // 135 of the 900 pixels.
    const VazeOCRResult top = recognise(topLeft);
    ASSERT_EQ(top.lines.size(), 1u) << top.fullText().toStdString();
    const QRectF box = top.lines[0].boundingBox;
    EXPECT_NEAR(box.x(), 0.0, 0.03);
    EXPECT_NEAR(box.y() + box.height(), 1.0, 0.03);
    EXPECT_NEAR(box.width(), 0.15, 0.06);

    const QImage bottomRight = drawText(size, {{QStringLiteral("Corner"), {740, 550}}});
    // The same word near the bottom-right corner must have a box starting near y 0 and ending near
    // the right edge.
    const VazeOCRResult bottom = recognise(bottomRight);
    ASSERT_EQ(bottom.lines.size(), 1u) << bottom.fullText().toStdString();
    EXPECT_LT(bottom.lines[0].boundingBox.y(), 0.03);
    EXPECT_NEAR(bottom.lines[0].boundingBox.right(), 1.0, 0.05);
}

TEST(VazeVisionServicesTest, BlankImageEndsAfterOneAttempt) {
    QImage blank(400, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    int attempts = 0;
    // A counting attempt wrapped around performRecognition shows that an empty result from the
    // first try is returned as it is, with no retry on another engine or level.
    const VazeOCRResult result = VazeVisionServices::recognizeText(
        blank, {}, true,
        [&](const QImage& image, const QStringList& languages, VazeRecognitionLevel level, bool cpuOnly) {
            ++attempts;
            return VazeVisionServices::performRecognition(image, languages, level, cpuOnly);
        });
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.fullText(), QString());
    EXPECT_EQ(attempts, 1);
}

TEST(VazeVisionServicesTest, ReadsTurkishLetters) {
    // Words, not a bare row of letters: the installed Turkish model leans on its word list, and reads a
    // lone capital Ğ as G at every size and font tried, while the same letter inside a word reads.
    for (const bool accurate : {true, false}) {
        const QImage image = drawText({1100, 220}, {{QStringLiteral("ÖĞRETMEN ŞÜKRÜ ÇİÇEK ağaç"), {40, 40}}},
                                      Qt::white, QImage::Format_ARGB32, 64);
        const VazeOCRResult result = recognise(image, {QStringLiteral("tr-TR")}, accurate);
        EXPECT_EQ(result.fullText(), QStringLiteral("ÖĞRETMEN ŞÜKRÜ ÇİÇEK ağaç")) << "accurate " << accurate;
    }
}

TEST(VazeVisionServicesTest, LanguageCodesMapThroughOneTable) {
    // The rows show the mapping. No codes fall back to eng. In these rows region parts after a
    // hyphen or underscore are dropped, except for Chinese, where Hant or the TW region choose
    // chi_tra. Codes mapping to the same name appear once, in first-seen order.
    const struct {
        QStringList codes;
        QStringList names;
    } cases[] = {
        {{}, {QStringLiteral("eng")}},
        {{QStringLiteral("en-US")}, {QStringLiteral("eng")}},
        {{QStringLiteral("tr-TR"), QStringLiteral("en-GB"), QStringLiteral("en")},
         {QStringLiteral("tur"), QStringLiteral("eng")}},
        {{QStringLiteral("de_DE")}, {QStringLiteral("deu")}},
        {{QStringLiteral("zh-Hans")}, {QStringLiteral("chi_sim")}},
        {{QStringLiteral("zh-Hant-TW")}, {QStringLiteral("chi_tra")}},
        {{QStringLiteral("zh-TW")}, {QStringLiteral("chi_tra")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VazeVisionServices::tesseractLanguages(c.codes), c.names)
            << c.codes.join(u',').toStdString();
    // An unknown code, an empty code and a name that is already a recognition language name all
    // throw unsupportedLanguage, with the offending code as the detail.
    for (const QString& code : {QStringLiteral("xx-YY"), QString(), QStringLiteral("eng")}) {
        try {
            VazeVisionServices::tesseractLanguages({code});
            ADD_FAILURE() << code.toStdString();
        } catch (const VazeVisionError& error) {
            EXPECT_EQ(error.kind(), VazeVisionError::Kind::unsupportedLanguage);
            EXPECT_EQ(error.detail(), code);
        }
    }
}

TEST(VazeVisionServicesTest, MissingLanguageDataNamesTheLanguage) {
    // Neither German nor Korean data is installed here; Turkish and English are.
    for (const QStringList& codes : {QStringList{QStringLiteral("de-DE")},
                                     QStringList{QStringLiteral("en-US"), QStringLiteral("ko-KR")}}) {
        // If data for any requested language is missing, the call throws missingLanguageData and
        // names the missing data in both the detail and what(), even when another requested
        // language is installed.
        try {
            recognise(drawLine(QStringLiteral("HELLO")), codes);
            ADD_FAILURE() << codes.join(u',').toStdString();
        } catch (const VazeVisionError& error) {
            EXPECT_EQ(error.kind(), VazeVisionError::Kind::missingLanguageData);
            EXPECT_TRUE(error.detail() == QStringLiteral("deu") || error.detail() == QStringLiteral("kor"));
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(error.detail()));
        }
    }
}

// ---- The chain of attempts ----

struct Call {
    VazeRecognitionLevel level;
    bool cpuOnly;
    // Records one attempt's level and engine choice, and the defaulted equality lets a whole
    // sequence be compared at once.
    bool operator==(const Call&) const = default;
};

TEST(VazeVisionServicesTest, ChainRetriesOnTheCpuEngineThenFast) {
    const QImage image = drawLine(QStringLiteral("x"));
    const auto resultNamed = [](int n) {
        return VazeOCRResult{{{QString::number(n), QRectF(0, 0, 1, 1), 1}}};
    };
    using L = VazeRecognitionLevel;
    const struct {
        const char* name;
        bool accurate;
        std::vector<bool> fails; // per attempt
        std::vector<Call> calls;
        int returned; // 0: throws the third attempt's error
    } cases[] = {
        {"first succeeds", true, {false}, {{L::accurate, false}}, 1},
        {"second succeeds", true, {true, false}, {{L::accurate, false}, {L::accurate, true}}, 2},
        {"fast second succeeds", false, {true, false}, {{L::fast, false}, {L::fast, true}}, 2},
        {"third succeeds",
         true,
         {true, true, false},
         {{L::accurate, false}, {L::accurate, true}, {L::fast, true}},
         3},
        {"all fail",
         true,
         {true, true, true},
         {{L::accurate, false}, {L::accurate, true}, {L::fast, true}},
         0},
    };
    for (const auto& c : cases) {
        std::vector<Call> calls;
        // The scripted attempt fails or succeeds by its position in the call list, and on success
        // it returns a one-line result named by that position, so the returned value shows which
        // attempt produced it. Each row's fails list must cover every attempt the chain is
        // expected to make.
        const VazeRecognitionAttempt attempt = [&](const QImage&, const QStringList&,
                                                   VazeRecognitionLevel level, bool cpuOnly) {
            calls.push_back({level, cpuOnly});
            const int n = int(calls.size());
            if (c.fails[std::size_t(n - 1)])
                throw VazeVisionError(VazeVisionError::Kind::recognitionFailed, QString::number(n));
            return resultNamed(n);
        };
        try {
            // For the accurate level the chain runs the chosen level on the default engine, then
            // the same level CPU-only, then fast CPU-only, and stops at the first success. When
            // all three fail, the third attempt's error propagates, hence detail 3.
            const VazeOCRResult result = VazeVisionServices::recognizeText(image, {}, c.accurate, attempt);
            EXPECT_NE(c.returned, 0) << c.name;
            EXPECT_EQ(result, resultNamed(c.returned)) << c.name;
        } catch (const VazeVisionError& error) {
            EXPECT_EQ(c.returned, 0) << c.name;
            EXPECT_EQ(error.detail(), QStringLiteral("3")) << c.name;
        }
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

TEST(VazeVisionServicesTest, EmptySuccessIsNotRetried) {
    int calls = 0;
    const VazeOCRResult result =
        VazeVisionServices::recognizeText(drawLine(QStringLiteral("x")), {}, true,
                                          [&](const QImage&, const QStringList&, VazeRecognitionLevel, bool) {
                                              ++calls;
                                              // A successful but empty result still counts as
                                              // success, so only one call is made.
                                              return VazeOCRResult{};
                                          });
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(calls, 1);
}

// ---- Offsets ----

// Random rectangles and discs in grey levels over a mid-grey ground, drawn `shift` pixels further right and
// down (y down, as QPainter draws).
QImage drawScene(QSize size, QPoint shift, quint32 seed = 7) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A fixed seed makes the forty shapes repeat exactly, so two scenes with the same seed differ
    // only by the shift and by what the image edges clip.
    QRandomGenerator random(seed);
    for (int i = 0; i < 40; ++i) {
        const int grey = random.bounded(256);
        painter.setBrush(QColor(grey, 255 - grey, grey / 2));
        // Origins may start up to 20 pixels outside the top and left edges, so some shapes are
        // partly clipped.
        const QRect rect(random.bounded(-20, size.width()), random.bounded(-20, size.height()),
                         random.bounded(10, 80), random.bounded(10, 80));
        if (i % 2)
            painter.drawEllipse(rect.translated(shift));
        else
            painter.drawRect(rect.translated(shift));
    }
    return image;
}

TEST(VazeVisionServicesTest, OffsetOfAnImageAgainstItselfIsZero) {
    const QImage image = drawScene({256, 192}, {});
    const QPointF offset = VazeVisionServices::translationalOffset(image, image);
    EXPECT_NEAR(offset.x(), 0.0, 0.1);
    EXPECT_NEAR(offset.y(), 0.0, 0.1);
}

TEST(VazeVisionServicesTest, OffsetsFollowTheShiftWithYUp) {
    const QSize size(256, 256);
    const QImage from = drawScene(size, {});
    const struct {
        QPoint shift; // right and down, in pixels
    } cases[] = {{{10, 5}}, {{-10, -5}}, {{0, 17}}, {{-23, 0}}, {{31, -12}}, {{3, 3}}, {{-40, 35}}};
    for (const auto& c : cases) {
        // The offset's x follows the shift, but its y is the negated shift because offsets are
        // y-up: a shift of {10, 5} right and down expects about (10, -5).
        const QPointF offset = VazeVisionServices::translationalOffset(from, drawScene(size, c.shift));
        EXPECT_NEAR(offset.x(), c.shift.x(), 1.0) << c.shift.x() << "," << c.shift.y();
        EXPECT_NEAR(offset.y(), -c.shift.y(), 1.0) << c.shift.x() << "," << c.shift.y();
    }
    // Different sizes are padded to a common one: two crops of one scene.
    const QPointF offset = VazeVisionServices::translationalOffset(
        from.copy(0, 0, 200, 150), drawScene(size, {12, -7}).copy(0, 0, 256, 180));
    EXPECT_NEAR(offset.x(), 12.0, 1.0);
    EXPECT_NEAR(offset.y(), 7.0, 1.0);
}

TEST(VazeVisionServicesTest, UniformImagesGiveZeroOffset) {
    QImage grey(128, 128, QImage::Format_RGB32);
    grey.fill(QColor(90, 90, 90));
    const QImage scene = drawScene({128, 128}, {});
    // A uniform image gives exactly (0, 0), whether against itself or against a detailed scene,
    // and in either order.
    for (const auto& [from, to] : {std::pair{grey, grey}, std::pair{grey, scene}, std::pair{scene, grey}}) {
        const QPointF offset = VazeVisionServices::translationalOffset(from, to);
        EXPECT_EQ(offset, QPointF(0, 0));
    }
}

// ---- Feature prints ----

QImage brightened(const QImage& image) {
    // Converting to RGB32 first lets each scan line be read as QRgb values; each channel is raised
    // by 40 and capped at 255.
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            row[x] = qRgb(std::min(255, qRed(row[x]) + 40), std::min(255, qGreen(row[x]) + 40),
                          std::min(255, qBlue(row[x]) + 40));
    }
    return copy;
}

QImage jpegRecompressed(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving at JPEG quality 60 into memory and decoding the bytes again gives a lossy copy of the
    // image.
    image.save(&buffer, "JPEG", 60);
    return QImage::fromData(bytes, "JPEG");
}

TEST(VazeVisionServicesTest, FeaturePrintsTellCopiesFromOtherImages) {
    const std::vector<QImage> images = {
        drawScene({240, 180}, {}, 1),
        drawScene({240, 180}, {}, 2),
        drawText({240, 180}, {{QStringLiteral("Vega"), {20, 60}}}, QColor(200, 230, 255)),
        drawText({240, 180}, {{QStringLiteral("Mira"), {60, 10}}, {QStringLiteral("42"), {20, 120}}}),
    };
    const std::function<QImage(const QImage&)> edits[] = {
        brightened,
        [](const QImage& image) {
            return image.scaled(image.size() * 0.9, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        },
        jpegRecompressed,
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A print must be deterministic, at distance 0 from a fresh print of the same image. Each
        // edited copy must also lie closer to its source than the nearest of the other three
        // images does.
        const VazeFeaturePrint print = VazeVisionServices::featurePrint(images[i]);
        EXPECT_EQ(print.distance(VazeVisionServices::featurePrint(images[i])), 0.0f) << i;
        float nearestOther = 1e9f;
        for (std::size_t j = 0; j < images.size(); ++j)
            if (j != i)
                nearestOther =
                    std::min(nearestOther, print.distance(VazeVisionServices::featurePrint(images[j])));
        for (std::size_t e = 0; e < std::size(edits); ++e) {
            const float copy = print.distance(VazeVisionServices::featurePrint(edits[e](images[i])));
            EXPECT_LT(copy, nearestOther) << "image " << i << " edit " << e;
        }
    }
}

// ---- Odd inputs ----

TEST(VazeVisionServicesTest, OddImagesGiveResultsOrClearErrors) {
    QImage tiny(1, 1, QImage::Format_ARGB32);
    tiny.fill(Qt::black);
    QImage strip(1, 20000, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QImage grey16 = drawLine(QStringLiteral("HELLO 123")).convertToFormat(QImage::Format_Grayscale16);
    QImage indexed = drawLine(QStringLiteral("HELLO 123")).convertToFormat(QImage::Format_Indexed8);
    // Degenerate shapes and formats: a single pixel, a 1 by 20000 strip, its 20000 by 1 rotation,
    // 16-bit grey and 8-bit indexed. None may throw, and the grey and indexed text must still
    // read.
    const QImage usable[] = {tiny, strip, grey16, indexed, strip.transformed(QTransform().rotate(90))};
    for (const QImage& image : usable) {
        const QString name =
            QStringLiteral("%1x%2 format %3").arg(image.width()).arg(image.height()).arg(image.format());
        EXPECT_NO_THROW(recognise(image, {}, false)) << name.toStdString();
        EXPECT_NO_THROW(VazeVisionServices::featurePrint(image)) << name.toStdString();
        EXPECT_NO_THROW(VazeVisionServices::translationalOffset(image, tiny)) << name.toStdString();
    }
    EXPECT_EQ(recognise(grey16).fullText(), QStringLiteral("HELLO 123"));
    EXPECT_EQ(recognise(indexed).fullText(), QStringLiteral("HELLO 123"));

    // Over 2^28 pixels, at one bit a pixel so that the test itself stays small.
    const QImage oversized(20000, 14000, QImage::Format_Mono);
    ASSERT_FALSE(oversized.isNull());
    // A null image and an oversized one fail by kind. Recognition gives invalidImage, as do
    // offsets with the bad image on either side, and feature prints give featurePrintUnavailable,
    // each with a non-empty message.
    for (const QImage& image : {QImage(), oversized}) {
        const auto expectKind = [&](const std::function<void()>& call, VazeVisionError::Kind kind) {
            try {
                call();
                ADD_FAILURE() << "no error for " << image.width();
            } catch (const VazeVisionError& error) {
                EXPECT_EQ(error.kind(), kind);
                EXPECT_FALSE(QString::fromUtf8(error.what()).isEmpty());
            }
        };
        expectKind([&] { recognise(image); }, VazeVisionError::Kind::invalidImage);
        expectKind([&] { VazeVisionServices::translationalOffset(image, tiny); },
                   VazeVisionError::Kind::invalidImage);
        expectKind([&] { VazeVisionServices::translationalOffset(tiny, image); },
                   VazeVisionError::Kind::invalidImage);
        expectKind([&] { VazeVisionServices::featurePrint(image); },
                   VazeVisionError::Kind::featurePrintUnavailable);
    }
}

// The chosen language, whatever the locale the suite runs under.
class VazeVisionErrorTest : public VevoZovTest::KitEnvironment {};

TEST_F(VazeVisionErrorTest, FeaturePrintFailureIsCodeOneOfTheDomain) {
    try {
        VazeVisionServices::featurePrint(QImage());
        ADD_FAILURE();
    } catch (const VazeVisionError& error) {
        EXPECT_EQ(VazeVisionError::domain(), QStringLiteral("VazeVisionServices"));
        EXPECT_EQ(error.code(), 1);
        // The description is looked up in the current language each time it is asked for, so the
        // same caught error reads in English and then, after the switch, in Turkish.
        VazeLanguage::setCurrent(VazeLanguage::en);
        EXPECT_EQ(error.errorDescription(), QStringLiteral("Could not compute image feature print."));
        VazeLanguage::setCurrent(VazeLanguage::tr);
        EXPECT_EQ(error.errorDescription(), QStringLiteral("Görüntünün özellik izi hesaplanamadı."));
    }
}

} // namespace
