/*
 * Tests the localization store from several sides. It covers the order of folders it searches for
 * language packs and how it chooses one file per folder, compressed before plain and pack form or
 * flat form. It covers the size limits and the checks that pass over FIFOs, folders and planted
 * files, and the fallbacks between languages. It also covers the per-language cache and what
 * empties it, the custom pack loaded by path, and concurrent use of the shared store. Most tests
 * write pack files under a temporary folder and build a new store, so no cache carries over
 * between them.
 */
#include "../KitTestSupport.h"

#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationPack.h"
#include "localization/VazeLocalizationStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace VevoZov;

namespace {

// Builds a QString from a UTF-8 literal, used for expected texts with non-ASCII letters.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Pack folders under a temporary folder: the bundle's "Localizations", Application Support's shared folder
// and its "Custom" subfolder, and any extra folder.
class VazeLocalizationStoreTest : public VevoZovTest::KitEnvironment {
protected:
    // Points the bundle layout at a bundle folder under the temporary folder before any store is
    // made, so the bundle's packs live in path()/bundle/Localizations.
    void SetUp() override {
        KitEnvironment::SetUp();
        std::filesystem::create_directories(path() / "bundle");
        // The second part of the layout, set to a source resources folder in
        // FolderListInPrecedenceOrder, stays empty here.
        VazeBundle::overrideLayout({toQ(path() / "bundle"), std::nullopt});
    }

    // Paths relative to the temporary folder, as write() takes them; the shared and custom folders
    // lie under data, the data home the expected lists in FolderListInPrecedenceOrder are built
    // from.
    std::string bundleFolder() const { return "bundle/Localizations"; }
    std::string sharedFolder() const { return "data/ZivurerOr/Localizations"; }
    std::string customFolder() const { return "data/ZivurerOr/Localizations/Custom"; }

    // Resolves an English text into German with no key and an empty Turkish text, the call most
    // cases below make.
    static QString de(VazeLocalizationStore& store, const char* en) {
        return store.resolve(std::nullopt, q(en), "", VazeLanguage::de);
    }
};

// Extra folders come first, with those registered later ahead of those given to the constructor,
// then the custom folder, the bundle's folder and the shared folder last.
TEST_F(VazeLocalizationStoreTest, FolderListInPrecedenceOrder) {
    VazeLocalizationStore store({"/extra/one", "/extra/two"});
    store.registerSearchDirectory("/extra/three");
    // Registering a folder already in the list adds no second entry and leaves it in its place
    // behind /extra/three.
    store.registerSearchDirectory("/extra/one");
    const QString data = QString::fromStdString(dataHome());
    EXPECT_EQ(
        store.packSearchDirectories(),
        (QStringList{"/extra/three", "/extra/one", "/extra/two", data + "/ZivurerOr/Localizations/Custom",
                     toQ(path() / "bundle/Localizations"), data + "/ZivurerOr/Localizations"}));
    // With no bundle folder but a source resources folder, the same store's list changes at once:
    // the resources' Localizations folder comes after the shared one; mid(3) skips the three extra
    // folders.
    VazeBundle::overrideLayout({std::nullopt, toQ(path() / "source/resources")});
    EXPECT_EQ(store.packSearchDirectories().mid(3),
              (QStringList{data + "/ZivurerOr/Localizations/Custom", data + "/ZivurerOr/Localizations",
                           toQ(path() / "source/resources/Localizations")}));
    // The static accessor gives the same custom folder that heads the built-in folders above.
    EXPECT_EQ(VazeLocalizationStore::customLanguagePacksDirectory(),
              data + "/ZivurerOr/Localizations/Custom");
}

// Resolves German texts through a compressed pack in the bundle: plain strings, texts whose number
// or words are filled into a template, and texts left in English.
TEST_F(VazeLocalizationStoreTest, GermanExamplesFromTheCompressedFixture) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    write(bundleFolder() + "/de.json.lzfse",
          VedeRirurTest::readFile(shared / "fixtures/lzfse/de-small.json.lzfse"));
    VazeLocalizationStore store;
    struct Case {
        const char* en;
        const char* expected;
    };
    // "Copied  items", with nothing between the words, stays English, so an empty slot does not
    // match a template; "Moved a to b to c" shows that "a" fills one slot and "b to c" the other.
    const Case cases[] = {
        {"Copy", "Kopieren"},
        {"Paste & Detect", "Einfügen & Erkennen"},
        {"Copied 12 items", "12 Elemente kopiert"},
        {"Copied  items", "Copied  items"},
        {"3 files", "3 Dateien"},
        {"Moved a to b to c", "b to c: a verschoben"},
        {"Not translated", "Not translated"},
    };
    for (const Case& c : cases) {
        // Names the English text in any failure, so the failing row of the table can be found.
        SCOPED_TRACE(c.en);
        EXPECT_EQ(de(store, c.en), q(c.expected));
    }
}

