/*
 * Drives the feedback sheet widget end to end. A fixture builds a shown sheet that sends to a
 * local loopback server, replaces its file dialog with a list the test sets, and offers helpers to
 * click named controls, fill fields and wait for a submission to end. The tests cover the initial
 * state, closing, keyboard reach, right-to-left layout, validation, the note captured at send
 * time, attachment limits, clipboard paste, the receipt, sending another note and a sheet
 * destroyed during upload. Controls are found by object name, so those names are what the tests
 * and the sheet agree on.
 */
#include "feedback/DaziRovuziveSheet.h"

#include "FeedbackTestSupport.h"
#include "LoopbackFeedbackServer.h"
#include "WidgetTestSupport.h"
#include "design/VazeSymbolLabel.h"
#include "feedback/DaziRovuziveError.h"
#include "feedback/DaziRovuziveService.h"
#include "platform/VazeBundle.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace VevoZov;
using VedeRirurTest::findControl;
using VevoZovTest::LoopbackFeedbackServer;

namespace {

// Only the version "2.4.1" appears on the sheet; "318" is the build number.
const VazeAppVersion kVersion{QStringLiteral("2.4.1"), QStringLiteral("318")};

// A small picture with something to see in it, as PNG bytes.
QByteArray picture(int width, int height, QColor from, QColor to) {
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QPoint(width / 2, height / 2), height / 3, height / 3);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class DaziRovuziveSheetTest : public VevoZovTest::FeedbackEnvironment {
protected:
    // The clipboard is process-wide, and the paste tests assume they start with no image on it.
    void SetUp() override {
        FeedbackEnvironment::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    // The sheet gets the loopback server's address as its base, so sends stay on the machine. Its
    // file chooser is a lambda returning chosen_, so choose() needs no dialog. The sheet is shown
    // and exposed before it is returned because layout and visibility checks need a real window.
    std::unique_ptr<DaziRovuziveSheet> makeSheet(VazeLanguage language = VazeLanguage::en,
                                                 std::function<void()> onClose = {},
                                                 QSize size = {640, 760}) {
        auto sheet = std::make_unique<DaziRovuziveSheet>(QStringLiteral("VedeRirur"), kVersion,
                                                         VazeProductPalette::deepAmber, language,
                                                         server_.baseURL(), std::move(onClose));
        sheet->setFileChooser([this](QWidget*) { return chosen_; });
        sheet->resize(size);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }

    QString file(const QString& name, const QByteArray& bytes) {
        // Writes into the fixture's temporary directory, which is removed with the fixture, and
        // returns the full path.
        QFile out(dir_.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }

    // Picks the files through "Choose Image…".
    void choose(DaziRovuziveSheet* sheet, QStringList paths) {
        // The chooser lambda reads chosen_ when the button is clicked, so it must be set first. An
        // empty list acts as a cancelled dialog.
        chosen_ = std::move(paths);
        click(sheet, QStringLiteral("feedbackChooseImage"));
    }

    static void click(QWidget* root, const QString& name) {
        VedeRirurTest::click(findControl<QAbstractButton>(root, name));
    }
    static void fill(DaziRovuziveSheet* sheet, const QString& email, const QString& message) {
        findControl<QLineEdit>(sheet, QStringLiteral("feedbackEmail"))->setText(email);
        findControl<QPlainTextEdit>(sheet, QStringLiteral("feedbackMessage"))->setPlainText(message);
    }
    // isVisibleTo(root) counts a child as shown when it would be visible with the sheet. A widget
    // that does not exist counts as hidden.
    static bool shown(QWidget* root, const QString& name) {
        QWidget* widget = root->findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(root);
    }
    static QString labelText(QWidget* root, const QString& name) {
        return findControl<QLabel>(root, name)->text();
    }
    static void waitIdle(DaziRovuziveSheet* sheet) {
        // Waits up to 20 seconds for the state to leave submitting; the message after << is
        // printed only if the wait fails.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->state().isSubmitting(); }, 20000))
            << "submission ended";
        // A card added to the shown sheet shows on a call its layout posts.
        QCoreApplication::sendPostedEvents();
    }

    // Sheets made by makeSheet live in each test body, so they are destroyed before these members,
    // including the server they send to.
    LoopbackFeedbackServer server_;
    QTemporaryDir dir_;
    QStringList chosen_;
};

// A new sheet starts on feature with every field empty and the banner, hint, thumbnails and
// receipt hidden. The version label and subtitle show the app name given to the constructor.
TEST_F(DaziRovuziveSheetTest, FreshSheetIsEmptyWithFeatureChosen) {
    auto sheet = makeSheet();
    EXPECT_EQ(sheet->state().kind(), DaziRovuziveKind::feature);
    for (const DaziRovuziveKind kind : DaziRovuziveKind::allCases()) {
        auto* chip =
            findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackKind-") + kind.rawValue());
        EXPECT_EQ(chip->isChecked(), kind == DaziRovuziveKind::feature) << kind.rawValue().toStdString();
        // The title is shown as it is, "&" included, and makes no keyboard mnemonic.
        EXPECT_EQ(findControl<QLabel>(chip, QStringLiteral("feedbackKindTitle"))->text(),
                  kind.title(VazeLanguage::en));
        EXPECT_TRUE(chip->shortcut().isEmpty());
    }
    for (const char* name : {"feedbackEmail", "feedbackName", "feedbackSubject"})
        EXPECT_TRUE(findControl<QLineEdit>(sheet.get(), QLatin1String(name))->text().isEmpty());
    EXPECT_TRUE(
        findControl<QPlainTextEdit>(sheet.get(), QStringLiteral("feedbackMessage"))->toPlainText().isEmpty());
    EXPECT_FALSE(shown(sheet.get(), QStringLiteral("feedbackBanner")));
    EXPECT_FALSE(shown(sheet.get(), QStringLiteral("feedbackHint")));
    EXPECT_FALSE(shown(sheet.get(), QStringLiteral("feedbackThumbnails")));
    EXPECT_FALSE(shown(sheet.get(), QStringLiteral("feedbackReceipt")));
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackVersion")), QStringLiteral("VedeRirur v2.4.1"));
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackSubtitle")),
              QStringLiteral(
                  "Spotted a bug in VedeRirur, have a feature wish, or a new app idea? Share your email and "
                  "an optional screenshot."));
    EXPECT_EQ(findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackSend"))->text(),
              QStringLiteral("Send Feedback"));

    // Choosing a kind; choosing it again changes nothing.
    for (int i = 0; i < 2; ++i) {
        click(sheet.get(), QStringLiteral("feedbackKind-bug"));
        EXPECT_EQ(sheet->state().kind(), DaziRovuziveKind::bug);
        EXPECT_TRUE(
            findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackKind-bug"))->isChecked());
        EXPECT_FALSE(
            findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackKind-feature"))->isChecked());
    }
}

// Without onClose there is no close button and no shortcut, and Escape leaves the sheet shown.
// With onClose, the button and Escape each call it once. The Turkish subtitle is checked only by
// its first 22 characters.
TEST_F(DaziRovuziveSheetTest, CloseButtonAndEscapeOnlyWithOnClose) {
    {
        auto sheet = makeSheet();
        EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("feedbackClose")), nullptr);
        EXPECT_TRUE(sheet->findChildren<QShortcut*>().isEmpty());
        sheet->activateWindow();
        // Key events go to the active window, so the test waits for activation before sending
        // Escape.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        EXPECT_TRUE(sheet->isVisible());
    }
    int closes = 0;
    auto sheet = makeSheet(VazeLanguage::tr, [&closes] { ++closes; });
    click(sheet.get(), QStringLiteral("feedbackClose"));
    EXPECT_EQ(closes, 1);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackSubtitle")).left(22),
              QStringLiteral("VedeRirur içinde bir h"));
}

// The close symbol and each attachment's remove symbol are reached with Tab, named, and pressed with Space
// or Return.
TEST_F(DaziRovuziveSheetTest, TheSymbolButtonsTakeTabAndAnswerSpaceAndReturn) {
    const struct {
        VazeLanguage language;
        const char* close;
        const char* remove;
    } cases[] = {{VazeLanguage::en, "Close", "Remove Screenshot"},
                 {VazeLanguage::tr, "Kapat", "Ekran Görüntüsünü Kaldır"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close);
        int closes = 0;
        auto sheet = makeSheet(c.language, [&closes] { ++closes; });
        const QString small = file(QStringLiteral("small.png"), picture(40, 30, Qt::red, Qt::blue));
        // Choosing the same file twice gives two thumbnails, one to remove with Space and one with
        // Return.
        choose(sheet.get(), {small, small});
        ASSERT_EQ(sheet->state().screenshots().size(), 2u);
        QObject ringOwner;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            const std::size_t before = sheet->state().screenshots().size();
            auto* remove =
                findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackThumbnailRemove"));
            // Read right after the button that adds them.
            ASSERT_TRUE(VevoZovTest::tabAndPress(
                remove, key, QString::fromUtf8(c.remove), &ringOwner,
                findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackChooseImage")), 1));
            // Each key press must remove exactly one attachment.
            EXPECT_EQ(sheet->state().screenshots().size(), before - 1);
        }
        // The sheet's first stop: Tab from its last control comes round to it.
        auto* close = findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackClose"));
        ASSERT_TRUE(VevoZovTest::tabAndPress(
            close, Qt::Key_Space, QString::fromUtf8(c.close), &ringOwner,
            findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackSend"))));
        EXPECT_EQ(closes, 1);
        ASSERT_TRUE(VevoZovTest::tabAndPress(close, Qt::Key_Return, QString::fromUtf8(c.close), &ringOwner));
        EXPECT_EQ(closes, 2);
    }
}

// Arabic, Persian and Hebrew must lay out right to left, Turkish and English left to right. The
// checks compare only relative positions, so they hold at any width.
TEST_F(DaziRovuziveSheetTest, LaysOutRightToLeftForArabicPersianAndHebrew) {
    for (const VazeLanguage language :
         {VazeLanguage(VazeLanguage::ar), VazeLanguage(VazeLanguage::fa), VazeLanguage(VazeLanguage::he),
          VazeLanguage(VazeLanguage::tr), VazeLanguage(VazeLanguage::en)}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        auto sheet = makeSheet(language);
        const bool rtl =
            language == VazeLanguage::ar || language == VazeLanguage::fa || language == VazeLanguage::he;
        EXPECT_EQ(sheet->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The chip's symbol leads: on the right of its title when right to left.
        auto* chip = findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackKind-bug"));
        const int symbolX = chip->findChild<VazeSymbolLabel*>()->geometry().center().x();
        const int titleX =
            findControl<QLabel>(chip, QStringLiteral("feedbackKindTitle"))->geometry().center().x();
        EXPECT_EQ(symbolX > titleX, rtl);
        // The first chip sits on the leading side of the grid.
        auto* feature = findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackKind-feature"));
        // bug comes before feature in allCases(), so in a right-to-left grid bug sits further
        // right.
        EXPECT_EQ(chip->x() > feature->x(), rtl);
    }
}

// With nothing filled in, the email error is what the banner shows. Send is enabled again, and the
// server is never contacted.
TEST_F(DaziRovuziveSheetTest, EmptySendShowsTheEmailBannerAndEnablesSendAgain) {
    auto sheet = makeSheet();
    auto* send = findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackSend"));
    VedeRirurTest::click(send);
    waitIdle(sheet.get());
    EXPECT_TRUE(shown(sheet.get(), QStringLiteral("feedbackBanner")));
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackBannerText")),
              DaziRovuziveError::invalidEmail().errorDescription());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(DaziRovuziveSheetTest, SendsTheNoteAsItWasWhenSendWasPressed) {
    // The server holds its reply so the form can be edited while the upload is in flight.
    server_.hold(201, R"({"reference_code":"FB-1","attachments_count":0,"message":"Got it"})");
    auto sheet = makeSheet();
    click(sheet.get(), QStringLiteral("feedbackKind-bug"));
    fill(sheet.get(), QStringLiteral("ada@example.com"), QStringLiteral("The original details of the note."));
    auto* send = findControl<QAbstractButton>(sheet.get(), QStringLiteral("feedbackSend"));
    VedeRirurTest::click(send);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.holding(); }, 20000)) << "the server holds the upload";
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(send->text(), QStringLiteral("Sending…"));
    findControl<QPlainTextEdit>(sheet.get(), QStringLiteral("feedbackMessage"))
        ->setPlainText(QStringLiteral("Edited later."));
    click(sheet.get(), QStringLiteral("feedbackKind-general"));
    server_.release();
    waitIdle(sheet.get());

    // The body must carry the message and kind read when Send was pressed, not the later edits, so
    // the sheet sends a captured copy of the note.
    const QByteArray body = LoopbackFeedbackServer::body(server_.requests().front());
    EXPECT_TRUE(body.contains("The original details of the note."));
    EXPECT_FALSE(body.contains("Edited later."));
    // The kind travels as a multipart form field named type.
    EXPECT_TRUE(body.contains("name=\"type\"\r\n\r\nbug\r\n"));
    ASSERT_TRUE(shown(sheet.get(), QStringLiteral("feedbackReceipt")));
    EXPECT_FALSE(shown(sheet.get(), QStringLiteral("feedbackComposer")));
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackReference")), QStringLiteral("Reference: FB-1"));
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackReceiptMessage")), QStringLiteral("Got it"));
    // The reply counted zero attachments, so there is no attachments line. Without onClose there
    // is no Done button.
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("feedbackAttachments")), nullptr);
    EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("feedbackDone")), nullptr);
}

