/*
 * Tests the encoders view, which puts three tools behind a segmented picker. Base64 runs only on
 * button presses; the URL tool breaks an address into part pills and a list of query rows with
 * copy buttons; HTML entities encode and decode live. Each test writes inputs through the view
 * model or the widgets, waits for the view to settle, then checks widgets by object name, the view
 * model, the fake clipboard and the toast in English and Turkish. A derived fixture sends every
 * computation to the view's background workers and holds the first one with a latch. Later edits
 * and presses pile up behind it, and only the newest result may reach the screen.
 */
#include "tools/EncodersView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassElidedLabel.h"

#include "ToolWorkerLatch.h"
#include "WidgetTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassCopyRowList.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"
#include "widgets/StatusBadgePill.h"

#include "../StudioViewTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassCheckBox.h"
#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using VedeRirurTest::findControl;
using VevoZov::VazeButton;
using VevoZov::VazeLanguage;

namespace {

// English then Turkish, so loops over this array leave the view model in Turkish.
const VazeLanguage bothLanguages[] = {VazeLanguage::en, VazeLanguage::tr};

class EncodersViewTest : public VedeRirurTest::ToolViewTest<EncodersView> {
protected:
    void showMode(EncoderSubMode mode) {
        viewModel->setEncoderMode(mode);
        ASSERT_TRUE(waitSettled());
    }
    // After settling, posted layout requests are flushed so row geometry is current. The list
    // height checks and copy-button rectangles depend on that.
    void url(const QString& input) {
        viewModel->setUrlInput(input);
        ASSERT_TRUE(waitSettled());
        // Rows that changed lay out on the next turn, as before a paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // Each pill holds a QLabel named statPillValue with the part's value.
    QString pillValue(const char* name) {
        return findControl<QLabel>(control(name), "statPillValue")->text();
    }
    // Rows are read from the list's data as label and value pairs rather than from painted
    // widgets.
    std::vector<std::pair<QString, QString>> queryRows() {
        std::vector<std::pair<QString, QString>> rows;
        for (const GlassCopyRowList::Row& row : view->queryList()->rows())
            rows.emplace_back(row.label, row.value);
        return rows;
    }
    // The row is scrolled into view first, so the centre of its copy button lies inside the
    // viewport; far rows such as 9999 could not be clicked otherwise.
    void clickQueryRow(int row) {
        GlassCopyRowList* list = view->queryList();
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->copyButtonRect(row).center());
    }
};

// ---- Base64 ----

TEST_F(EncodersViewTest, Base64ChangesOnlyThroughItsButtons) {
    struct Case {
        const char* name;
        const char* input;
        bool urlSafe;
        const char* button;
        // The output after the press; null when the decode fails and the output stays.
        const char* output;
    };
    // The cases share one view, so a failing decode is checked against whatever the previous case
    // left in the output. The last case shows that encoding the same text that failed to decode
    // still works.
    const Case cases[] = {
        {"standard alphabet", "ş>şş", false, "encodeButton", "xZ8+xZ/Fnw=="},
        {"URL-safe encode", "ş>şş", true, "encodeButton", "xZ8-xZ_Fnw"},
        {"URL-safe decode", "xZ8-xZ_Fnw", true, "decodeButton", "ş>şş"},
        {"standard decode", "xZ8+xZ/Fnw==", false, "decodeButton", "ş>şş"},
        {"UTF-8 text", "Çöz → ok", false, "encodeButton", "w4fDtnog4oaSIG9r"},
        {"outside the alphabet", "@@@@", false, "decodeButton", nullptr},
        {"a byte that is not UTF-8", "/w==", false, "decodeButton", nullptr},
        {"recovered by encoding", "@@@@", false, "encodeButton", "QEBAQA=="},
    };
    viewModel->setEncoderMode(EncoderSubMode::base64);
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            // The output before this case; typing and toggling must leave it unchanged, and a
            // failed decode must keep it.
            const QString before = viewModel->base64Output();
            // Typing and toggling never change the output by themselves.
            GlassTextEditor* editor = view->base64Editor()->editor();
            editor->selectAll();
            editor->insertPlainText(QString::fromUtf8(c.input));
            // The toggle is clicked only when its state differs from the case, so each case gets
            // its flag whatever the previous case left.
            if (control<VevoZov::VazeGlassCheckBox>("urlSafeToggle")->isChecked() != c.urlSafe)
                VedeRirurTest::click(control("urlSafeToggle"));
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(viewModel->base64Input(), QString::fromUtf8(c.input));
            EXPECT_EQ(viewModel->base64URLSafe(), c.urlSafe);
            EXPECT_EQ(view->base64Output()->content(), before);

            VedeRirurTest::click(control(c.button));
            ASSERT_TRUE(waitSettled());
            StatusBadgePill* pill = view->base64ErrorPill();
            if (c.output) {
                EXPECT_EQ(view->base64Output()->content(), QString::fromUtf8(c.output));
                EXPECT_FALSE(pill->isVisible());
            } else {
                EXPECT_EQ(view->base64Output()->content(), before);
                EXPECT_TRUE(pill->isVisible());
                EXPECT_FALSE(pill->isSuccess());
                // The error text is the same English text in both languages.
                EXPECT_EQ(pill->textView()->text(), QStringLiteral("Invalid Base64 / Base64URL input."));
            }
        }
    }
}

