#pragma once

#include "WidgetTestSupport.h"

#include "../StudioViewTestSupport.h"

#include <QString>
#include <QTest>

#include <memory>

// A tool view on the studio view model over the fakes, shown at a workspace's size and settled.
template <typename View>
class ToolViewTest : public VedeRirurTest::StudioViewTest {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        view = std::make_unique<View>(*viewModel);
        view->resize(1000, 720);
        view->show();
        ASSERT_TRUE(waitSettled());
    }

    void TearDown() override {
        view.reset();
        StudioViewTest::TearDown();
    }

    bool waitSettled() {
        return QTest::qWaitFor([this] { return view->isSettled(); }, 10000);
    }
    template <typename T = QWidget>
    T* control(const char* name) {
        return VedeRirurTest::findControl<T>(view.get(), QString::fromLatin1(name));
    }

    std::unique_ptr<View> view;
};