// Four small files fit. The next choice of three adds only the JPEG, reaching five, and reports
// the too-many error. Its MIME type comes from the .jpg extension, since "jpeg bytes" is no real
// JPEG.
TEST_F(DaziRovuziveSheetTest, ChosenFilesStopAtFiveAndAtTheSizeLimit) {
    auto sheet = makeSheet();
    const QString small = file(QStringLiteral("small.png"), picture(40, 30, Qt::red, Qt::blue));
    choose(sheet.get(), {small, small, small, small});
    ASSERT_EQ(sheet->state().screenshots().size(), 4u);
    EXPECT_FALSE(sheet->state().errorMessage());

    choose(sheet.get(), {file(QStringLiteral("fifth.jpg"), "jpeg bytes"), small, small});
    EXPECT_EQ(sheet->state().screenshots().size(), 5u);
    EXPECT_EQ(sheet->state().screenshots().back().filename, QStringLiteral("fifth.jpg"));
    EXPECT_EQ(sheet->state().screenshots().back().mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(sheet->state().errorMessage(), DaziRovuziveError::tooManyScreenshots(5).errorDescription());
    EXPECT_EQ(findControl<QWidget>(sheet.get(), QStringLiteral("feedbackThumbnailStrip"))
                  ->findChildren<QWidget*>(QStringLiteral("feedbackThumbnail"))
                  .size(),
              5);

    // Removing one removes exactly that one.
    const QUuid second = sheet->state().screenshots()[1].id;
    const auto removes = findControl<QWidget>(sheet.get(), QStringLiteral("feedbackThumbnails"))
                             ->findChildren<QAbstractButton*>(QStringLiteral("feedbackThumbnailRemove"));
    ASSERT_EQ(removes.size(), 5);
    VedeRirurTest::click(removes[1]);
    ASSERT_EQ(sheet->state().screenshots().size(), 4u);
    for (const DaziRovuziveScreenshot& screenshot : sheet->state().screenshots())
        EXPECT_NE(screenshot.id, second);
    EXPECT_EQ(sheet->state().screenshots().back().filename, QStringLiteral("fifth.jpg"));

    // At the limit and one byte past it; a later file does not clear the banner.
    auto fresh = makeSheet();
    // The limit is 5 × 1024 × 1024 = 5,242,880 bytes. The file of exactly that size goes in; the
    // one a byte larger is refused, and the rest of the list is still read.
    choose(fresh.get(), {file(QStringLiteral("over.png"), QByteArray(5242881, 'o')),
                         file(QStringLiteral("limit.png"), QByteArray(5242880, 'l'))});
    ASSERT_EQ(fresh->state().screenshots().size(), 1u);
    EXPECT_EQ(fresh->state().screenshots().front().filename, QStringLiteral("limit.png"));
    EXPECT_EQ(fresh->state().errorMessage(), DaziRovuziveError::screenshotTooLarge(5).errorDescription());
    EXPECT_FALSE(fresh->state().statusHint());
    // Choosing again clears the banner first; cancelling the chooser leaves nothing else changed.
    choose(fresh.get(), {});
    EXPECT_FALSE(fresh->state().errorMessage());
    EXPECT_EQ(fresh->state().screenshots().size(), 1u);
}

// A FIFO, /dev/zero, a sparse file and a directory are all refused and raise the too-large banner.
// The GIF after them is still accepted, with its type taken from the extension.
TEST_F(DaziRovuziveSheetTest, SpecialFilesAreRefusedAtOnce) {
    const auto [fifo, sparse] = VevoZovTest::makeSpecialFiles(dir_.path());
    auto sheet = makeSheet();
    choose(sheet.get(), {fifo, QStringLiteral("/dev/zero"), sparse, dir_.path(),
                         file(QStringLiteral("fine.gif"), "GIF89a")});
    ASSERT_EQ(sheet->state().screenshots().size(), 1u);
    EXPECT_EQ(sheet->state().screenshots().front().mimeType, QStringLiteral("image/gif"));
    EXPECT_EQ(sheet->state().errorMessage(), DaziRovuziveError::screenshotTooLarge(5).errorDescription());
    // A thumbnail of bytes that are no image shows its size alone.
    auto* cell = findControl<QWidget>(sheet.get(), QStringLiteral("feedbackThumbnail"));
    EXPECT_EQ(cell->findChild<QWidget*>(QStringLiteral("feedbackThumbnailImage")), nullptr);
    // "GIF89a" is six bytes that do not decode as an image, so the cell shows only "6 bytes".
    EXPECT_EQ(findControl<QLabel>(cell, QStringLiteral("feedbackThumbnailSize"))->text(),
              QStringLiteral("6 bytes"));
}

// Paste with an empty clipboard sets the hint, not the error banner. After a good paste, an
// over-limit paste sets the too-large error but leaves the count and the earlier hint alone. Then
// five pastes of a tiny image stop at five with the too-many error.
TEST_F(DaziRovuziveSheetTest, PastingTakesTheClipboardImage) {
    auto sheet = makeSheet();
    const QString noImage = QStringLiteral(
        "No image found on the clipboard right now. Take a screenshot first, then click Paste.");
    click(sheet.get(), QStringLiteral("feedbackPaste"));
    EXPECT_EQ(sheet->state().statusHint(), noImage);
    EXPECT_FALSE(sheet->state().errorMessage());
    EXPECT_TRUE(shown(sheet.get(), QStringLiteral("feedbackHint")));
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackHint")), noImage);

    auto put = [](const QByteArray& png) {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(data);
    };
    put(picture(64, 48, Qt::green, Qt::darkGreen));
    click(sheet.get(), QStringLiteral("feedbackPaste"));
    ASSERT_EQ(sheet->state().screenshots().size(), 1u);
    EXPECT_EQ(sheet->state().statusHint(), QStringLiteral("Screenshot pasted from clipboard."));
    EXPECT_TRUE(shown(sheet.get(), QStringLiteral("feedbackThumbnails")));

    put(QByteArray(5242881, 'p'));
    click(sheet.get(), QStringLiteral("feedbackPaste"));
    EXPECT_EQ(sheet->state().screenshots().size(), 1u);
    EXPECT_EQ(sheet->state().errorMessage(), DaziRovuziveError::screenshotTooLarge(5).errorDescription());
    EXPECT_EQ(sheet->state().statusHint(), QStringLiteral("Screenshot pasted from clipboard."));

    put(picture(8, 8, Qt::red, Qt::red));
    for (int i = 0; i < 5; ++i)
        click(sheet.get(), QStringLiteral("feedbackPaste"));
    EXPECT_EQ(sheet->state().screenshots().size(), 5u);
    EXPECT_EQ(sheet->state().errorMessage(), DaziRovuziveError::tooManyScreenshots(5).errorDescription());
}

// The attachments line appears only for a non-zero count, as the camera sign and the number. A
// reply with no reference code shows the default reference, and passing an onClose handler makes
// the Done button appear.
TEST_F(DaziRovuziveSheetTest, ReceiptShowsTheCameraCountOnlyForAttachments) {
    const struct {
        int count;
        std::optional<QString> line;
    } cases[] = {{0, std::nullopt}, {1, QStringLiteral("📷 1")}, {3, QStringLiteral("📷 3")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // replyWith answers at once, unlike hold, so waitIdle is enough to reach the receipt.
        server_.replyWith(201, QByteArray(R"({"attachments_count":)") + QByteArray::number(c.count) + "}");
        auto sheet = makeSheet(VazeLanguage::en, [] {});
        fill(sheet.get(), QStringLiteral("ada@example.com"), QStringLiteral("Details long enough."));
        click(sheet.get(), QStringLiteral("feedbackSend"));
        waitIdle(sheet.get());
        ASSERT_TRUE(sheet->state().receipt());
        auto* attachments = sheet->findChild<QLabel*>(QStringLiteral("feedbackAttachments"));
        EXPECT_EQ(attachments ? std::optional(attachments->text()) : std::nullopt, c.line);
        // The server sent no code: the default one.
        EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackReference")),
                  QStringLiteral("Reference: RAAE-ID-ML"));
        EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("feedbackDone")), nullptr);
    }
}