TEST_F(EncodersViewTest, Base64CopyCopiesTheWholeLineExactly) {
    showMode(EncoderSubMode::base64);
    // Longer than a display chunk, so the panel shows it with display-only breaks.
    const QString input(3 * GlassTextRows::rowLength, u'x');
    viewModel->setBase64Input(input);
    VedeRirurTest::click(control("encodeButton"));
    ASSERT_TRUE(waitSettled());
    // The one long line wraps at the panel's width into rows that hold it all.
    GlassTextViewer* shown = view->base64Output()->view();
    EXPECT_TRUE(shown->wrapsAtWidth());
    EXPECT_GT(shown->rowCount(), 10);
    // The last display row ends at the output's full length, so the wrapped rows cover every
    // character.
    EXPECT_EQ(shown->rowRange(shown->rowCount() - 1).second, viewModel->base64Output().size());
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Copied to clipboard"},
                                                           {VazeLanguage::tr, "Panoya kopyalandı"}};
    for (const auto& [language, toast] : toasts) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        VedeRirurTest::click(view->base64Output()->copyButton());
        // The copy is the view model's whole output with no newline, though the panel shows it
        // broken into rows.
        EXPECT_EQ(desktop.clipboard->text, viewModel->base64Output());
        EXPECT_EQ(desktop.clipboard->text->size(), 4 * input.size() / 3);
        EXPECT_FALSE(desktop.clipboard->text->contains(u'\n'));
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(toast));
    }
}

// ---- URL and query ----

TEST_F(EncodersViewTest, URLBreakdownPillsAndQueryRows) {
    struct Case {
        const char* name;
        const char* input;
        // Scheme, Host, Port, Path, Hash; empty means no pill.
        const char* pills[5];
        std::vector<std::pair<QString, QString>> rows;
    };
    // Repeated keys stay as separate rows in order, a bare key gets an empty value, and a percent
    // escape in a value is decoded; without a query the list is empty.
    const Case cases[] = {
        {"repeated keys and a bare key",
         "https://example.org:8443/p/a?a=1&a=2&b#frag",
         {"https", "example.org", "8443", "/p/a", "#frag"},
         {{"a", "1"}, {"a", "2"}, {"b", ""}}},
        {"no port", "http://example.org/x?k=v%20w", {"http", "example.org", "", "/x", ""}, {{"k", "v w"}}},
        {"no query",
         "https://example.org/only/path#top",
         {"https", "example.org", "", "/only/path", "#top"},
         {}},
    };
    const char* pillNames[] = {"pillScheme", "pillHost", "pillPort", "pillPath", "pillHash"};
    showMode(EncoderSubMode::urlAndQuery);
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            url(QString::fromUtf8(c.input));
            EXPECT_TRUE(view->breakdownCard()->isVisible());
            for (int i = 0; i < 5; ++i) {
                SCOPED_TRACE(pillNames[i]);
                EXPECT_EQ(control(pillNames[i])->isVisible(), *c.pills[i] != 0);
                if (*c.pills[i]) {
                    EXPECT_EQ(pillValue(pillNames[i]), QString::fromUtf8(c.pills[i]));
                }
            }
            EXPECT_EQ(queryRows(), c.rows);
            // The heading carries the row count in parentheses in both languages.
            const QString count = QString::number(c.rows.size());
            EXPECT_EQ(control<QLabel>("queryHeading")->text(),
                      language == VazeLanguage::en ? QStringLiteral("QUERY PARAMETERS (") + count + u')'
                                                   : QStringLiteral("SORGU PARAMETRELERİ (") + count + u')');
            // The list and noQueryParameters are exclusive; the label's text is checked even while
            // it is hidden.
            EXPECT_EQ(view->queryList()->isVisible(), !c.rows.empty());
            auto* none = control<QLabel>("noQueryParameters");
            EXPECT_EQ(none->isVisible(), c.rows.empty());
            EXPECT_EQ(none->text(), language == VazeLanguage::en
                                        ? QStringLiteral("No query parameters found.")
                                        : QStringLiteral("Sorgu parametresi bulunamadı."));
        }
    }
}

