/*
 * Provides three image services on Qt, Tesseract and FFTW: text recognition, a compact feature
 * print and the shift between two images. Each entry point first rejects empty images or those
 * above maxImagePixels. Recognition maps language codes to Tesseract data names and prepares a
 * greyscale working image sized for the level; recognizeText then makes up to three attempts
 * through a replaceable attempt function. The feature print combines normalised luminance on a
 * 16×16 grid with down-weighted colour on a 4×4 grid. The offset comes from phase correlation,
 * with FFTW's planner calls serialised by one shared mutex.
 */
#include "foundation/VazeVisionServices.h"

#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"

#include <QPainter>

#include <fftw3.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

namespace VevoZov {

QString VazeVisionError::errorDescription(VazeLanguage language) const {
    switch (kind_) {
    case Kind::featurePrintUnavailable:
        return vazeText(QStringLiteral("Could not compute image feature print."),
                        QStringLiteral("Görüntünün özellik izi hesaplanamadı."), std::nullopt, language);
    case Kind::invalidImage:
        return vazeText(QStringLiteral("The image cannot be analyzed: ") + detail_,
                        QStringLiteral("Görüntü incelenemiyor: ") + detail_, std::nullopt, language);
    case Kind::unsupportedLanguage:
        return vazeText(QStringLiteral("Text recognition does not support the language '") + detail_ +
                            QStringLiteral("'."),
                        QStringLiteral("Metin tanıma '") + detail_ +
                            QStringLiteral("' dilini desteklemiyor."),
                        std::nullopt, language);
    case Kind::missingLanguageData:
        return vazeText(QStringLiteral("Text recognition data for the language '") + detail_ +
                            QStringLiteral("' is not installed."),
                        QStringLiteral("'") + detail_ +
                            QStringLiteral("' dili için metin tanıma verisi kurulu değil."),
                        std::nullopt, language);
    case Kind::recognitionFailed:
        return vazeText(QStringLiteral("Text recognition failed: ") + detail_,
                        QStringLiteral("Metin tanıma başarısız oldu: ") + detail_, std::nullopt, language);
    }
    // Reached only for a value outside the declared kinds; the bare detail is returned then.
    return detail_;
}

namespace {

using Kind = VazeVisionError::Kind;

void requireUsableImage(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw VazeVisionError(Kind::invalidImage, QStringLiteral("the image is empty."));
    // The product is taken in 64 bits so that, for example, 50000×50000 cannot overflow int before
    // it is compared.
    if (qint64(image.width()) * qint64(image.height()) > VazeVisionServices::maxImagePixels)
        throw VazeVisionError(
            Kind::invalidImage,
            QStringLiteral("the image has more than %1 pixels.").arg(VazeVisionServices::maxImagePixels));
}

// The image in `format` (opaque), with any transparency composited over white.
QImage overWhite(const QImage& image, QImage::Format format) {
    // An image without alpha is converted directly; otherwise it is painted onto a white opaque
    // canvas, and the painter is closed by its scope before the canvas is used.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(format);
    QImage canvas(image.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, image);
    }
    return format == QImage::Format_RGB32 ? canvas : canvas.convertToFormat(format);
}

QImage scaledBy(const QImage& image, double factor) {
    // Each side is at least 1 pixel: a 3×1000 image scaled by 0.1 rounds its width to 0, which
    // becomes 1, giving 1×100.
    const int width = std::max(1, static_cast<int>(std::lround(image.width() * factor)));
    const int height = std::max(1, static_cast<int>(std::lround(image.height() * factor)));
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ---- Languages ----

struct LanguageEntry {
    const char* code;
    const char* tesseract;
};

// BCP 47 codes (language, language-script or language-region) to Tesseract's data names. A code is looked
// up whole, then by its language and script, then by its language alone.
constexpr std::array kLanguages{
    LanguageEntry{"en", "eng"},           LanguageEntry{"tr", "tur"},
    LanguageEntry{"de", "deu"},           LanguageEntry{"fr", "fra"},
    LanguageEntry{"it", "ita"},           LanguageEntry{"es", "spa"},
    LanguageEntry{"pt", "por"},           LanguageEntry{"nl", "nld"},
    LanguageEntry{"sv", "swe"},           LanguageEntry{"da", "dan"},
    LanguageEntry{"nb", "nor"},           LanguageEntry{"no", "nor"},
    LanguageEntry{"fi", "fin"},           LanguageEntry{"pl", "pol"},
    LanguageEntry{"cs", "ces"},           LanguageEntry{"sk", "slk"},
    LanguageEntry{"hu", "hun"},           LanguageEntry{"ro", "ron"},
    LanguageEntry{"el", "ell"},           LanguageEntry{"ru", "rus"},
    LanguageEntry{"uk", "ukr"},           LanguageEntry{"bg", "bul"},
    LanguageEntry{"ar", "ara"},           LanguageEntry{"ars", "ara"},
    LanguageEntry{"he", "heb"},           LanguageEntry{"hi", "hin"},
    LanguageEntry{"th", "tha"},           LanguageEntry{"vi", "vie"},
    LanguageEntry{"id", "ind"},           LanguageEntry{"ms", "msa"},
    LanguageEntry{"ja", "jpn"},           LanguageEntry{"ko", "kor"},
    LanguageEntry{"zh", "chi_sim"},       LanguageEntry{"zh-Hans", "chi_sim"},
    LanguageEntry{"zh-Hant", "chi_tra"},  LanguageEntry{"zh-TW", "chi_tra"},
    LanguageEntry{"zh-HK", "chi_tra"},    LanguageEntry{"yue-Hans", "chi_sim"},
    LanguageEntry{"yue-Hant", "chi_tra"}, LanguageEntry{"yue", "chi_tra"},
};

const char* lookUpLanguage(const QString& code) {
    // The comparison is case-insensitive, so "ZH-hant" matches; the first entry in table order
    // wins.
    for (const LanguageEntry& entry : kLanguages)
        if (code.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0)
            return entry.tesseract;
    return nullptr;
}

const char* tesseractName(const QString& code) {
    // "_" counts as "-", so "zh_Hant_TW" splits into zh, Hant, TW; "zh-Hant" is tried and gives
    // chi_tra. "en-US" misses as a pair and falls back to "en", giving eng.
    const QStringList parts =
        QString(code).replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    // An empty code, or one starting with a separator, has an empty first part and maps to
    // nothing.
    if (parts.first().isEmpty())
        return nullptr;
    if (parts.size() >= 2) {
        if (const char* name = lookUpLanguage(parts[0] + QLatin1Char('-') + parts[1]))
            return name;
    }
    return lookUpLanguage(parts.first());
}

// ---- Recognition ----

constexpr int kFastLongSide = 1600;
// Tesseract reads text best at print resolution: small images are scaled up towards this long side, by at
// most kAccurateMaxUpscale.
constexpr int kAccurateLongSide = 1600;
constexpr double kAccurateMaxUpscale = 2.0;

QImage workingImage(const QImage& image, VazeRecognitionLevel level) {
    QImage grey = overWhite(image, QImage::Format_Grayscale8);
    const int longSide = std::max(grey.width(), grey.height());
    // Fast recognition only shrinks: 3200×2400 becomes 1600×1200. Accurate recognition only
    // enlarges: 400×300 would need ×4, so it is capped at ×2, giving 800×600. Other sizes are left
    // as they are.
    if (level == VazeRecognitionLevel::fast && longSide > kFastLongSide)
        return scaledBy(grey, double(kFastLongSide) / longSide);
    if (level == VazeRecognitionLevel::accurate && longSide < kAccurateLongSide)
        return scaledBy(grey, std::min(kAccurateMaxUpscale, double(kAccurateLongSide) / longSide));
    return grey;
}

void quietTesseract() {
    // Tesseract reports to stderr; its failures reach the caller as errors instead.
    static std::once_flag once;
    // call_once runs this setup once per process, however many threads recognise at the same time.
    std::call_once(once, [] {
        tesseract::TessBaseAPI api;
        api.SetVariable("debug_file", "/dev/null");
    });
}

struct TextDeleter {
    // GetUTF8Text hands back a new[] array owned by the caller, so it must be freed with delete[].
    void operator()(char* text) const { delete[] text; }
};

} // namespace

QStringList VazeVisionServices::tesseractLanguages(const QStringList& languages) {
    QStringList names;
    for (const QString& code : languages) {
        // An unknown code is reported as passed, untrimmed. Codes that map to the same data are
        // listed once, so ["nb", "no"] gives ["nor"].
        const char* name = tesseractName(code.trimmed());
        if (!name)
            throw VazeVisionError(Kind::unsupportedLanguage, code);
        if (!names.contains(QLatin1String(name)))
            names.append(QLatin1String(name));
    }
    // An empty language list falls back to English.
    if (names.isEmpty())
        names.append(QStringLiteral("eng"));
    return names;
}

VazeOCRResult VazeVisionServices::performRecognition(const QImage& image, const QStringList& languages,
                                                     VazeRecognitionLevel level, bool cpuOnly) {
    // The checks and the language mapping come before the engine is created, so bad input fails
    // without loading any data.
    requireUsableImage(image);
    const QStringList names = tesseractLanguages(languages);
    const QImage working = workingImage(image, level);
    quietTesseract();

    // One engine per attempt: Tesseract's engines must not be shared between threads.
    tesseract::TessBaseAPI api;
    const std::vector<std::string> variables{"load_system_dawg", "load_freq_dawg"};
    const std::vector<std::string> values{"1", "1"};
    // The names are joined as Tesseract expects for several languages, for example "eng+tur".
    const QByteArray joined = names.join(QLatin1Char('+')).toUtf8();
    // cpuOnly selects OEM_DEFAULT; otherwise only the LSTM engine is requested.
    const tesseract::OcrEngineMode mode = cpuOnly ? tesseract::OEM_DEFAULT : tesseract::OEM_LSTM_ONLY;
    // A failed Init is reported against the first language name.
    if (api.Init(nullptr, joined.constData(), mode, nullptr, 0, &variables, &values, false) != 0)
        throw VazeVisionError(Kind::missingLanguageData, names.first());
    // Tesseract loads what it finds of the other languages and goes on without the rest.
    std::vector<std::string> loaded;
    api.GetLoadedLanguagesAsVector(&loaded);
    for (const QString& name : names)
        if (std::find(loaded.begin(), loaded.end(), name.toStdString()) == loaded.end())
            throw VazeVisionError(Kind::missingLanguageData, name);

    api.SetPageSegMode(tesseract::PSM_AUTO);
    // The working image is Grayscale8, so each pixel is 1 byte. The row stride is passed
    // separately because Qt pads scan lines.
    api.SetImage(working.constBits(), working.width(), working.height(), 1,
                 static_cast<int>(working.bytesPerLine()));
    // The resolution is declared as 300 DPI for whatever size the working image has.
    api.SetSourceResolution(300);
    if (api.Recognize(nullptr) != 0)
        throw VazeVisionError(Kind::recognitionFailed, QStringLiteral("the image could not be read."));

    VazeOCRResult result;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    // With no iterator the result is simply empty, not an error.
    if (!it)
        return result;
    const double width = working.width();
    const double height = working.height();
    constexpr auto level_ = tesseract::RIL_TEXTLINE;
    do {
        if (it->Empty(level_))
            continue;
        const std::unique_ptr<char, TextDeleter> raw(it->GetUTF8Text(level_));
        QString text = QString::fromUtf8(raw.get());
        // Trailing line breaks are removed; other white space inside the line is kept.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it->BoundingBox(level_, &left, &top, &right, &bottom))
            continue;
        // The box is normalised to the working image, with its origin moved to the bottom-left.
        // For example, in 1000×500 the pixel box (100, 50)–(300, 150) becomes x 0.1, y 1 − 0.3 =
        // 0.7, width 0.2, height 0.2.
        const QRectF box(left / width, 1.0 - bottom / height, (right - left) / width,
                         (bottom - top) / height);
        // Tesseract's 0–100 confidence is scaled to 0–1 and clamped.
        const float confidence = std::clamp(it->Confidence(level_) / 100.0f, 0.0f, 1.0f);
        result.lines.push_back({std::move(text), box, confidence});
    } while (it->Next(level_));
    return result;
}

VazeOCRResult VazeVisionServices::recognizeText(const QImage& image, const QStringList& languages,
                                                bool accurate, const VazeRecognitionAttempt& attempt) {
    // The image is checked here too, so a bad image throws invalidImage before any attempt runs.
    requireUsableImage(image);
    const VazeRecognitionLevel level = accurate ? VazeRecognitionLevel::accurate : VazeRecognitionLevel::fast;
    // The first two failures are dropped: a retry on another engine may succeed where one failed.
    try {
        // The first attempt passes false for cpuOnly, the second true at the same level, and the
        // last true at the fast level. Only std::exception is caught; the last attempt's failure
        // reaches the caller.
        return attempt(image, languages, level, false);
    } catch (const std::exception&) {
    }
    try {
        return attempt(image, languages, level, true);
    } catch (const std::exception&) {
    }
    return attempt(image, languages, VazeRecognitionLevel::fast, true);
}

VazeOCRResult VazeVisionServices::recognizeText(const QImage& image, const QStringList& languages,
                                                bool accurate) {
    return recognizeText(image, languages, accurate, &performRecognition);
}

// ---- Feature print ----

namespace {

// Luminance on a grid (its pattern, independent of brightness and contrast) and, with less weight, colour
// on a coarser grid.
constexpr int kLumaGrid = 16;
constexpr int kChromaGrid = 4;
constexpr float kChromaWeight = 0.5f;

} // namespace

VazeFeaturePrint VazeVisionServices::featurePrint(const QImage& image) {
    try {
        requireUsableImage(image);
    } catch (const VazeVisionError& error) {
        // The invalid-image detail is kept but reported as featurePrintUnavailable.
        throw VazeVisionError(Kind::featurePrintUnavailable, error.detail());
    }
    // Averaging premultiplied pixels weighs colour by coverage; white goes under afterwards.
    const QImage small = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(kLumaGrid, kLumaGrid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::array<float, kLumaGrid * kLumaGrid> luma{};
    std::array<float, kChromaGrid * kChromaGrid * 2> chroma{};
    constexpr int cell = kLumaGrid / kChromaGrid;
    for (int y = 0; y < kLumaGrid; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < kLumaGrid; ++x) {
            const QRgb pixel = row[x];
            // Adding 255 − alpha to each premultiplied channel composites over white: a fully
            // transparent pixel becomes 255, 255, 255.
            const float white = 255.0f - float(qAlpha(pixel));
            const float r = float(qRed(pixel)) + white;
            const float g = float(qGreen(pixel)) + white;
            const float b = float(qBlue(pixel)) + white;
            // These are the BT.601 luma weights.
            const float yValue = 0.299f * r + 0.587f * g + 0.114f * b;
            luma[std::size_t(y * kLumaGrid + x)] = yValue;
            // Each colour cell covers 4×4 luminance pixels; its two entries, Cb then Cr, sit side
            // by side.
            const std::size_t c = std::size_t(((y / cell) * kChromaGrid + x / cell) * 2);
            // 0.564 and 0.713 are the BT.601 Cb and Cr factors; dividing by 16 makes each cell
            // hold the average over its pixels.
            chroma[c] += (b - yValue) * 0.564f / (cell * cell);
            chroma[c + 1] += (r - yValue) * 0.713f / (cell * cell);
        }
    }
    VazeFeaturePrint print;
    print.values.reserve(luma.size() + chroma.size());
    // Subtracting the mean and dividing by the norm removes brightness and contrast, leaving the
    // luminance part at length 1.
    double mean = 0;
    for (const float v : luma)
        mean += v;
    mean /= double(luma.size());
    double norm = 0;
    for (const float v : luma)
        norm += (v - mean) * (v - mean);
    norm = std::sqrt(norm);
    // A uniform image has no pattern: its luminance part stays zero.
    for (const float v : luma)
        print.values.push_back(norm > 1e-3 ? static_cast<float>((v - mean) / norm) : 0.0f);
    // Each averaged chroma value stays within about ±128, so over the 32 entries the colour part
    // has length at most about 0.5; the print has 256 + 32 = 288 values.
    const float chromaScale = kChromaWeight / (128.0f * std::sqrt(float(chroma.size())));
    for (const float v : chroma)
        print.values.push_back(v * chromaScale);
    return print;
}

// ---- Translational offset ----

namespace {

// Correlating larger images would take hundreds of megabytes; they are compared scaled down instead.
constexpr qint64 kMaxCorrelationPixels = qint64(1) << 22;

// FFTW's planner is not thread-safe (running a plan is).
std::mutex& fftwPlannerMutex() {
    static std::mutex mutex;
    return mutex;
}

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};
using RealBuffer = std::unique_ptr<float[], FftwFree>;
using ComplexBuffer = std::unique_ptr<fftwf_complex[], FftwFree>;

class Plan {
public:
    explicit Plan(fftwf_plan plan) : plan_(plan) {}
    // Destroying a plan is a planner call too, so it takes the same mutex.
    ~Plan() {
        const std::lock_guard lock(fftwPlannerMutex());
        fftwf_destroy_plan(plan_);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    fftwf_plan get() const { return plan_; }

private:
    fftwf_plan plan_;
};

// The smallest size of at least n whose only prime factors are 2, 3, 5 and 7, which FFTW transforms fast.
int transformSize(int n) {
    // For example, 11 gives 12, 13 gives 14, and 0 or a negative size gives 1.
    for (int size = std::max(n, 1);; ++size) {
        int rest = size;
        for (const int factor : {2, 3, 5, 7})
            while (rest % factor == 0)
                rest /= factor;
        if (rest == 1)
            return size;
    }
}

double hann(int i, int n) {
    // The weight is 0 at both ends and 1 in the middle; one sample, or none, is weighted 1.
    return n < 2 ? 1.0 : 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
}

// Writes the image, without its mean and under a Hann window (so its edges do not correlate), into the
// top-left of the padded buffer. Gives the energy left, 0 for a uniform image.
double prepare(const QImage& grey, float* out, int paddedWidth, int paddedHeight) {
    // The whole padded buffer is zeroed, so everything outside the image is zero padding.
    std::fill(out, out + std::size_t(paddedWidth) * std::size_t(paddedHeight), 0.0f);
    double mean = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            mean += row[x];
    }
    mean /= double(grey.width()) * double(grey.height());
    std::vector<double> windowX(std::size_t(grey.width()));
    for (int x = 0; x < grey.width(); ++x)
        windowX[std::size_t(x)] = hann(x, grey.width());
    double energy = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const double windowY = hann(y, grey.height());
        float* target = out + std::size_t(y) * std::size_t(paddedWidth);
        for (int x = 0; x < grey.width(); ++x) {
            // The mean is removed before windowing, so the edges fade towards 0 and not towards
            // the mean grey.
            const double v = (row[x] - mean) * windowX[std::size_t(x)] * windowY;
            target[x] = static_cast<float>(v);
            energy += v * v;
        }
    }
    return energy;
}