// Send another clears the subject, message, screenshots and error. It keeps the kind, email, name
// and the status hint.
TEST_F(DaziRovuziveSheetTest, SendAnotherNoteKeepsKindAddressNameAndHint) {
    server_.replyWith(201, R"({"reference_code":"FB-9"})");
    auto sheet = makeSheet();
    click(sheet.get(), QStringLiteral("feedbackPaste")); // sets the no-image hint
    click(sheet.get(), QStringLiteral("feedbackKind-new_app"));
    findControl<QLineEdit>(sheet.get(), QStringLiteral("feedbackName"))->setText(QStringLiteral("Ada"));
    findControl<QLineEdit>(sheet.get(), QStringLiteral("feedbackSubject"))
        ->setText(QStringLiteral("A timer tool"));
    fill(sheet.get(), QStringLiteral("ada@example.com"), QStringLiteral("Please build a timer tool."));
    choose(sheet.get(), {file(QStringLiteral("a.png"), picture(20, 20, Qt::blue, Qt::cyan))});
    click(sheet.get(), QStringLiteral("feedbackSend"));
    waitIdle(sheet.get());
    ASSERT_TRUE(sheet->state().receipt());

    click(sheet.get(), QStringLiteral("feedbackSendAnother"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const DaziRovuziveSheetState& state = sheet->state();
    EXPECT_FALSE(state.receipt());
    EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("feedbackReceipt")), nullptr);
    EXPECT_TRUE(shown(sheet.get(), QStringLiteral("feedbackComposer")));
    EXPECT_EQ(state.kind(), DaziRovuziveKind::newApp);
    EXPECT_EQ(findControl<QLineEdit>(sheet.get(), QStringLiteral("feedbackEmail"))->text(),
              QStringLiteral("ada@example.com"));
    EXPECT_EQ(findControl<QLineEdit>(sheet.get(), QStringLiteral("feedbackName"))->text(),
              QStringLiteral("Ada"));
    EXPECT_TRUE(findControl<QLineEdit>(sheet.get(), QStringLiteral("feedbackSubject"))->text().isEmpty());
    EXPECT_TRUE(
        findControl<QPlainTextEdit>(sheet.get(), QStringLiteral("feedbackMessage"))->toPlainText().isEmpty());
    EXPECT_TRUE(state.screenshots().empty());
    EXPECT_FALSE(shown(sheet.get(), QStringLiteral("feedbackThumbnails")));
    EXPECT_FALSE(state.errorMessage());
    EXPECT_TRUE(state.statusHint());

    // A second note gives a new receipt.
    server_.replyWith(201, R"({"reference_code":"FB-10"})");
    fill(sheet.get(), QStringLiteral("ada@example.com"), QStringLiteral("And a stopwatch too, please."));
    click(sheet.get(), QStringLiteral("feedbackSend"));
    waitIdle(sheet.get());
    EXPECT_EQ(labelText(sheet.get(), QStringLiteral("feedbackReference")),
              QStringLiteral("Reference: FB-10"));
}