TEST_F(EncodersViewTest, ARowCopiesItsValueAndToastsItsKey) {
    showMode(EncoderSubMode::urlAndQuery);
    url(QStringLiteral("https://example.org:8443/p/a?a=1&a=2&b#frag"));
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Copied 'a'"},
                                                           {VazeLanguage::tr, "'a' kopyalandı"}};
    for (const auto& [language, toast] : toasts) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        // Resetting the clipboard lets has_value() tell whether a click copied anything.
        desktop.clipboard->text.reset();
        // Row 1 is the second "a", whose value is 2; the toast quotes the key, not the value.
        clickQueryRow(1);
        EXPECT_EQ(desktop.clipboard->text, QStringLiteral("2"));
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(toast));
    }
    // Beside the button nothing is copied.
    desktop.clipboard->text.reset();
    GlassCopyRowList* list = view->queryList();
    // A click on row 2, left of its copy button by the button's width plus 40 pixels, must copy
    // nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->copyButtonRect(2).center() - QPoint(list->copyButtonRect(2).width() + 40, 0));
    EXPECT_FALSE(desktop.clipboard->text.has_value());
    // The bare key has no value: nothing is copied, and the toast says so.
    desktop.clipboard->text = QStringLiteral("before");
    clickQueryRow(2);
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("before"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Kopyalanacak bir şey yok"));
    EXPECT_TRUE(viewModel->toastIsError());
}

TEST_F(EncodersViewTest, EncodedAndDecodedRowsCopyTheWholeText) {
    showMode(EncoderSubMode::urlAndQuery);
    // 2000 trailing characters make the text long, and both copies must still carry all of it.
    const QString input = QStringLiteral("a b+c%2Fd ü&") + QString(2000, u'z');
    url(input);
    struct Case {
        const char* row;
        QString copied;
        const char* en;
        const char* tr;
    };
    // Encoding escapes the space, plus, percent, ü as UTF-8 and the ampersand; decoding turns the
    // plus into a space and %2F into a slash.
    const Case cases[] = {
        {"urlEncodedRow", QStringLiteral("a%20b%2Bc%252Fd%20%C3%BC%26") + QString(2000, u'z'),
         "Encoded URL copied", "Kodlu URL kopyalandı"},
        {"urlDecodedRow", QStringLiteral("a b c/d ü&") + QString(2000, u'z'), "Decoded URL copied",
         "Çözülmüş URL kopyalandı"},
    };
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            VedeRirurTest::click(
                findControl<GlassCopyRow>(view.get(), QString::fromLatin1(c.row))->copyButton());
            EXPECT_EQ(desktop.clipboard->text, c.copied);
            EXPECT_EQ(viewModel->toastMessage(),
                      QString::fromUtf8(language == VazeLanguage::en ? c.en : c.tr));
        }
    }
}

TEST_F(EncodersViewTest, AnUnparsableTextKeepsBothRowsAndShowsNoCard) {
    showMode(EncoderSubMode::urlAndQuery);
    url(QStringLiteral("https://example.org/?q=1"));
    EXPECT_TRUE(view->breakdownCard()->isVisible());
    // Text that is not an address hides the breakdown card but still fills both the encoded and
    // the decoded row.
    url(QStringLiteral("not a url <>"));
    EXPECT_FALSE(view->breakdownCard()->isVisible());
    EXPECT_TRUE(view->encodedRow()->isVisible());
    EXPECT_TRUE(view->decodedRow()->isVisible());
    EXPECT_EQ(view->encodedRow()->valueView()->fullText(), QStringLiteral("not%20a%20url%20%3C%3E"));
    EXPECT_EQ(view->decodedRow()->valueView()->fullText(), QStringLiteral("not a url <>"));
}