// The fraction of a sample by which the true peak lies off sample `centre`, from a parabola through it
// and its neighbours.
double subSample(double before, double centre, double after) {
    const double denominator = before - 2.0 * centre + after;
    // A flat or non-finite neighbourhood gives no correction. Example: 0.5, 1, 0.7 gives
    // 0.5·(−0.2)/(−0.8) = 0.125, towards the larger neighbour.
    if (!(std::abs(denominator) > 1e-12))
        return 0.0;
    return std::clamp(0.5 * (before - after) / denominator, -0.5, 0.5);
}

} // namespace

QPointF VazeVisionServices::translationalOffset(const QImage& from, const QImage& to) {
    requireUsableImage(from);
    requireUsableImage(to);
    QImage a = overWhite(from, QImage::Format_Grayscale8);
    QImage b = overWhite(to, QImage::Format_Grayscale8);
    double scale = 1.0;
    const qint64 commonPixels =
        qint64(std::max(a.width(), b.width())) * qint64(std::max(a.height(), b.height()));
    if (commonPixels > kMaxCorrelationPixels) {
        scale = std::sqrt(double(kMaxCorrelationPixels) / double(commonPixels));
        a = scaledBy(a, scale);
        b = scaledBy(b, scale);
    }
    // Both images share one padded size, so their spectra line up bin for bin.
    const int width = transformSize(std::max(a.width(), b.width()));
    const int height = transformSize(std::max(a.height(), b.height()));
    const std::size_t realCount = std::size_t(width) * std::size_t(height);
    // A real-to-complex transform keeps only width/2 + 1 columns per row; the rest follow by
    // symmetry.
    const std::size_t complexCount = std::size_t(width / 2 + 1) * std::size_t(height);

    const RealBuffer realA(fftwf_alloc_real(realCount));
    const RealBuffer realB(fftwf_alloc_real(realCount));
    const ComplexBuffer spectrumA(fftwf_alloc_complex(complexCount));
    const ComplexBuffer spectrumB(fftwf_alloc_complex(complexCount));
    if (!realA || !realB || !spectrumA || !spectrumB)
        throw std::bad_alloc();
    // The buffers are filled before planning; FFTW_ESTIMATE planning does not overwrite the
    // arrays.
    const double energyA = prepare(a, realA.get(), width, height);
    const double energyB = prepare(b, realB.get(), width, height);
    // Without structure there is nothing to align.
    if (!(energyA > 1e-6) || !(energyB > 1e-6))
        return {0.0, 0.0};

    std::unique_ptr<Plan> forward;
    std::unique_ptr<Plan> inverse;
    {
        const std::lock_guard lock(fftwPlannerMutex());
        // FFTW takes rows first: height, then width.
        forward = std::make_unique<Plan>(
            fftwf_plan_dft_r2c_2d(height, width, realA.get(), spectrumA.get(), FFTW_ESTIMATE));
        inverse = std::make_unique<Plan>(
            fftwf_plan_dft_c2r_2d(height, width, spectrumB.get(), realB.get(), FFTW_ESTIMATE));
    }
    // One forward plan serves both images through the new-array execute call, which needs the same
    // sizes and alignment; fftwf_alloc gives both.
    fftwf_execute_dft_r2c(forward->get(), realA.get(), spectrumA.get());
    fftwf_execute_dft_r2c(forward->get(), realB.get(), spectrumB.get());

    // The normalised cross-power spectrum B·conj(A) turns into a peak at the shift of B against A.
    for (std::size_t i = 0; i < complexCount; ++i) {
        const double ar = spectrumA[i][0], ai = spectrumA[i][1];
        const double br = spectrumB[i][0], bi = spectrumB[i][1];
        // re and im are the product B·conj(A), written out by hand.
        const double re = br * ar + bi * ai;
        const double im = bi * ar - br * ai;
        const double magnitude = std::hypot(re, im);
        // Bins with no energy are zeroed instead of divided by near zero.
        const double factor = magnitude > 1e-9 ? 1.0 / magnitude : 0.0;
        spectrumB[i][0] = static_cast<float>(re * factor);
        spectrumB[i][1] = static_cast<float>(im * factor);
    }
    // FFTW's inverse is unnormalised, which scales every value alike and leaves the peak position
    // unchanged. The result overwrites realB.
    fftwf_execute_dft_c2r(inverse->get(), spectrumB.get(), realB.get());

    const float* correlation = realB.get();
    const std::size_t peak =
        std::size_t(std::max_element(correlation, correlation + realCount) - correlation);
    // A non-finite or non-positive peak means no usable match, and no shift is reported.
    if (!std::isfinite(correlation[peak]) || !(correlation[peak] > 0.0f))
        return {0.0, 0.0};
    const int px = int(peak % std::size_t(width));
    const int py = int(peak / std::size_t(width));
    const auto at = [&](int x, int y) {
        // Neighbours wrap around the edges, as the circular correlation does.
        x = (x + width) % width;
        y = (y + height) % height;
        return double(correlation[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
    };
    double dx = px + subSample(at(px - 1, py), at(px, py), at(px + 1, py));
    double dy = py + subSample(at(px, py - 1), at(px, py), at(px, py + 1));
    // The correlation wraps around: peaks past the middle are negative shifts.
    if (dx > width / 2.0)
        dx -= width;
    if (dy > height / 2.0)
        dy -= height;
    // Rows count downwards; the offset's y points up.
    return {dx / scale, -dy / scale};
}

} // namespace VevoZov
