#pragma once

#include "../KitTestSupport.h"

#include "feedback/DaziRovuziveService.h"
#include "localization/VazeLanguage.h"
#include "platform/VazeUserDefaults.h"

#include <QByteArray>

namespace VevoZovTest {

// A kit environment in which no base-URL override is configured and the language choice is the test's.
class FeedbackEnvironment : public KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        savedBaseURL_ = qgetenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        hadBaseURL_ = qEnvironmentVariableIsSet(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        qunsetenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        VevoZov::VazeUserDefaults::removeValue(VevoZov::DaziRovuziveService::baseURLDefaultsKey);
        VevoZov::VazeUserDefaults::removeValue(VevoZov::VazeLanguage::defaultsKey);
    }

    void TearDown() override {
        VevoZov::VazeUserDefaults::removeValue(VevoZov::DaziRovuziveService::baseURLDefaultsKey);
        VevoZov::VazeUserDefaults::removeValue(VevoZov::VazeLanguage::defaultsKey);
        if (hadBaseURL_)
            qputenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable, savedBaseURL_);
        else
            qunsetenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        KitEnvironment::TearDown();
    }

private:
    QByteArray savedBaseURL_;
    bool hadBaseURL_ = false;
};

} // namespace VevoZovTest