TEST_F(EncodersViewTest, TheQueryListGrowsWithItsRowsUpToTheVisibleHeight) {
    showMode(EncoderSubMode::urlAndQuery);
    url(QStringLiteral("https://example.org/?a=1&b=2&c=3"));
    GlassCopyRowList* list = view->queryList();
    // One row's pitch is its height plus the list's spacing; three rows fit with no scroll range.
    const int pitch = list->rowHeight() + GlassCopyRowList::rowSpacing;
    EXPECT_EQ(list->height(), 3 * pitch) << "every row shows";
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);

    QString many = QStringLiteral("https://example.org/?");
    // 10000 pairs, each followed by an ampersand; the view counts 10001 rows for them.
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("k%1=v%1&").arg(i);
    url(many);
    EXPECT_EQ(list->rows().size(), 10001);
    EXPECT_EQ(control<QLabel>("queryHeading")->text(), QStringLiteral("QUERY PARAMETERS (10001)"));
    // The list's rectangle in view coordinates must lie inside the view: it grows but stays within
    // the workspace.
    const QRect inView(list->mapTo(view.get(), QPoint()), list->size());
    EXPECT_TRUE(view->rect().contains(inView)) << "bounded by the workspace";
    EXPECT_GT(list->height(), 3 * pitch) << "takes the room there is";
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    // The last row is reachable and copies its own value.
    clickQueryRow(9999);
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("v9999"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Copied 'k9999'"));
}

// ---- HTML ----

TEST_F(EncodersViewTest, HTMLEncodesAndDecodesLive) {
    struct Case {
        const char* name;
        const char* input;
        const char* encoded;
        const char* decoded;
    };
    // The first case has no input, so it checks the seeded text before any edit; a null decoded
    // text means the decoded panel shows the input unchanged. Named and numeric references decode,
    // an unknown name stays, and the apostrophe encodes as a numeric reference.
    const Case cases[] = {
        {"the seeded button", nullptr,
         "&lt;button class=&quot;glass&quot; title=&quot;VedeRirur &amp; Friends&quot;&gt;5 &lt; 10 &amp; "
         "&quot;safe&quot;&lt;/button&gt;",
         nullptr},
        {"references", "&hellip;&copy;&#x41;&#66;", "&amp;hellip;&amp;copy;&amp;#x41;&amp;#66;", "…©AB"},
        {"unknown name", "&bogus; it's", "&amp;bogus; it&#39;s", "&bogus; it's"},
    };
    showMode(EncoderSubMode::htmlEntities);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.input) {
            viewModel->setHtmlInput(QString::fromUtf8(c.input));
            ASSERT_TRUE(waitSettled());
        }
        EXPECT_EQ(view->htmlEncoded()->content(), QString::fromUtf8(c.encoded));
        EXPECT_EQ(view->htmlDecoded()->content(),
                  c.decoded ? QString::fromUtf8(c.decoded) : viewModel->htmlInput());
    }
    // The copies read what the last case left in the editor.
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Copied to clipboard"},
                                                           {VazeLanguage::tr, "Panoya kopyalandı"}};
    for (const auto& [language, toast] : toasts) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        VedeRirurTest::click(view->htmlEncoded()->copyButton());
        EXPECT_EQ(desktop.clipboard->text, QStringLiteral("&amp;bogus; it&#39;s"));
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(toast));
        VedeRirurTest::click(view->htmlDecoded()->copyButton());
        EXPECT_EQ(desktop.clipboard->text, QStringLiteral("&bogus; it's"));
    }
}

// ---- The picker ----

