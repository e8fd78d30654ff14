#!/usr/bin/env python3
"""Writes copies of monospaced fonts that draw every character as itself.

Code fonts join ">=", "==" or "<!--" into one drawn sign through contextual alternates and ligatures;
a developer's text must show the characters typed. Each copy keeps every glyph and every other feature
(so scripts that need shaping stay shaped), drops the lookups of those features, and takes a family name
of its own so it never stands in for the installed font.

usage: strip_font_ligatures.py OUT_DIR FAMILY FILE...
"""
import os
import sys

from fontTools.ttLib import TTFont

JOINING_FEATURES = {"calt", "liga", "dlig", "clig"}


def strip(source, out_dir, family):
    font = TTFont(source)
    for table in ("GSUB", "GPOS"):
        if table not in font:
            continue
        features = font[table].table.FeatureList
        if features is None:
            continue
        for record in features.FeatureRecord:
            if record.FeatureTag in JOINING_FEATURES:
                record.Feature.LookupListIndex = []
                record.Feature.LookupCount = 0
    # The typographic family ("JetBrains Mono"), not the style-linked one ("JetBrains Mono Thin").
    old_family = font["name"].getDebugName(16) or font["name"].getDebugName(1)
    old_compact = old_family.replace(" ", "")
    compact = family.replace(" ", "")
    for record in font["name"].names:
        if record.nameID in (1, 3, 4, 6, 16, 18, 21):
            text = record.toUnicode()
            text = text.replace(old_family, family).replace(old_compact, compact)
            record.string = text
    name = os.path.basename(source).replace(old_compact, compact)
    font.save(os.path.join(out_dir, name))


def main():
    out_dir, family, *sources = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    for source in sources:
        strip(source, out_dir, family)


if __name__ == "__main__":
    main()