// The sheet is destroyed while the server holds its reply. The future is taken first and must
// still end with the server's receipt, so the upload finishes without the sheet. The events
// processed at the end let any queued completion and deletion run with the sheet gone.
TEST_F(DaziRovuziveSheetTest, SheetClosedMidUploadIsLeftAlone) {
    server_.hold(201, R"({"reference_code":"FB-2"})");
    auto sheet = makeSheet();
    fill(sheet.get(), QStringLiteral("ada@example.com"), QStringLiteral("Details long enough."));
    click(sheet.get(), QStringLiteral("feedbackSend"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.holding(); }, 20000)) << "the server holds the upload";
    const QFuture<DaziRovuziveReceipt> upload = sheet->lastUpload();
    sheet.reset();
    server_.release();
    const auto outcome = VevoZovTest::awaitUpload(upload);
    ASSERT_TRUE(std::holds_alternative<DaziRovuziveReceipt>(outcome));
    EXPECT_EQ(std::get<DaziRovuziveReceipt>(outcome).referenceCode, QStringLiteral("FB-2"));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DaziRovuziveSheetScreenshotTest : public DaziRovuziveSheetTest {
protected:
    // Points the bundle at the source tree's resources so the translated packs are read, then
    // resets the shared store so nothing from earlier tests stays cached.
    void SetUp() override {
        DaziRovuziveSheetTest::SetUp();
        // The shipped packs, as a development build reads them: the Arabic sheet shows Arabic.
        VazeBundle::overrideLayout(
            {std::nullopt, QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string())});
        resetSharedStore();
    }

    static void settle() {
        // Widgets added to a shown layout appear through a posted call.
        QCoreApplication::processEvents();
        // Repeated a fixed number of times so nested layouts that post further layout requests
        // also settle before the capture.
        for (int level = 0; level < 8; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void save(DaziRovuziveSheet* sheet, const QString& name) {
        settle();
        EXPECT_TRUE(VedeRirurTest::saveScreenshots(sheet, VedeRirurTest::screenshotFolder(), name));
    }
    // The composer with a note, three thumbnails, the paste hint and a too-large banner.
    void compose(DaziRovuziveSheet* sheet, VazeLanguage language) {
        // Pastes the clipboard image first, then chooses three files. Two fit and the
        // 5,242,881-byte one is refused, giving three thumbnails and the too-large banner.
        const bool tr = language == VazeLanguage::tr;
        click(sheet, QStringLiteral("feedbackKind-bug"));
        findControl<QLineEdit>(sheet, QStringLiteral("feedbackName"))
            ->setText(tr ? QStringLiteral("Gülşen Aydın") : QStringLiteral("Ada Lovelace"));
        findControl<QLineEdit>(sheet, QStringLiteral("feedbackSubject"))
            ->setText(tr ? QStringLiteral("Büyük JSON yapıştırınca donuyor")
                         : QStringLiteral("Freezes on a big JSON paste"));
        fill(
            sheet, tr ? QStringLiteral("gulsen@ornek.com.tr") : QStringLiteral("ada@example.com"),
            tr ? QStringLiteral("4 MB'lık bir JSON dosyasını yapıştırdığımda pencere birkaç saniye donuyor & "
                                "imleç kayboluyor.")
               : QStringLiteral(
                     "When I paste a 4 MB JSON file the window freezes for a few seconds & the cursor "
                     "disappears."));
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"),
                      picture(320, 200, QColor(0xFF, 0xA9, 0x5C), QColor(0x5C, 0x2A, 0x8A)));
        QGuiApplication::clipboard()->setMimeData(data);
        click(sheet, QStringLiteral("feedbackPaste"));
        choose(sheet,
               {file(QStringLiteral("tall.png"), picture(120, 300, QColor(0x2E, 0x8B, 0x57), Qt::black)),
                file(QStringLiteral("wide.png"),
                     picture(600, 120, QColor(0x1E, 0x90, 0xFF), QColor(0xFF, 0x45, 0x00))),
                file(QStringLiteral("huge.png"), QByteArray(5242881, 'h'))});
    }
};