TEST_F(EncodersViewTest, ThePickerSwitchesPagesAndKeepsEveryInput) {
    viewModel->setBase64Input(QStringLiteral("base64 text"));
    viewModel->setUrlInput(QStringLiteral("https://example.org/?x=1"));
    viewModel->setHtmlInput(QStringLiteral("<b>"));
    ASSERT_TRUE(waitSettled());
    GlassSegmentedPicker* picker = view->picker();
    const char* pages[] = {"base64Page", "urlPage", "htmlPage"};
    // The clicks end on index 0, so the view model is left in base64 mode, as checked after the
    // loop.
    for (const int index : {1, 2, 0, 2, 1, 0}) {
        SCOPED_TRACE(index);
        VedeRirurTest::click(picker->segment(index));
        ASSERT_TRUE(waitSettled());
        EXPECT_EQ(view->pages()->currentWidget()->objectName(), QString::fromLatin1(pages[index]));
        EXPECT_EQ(picker->currentIndex(), index);
    }
    EXPECT_EQ(viewModel->encoderMode(), EncoderSubMode::base64);
    EXPECT_EQ(view->base64Editor()->editor()->text(), QStringLiteral("base64 text"));
    EXPECT_EQ(view->urlEditor()->editor()->text(), QStringLiteral("https://example.org/?x=1"));
    EXPECT_EQ(view->htmlEditor()->editor()->text(), QStringLiteral("<b>"));

    // The Base64 label is the same in both languages; the other two translate.
    const QStringList labels[] = {{QStringLiteral("Base64 / Base64URL"), QStringLiteral("URL & Query Table"),
                                   QStringLiteral("HTML Entities")},
                                  {QStringLiteral("Base64 / Base64URL"),
                                   QStringLiteral("URL & Sorgu Tablosu"), QStringLiteral("HTML Varlıkları")}};
    for (int l = 0; l < 2; ++l) {
        viewModel->setLanguage(bothLanguages[l]);
        ASSERT_TRUE(waitSettled());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(picker->segment(i)->text(), labels[l][i]);
    }
}

TEST_F(EncodersViewTest, TextsRelabelInPlace) {
    struct Probe {
        const char* name;
        const char* en;
        const char* tr;
    };
    const Probe probes[] = {
        {"encodeButton", "Encode →", "Kodla →"},
        {"decodeButton", "Decode →", "Çöz →"},
        {"urlSafeToggle", "URL-Safe (RFC 4648 §5)", "URL-Safe (RFC 4648 §5)"},
    };
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (const Probe& probe : probes)
            EXPECT_EQ(control<QAbstractButton>(probe.name)->text(),
                      QString::fromUtf8(language == VazeLanguage::en ? probe.en : probe.tr))
                << probe.name;
        struct Caption {
            QWidget* panel;
            const char* en;
            const char* tr;
        };
        const Caption captions[] = {
            {view->base64Editor(), "INPUT", "GİRDİ"},
            {view->base64Output(), "OUTPUT", "ÇIKTI"},
            {view->urlEditor(), "URL OR TEXT", "URL VEYA METİN"},
            {view->htmlEditor(), "HTML / TEXT INPUT", "HTML / METİN GİRDİSİ"},
            {view->htmlEncoded(), "ENCODED HTML ENTITIES", "KODLANMIŞ HTML VARLIKLARI"},
            {view->htmlDecoded(), "DECODED TEXT", "ÇÖZÜLMÜŞ METİN"},
        };
        for (const Caption& caption : captions)
            EXPECT_EQ(findControl<QLabel>(caption.panel, QStringLiteral("caption"))->text(),
                      QString::fromUtf8(language == VazeLanguage::en ? caption.en : caption.tr));
        EXPECT_EQ(view->base64Output()->copyButton()->text(),
                  language == VazeLanguage::en ? QStringLiteral("Copy") : QStringLiteral("Kopyala"));
    }
}

