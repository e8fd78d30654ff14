#pragma once

#include "../KitTestSupport.h"

#include "feedback/DaziRovuziveService.h"
#include "localization/VazeLanguage.h"
#include "platform/VazeUserDefaults.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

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

// Files no screenshot may come from, in the folder: a FIFO without a writer and a 2 GB sparse file.
struct SpecialFiles {
    QString fifo;
    QString sparse;
};
inline SpecialFiles makeSpecialFiles(const QString& folder) {
    SpecialFiles files{folder + QStringLiteral("/pipe.png"), folder + QStringLiteral("/sparse.png")};
    EXPECT_EQ(::mkfifo(QFile::encodeName(files.fifo).constData(), 0600), 0);
    QFile sparse(files.sparse);
    EXPECT_TRUE(sparse.open(QIODevice::WriteOnly));
    EXPECT_TRUE(sparse.resize(2LL * 1024 * 1024 * 1024));
    return files;
}

} // namespace VevoZovTest
