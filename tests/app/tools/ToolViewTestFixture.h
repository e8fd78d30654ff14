#pragma once

#include "ToolsStudioViewModel.h"
#include "WidgetTestSupport.h"

#include "../../kit/KitTestSupport.h"
#include "../viewmodel/StudioFakes.h"

#include "localization/VazeLanguage.h"

#include <QString>
#include <QTest>

#include <memory>

// A tool view on a studio view model over the fakes, in English, shown at a workspace's size and settled.
template <typename View>
class ToolViewTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        viewModel =
            std::make_unique<ToolsStudioViewModel>(desktop.services(path() / "config" / "config.json"));
        viewModel->setLanguage(VevoZov::VazeLanguage::en);
        view = std::make_unique<View>(*viewModel);
        view->resize(1000, 720);
        view->show();
        ASSERT_TRUE(waitSettled());
    }

    void TearDown() override {
        view.reset();
        viewModel.reset();
        KitEnvironment::TearDown();
    }

    bool waitSettled() {
        return QTest::qWaitFor([this] { return view->isSettled(); }, 10000);
    }
    template <typename T = QWidget>
    T* control(const char* name) {
        return VedeRirurTest::findControl<T>(view.get(), QString::fromLatin1(name));
    }

    StudioFakes::Desktop desktop;
    std::unique_ptr<ToolsStudioViewModel> viewModel;
    std::unique_ptr<View> view;
};
