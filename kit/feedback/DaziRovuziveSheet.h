#pragma once

#include "design/VazeProductPalette.h"
#include "feedback/DaziRovuziveKind.h"
#include "feedback/DaziRovuziveReceipt.h"
#include "feedback/DaziRovuziveScreenshot.h"
#include "foundation/VazeAppVersion.h"
#include "localization/VazeLanguage.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace VevoZov {

class VazeButton;
class VazeGroundBackground;

// What the feedback sheet shows and holds: the note being written, its screenshots, the running upload,
// the banner and hint, and the receipt. One per sheet; it lives and dies with its sheet, and every change
// is announced by `changed`.
class DaziRovuziveSheetState : public QObject {
    Q_OBJECT

public:
    explicit DaziRovuziveSheetState(QObject* parent = nullptr) : QObject(parent) {}

    DaziRovuziveKind kind() const { return kind_; }
    const QString& email() const { return email_; }
    const QString& senderName() const { return senderName_; }
    const QString& subject() const { return subject_; }
    const QString& message() const { return message_; }
    const std::vector<DaziRovuziveScreenshot>& screenshots() const { return screenshots_; }
    bool isSubmitting() const { return isSubmitting_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    const std::optional<QString>& statusHint() const { return statusHint_; }
    const std::optional<DaziRovuziveReceipt>& receipt() const { return receipt_; }

    void setKind(DaziRovuziveKind kind);
    void setEmail(const QString& email);
    void setSenderName(const QString& senderName);
    void setSubject(const QString& subject);
    void setMessage(const QString& message);
    void setScreenshots(std::vector<DaziRovuziveScreenshot> screenshots);
    void addScreenshot(DaziRovuziveScreenshot screenshot);
    // Every screenshot of that id.
    void removeScreenshot(const QUuid& id);
    void setSubmitting(bool submitting);
    void setErrorMessage(const std::optional<QString>& message);
    void setStatusHint(const std::optional<QString>& hint);
    void setReceipt(const std::optional<DaziRovuziveReceipt>& receipt);

signals:
    void changed();

private:
    DaziRovuziveKind kind_ = DaziRovuziveKind::feature;
    QString email_;
    QString senderName_;
    QString subject_;
    QString message_;
    std::vector<DaziRovuziveScreenshot> screenshots_;
    bool isSubmitting_ = false;
    std::optional<QString> errorMessage_;
    std::optional<QString> statusHint_;
    std::optional<DaziRovuziveReceipt> receipt_;
};

// The in-app feedback composer: the header, then either the form (kind chips, e-mail, name, title,
// details, screenshots, error banner, actions) or, after a successful send, the receipt. Sending posts a
// snapshot of the note through DaziRovuziveService::submit on the shared session; the answer reaches the
// sheet only while it exists (a sheet closed mid-upload is left alone, the upload goes on). Right to left
// for Arabic, Persian and Hebrew. Without `onClose` there is no close button, no Escape and no "Done".
class DaziRovuziveSheet : public QWidget {
    Q_OBJECT

public:
    // The image files to attach, in order; empty when the user cancels.
    using FileChooser = std::function<QStringList(QWidget* parent)>;

    DaziRovuziveSheet(const QString& appName, const VazeAppVersion& version, VazeProductPalette palette,
                      VazeLanguage language, std::optional<QString> baseURL, std::function<void()> onClose,
                      QWidget* parent = nullptr);
    ~DaziRovuziveSheet() override;

    static constexpr QSize minimumSheetSize{560, 540};

    const DaziRovuziveSheetState& state() const { return *state_; }
    // The chooser behind "Choose Image…"; a modal file dialog of PNG, JPEG, WebP and GIF images by default.
    void setFileChooser(FileChooser chooser);
    // The upload started by the last send (a finished empty future before the first).
    QFuture<DaziRovuziveReceipt> lastUpload() const { return lastUpload_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildComposer();
    QWidget* buildKindCard();
    QWidget* buildFieldsCard();
    QWidget* buildScreenshotsCard();
    QWidget* buildBanner();
    QWidget* buildActionRow();
    QWidget* buildReceiptCard(const DaziRovuziveReceipt& receipt);

    void pasteFromClipboard();
    void pickScreenshotsFromDisk();
    void submitFeedback();
    void sendAnotherNote();
    void showState();
    void showThumbnails();
    QString text(const QString& en, const QString& tr) const;

    const QString appName_;
    const VazeAppVersion version_;
    const VazeProductPalette palette_;
    const VazeLanguage language_;
    const std::optional<QString> baseURL_;
    const std::function<void()> onClose_;
    DaziRovuziveSheetState* state_;
    FileChooser fileChooser_;
    QFuture<DaziRovuziveReceipt> lastUpload_;

    VazeGroundBackground* ground_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
    QWidget* composer_ = nullptr;
    QWidget* receiptCard_ = nullptr;
    std::vector<QAbstractButton*> chips_;
    QLineEdit* email_ = nullptr;
    QLineEdit* senderName_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
    QLabel* hint_ = nullptr;
    QAbstractButton* chooseImage_ = nullptr;
    QScrollArea* thumbnails_ = nullptr;
    QHBoxLayout* thumbnailRow_ = nullptr;
    std::vector<QUuid> shownThumbnails_;
    QWidget* banner_ = nullptr;
    QLabel* bannerText_ = nullptr;
    QAbstractButton* send_ = nullptr;
};

} // namespace VevoZov
