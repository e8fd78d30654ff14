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
#include <vector>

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

using FaultKind = VevoZov::VazeFileFault::Kind;

// Every fault of every file layer, each system error the studio names by its meaning and one it does not
// know: in Turkish and in every pack the studio's own words, never the English.
TEST_F(StudioFileRefusalTest, EveryFaultTheFileLayersGiveIsSaidInEveryLanguage) {
    std::vector<VevoZov::VazeFileFault> faults;
    for (const FaultKind kind : VevoZov::vazeFileFaultKinds)
        faults.push_back({kind, EACCES, 1048576});
    for (const int code : {ENOSPC, EFBIG, EPERM, EROFS, EDQUOT, EIO, ENOENT, ELOOP, ENOTDIR, EISDIR, EBUSY})
        faults.push_back({FaultKind::systemError, code});
    for (const auto& fault : faults) {
        const QString en = studioFaultText(fault, VazeLanguage::en);
        SCOPED_TRACE(en.toStdString());
        EXPECT_FALSE(en.isEmpty());
        for (const VazeLanguage language : VazeLanguage::allCases()) {
            if (language == VazeLanguage::en)
                continue;
            const QString said = studioFaultText(fault, language);
            EXPECT_NE(said, en) << "in " << language.rawValue().toStdString();
            EXPECT_FALSE(said.contains(u"{0}"_qs) || said.contains(u"{1}"_qs)) << said.toStdString();
        }
    }
}

// The words of a few, and a system error the studio has no words for, named by its number and the system's
// text rather than dropped.
TEST_F(StudioFileRefusalTest, AFaultIsSaidInTheStudiosWords) {
    using VevoZov::VazeFileSystem::errorText;
    const struct {
        VevoZov::VazeFileFault fault;
        VazeLanguage language;
        QString expected;
    } cases[] = {
        {{FaultKind::heldByAnotherProgram}, VazeLanguage::tr, u"başka bir program tarafından tutuluyor"_qs},
        {{FaultKind::tooLarge, 0, 1048576}, VazeLanguage::tr, u"izin verilen 1048576 bayttan büyük"_qs},
        {{FaultKind::systemError, ENOSPC}, VazeLanguage::en, u"no space is left on the disk"_qs},
        {{FaultKind::heldByAnotherProgram}, VazeLanguage::de, u"wird von einem anderen Programm gehalten"_qs},
        {{FaultKind::tooLarge, 0, 4096}, VazeLanguage::fr, u"dépasse les 4096 octets autorisés"_qs},
        {{FaultKind::systemError, EROFS}, VazeLanguage::ja, u"ファイルシステムが読み取り専用です"_qs},
        {{FaultKind::systemError, EBUSY},
         VazeLanguage::en,
         u"system error %1 (%2)"_qs.arg(EBUSY).arg(errorText(EBUSY))},
        {{FaultKind::cannotKeepAside, EPERM},
         VazeLanguage::tr,
         u"kenara alınamıyor: bu işleme izin verilmiyor"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(studioFaultText(c.fault, c.language), c.expected);
    }
}

// The engines' settings store gives its own codes: each becomes the kit's code with the same meaning, so the
// studio's words for it are those of the same fault told by the kit.
TEST_F(StudioFileRefusalTest, EveryFaultOfTheSettingsStoreIsTheKitsFaultOfTheSameMeaning) {
    for (const auto kind : VedeRirurCore::allOwnedFaultKinds) {
        const VedeRirurCore::OwnedFault fault{kind, EACCES, 1048576};
        SCOPED_TRACE(VedeRirurCore::ownedFaultText(fault));
        EXPECT_EQ(VevoZov::vazeFileFaultText(studioFileFault(fault)),
                  QString::fromStdString(VedeRirurCore::ownedFaultText(fault)));
    }
}

// A whole failure keeps its path, isolated, before the reason in the language (a path may hold ": " itself);
// one about no path is its reason alone.
TEST_F(StudioFileRefusalTest, AFailuresPathIsIsolatedBeforeItsReason) {
    const struct {
        VedeRirurCore::OwnedFailure failure;
        QString expected;
    } cases[] = {
        {{"/home/a/.config/VedeRirur/.config.json.lock", {VedeRirurCore::OwnedFault::Kind::notALockFile}},
         isolateStart + u"/home/a/.config/VedeRirur/.config.json.lock"_qs + isolateEnd +
             u": size ait bir kilit dosyası değil"_qs},
        {{"/home/a/odd: name/config.json", {VedeRirurCore::OwnedFault::Kind::systemError, ENOSPC}},
         isolateStart + u"/home/a/odd: name/config.json"_qs + isolateEnd + u": diskte yer kalmadı"_qs},
        {{{}, {VedeRirurCore::OwnedFault::Kind::colourNotFinite}}, u"bir renk sonlu bir sayı değil"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.text());
        EXPECT_EQ(studioFailureText(studioFileFailure(c.failure), VazeLanguage::tr), c.expected);
    }
}

// In a right-to-left language the paths and names inside the sentence are isolated, the group too where the
// user's own account is missing from the listing; the text for the log and screen readers carries none of the
// marks.
TEST_F(StudioFileRefusalTest, PathsAndNamesAreIsolatedInTheDrawnTextOnly) {
    VazeFileRefusal shared;
    shared.reason = VazeFileRefusal::Reason::othersMayChange;
    shared.path = u"/tmp/home/.config"_qs;
    shared.group = u"staff"_qs;
    shared.others = {u"bob"_qs};
    VazeFileRefusal unlisted = shared;
    unlisted.others = {};
    unlisted.userUnlisted = true;
    VazeFileRefusal unusable;
    unusable.path = u"/tmp/home/.config/VedeRirur"_qs;
    unusable.fault = {VevoZov::VazeFileFault::Kind::systemError, EPERM};
    const struct {
        const char* name;
        VazeFileRefusal refusal;
        QStringList names;
    } cases[] = {
        {"others named", shared, {shared.path, shared.group, u"bob"_qs}},
        {"the user unlisted", unlisted, {unlisted.path, unlisted.group}},
        {"a system error", unusable, {unusable.path}},
    };
    for (const auto& c : cases) {
        for (const VazeLanguage language : {VazeLanguage::ar, VazeLanguage::he, VazeLanguage::fa}) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            const QString drawn = studioRefusalMessage(StudioKeptChoice::pin, c.refusal, language);
            for (const QString& name : c.names)
                EXPECT_TRUE(drawn.contains(isolateStart + name + isolateEnd)) << drawn.toStdString();
            const QString read = VevoZov::vazeWithoutDirectionMarks(drawn);
            EXPECT_FALSE(read.contains(isolateStart) || read.contains(isolateEnd)) << read.toStdString();
            EXPECT_TRUE(read.contains(c.refusal.path));
        }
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