TEST_F(EncodersViewTest, AHiddenSubToolIsComputedOnlyWhenShown) {
    showMode(EncoderSubMode::urlAndQuery);
    url(QStringLiteral("https://example.org/?old=1"));
    // With Base64 shown, the URL and HTML inputs change; neither panel recomputes until its page
    // is shown again.
    showMode(EncoderSubMode::base64);
    viewModel->setUrlInput(QStringLiteral("https://example.org/?new=2"));
    viewModel->setHtmlInput(QStringLiteral("<i>"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(view->encodedRow()->valueView()->fullText(),
              QStringLiteral("https%3A%2F%2Fexample.org%2F%3Fold%3D1"));
    EXPECT_NE(view->htmlEncoded()->content(), QStringLiteral("&lt;i&gt;"));
    showMode(EncoderSubMode::urlAndQuery);
    EXPECT_EQ(view->encodedRow()->valueView()->fullText(),
              QStringLiteral("https%3A%2F%2Fexample.org%2F%3Fnew%3D2"));
    EXPECT_EQ(queryRows(), (std::vector<std::pair<QString, QString>>{{"new", "2"}}));
    showMode(EncoderSubMode::htmlEntities);
    EXPECT_EQ(view->htmlEncoded()->content(), QStringLiteral("&lt;i&gt;"));
}

// ---- On the worker (threshold forced low, the first computation held by a latch) ----

class EncodersViewWorkerTest : public EncodersViewTest {
protected:
    // A threshold of zero sends every computation to the workers. Rows are recorded at each model
    // reset, after the first breakdown, so only later breakdowns are counted.
    void SetUp() override {
        EncodersViewTest::SetUp();
        view->setWorkerThreshold(0);
        showMode(EncoderSubMode::urlAndQuery);
        QObject::connect(view->queryList()->model(), &QAbstractItemModel::modelReset, view.get(),
                         [this] { shownBreakdowns.push_back(queryRows()); });
    }
    std::vector<std::vector<std::pair<QString, QString>>> shownBreakdowns;
};

TEST_F(EncodersViewWorkerTest, QuickEditsShowOnlyTheNewestBreakdown) {
    // The latch holds the worker's next computation until release() is called.
    ToolWorkerLatch latch(view->urlWorker());
    viewModel->setUrlInput(QStringLiteral("https://example.org/?first=1"));
    QCoreApplication::processEvents(); // the refresh hands it to the worker
    ASSERT_TRUE(latch.waitUntilHeld());
    // Two more edits arrive while the first computation is held; the refresh hands each to the
    // worker.
    viewModel->setUrlInput(QStringLiteral("https://example.org/?second=2"));
    QCoreApplication::processEvents();
    viewModel->setUrlInput(QStringLiteral("https://example.org/?third=3&x"));
    QCoreApplication::processEvents();
    latch.release();
    ASSERT_TRUE(waitSettled());
    // The worker must be idle before the recorded breakdowns are compared, so a late result cannot
    // slip in afterwards.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->urlWorker().isRunning(); }));
    QCoreApplication::processEvents();
    using Rows = std::vector<std::pair<QString, QString>>;
    // Only the newest breakdown ever reached the list: neither the held first one nor the second
    // replaced it on the way.
    EXPECT_EQ(shownBreakdowns, std::vector<Rows>{Rows({{"third", "3"}, {"x", ""}})});
    EXPECT_EQ(control<QLabel>("queryHeading")->text(), QStringLiteral("QUERY PARAMETERS (2)"));
}

TEST_F(EncodersViewWorkerTest, ARowCopyWhilePendingCopiesFromTheNewestBreakdown) {
    url(QStringLiteral("https://example.org/?a=old&b=old"));
    ToolWorkerLatch latch(view->urlWorker());
    viewModel->setUrlInput(QStringLiteral("https://example.org/?c=new&d=newer"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(latch.waitUntilHeld());
    // A click on row 1 while the new breakdown is still held copies nothing; after release the
    // clipboard gets row 1 of the new breakdown, so the click is resolved against the newest rows.
    clickQueryRow(1);
    EXPECT_FALSE(desktop.clipboard->text.has_value()) << "nothing copied before the result";
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
    EXPECT_EQ(*desktop.clipboard->text, QStringLiteral("newer"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Copied 'd'"));
}

// The Base64 buttons hand the work to the worker (the held computation runs on its thread while this one
// goes on); presses while it is held replace each other, and only the newest press's result shows.
TEST_F(EncodersViewWorkerTest, Base64PressesGoToTheWorkerAndTheNewestWins) {
    showMode(EncoderSubMode::base64);
    QStringList shown;
    // Every output change is recorded, to prove that none but the newest press's result was ever
    // published.
    QObject::connect(viewModel.get(), &ToolsStudioViewModel::base64OutputChanged, view.get(),
                     [this, &shown] { shown.append(viewModel->base64Output()); });
    const QString before = viewModel->base64Output();
    ToolWorkerLatch latch(view->base64Worker());
    viewModel->setBase64Input(QStringLiteral("first"));
    VedeRirurTest::click(control("encodeButton"));
    ASSERT_TRUE(latch.waitUntilHeld()) << "the press went to the worker";
    // While the press is held the output keeps its old value and the view does not count as
    // settled.
    EXPECT_EQ(viewModel->base64Output(), before);
    EXPECT_FALSE(view->isSettled());
    // A failing decode, then the newest press.
    viewModel->setBase64Input(QStringLiteral("@@@@"));
    VedeRirurTest::click(control("decodeButton"));
    viewModel->setBase64Input(QStringLiteral("bmV3ZXN0"));
    VedeRirurTest::click(control("decodeButton"));
    latch.release();
    ASSERT_TRUE(waitSettled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->base64Worker().isRunning(); }));
    QCoreApplication::processEvents();
    // The held encode and the failing decode published nothing; the output changed once, to the
    // last press's result.
    EXPECT_EQ(shown, QStringList{QStringLiteral("newest")});
    EXPECT_EQ(view->base64Output()->content(), QStringLiteral("newest"));
    EXPECT_FALSE(view->base64ErrorPill()->isVisible());
    // A failure that is the newest shows, keeping the output.
    viewModel->setBase64Input(QStringLiteral("@@@@"));
    VedeRirurTest::click(control("decodeButton"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(view->base64Output()->content(), QStringLiteral("newest"));
    EXPECT_TRUE(view->base64ErrorPill()->isVisible());
}

// Paste & Detect's decode takes the buttons' road: an encode still held on the worker is older than the
// detected decode, so it never lands over it.
TEST_F(EncodersViewWorkerTest, ADetectedDecodeWinsOverAnEncodeStillOnTheWorker) {
    showMode(EncoderSubMode::base64);
    QStringList shown;
    QObject::connect(viewModel.get(), &ToolsStudioViewModel::base64OutputChanged, view.get(),
                     [this, &shown] { shown.append(viewModel->base64Output()); });
    ToolWorkerLatch latch(view->base64Worker());
    viewModel->setBase64Input(QStringLiteral("an older input"));
    VedeRirurTest::click(control("encodeButton"));
    ASSERT_TRUE(latch.waitUntilHeld());
    // The fake clipboard holds Base64 text; detectClipboard(true) asks for a read and
    // answerReads() delivers it, which fills the Base64 input.
    desktop.clipboard->text = QStringLiteral("SGVsbG8sIFdvcmxkIQ==");
    viewModel->detectClipboard(true);
    desktop.clipboard->answerReads();
    ASSERT_EQ(viewModel->base64Input(), QStringLiteral("SGVsbG8sIFdvcmxkIQ=="));
    latch.release();
    ASSERT_TRUE(waitSettled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->base64Worker().isRunning(); }));
    QCoreApplication::processEvents();
    // Only the detected decode's result is published; the held encode, though it finishes later,
    // never lands.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Hello, World!")});
    EXPECT_EQ(view->base64Output()->content(), QStringLiteral("Hello, World!"));
}

// ---- Screenshots ----

// docs/screenshots/encoders-en.png and encoders-tr.png (URL & Query with the seeded address),
// encoders-base64-en.png and encoders-html-en.png: the studio window at its default size.
TEST_F(EncodersViewTest, Screenshots) {
    struct Shot {
        const char* name;
        VazeLanguage language;
        EncoderSubMode mode;
    };
    const Shot shots[] = {{"encoders-en", VazeLanguage::en, EncoderSubMode::urlAndQuery},
                          {"encoders-tr", VazeLanguage::tr, EncoderSubMode::urlAndQuery},
                          {"encoders-base64-en", VazeLanguage::en, EncoderSubMode::base64},
                          {"encoders-html-en", VazeLanguage::en, EncoderSubMode::htmlEntities}};
    // The fixture's view is destroyed before the loop; each shot is rendered from the view model
    // alone.
    view.reset();
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setEncoderMode(shot.mode);
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::encoders, QString::fromLatin1(shot.name));
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

TEST_F(EncodersViewTest, Base64EncodesPastedLineEndingsAsTheyAre) {
    showMode(EncoderSubMode::base64);
    // The text is pasted with a carriage return and a line feed; the encoded output shows both
    // bytes were kept.
    pasteOver(view->base64Editor()->editor(), QStringLiteral("a\r\nb"));
    VedeRirurTest::click(control("encodeButton"));
    ASSERT_TRUE(waitSettled());
    // printf 'a\r\nb' | base64
    EXPECT_EQ(view->base64Output()->content(), QStringLiteral("YQ0KYg=="));
}

} // namespace
