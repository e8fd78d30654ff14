#include "viewmodel/StudioFileRefusal.h"

#include "../../kit/KitTestSupport.h"
#include "TestSupport.h"

#include "localization/VazeLanguage.h"
#include "localization/VazeLanguageEnvironment.h"
#include "platform/VazeBundle.h"
#include "platform/VazeFileSystem.h"
#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

using VevoZov::VazeFileRefusal;
using VevoZov::VazeLanguage;

namespace {

// The studio over the packs of the source tree, as a development build finds them.
class StudioFileRefusalTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        const QString resources = QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string());
        VevoZov::VazeBundle::overrideLayout({resources, resources});
        resetSharedStore();
    }
};

const QString isolateStart(QChar(0x2068));
const QString isolateEnd(QChar(0x2069));

// Each reason the file layer gives, in Turkish and through a pack; a reason it does not know stays as given.
TEST_F(StudioFileRefusalTest, TheFileLayersReasonsAreTheStudiosWords) {
    using VevoZov::VazeFileSystem::errorText;
    const struct {
        QString detail;
        VazeLanguage language;
        QString expected;
    } cases[] = {
        {u"is held by another program"_qs, VazeLanguage::tr, u"başka bir program tarafından tutuluyor"_qs},
        {u"is not a regular file"_qs, VazeLanguage::tr, u"normal bir dosya değil"_qs},
        {u"could not be written"_qs, VazeLanguage::tr, u"yazılamadı"_qs},
        {u"is larger than the 1048576 bytes allowed"_qs, VazeLanguage::tr,
         u"izin verilen 1048576 bayttan büyük"_qs},
        {errorText(ENOSPC), VazeLanguage::tr, u"diskte yer kalmadı"_qs},
        {errorText(EFBIG), VazeLanguage::tr, u"dosya çok büyük"_qs},
        {errorText(EACCES), VazeLanguage::tr, u"izin verilmedi"_qs},
        {errorText(EROFS), VazeLanguage::tr, u"dosya sistemi salt okunur"_qs},
        {errorText(EDQUOT), VazeLanguage::tr, u"disk kotası doldu"_qs},
        {errorText(ENOSPC), VazeLanguage::en, u"no space is left on the disk"_qs},
        {u"is held by another program"_qs, VazeLanguage::de, u"wird von einem anderen Programm gehalten"_qs},
        {u"is larger than the 4096 bytes allowed"_qs, VazeLanguage::fr,
         u"dépasse les 4096 octets autorisés"_qs},
        {errorText(EROFS), VazeLanguage::ja, u"ファイルシステムが読み取り専用です"_qs},
        {u"is a link to nothing"_qs, VazeLanguage::tr, u"is a link to nothing"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail.toStdString() + " in " + c.language.rawValue().toStdString());
        EXPECT_EQ(studioFailureDetail(c.detail, c.language), c.expected);
    }
}

// A whole failure keeps its path, isolated, before the reason in the language: the kit quotes the path, the
// engines do not (and a path may hold ": " itself).
TEST_F(StudioFileRefusalTest, AFailuresPathIsIsolatedBeforeItsReason) {
    const QString space = VevoZov::VazeFileSystem::errorText(ENOSPC);
    const struct {
        QString failure;
        QString expected;
    } cases[] = {
        {u"\"/home/a/.config/ZivurerOr/VedeRirur.conf.lock\": is held by another program"_qs,
         isolateStart + u"/home/a/.config/ZivurerOr/VedeRirur.conf.lock"_qs + isolateEnd +
             u": başka bir program tarafından tutuluyor"_qs},
        {u"/home/a/odd: name/config.json: "_qs + space,
         isolateStart + u"/home/a/odd: name/config.json"_qs + isolateEnd + u": diskte yer kalmadı"_qs},
        {u"something else went wrong"_qs, u"something else went wrong"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        EXPECT_EQ(studioFailureReason(c.failure, VazeLanguage::tr), c.expected);
    }
}

// In a right-to-left language the paths and names inside the sentence are isolated; the text for the log and
// screen readers carries none of the marks.
TEST_F(StudioFileRefusalTest, PathsAndNamesAreIsolatedInTheDrawnTextOnly) {
    VazeFileRefusal refusal;
    refusal.reason = VazeFileRefusal::Reason::othersMayChange;
    refusal.path = u"/tmp/home/.config"_qs;
    refusal.group = u"staff"_qs;
    refusal.others = {u"bob"_qs};
    for (const VazeLanguage language : {VazeLanguage::ar, VazeLanguage::he, VazeLanguage::fa}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        const QString drawn = studioRefusalMessage(StudioKeptChoice::pin, refusal, language);
        for (const QString& name : {refusal.path, refusal.group, u"bob"_qs})
            EXPECT_TRUE(drawn.contains(isolateStart + name + isolateEnd)) << drawn.toStdString();
        const QString read = VevoZov::vazeWithoutDirectionMarks(drawn);
        EXPECT_FALSE(read.contains(isolateStart) || read.contains(isolateEnd)) << read.toStdString();
        EXPECT_TRUE(read.contains(refusal.path));
    }
}

// A defaults file over its size limit is refused with the limit named, in every language.
TEST_F(StudioFileRefusalTest, AnOversizedDefaultsFileNamesItsLimit) {
    const std::filesystem::path folder = path() / "config" / VevoZov::VazeUserDefaults::organizationName;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (QCoreApplication::applicationName().toStdString() + ".conf"))
        << "[General]\n"
        << std::string(VevoZov::VazeUserDefaults::maxFileBytes + 1, 'p') << '\n';
    ASSERT_EQ(VevoZov::VazeUserDefaults::string(VazeLanguage::defaultsKey), std::nullopt);
    const auto refusal = VevoZov::VazeUserDefaults::refusal();
    ASSERT_TRUE(refusal);
    const QString limit = QString::number(VevoZov::VazeUserDefaults::maxFileBytes);
    const QString en = studioRefusalMessage(StudioKeptChoice::storedLanguage, *refusal, VazeLanguage::en);
    EXPECT_TRUE(en.startsWith(u"Your language choice cannot be read: The studio cannot use"_qs))
        << en.toStdString();
    EXPECT_TRUE(en.endsWith(u": is larger than the "_qs + limit + u" bytes allowed"_qs)) << en.toStdString();
    const QString tr = studioRefusalMessage(StudioKeptChoice::storedLanguage, *refusal, VazeLanguage::tr);
    EXPECT_TRUE(tr.endsWith(u": izin verilen "_qs + limit + u" bayttan büyük"_qs)) << tr.toStdString();
}

} // namespace
