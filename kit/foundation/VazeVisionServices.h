#pragma once

#include "foundation/VazeError.h"
#include "foundation/VazeFeaturePrint.h"
#include "foundation/VazeOCRResult.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace VevoZov {

// A failure of the image services, with a domain and code in the manner of the platform's errors.
class VazeVisionError : public VazeError {
public:
    enum class Kind {
        // No feature print could be computed (domain "VazeVisionServices", code 1).
        featurePrintUnavailable = 1,
        // A null or empty image, or one of more than maxImagePixels pixels.
        invalidImage = 2,
        // A recognition language code the recogniser has no table entry for.
        unsupportedLanguage = 3,
        // A supported language whose recognition data is not installed.
        missingLanguageData = 4,
        // The recogniser could not start or failed on the image.
        recognitionFailed = 5,
    };

    VazeVisionError(Kind kind, QString detail)
        : VazeError("image analysis error"), kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    static QString domain() { return QStringLiteral("VazeVisionServices"); }
    int code() const { return static_cast<int>(kind_); }
    // The language code or the reason the error concerns; empty where there is none.
    const QString& detail() const { return detail_; }
    using VazeError::errorDescription;
    QString errorDescription(VazeLanguage language) const override;

private:
    Kind kind_;
    QString detail_;
};

enum class VazeRecognitionLevel {
    accurate,
    fast
};

// One recognition attempt: the image (valid, any format), the language codes as the caller gave them, the
// level, and whether to run on the plain CPU engine. Throws on failure; no text is an empty success.
using VazeRecognitionAttempt =
    std::function<VazeOCRResult(const QImage&, const QStringList&, VazeRecognitionLevel, bool cpuOnly)>;

// Synchronous, stateless image operations; each may run on any thread and blocks while it works, so run
// them away from the GUI thread for large images. Images of any format are read with transparency
// composited over white. A null or empty image, or one of more than maxImagePixels pixels, is an error
// of the call.
namespace VazeVisionServices {

inline constexpr qint64 maxImagePixels = qint64(1) << 28;

// Recognises the text in `image`. `languages` are BCP 47 codes ("en-US", "tr-TR", "zh-Hans"); an empty
// list means English. Up to three attempts, the first success returned: the chosen level on the default
// engine, the same level on the CPU engine, then fast on the CPU engine; only the third failure is
// thrown. Throws VazeVisionError.
VazeOCRResult recognizeText(const QImage& image, const QStringList& languages, bool accurate);
// The same chain over another attempt, for tests.
VazeOCRResult recognizeText(const QImage& image, const QStringList& languages, bool accurate,
                            const VazeRecognitionAttempt& attempt);

// One attempt with Tesseract: the default engine is the LSTM recogniser, the CPU engine Tesseract's
// default mode (legacy and LSTM together where the data has both). Accurate reads the image at full
// resolution and scales small images up; fast reads it with its long side at most 1,600 pixels.
VazeOCRResult performRecognition(const QImage& image, const QStringList& languages,
                                 VazeRecognitionLevel level, bool cpuOnly);

// The Tesseract data names for the language codes, without repeats, in order ("eng" for an empty list).
// Throws VazeVisionError (unsupportedLanguage) naming the first code without an entry.
QStringList tesseractLanguages(const QStringList& languages);

// Throws VazeVisionError (featurePrintUnavailable) where the image gives no print.
VazeFeaturePrint featurePrint(const QImage& image);

// The translation in pixels that moves `from` onto `to`, with y pointing up: when `to` shows `from`'s
// content 10 pixels further right and 5 pixels further down, the offset is (10, -5). Images of different
// sizes are compared at a common size. Images without structure (uniform) give (0, 0). Throws
// VazeVisionError (invalidImage).
QPointF translationalOffset(const QImage& from, const QImage& to);

} // namespace VazeVisionServices

} // namespace VevoZov