// Each case writes its own files and checks one German answer, showing which folder wins, which of
// a folder's two file names is read, and when a file counts as a pack form, a flat form or
// neither.
TEST_F(VazeLocalizationStoreTest, FolderPrecedenceAndFileChoice) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto fixtures = shared / "fixtures/lzfse";
    const std::string deSmallCompressed = VedeRirurTest::readFile(fixtures / "de-small.json.lzfse");
    struct File {
        std::string relative;
        std::string content;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        const char* en;
        const char* expected;
    };
    // A flat pack maps English texts straight to translations at the top level; the j delimiter is
    // needed because the text holds ")".
    const std::string flatCopy = R"j({"Copy": "Kopie (flach)"})j";
    // A text missing from a higher folder, or translated there as an empty string, is looked up in
    // lower folders; within one folder de.json.lzfse is tried first and de.json only when the
    // compressed file cannot be used, so a usable compressed pack hides every entry of the plain
    // one.
    const Case cases[] = {
        {"custom folder wins over the bundle",
         {{bundleFolder() + "/de.json", R"({"strings": {"Copy": "Bundle", "Only": "Nur im Bundle"}})"},
          {customFolder() + "/de.json", R"({"strings": {"Copy": "Custom"}})"}},
         "Copy",
         "Custom"},
        {"a text only in the bundle still resolves",
         {{bundleFolder() + "/de.json", R"({"strings": {"Copy": "Bundle", "Only": "Nur im Bundle"}})"},
          {customFolder() + "/de.json", R"({"strings": {"Copy": "Custom"}})"}},
         "Only",
         "Nur im Bundle"},
        {"the bundle wins over the shared folder",
         {{sharedFolder() + "/de.json", R"({"Copy": "Shared"})"},
          {bundleFolder() + "/de.json", R"({"Copy": "B"})"}},
         "Copy",
         "B"},
        {"an empty translation lets a lower folder answer",
         {{sharedFolder() + "/de.json", R"({"Copy": "Shared"})"},
          {customFolder() + "/de.json", R"({"Copy": ""})"}},
         "Copy",
         "Shared"},
        {"the compressed file is read before the plain one",
         {{bundleFolder() + "/de.json.lzfse", deSmallCompressed}, {bundleFolder() + "/de.json", flatCopy}},
         "Copy",
         "Kopieren"},
        {"a folder contributes one file only",
         {{bundleFolder() + "/de.json.lzfse", deSmallCompressed},
          {bundleFolder() + "/de.json", R"({"Only": "Nur flach"})"}},
         "Only",
         "Only"},
        {"undecompressable data falls back to the plain file",
         {{bundleFolder() + "/de.json.lzfse", VedeRirurTest::readFile(fixtures / "garbage.json.lzfse")},
          {bundleFolder() + "/de.json", flatCopy}},
         "Copy",
         "Kopie (flach)"},
        {"a truncated stream falls back to the plain file",
         {{bundleFolder() + "/de.json.lzfse", VedeRirurTest::readFile(fixtures / "truncated.json.lzfse")},
          {bundleFolder() + "/de.json", flatCopy}},
         "Copy",
         "Kopie (flach)"},
        {"compressed data that is not a pack falls back to the plain file",
         {{bundleFolder() + "/de.json.lzfse", VedeRirurTest::readFile(fixtures / "repetitive-1m.txt.lzfse")},
          {bundleFolder() + "/de.json", flatCopy}},
         "Copy",
         "Kopie (flach)"},
        {"a compressed flat pack",
         {{bundleFolder() + "/de.json.lzfse", VedeRirurTest::readFile(fixtures / "flat-tiny.json.lzfse")}},
         "a",
         "b"},
        {"a pack form with entries is never read as flat",
         {{bundleFolder() + "/de.json", R"({"strings": {"Copy": "Kopie"}, "Extra": "Zusatz"})"}},
         "Extra",
         "Extra"},
        {"a pack form without entries is read as flat",
         {{bundleFolder() + "/de.json", R"({"code": "de", "strings": {}})"}},
         "code",
         "code"},
        {"a pack form without entries whose flat reading works",
         {{bundleFolder() + "/de.json", R"({"code": "de", "Copy": "Flach"})"}},
         "Copy",
         "Flach"},
        {"a pack key of the wrong type makes it flat",
         {{bundleFolder() + "/de.json", R"({"code": "de", "isRTL": "no", "Copy": "Flach"})"}},
         "Copy",
         "Flach"},
        {"neither form: the folder's next name is tried",
         {{bundleFolder() + "/de.json.lzfse", "not compressed"},
          {sharedFolder() + "/de.json", R"({"Copy": "Shared"})"},
          {bundleFolder() + "/de.json", R"({"strings": {"Copy": 5}})"}},
         "Copy",
         "Shared"},
        {"keys compare after NFC normalisation",
         {{bundleFolder() + "/de.json", "{\"Cafe\\u0301\": \"Kaffee\"}"}},
         "Café",
         "Kaffee"},
        {"an array is no pack", {{bundleFolder() + "/de.json", R"(["Copy", "Kopie"])"}}, "Copy", "Copy"},
    };
    // In the "neither form" case the compressed file is not compressed data and the plain file's
    // pack form has a non-string entry, so the bundle folder gives nothing and the shared folder
    // answers; in the NFC case the file's key is e followed by a combining accent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pack locations are removed so an earlier case's files cannot answer this one, and a
        // new store per case starts with an empty cache.
        std::filesystem::remove_all(path() / "bundle/Localizations");
        std::filesystem::remove_all(path() / "data");
        for (const File& file : c.files)
            write(file.relative, file.content);
        VazeLocalizationStore store;
        EXPECT_EQ(de(store, c.en), q(c.expected));
    }
}

