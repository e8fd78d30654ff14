// The resident memory of the studio after big texts are replaced: 20 MB pasted into the inputs of six
// tools (their pages side by side, as the studio keeps them), then a tiny text pasted over each; and JSON
// Studio alone with 20 MB, Format In-Place, then {"a":1}. What may stay is what undo holds by design (the
// replaced texts, once each): the target is idle + 1.5 x their UTF-16 size. And one input given 20 MB ten
// times over: what stays is its text and what undo keeps within its budget.

#include "ViewBenchSupport.h"
#include "tools/EncodersView.h"
#include "tools/HashAndHMACView.h"
#include "tools/JSONStudioView.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/SQLFormatterView.h"
#include "tools/TextAndCaseView.h"
#include "tools/YAMLJSONConverterView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextBuffer.h"
#include "widgets/GlassTextEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace VedeRirurBench;

constexpr qsizetype twentyMB = 20 * 1000 * 1000;

QString linesOf(const QString& line) {
    return repeatedLines(line, twentyMB);
}

QString bigJSON() {
    QString json = QStringLiteral("[");
    json.reserve(twentyMB + 100);
    while (json.size() < twentyMB)
        json += QStringLiteral(R"({"id":1,"name":"Deep","ok":true,"tags":["a","b"]},)");
    json += QStringLiteral("{}]");
    return json;
}

// One tool page and its input editor.
struct Page {
    std::unique_ptr<ToolWorkspaceView> view;
    GlassTextEditor* input = nullptr;
};

template <typename View>
Page page(ToolsStudioViewModel& model, GlassCodeEditor* (View::*input)() const) {
    auto view = std::make_unique<View>(model);
    GlassTextEditor* editor = (view.get()->*input)()->editor();
    view->resize(940, 640);
    view->show();
    return {std::move(view), editor};
}

// Pastes the text over the whole input, as Ctrl+A, Ctrl+V do, and waits until the page shows it.
void pasteOver(BenchStudio& studio, const Page& page, const QString& text) {
    studio.desktop->text = text;
    page.input->selectAll();
    page.input->paste();
    settleFirst([&page, size = text.size()] {
        return page.input->text().size() == size && !page.input->isIndexing() && page.view->isSettled();
    });
}

