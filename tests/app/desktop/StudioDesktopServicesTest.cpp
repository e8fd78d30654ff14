/*
 * Tests the desktop implementations behind StudioServices and the save dialog. It covers clipboard
 * text, secret text and PNG writes as a reader sees them, and the file chooser with and without a
 * portal on a private session bus. It also checks the wall clock against Date::now and starts the
 * full ToolsStudioViewModel in temporary XDG folders. The dialog tests rely on askForPNGPath
 * running a modal loop: a zero-delay timer queued before the call inspects and closes the dialog
 * from inside that loop. PicturesFolder points the XDG Pictures directory at a temporary folder,
 * so the starting folder is known.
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
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../StudioViewTestSupport.h"
#include "PrivateSessionBus.h"
#include "base/Date.h"
#include "design/VazeDialogStyle.h"
#include "desktop/StudioDesktopServices.h"
#include "platform/VazeClipboardReader.h"
#include "viewmodel/ToolsStudioViewModel.h"

namespace {

// Encodes a solid square of the given side as PNG bytes, so the size can be checked after a round
// trip through the clipboard.
QByteArray pngOfSize(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The clipboard's text as the services' reader answers it, which is never inside the call.
std::optional<QString> readClipboard(StudioClipboard& clipboard) {
    std::optional<VevoZov::VazeClipboardText> read;
    clipboard.readText(VevoZov::VazeClipboardReader::unlimited, nullptr,
                       [&](VevoZov::VazeClipboardText answer) { read = std::move(answer); });
    EXPECT_FALSE(read.has_value()) << "answered inside the call";
    // Polls for up to 200 rounds of at most 10 ms of event processing, about two seconds. A reader
    // that never answers, or answers with anything but text (such as the PNG), gives nullopt.
    for (int i = 0; i < 200 && !read; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!read || read->kind != VevoZov::VazeClipboardText::Kind::text)
        return std::nullopt;
    return read->text;
}

} // namespace

TEST(StudioDesktopServices, ClipboardHoldsEitherTextOrOnePNGImage) {
    const StudioServices services = makeStudioDesktopServices();
    services.clipboard->writeText(QStringLiteral("#FFA95C"));
    EXPECT_EQ(readClipboard(*services.clipboard), QStringLiteral("#FFA95C"));

    services.clipboard->writePNG(pngOfSize(21));
    // Each write replaces the clipboard's contents: after writePNG no text can be read, and
    // image/png holding a 21 by 21 image is the only format.
    EXPECT_EQ(readClipboard(*services.clipboard), std::nullopt) << "the image replaces the text";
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
    EXPECT_EQ(readClipboard(*services.clipboard), QStringLiteral("s3cr3t-Ş"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("s3cr3t-Ş"));
    EXPECT_EQ(data->data(hint), QByteArrayLiteral("secret"));

    services.clipboard->writeText(QStringLiteral("plain"));
    // A plain write must leave no hint format behind.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(hint));
}

// The user's Pictures folder, as their XDG user directories name it, for the life of the object.
class PicturesFolder {
public:
    // Creates the folder and writes user-dirs.dirs under XDG_CONFIG_HOME, naming it as
    // XDG_PICTURES_DIR. If the file cannot be opened, the test fails but goes on.
    PicturesFolder() {
        QDir().mkpath(path());
        QFile dirs(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("user-dirs.dirs")));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"" + path().toUtf8() + "\"\n");
    }
    // Removes the file so later tests see no Pictures setting. The temporary root and the folder
    // go away with root_.
    ~PicturesFolder() {
        QFile::remove(
            QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("user-dirs.dirs")));
    }
    // A subfolder of the temporary root, so the path exists only while the object lives.
    QString path() const { return root_.filePath(QStringLiteral("Resimler")); }

private:
    QTemporaryDir root_;
};

// Without a portal, the studio's own dialog: it proposes the name, offers PNG only, adds the extension a
// typed name lacks, starts in the Pictures folder and then, for the run, in the folder saved to last.
TEST(StudioDesktopServices, WithoutAPortalTheDialogStartsInPicturesThenInTheLastFolder) {
    VedeRirurTest::PrivateSessionBus bus;
    if (!bus.isConnected())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    const PicturesFolder pictures;
    QTemporaryDir folder;
    VevoZov::VazeFileChooserOptions options;
    options.bus = bus.connection();
    const auto dialog = makeDesktopSaveDialog(options);
    struct Case {
        const char* name;
        QString typed; // nothing: the user cancels
        std::optional<QString> expected;
        QString startsIn;
    };
    // The cases run in order on one dialog. The first starts in Pictures and saves into folder, so
    // the next two start there; the cancelled case still checks where it started.
    const Case cases[] = {
        {"accepted as proposed", QStringLiteral("vederirur-qr.png"),
         folder.filePath(QStringLiteral("vederirur-qr.png")), pictures.path()},
        {"typed without extension", QStringLiteral("code"), folder.filePath(QStringLiteral("code.png")),
         folder.path()},
        {"cancelled", QString(), std::nullopt, folder.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList seenFilters;
        QString seenSuffix;
        QString startedIn;
        QStringList proposed;
        bool styled = false;
        // Queued before askForPNGPath, this runs once the dialog's modal loop starts. It records
        // what the dialog showed, then either rejects, or moves to folder, selects the typed name
        // and accepts.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            seenFilters = shown->nameFilters();
            seenSuffix = shown->defaultSuffix();
            startedIn = shown->directory().absolutePath();
            // Read before anything is changed, selectedFiles holds the proposed name, which every
            // case checks.
            proposed = shown->selectedFiles();
            styled = shown->styleSheet() == VevoZov::VazeDialogStyle::styleSheet();
            if (c.typed.isEmpty()) {
                shown->reject();
                return;
            }
            shown->setDirectory(folder.path());
            shown->selectFile(c.typed);
            static_cast<QDialog*>(shown)->accept(); // QFileDialog hides the public slot
        });
        // For the typed name code, the expected path is code.png: the dialog supplies the png
        // suffix.
        EXPECT_EQ(dialog->askForPNGPath(QStringLiteral("vederirur-qr.png")), c.expected);
        EXPECT_EQ(seenFilters, QStringList{QStringLiteral("PNG image (*.png)")});
        EXPECT_EQ(seenSuffix, QStringLiteral("png"));
        EXPECT_EQ(startedIn, QDir(c.startsIn).absolutePath());
        EXPECT_TRUE(styled) << "in the glass look";
        ASSERT_EQ(proposed.size(), 1);
        EXPECT_TRUE(proposed.front().endsWith(QStringLiteral("/vederirur-qr.png")))
            << proposed.front().toStdString();
    }
}

// The dialog's toolbar (back, forward, up, new folder, list, detail) shows its icons in the glass look: each
// button draws something an empty button does not. docs/screenshots/save-png-dialog.png (and @2x).
TEST(StudioDesktopServices, SaveDialogToolbarIconsScreenshot) {
    VedeRirurTest::PrivateSessionBus bus;
    if (!bus.isConnected())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    const PicturesFolder pictures;
    // Three empty files give the file list something to show in the screenshot.
    for (const char* name : {"qr-code.png", "palette.png", "screenshot.png"})
        QFile(QDir(pictures.path()).filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    VevoZov::VazeFileChooserOptions options;
    options.bus = bus.connection();
    const auto dialog = makeDesktopSaveDialog(options);
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        shown->resize(640, 420);
        // Flushes pending layout so the resized dialog's buttons have their final geometry before
        // they are grabbed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton",
                                 "listModeButton", "detailModeButton"}) {
            SCOPED_TRACE(name);
            auto* button = shown->findChild<QToolButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            const QIcon icon = button->icon();
            ASSERT_FALSE(icon.isNull());
            // Grabs each button with and without its icon, then restores the icon; identical
            // images would mean the icon draws nothing visible.
            const QImage withIcon = button->grab().toImage();
            button->setIcon(QIcon());
            const QImage without = button->grab().toImage();
            button->setIcon(icon);
            EXPECT_NE(withIcon, without) << "the icon is drawn";
        }
        // Renders at scale 1 and 2 and saves the images under save-png-dialog and its @2x name.
        for (const int scale : {1, 2})
            EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(VedeRirurTest::renderOnGround(shown, scale),
                                                           scale == 2 ? QStringLiteral("save-png-dialog@2x")
                                                                      : QStringLiteral("save-png-dialog")));
        shown->reject();
    });
    // The timer rejects the dialog, so the answer is nullopt.
    EXPECT_EQ(dialog->askForPNGPath(QStringLiteral("vederirur-qr.png")), std::nullopt);
}

// With a portal on the bus, the portal's file chooser is asked (modal, with the name, the folder and the
// PNG filter) and its answer is the path; the next request starts in that answer's folder.
TEST(StudioDesktopServices, APortalIsAskedAndItsAnswerUsed) {
    VedeRirurTest::PrivateSessionBus bus;
    if (!bus.isConnected())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    const PicturesFolder pictures;
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("Karekod.png"));
    QString first;
    // The fake portal starts in save mode with the path it will answer. It prints one line for
    // each request, describing what it was asked.
    QProcess& portal = bus.startHelper(QStringLiteral(VEDERIRUR_FAKE_SCREENSHOT_PORTAL),
                                       {QStringLiteral("save"), chosen}, &first);
    ASSERT_EQ(first, QStringLiteral("ready"));
    VevoZov::VazeFileChooserOptions options;
    options.bus = bus.connection();
    const auto dialog = makeDesktopSaveDialog(options);
    QTimer::singleShot(0,
                       [] { EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog of ours"; });
    EXPECT_EQ(dialog->askForPNGPath(QStringLiteral("vederirur-qr.png")), chosen);
    ASSERT_TRUE(portal.canReadLine() || portal.waitForReadyRead(5000));
    // The expected line holds the proposed name, the Pictures folder as the starting folder,
    // modal=true, and the PNG filter with its glob and MIME type.
    EXPECT_EQ(QString::fromUtf8(portal.readLine().trimmed()),
              QStringLiteral("save  vederirur-qr.png %1 modal=true PNG image 0:*.png 1:image/png")
                  .arg(pictures.path()));

    // The second request proposes another name and the portal again answers chosen. The request
    // must carry folder, where the first save went.
    EXPECT_EQ(dialog->askForPNGPath(QStringLiteral("again.png")), chosen);
    ASSERT_TRUE(portal.canReadLine() || portal.waitForReadyRead(5000));
    EXPECT_TRUE(
        QString::fromUtf8(portal.readLine()).contains(QStringLiteral(" again.png %1 ").arg(folder.path())))
        << "starts where the last save went";
}

TEST(StudioDesktopServices, WallClockIsTheSystemTime) {
    const StudioServices services = makeStudioDesktopServices();
    // Allows up to 5 seconds between the two readings.
    EXPECT_NEAR(services.wallClock->now().secondsSince1970, VedeRirurCore::Date::now().secondsSince1970, 5.0);
}

// The application's own view model over the real desktop, its files in temporary XDG folders: on the
// offscreen platform both hotkeys are refused, and start-up still completes.
TEST(StudioDesktopServices, TheApplicationViewModelStartsOnTheDesktop) {
    QTemporaryDir folder;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // Config and data files go to a temporary directory, and the previous values are restored at
    // the end of the test.
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
    // Replaces the system log mirror with one that discards, so start-up messages do not reach the
    // system log.
    VevoZov::VazeAppLogger::shared(QStringLiteral("VedeRirur"))
        ->setSystemLogMirror([](VevoZov::VazeLogLevel, const QString&) {});
    {
        // The inner block destroys the view model before the final check.
        ToolsStudioViewModel viewModel(makeStudioDesktopServices());
        EXPECT_FALSE(viewModel.launchAtLogin());
        EXPECT_EQ(viewModel.jsonIndentSpaces(), 2);
        // Asks for one recent entry at the debug level; it must be the initialization message.
        const auto entries = viewModel.logger().recentEntries(1, VevoZov::VazeLogLevel::debug);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries.front().message.startsWith(QStringLiteral("VedeRirur initialized")));
        // Starts a colour pick on the offscreen platform. processEvents lets its deferred work run
        // before the view model is destroyed.
        viewModel.pickColorFromScreen(false);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
    // Start-up and teardown must leave no config.json in the temporary config folder.
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/config/VedeRirur/config.json")));
}
