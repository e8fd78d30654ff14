#!/usr/bin/env python3
"""The text collector over small sources: each way the code pairs English with Turkish, and what it must
not take for a text."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

COLLECTOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "collect_texts.py")

SOURCE = r'''
#include "x.h"
// vazeText("Not a call", "in a comment")
struct Row {
    const char* objectName;
    const char16_t* en;
    const char16_t* tr;
    std::function<void()> Owner::*callback;
};
struct Chip {
    const char16_t* titleEN;
    const char16_t* titleTR;
    const QColor& (*tint)();
    const char16_t* helpEN;
    const char16_t* helpTR;
};
const Chip chips[] = {{u"Thaw Apps", u"Donukları Uyandır", tint, u"Resume frozen apps", u"Uyandır"}};
struct Phrases {
    std::string english;
    std::string turkish;
};
struct Plain {
    const char* label;
    const char* objectName;
};
constexpr Row rows[] = {
    {"undoButton", u"Undo", u"Geri Al", nullptr},
    {"redoButton", u"Redo", u"Yinele", nullptr},
};
constexpr Plain plain[] = {{"MD5", "md5Row"}};
Phrases relative(int n) {
    if (n < 5)
        return {"Just now", "\xC5\x9Eimdi"};
    return {"later", "sonra"};
}
QString View::text(const QString& en, const QString& tr) const { return vazeText(en, tr, std::nullopt, l); }
void View::refresh() {
    label->setText(text(QStringLiteral("Sort Keys"), QStringLiteral("Anahtarlar\u0131 S\u0131rala")));
    toast(QStringLiteral("Copied '") + name + u'\'', u'\'' + name + QStringLiteral("' kopyaland\u0131"));
    show(vazeText(QStringLiteral("Loaded %1 into %2").arg(a, b), QStringLiteral("%1 → %2").arg(a, b), k, l));
    badge(ok ? text(QStringLiteral("Valid"), QStringLiteral("Ge\u00e7erli")) : text("Invalid", "Ge\u00e7ersiz"));
    setObjectName(QStringLiteral("notAText"));
    text(QStringLiteral("0-9"), QStringLiteral("0-9"));
}
void describe(Summary& summary, std::vector<std::string>& en, std::vector<std::string>& tr) {
    summary.descriptionEN = "Every " + rest + " minutes";
    summary.descriptionTR = "Her " + rest + " dakikada bir";
    en.push_back("past hour " + hour);
    tr.push_back("saat " + hour + " diliminde");
}
const char* unit = "in {0} hours";
Unit units[] = {{"in {0} hour", "{0} saat sonra"}};
'''

HEADER = r'''
struct Summary {
    std::string descriptionEN;
    std::string descriptionTR;
};
struct Unit {
    const char* futureEN;
    const char* futureTR;
};
class View {
    QString text(const QString& en, const QString& tr) const;
    void toast(const QString& en, const QString& tr);
};
'''


class CollectTextsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "app"))
            with open(os.path.join(root, "app", "x.cpp"), "w", encoding="utf-8") as f:
                f.write(SOURCE)
            with open(os.path.join(root, "app", "x.h"), "w", encoding="utf-8") as f:
                f.write(HEADER)
            out = os.path.join(root, "catalog.json")
            subprocess.run([sys.executable, COLLECTOR, "--root", root, "--out", out], check=True)
            with open(out, encoding="utf-8") as f:
                catalog = json.load(f)
        cls.texts = {entry["en"]: entry["tr"] for entry in catalog["texts"]}
        cls.templates = {entry["en"]: entry["tr"] for entry in catalog["templates"]}

    def test_pairs_written_at_call_sites_and_in_tables(self):
        cases = {
            "Sort Keys": "Anahtarları Sırala",  # a helper declared with (en, tr)
            "Undo": "Geri Al",  # a table of a struct whose fields are (en, tr), past a callback field
            "Redo": "Yinele",
            "Resume frozen apps": "Uyandır",  # a table whose struct has a pointer-to-function field
            "Just now": "Şimdi",  # return {..} of a function returning a struct of (english, turkish)
            "Valid": "Geçerli",  # both branches of a conditional
            "Invalid": "Geçersiz",
        }
        for english, turkish in cases.items():
            with self.subTest(english=english):
                self.assertEqual(self.texts.get(english), [turkish])

    def test_values_become_numbered_placeholders(self):
        cases = {
            "Copied '{0}'": "'{0}' kopyalandı",  # concatenation, character literals included
            "Loaded {0} into {1}": "{0} → {1}",  # %n markers of .arg calls
            "Every {0} minutes": "Her {0} dakikada bir",  # <x>EN / <x>TR assignments
            "past hour {0}": "saat {0} diliminde",  # en.push_back / tr.push_back
            "in {0} hour": "{0} saat sonra",  # a literal that already holds {0}
        }
        for english, turkish in cases.items():
            with self.subTest(english=english):
                self.assertEqual(self.templates.get(english), [turkish])

    def test_what_is_not_a_text(self):
        everything = set(self.texts) | set(self.templates)
        for english in ("Not a call", "notAText", "0-9", "MD5", "in {0} hours", "undoButton"):
            with self.subTest(english=english):
                self.assertNotIn(english, everything)


if __name__ == "__main__":
    unittest.main()