// Once the workers are done and have rested (they keep memory warm while the user types on), and the freed
// memory had its turn to go back.
double settledResidentMB() {
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 2 * LatestOnlyWorker::restMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    for (int i = 0; i < 5; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return residentBytes("VmRSS") / 1e6;
}

// What undo may keep of replaced texts over all editors, in MB.
double undoBudgetMB() {
    return static_cast<double>(GlassTextBuffer::historyBudget) * 2 / 1e6;
}

void report(benchmark::State& state, double idleMB, double bigMB, double afterMB, double undoHeldMB) {
    const double allowedMB = idleMB + 1.5 * undoHeldMB;
    // What the heaps hold for their users, and what they keep free without handing it back.
    const struct mallinfo2 heaps = mallinfo2();
    state.counters["heap_in_use_MB"] = static_cast<double>(heaps.uordblks + heaps.hblkhd) / 1e6;
    state.counters["heap_free_kept_MB"] = static_cast<double>(heaps.fordblks) / 1e6;
    state.counters["idle_MB"] = idleMB;
    state.counters["with_big_texts_MB"] = bigMB;
    state.counters["after_tiny_texts_MB"] = afterMB;
    state.counters["undo_holds_MB"] = undoHeldMB;
    state.counters["allowed_MB"] = allowedMB;
    state.SetLabel(std::string("after <= idle + 1.5 x undo: ") + (afterMB <= allowedMB ? "met" : "MISSED"));
}

// 20 MB into each of six tools, then a tiny text into each.
void BM_StudioMemory_SixToolsReplaced(benchmark::State& state) {
    application();
    for (auto _ : state) {
        BenchStudio studio;
        ToolsStudioViewModel& model = *studio.viewModel;
        std::vector<Page> pages;
        pages.push_back(page<JSONStudioView>(model, &JSONStudioView::editor));
        pages.push_back(page<YAMLJSONConverterView>(model, &YAMLJSONConverterView::jsonEditor));
        pages.push_back(page<SQLFormatterView>(model, &SQLFormatterView::editor));
        pages.push_back(page<TextAndCaseView>(model, &TextAndCaseView::editor));
        pages.push_back(page<EncodersView>(model, &EncodersView::base64Editor));
        pages.push_back(page<HashAndHMACView>(model, &HashAndHMACView::editor));
        for (const Page& p : pages)
            settleFirst([&p] { return p.view->isSettled(); });
        const double idleMB = settledResidentMB();
        const QString json = bigJSON();
        const QString sql =
            linesOf(QStringLiteral("SELECT o.id, o.total FROM orders o WHERE o.status = 'paid';"));
        const QString prose = linesOf(QStringLiteral("The quick brown fox jumps over the lazy dog, again."));
        const QString* texts[] = {&json, &json, &sql, &prose, &prose, &prose};
        double undoHeldMB = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pasteOver(studio, pages[i], *texts[i]);
            undoHeldMB += static_cast<double>(texts[i]->size()) * 2 / 1e6;
        }
        const double bigMB = settledResidentMB();
        for (const Page& p : pages)
            pasteOver(studio, p, QStringLiteral("{\"a\":1}"));
        studio.desktop->text.reset();
        const double afterMB = settledResidentMB();
        report(state, idleMB, bigMB, afterMB, undoHeldMB);
    }
}
BENCHMARK(BM_StudioMemory_SixToolsReplaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// JSON Studio alone: 20 MB pasted, Format In-Place, then {"a":1} pasted over it. Undo holds the pasted
// and the formatted text.
void BM_StudioMemory_JSONFormattedInPlaceReplaced(benchmark::State& state) {
    application();
    for (auto _ : state) {
        BenchStudio studio;
        Page json = page<JSONStudioView>(*studio.viewModel, &JSONStudioView::editor);
        settleFirst([&json] { return json.view->isSettled(); });
        const double idleMB = settledResidentMB();
        const QString text = bigJSON();
        pasteOver(studio, json, text);
        json.view->findChild<QAbstractButton*>(QStringLiteral("formatInPlaceButton"))->click();
        settleFirst([&] {
            return json.input->text().size() != text.size() && !json.input->isIndexing() &&
                   json.view->isSettled();
        });
        const double undoHeldMB = static_cast<double>(text.size() + json.input->text().size()) * 2 / 1e6;
        const double bigMB = settledResidentMB();
        pasteOver(studio, json, QStringLiteral("{\"a\":1}"));
        studio.desktop->text.reset();
        const double afterMB = settledResidentMB();
        report(state, idleMB, bigMB, afterMB, undoHeldMB);
    }
}
BENCHMARK(BM_StudioMemory_JSONFormattedInPlaceReplaced)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The Hash & HMAC message given 20 MB ten times, each pasted over the one before (a text of its own each
// time, as the clipboard hands over): the resident memory after the second and after the tenth paste, and
// what undo holds then against its budget. The target: no growth from the second paste on, and the tenth
// within idle + 1.5 x (the text, its spare copy and undo's budget).
void BM_StudioMemory_TenPastesOverOneInput(benchmark::State& state) {
    application();
    for (auto _ : state) {
        BenchStudio studio;
        Page hash = page<HashAndHMACView>(*studio.viewModel, &HashAndHMACView::editor);
        settleFirst([&hash] { return hash.view->isSettled(); });
        const double idleMB = settledResidentMB();
        const QString prose = linesOf(QStringLiteral("The quick brown fox jumps over the lazy dog, again."));
        double secondMB = 0;
        for (int round = 0; round < 10; ++round) {
            QString text(prose.constData(), prose.size());
            text[0] = QChar(u'0' + round);
            pasteOver(studio, hash, text);
            studio.desktop->text.reset();
            if (round == 1)
                secondMB = settledResidentMB();
        }
        const double tenthMB = settledResidentMB();
        const double undoHeldMB = static_cast<double>(GlassTextBuffer::heldByHistory()) * 2 / 1e6;
        const double textMB = static_cast<double>(prose.size()) * 2 / 1e6;
        const double allowedMB = idleMB + 1.5 * (2 * textMB + undoBudgetMB());
        state.counters["idle_MB"] = idleMB;
        state.counters["after_2_pastes_MB"] = secondMB;
        state.counters["after_10_pastes_MB"] = tenthMB;
        state.counters["growth_per_paste_MB"] = (tenthMB - secondMB) / 8;
        state.counters["undo_holds_MB"] = undoHeldMB;
        state.counters["undo_budget_MB"] = undoBudgetMB();
        state.counters["allowed_MB"] = allowedMB;
        state.SetLabel(std::string("after 10 <= idle + 1.5 x (text, spare, undo budget): ") +
                       (tenthMB <= allowedMB && undoHeldMB <= undoBudgetMB() ? "met" : "MISSED"));
    }
}
BENCHMARK(BM_StudioMemory_TenPastesOverOneInput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
