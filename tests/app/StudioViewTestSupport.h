#pragma once

#include "ToolsStudioViewModel.h"
#include "viewmodel/StudioFakes.h"

#include "../kit/KitTestSupport.h"

#include <memory>

namespace VedeRirurTest {

// A studio view model over fake desktop services, in English, its settings file in the test's own folder.
class StudioViewTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        viewModel =
            std::make_unique<ToolsStudioViewModel>(desktop.services(path() / "config" / "config.json"));
        viewModel->setLanguage(VevoZov::VazeLanguage::en);
    }

    void TearDown() override {
        viewModel.reset();
        KitEnvironment::TearDown();
    }

    void setFavorites(std::vector<VedeRirurCore::ToolIdentifier> favorites) {
        VedeRirurCore::ToolsConfig config = viewModel->config();
        config.favoriteTools = std::move(favorites);
        viewModel->setConfig(config);
    }

    StudioFakes::Desktop desktop;
    std::unique_ptr<ToolsStudioViewModel> viewModel;
};

} // namespace VedeRirurTest