// A FIFO or a folder where a pack file is expected is passed over: opening a FIFO would block for good.
TEST_F(VazeLocalizationStoreTest, OnlyRegularFilesAreRead) {
    // The plain file is the only readable pack: the bundle's compressed name becomes a FIFO and
    // the custom folder's compressed name a folder, and both are tried before it.
    write(bundleFolder() + "/de.json", R"({"Copy": "Kopieren"})");
    const auto fifo = path() / bundleFolder() / "de.json.lzfse";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(path() / customFolder() / "de.json.lzfse");
    VazeLocalizationStore store;
    // The lookup still reaches the bundle's plain file, so neither the FIFO nor the folder stopped
    // or hung the search.
    EXPECT_EQ(de(store, "Copy"), "Kopieren");
    try {
        // Loaded by path as a custom pack, the FIFO is refused with a file-read error instead of
        // being opened.
        store.loadJSONPack(toQ(fifo));
        ADD_FAILURE() << "loaded";
    } catch (const VazeLocalizationError& error) {
        EXPECT_EQ(error.kind(), VazeLocalizationError::Kind::fileRead);
    }
}

// The shared pack's German text, with the bundle's folder given.
VEDERIRUR_TEST_CHILD(SharedPackInForce) {
    // Runs in a child process; args.at(0) is the bundle folder, and the exit code is 0 only when
    // German "Copy" resolves to the shared pack's "Kopieren".
    VevoZovTest::enterKitEnvironment(QString::fromStdString(args.at(0)));
    VazeLocalizationStore store;
    return store.resolve(std::nullopt, QStringLiteral("Copy"), "", VazeLanguage::de) == "Kopieren" ? 0 : 1;
}

// Planted files in the custom folder are passed over at once and leave the shared pack in force; nothing
// outside changes.
TEST_F(VazeLocalizationStoreTest, PlantedCustomPacksArePassedOver) {
    // The planted cases run under a user without root's rights, so the test is skipped where no
    // such user exists.
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    // A file outside the pack folders whose "Planted" text would show if a planted entry led the
    // store to it; it is read back after each case to check it is unchanged.
    const auto outside = write("outside.json", R"({"Copy": "Planted"})");
    write(sharedFolder() + "/de.json", R"({"Copy": "Kopieren"})");
    // Gives the unprivileged user the folders on the way to the custom folder, and the bundle, so
    // the child can reach them.
    for (const char* folder : {"", "data", "data/ZivurerOr", "data/ZivurerOr/Localizations", "bundle"})
        user.give(path() / folder);
    for (const auto& c : VedeRirurTest::plantCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh custom folder; a case the plant helper cannot set up here
        // is skipped.
        user.freshFolder(path() / customFolder());
        if (!VedeRirurTest::plant(c.plant, path() / customFolder() / "de.json", outside))
            continue;
        EXPECT_EQ(user.run("SharedPackInForce", {(path() / "bundle").string()}), 0);
        EXPECT_EQ(VedeRirurTest::readFile(outside), R"({"Copy": "Planted"})");
    }
}

