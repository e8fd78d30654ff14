/*
 * Tests the studio's desktop services against the running Qt application. The clipboard tests read
 * the system clipboard directly, to check which formats a write leaves there. The save-dialog test
 * answers the blocking dialog from a zero-delay timer. The last test points the XDG config and
 * data folders at a temporary folder and builds the real view model there. It restores the
 * previous values afterwards.
 */
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "Date.h"
#include "StudioDesktopServices.h"
#include "ToolsStudioViewModel.h"

namespace {

// Encodes a square image, filled with one colour, as PNG bytes in memory; pngOfSize(21) gives a
// 21×21 image, which the clipboard test then reads back.
QByteArray pngOfSize(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST(StudioDesktopServices, ClipboardHoldsEitherTextOrOnePNGImage) {
    const StudioServices services = makeStudioDesktopServices();
    services.clipboard->writeText(QStringLiteral("#FFA95C"));
    EXPECT_EQ(services.clipboard->readText(), QStringLiteral("#FFA95C"));

    services.clipboard->writePNG(pngOfSize(21));
    // After a PNG write, readText finds no text, not the earlier "#FFA95C".
    EXPECT_EQ(services.clipboard->readText(), std::nullopt) << "the image replaces the text";
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG").size(), QSize(21, 21));
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("image/png")}) << "the PNG is the only format";
}

// A secret is plain text to whoever pastes it, and carries the hint that keeps it out of clipboard histories;
// an ordinary write afterwards drops the hint.
TEST(StudioDesktopServices, ASecretTextCarriesThePasswordManagerHint) {
    const StudioServices services = makeStudioDesktopServices();
    const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    services.clipboard->writeSecretText(QStringLiteral("s3cr3t-Ş"));
    EXPECT_EQ(services.clipboard->readText(), QStringLiteral("s3cr3t-Ş"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("s3cr3t-Ş"));
    // Besides the text, the hint format holds the bytes "secret".
    EXPECT_EQ(data->data(hint), QByteArrayLiteral("secret"));

    services.clipboard->writeText(QStringLiteral("plain"));
    // A plain write replaces the whole clipboard content, so the hint format is gone.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(hint));
}

// The save dialog proposes the name, offers PNG only and adds the extension a typed name lacks.
TEST(StudioDesktopServices, SaveDialogProposesAPNGNameAndReturnsTheChoice) {
    QTemporaryDir folder;
    const StudioServices services = makeStudioDesktopServices();
    struct Case {
        const char* name;
        QString typed; // nothing: the user cancels
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"accepted as proposed", QStringLiteral("vederirur-qr.png"),
         folder.filePath(QStringLiteral("vederirur-qr.png"))},
        {"typed without extension", QStringLiteral("code"), folder.filePath(QStringLiteral("code.png"))},
        {"cancelled", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList seenFilters;
        QString seenSuffix;
        QStringList proposed;
        // askForPNGPath runs the dialog modally and blocks, so this zero-delay timer fires inside
        // the dialog's event loop. It records what the dialog offers, then rejects it or accepts a
        // typed name. A failed ASSERT here leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seenFilters = dialog->nameFilters();
            seenSuffix = dialog->defaultSuffix();
            proposed = dialog->selectedFiles();
            if (c.typed.isEmpty()) {
                dialog->reject();
                return;
            }
            // Pointing the dialog at the temporary folder makes an accepted name resolve there;
            // "code" becomes folder/code.png through the default suffix "png".
            dialog->setDirectory(folder.path());
            dialog->selectFile(c.typed);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides the public slot
        });
        EXPECT_EQ(services.saveDialog->askForPNGPath(QStringLiteral("vederirur-qr.png")), c.expected);
        EXPECT_EQ(seenFilters, QStringList{QStringLiteral("PNG image (*.png)")});
        EXPECT_EQ(seenSuffix, QStringLiteral("png"));
        // The proposed file is recorded before anything is typed, so every case, cancelled
        // included, sees the proposed name.
        ASSERT_EQ(proposed.size(), 1);
        EXPECT_TRUE(proposed.front().endsWith(QStringLiteral("/vederirur-qr.png")))
            << proposed.front().toStdString();
    }
}

TEST(StudioDesktopServices, WallClockIsTheSystemTime) {
    const StudioServices services = makeStudioDesktopServices();
    // The service's clock may differ from Date::now() by up to five seconds.
    EXPECT_NEAR(services.wallClock->now().secondsSince1970, VedeRirurCore::Date::now().secondsSince1970, 5.0);
}

// The application's own view model over the real desktop, its files in temporary XDG folders: on the
// offscreen platform both hotkeys are refused, and start-up still completes.
TEST(StudioDesktopServices, TheApplicationViewModelStartsOnTheDesktop) {
    QTemporaryDir folder;
    // The previous values are kept so that they can be restored after the view model is gone.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
    // A no-op mirror keeps the start-up log lines inside the logger instead of passing them on.
    VevoZov::VazeAppLogger::shared(QStringLiteral("VedeRirur"))
        ->setSystemLogMirror([](VevoZov::VazeLogLevel, const QString&) {});
    {
        // The inner scope destroys the view model before the environment is restored and the
        // folder is checked.
        ToolsStudioViewModel viewModel;
        EXPECT_FALSE(viewModel.launchAtLogin());
        EXPECT_EQ(viewModel.jsonIndentSpaces(), 2);
        const auto entries = viewModel.logger().recentEntries(1, VevoZov::VazeLogLevel::debug);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries.front().message.startsWith(QStringLiteral("VedeRirur initialized")));
        viewModel.pickColorFromScreen(false);
        QCoreApplication::processEvents();
    }
    // Handles events posted while the view model was being destroyed.
    QCoreApplication::processEvents();
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
    // Start-up with default settings writes no config file into the redirected folder.
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/config/VedeRirur/config.json")));
}