// The composer is captured in English, Turkish and Arabic at 640×900, then the receipt in English
// and Turkish at 640×560 after a reply counting three attachments.
TEST_F(DaziRovuziveSheetScreenshotTest, Screenshot) {
    for (const VazeLanguage language :
         {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr), VazeLanguage(VazeLanguage::ar)}) {
        auto sheet = makeSheet(language, [] {}, {640, 900});
        compose(sheet.get(), language);
        ASSERT_EQ(sheet->state().screenshots().size(), 3u);
        ASSERT_TRUE(sheet->state().errorMessage());
        // In the sheet's language, whatever the process's current one is.
        EXPECT_EQ(*sheet->state().errorMessage(),
                  DaziRovuziveError::screenshotTooLarge(DaziRovuziveService::maxScreenshotMegabytes)
                      .errorDescription(language));
        if (language == VazeLanguage::tr) {
            EXPECT_EQ(*sheet->state().errorMessage(),
                      QStringLiteral("Her ekran görüntüsü en fazla 5 MB olabilir."));
        }
        save(sheet.get(), QStringLiteral("feedback-sheet-") + language.rawValue());
    }
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        server_.replyWith(
            201,
            language == VazeLanguage::tr
                ? QByteArray(
                      R"({"reference_code":"FB-7Q2K","attachments_count":3,)"
                      R"("message":"Teşekkürler! Notunuz ekibimize ulaştı; genellikle iki iş günü içinde yanıtlıyoruz."})")
                : QByteArray(
                      R"({"reference_code":"FB-7Q2K","attachments_count":3,)"
                      R"("message":"Thanks! Your note reached our team; we usually reply within two working days."})"));
        auto sheet = makeSheet(language, [] {}, {640, 560});
        compose(sheet.get(), language);
        // The refused file was never attached, so the send still succeeds despite the banner left
        // by compose.
        click(sheet.get(), QStringLiteral("feedbackSend"));
        waitIdle(sheet.get());
        ASSERT_TRUE(sheet->state().receipt());
        save(sheet.get(), QStringLiteral("feedback-receipt-") + language.rawValue());
    }
}

} // namespace