// Over the pack size or with one translation over its length, a pack is passed over whole; at the limits
// it is read.
TEST_F(VazeLocalizationStoreTest, PacksOverTheirLimitsArePassedOver) {
    // The shared pack is the fallback: its "Kopieren" and "Einfügen" show when the custom pack is
    // passed over.
    write(sharedFolder() + "/de.json", R"({"Copy": "Kopieren", "Paste": "Einfügen"})");
    // Padded with spaces to `size` bytes.
    const auto pack = [](const QString& paste, qsizetype size) {
        std::string json =
            QJsonDocument(QJsonObject{{"Copy", "Angepasst"}, {"Paste", paste}}).toJson().toStdString();
        json.resize(std::max<std::size_t>(json.size(), static_cast<std::size_t>(size)), ' ');
        return json;
    };
    const struct {
        const char* name;
        std::string content;
        bool read;
    } cases[] = {
        {"a translation at the limit", pack(QString(vazeTranslationLengthLimit, u'x'), 0), true},
        {"a translation over the limit", pack(QString(vazeTranslationLengthLimit + 1, u'x'), 0), false},
        {"a key over the limit",
         R"({")" + std::string(vazeTranslationLengthLimit + 1, 'k') + R"(": "x", "Copy": "Angepasst"})",
         false},
        {"a file at the size limit", pack("x", vazeLanguagePackFileLimit), true},
        {"a file over the size limit", pack("x", vazeLanguagePackFileLimit + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same custom file and builds a new store, so no earlier read is
        // cached.
        write(customFolder() + "/de.json", c.content);
        VazeLocalizationStore store;
        // "Paste" is in both packs, except in the key case, so "Einfügen" shows exactly when the
        // custom pack was skipped whole rather than entry by entry.
        EXPECT_EQ(de(store, "Copy"), c.read ? "Angepasst" : "Kopieren");
        // Nothing of a pack passed over is taken.
        EXPECT_EQ(de(store, "Paste") == "Einfügen", !c.read);
    }
}

// Constructor folders keep their order, "one" ahead of "two"; a folder registered later goes ahead
// of both, and a text missing from higher folders still comes from a lower one, as "Open" from the
// bundle.
TEST_F(VazeLocalizationStoreTest, ExtraFoldersComeFirstNewestFirst) {
    write("one/de.json", R"j({"Copy": "Eins", "Save": "Sichern (eins)"})j");
    write("two/de.json", R"({"Copy": "Zwei"})");
    write(bundleFolder() + "/de.json", R"({"Copy": "Bundle", "Open": "Öffnen"})");
    VazeLocalizationStore store({toQ(path() / "one"), toQ(path() / "two")});
    EXPECT_EQ(de(store, "Copy"), "Eins");
    EXPECT_EQ(de(store, "Open"), q("Öffnen"));
    write("three/de.json", R"({"Copy": "Drei"})");
    // Registering on a store already used affects the next lookup: "Drei" replaces the "Eins" read
    // before, while "Save", missing from "three", still comes from "one".
    store.registerSearchDirectory(toQ(path() / "three"));
    EXPECT_EQ(de(store, "Copy"), "Drei");
    EXPECT_EQ(de(store, "Save"), "Sichern (eins)");
}

TEST_F(VazeLocalizationStoreTest, EnglishTurkishAndFallbacks) {
    write(bundleFolder() + "/pt-BR.json", R"({"Copy": "Copiar"})");
    write(bundleFolder() + "/zh-Hans.json", R"({"Copy": "复制"})");
    write(bundleFolder() + "/zh-Hant.json", R"({"Paste": "貼上"})");
    // Never opened: English and Turkish come from the call site.
    write(bundleFolder() + "/en.json", R"({"Copy": "Pack English"})");
    write(bundleFolder() + "/tr.json", R"({"Copy": "Pack Türkçe"})");
    VazeLocalizationStore store;
    struct Case {
        VazeLanguage language;
        const char* en;
        const char* tr;
        const char* expected;
    };
    // English returns the English text and Turkish the Turkish one, or English when that is empty;
    // a language without a pack falls back to English, never to Turkish; pt-PT uses the pt-BR pack
    // and zh-Hant borrows from zh-Hans, but not the other way round; an empty English text stays
    // empty.
    const Case cases[] = {
        {VazeLanguage::en, "Copy", "Kopyala", "Copy"}, {VazeLanguage::tr, "Copy", "Kopyala", "Kopyala"},
        {VazeLanguage::tr, "Copy", "", "Copy"},        {VazeLanguage::de, "Copy", "Kopyala", "Copy"},
        {VazeLanguage::ptPT, "Copy", "", "Copiar"},    {VazeLanguage::ptBR, "Copy", "", "Copiar"},
        {VazeLanguage::zhHant, "Copy", "", "复制"},    {VazeLanguage::zhHant, "Paste", "", "貼上"},
        {VazeLanguage::zhHans, "Paste", "", "Paste"},  {VazeLanguage::nb, "Copy", "Kopyala", "Copy"},
        {VazeLanguage::de, "", "Kopyala", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString() + " " + c.en);
        EXPECT_EQ(store.resolve(std::nullopt, q(c.en), q(c.tr), c.language), q(c.expected));
    }
}

TEST_F(VazeLocalizationStoreTest, CacheIsReadOncePerGeneration) {
    write(bundleFolder() + "/de.json", R"({"Copy": "Erste"})");
    VazeLocalizationStore store;
    // Reads the German packs now, so the rewrite below is not seen until the cache is emptied.
    store.preloadIfNeeded(VazeLanguage::de);
    write(bundleFolder() + "/de.json", R"({"Copy": "Zweite"})");
    EXPECT_EQ(de(store, "Copy"), "Erste") << "served from the cache";
    // Empties the cache, and the next lookup reads the rewritten file.
    store.reloadCatalogs();
    EXPECT_EQ(de(store, "Copy"), "Zweite");

    write(bundleFolder() + "/de.json", R"({"Copy": "Dritte"})");
    // Registering a folder, even one that does not exist, also empties the cache.
    store.registerSearchDirectory(toQ(path() / "nowhere"));
    EXPECT_EQ(de(store, "Copy"), "Dritte");
    write(bundleFolder() + "/de.json", R"({"Copy": "Vierte"})");
    store.registerSearchDirectory(toQ(path() / "nowhere"));
    EXPECT_EQ(de(store, "Copy"), "Vierte") << "registering again still empties the cache";
    // The twice-registered folder is still listed once.
    EXPECT_EQ(store.packSearchDirectories().count(toQ(path() / "nowhere")), 1);

    // A language without packs caches its emptiness too.
    EXPECT_EQ(store.resolve(std::nullopt, "Copy", "", VazeLanguage::fr), "Copy");
    write(bundleFolder() + "/fr.json", R"({"Copy": "Copier"})");
    EXPECT_EQ(store.resolve(std::nullopt, "Copy", "", VazeLanguage::fr), "Copy");
}

TEST_F(VazeLocalizationStoreTest, CustomOverrides) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    write(bundleFolder() + "/de.json", R"({"strings": {"Copy": "Kopieren", "copy.key": "Schlüssel"}})");
    VazeLocalizationStore store;
    const auto overrides =
        write("override.json", R"({"Copy": "Override", "Paste": "", "paste.key": "Key Paste"})");
    // Loads a flat pack by path as the custom pack; its entries come before the call-site texts
    // and the bundle in every language, English and Turkish included.
    store.loadJSONPack(toQ(overrides));
    for (VazeLanguage language : {VazeLanguage::en, VazeLanguage::tr, VazeLanguage::de}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        EXPECT_EQ(store.resolve(std::nullopt, "Copy", "Kopyala", language), "Override");
        // An empty override counts as missing: Turkish falls back to the call site's Turkish text,
        // the other languages to English.
        EXPECT_EQ(store.resolve(std::nullopt, "Paste", "Yapıştır", language),
                  language == VazeLanguage::tr ? q("Yapıştır") : q("Paste"));
    }
    // string() looks the key up first: "paste.key" comes from the custom pack and "copy.key" from
    // the bundle's German pack, in place of the English text given.
    EXPECT_EQ(store.string("paste.key", "Paste", "", VazeLanguage::en), "Key Paste");
    EXPECT_EQ(store.string("copy.key", "Something", "", VazeLanguage::de), q("Schlüssel"));

    struct Failure {
        const char* name;
        std::string content;
        VazeLocalizationError::Kind kind;
    };
    // Text that is not JSON, an array, and a pack form with a non-string entry fail decoding; a
    // name ending in .LZFSE, even in upper case, is read as compressed and fails decompression.
    const Failure failures[] = {
        {"bad.json", "{not json", VazeLocalizationError::Kind::decoding},
        {"array.json", "[1, 2]", VazeLocalizationError::Kind::decoding},
        {"numbers.json", R"({"strings": {"a": 1}})", VazeLocalizationError::Kind::decoding},
        {"bad.json.LZFSE", "garbage", VazeLocalizationError::Kind::decompression},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        try {
            store.loadJSONPack(toQ(write(f.name, f.content)));
            ADD_FAILURE() << "loaded";
        } catch (const VazeLocalizationError& error) {
            EXPECT_EQ(error.kind(), f.kind);
        }
        // A failed load leaves the custom pack loaded before it in force.
        EXPECT_EQ(store.resolve(std::nullopt, "Copy", "", VazeLanguage::en), "Override") << "kept";
    }
    EXPECT_THROW(store.loadJSONPack(toQ(path() / "missing.json")), VazeLocalizationError);

    // The pack form's strings serve as overrides; a compressed flat pack works as well.
    store.loadJSONPack(toQ(write("pack.json", R"({"code": "x", "strings": {"Copy": "Aus dem Pack"},
        "templates": {"Copied {0}": "T {0}"}})")));
    EXPECT_EQ(store.resolve(std::nullopt, "Copy", "", VazeLanguage::en), "Aus dem Pack");
    // The custom pack answers for French too, since it applies to any language.
    store.loadJSONPack(toQ(shared / "fixtures/lzfse/flat-tiny.json.lzfse"));
    EXPECT_EQ(store.resolve(std::nullopt, "a", "", VazeLanguage::fr), "b");
    EXPECT_EQ(store.resolve(std::nullopt, "Copy", "", VazeLanguage::en), "Copy") << "replaced as a whole";
    // Clearing the custom pack lets lookups fall back to packs and English again.
    store.clearCustomPack();
    EXPECT_EQ(store.resolve(std::nullopt, "a", "", VazeLanguage::fr), "a");
}

// The shared store under load from eight threads while the language and the cache keep changing.
TEST_F(VazeLocalizationStoreTest, VazeTextIsThreadSafe) {
    // German has a string and a template and French only a string, so "7 Elemente kopiert" shows
    // the template applied and an English French answer shows no German template leaked in.
    write(bundleFolder() + "/de.json", R"({"strings": {"Copy": "Kopieren"}, "templates": {"Copied {0} items":
        "{0} Elemente kopiert"}})");
    write(bundleFolder() + "/fr.json", R"({"Copy": "Copier"})");
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Each thread makes at least 200 rounds and goes on until the main thread has finished
            // its changes.
            for (int i = 0; !stop.load() || i < 200; ++i) {
                // Two of every three lookups name de or fr; the third follows the current
                // language, which the main thread keeps switching.
                const VazeLanguage language = (i + t) % 3 == 0   ? VazeLanguage(VazeLanguage::de)
                                              : (i + t) % 3 == 1 ? VazeLanguage(VazeLanguage::fr)
                                                                 : VazeLanguage::current();
                const QString copy = vazeText("Copy", "Kopyala", std::nullopt, language);
                const QString items = vazeText("Copied 7 items", "", std::nullopt, language);
                // An answer counts only if it fits the language actually used; Turkish checks just
                // the call-site text, and English accepts anything.
                const bool ok =
                    (language == VazeLanguage::de && copy == "Kopieren" && items == "7 Elemente kopiert") ||
                    (language == VazeLanguage::fr && copy == "Copier" && items == "Copied 7 items") ||
                    (language == VazeLanguage::tr && copy == "Kopyala") || language == VazeLanguage::en;
                if (!ok)
                    ++wrong;
            }
        });
    }
    // Each of the 30 rounds sets de or fr, empties the shared store's cache, then sets Turkish, so
    // lookups race with both reloads and language changes.
    for (int round = 0; round < 30; ++round) {
        VazeLanguage::setCurrent(round % 2 ? VazeLanguage::de : VazeLanguage::fr);
        VazeLocalizationStore::shared().reloadCatalogs();
        VazeLanguage::setCurrent(VazeLanguage::tr);
    }
    stop = true;
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
