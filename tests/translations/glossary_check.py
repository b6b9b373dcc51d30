#!/usr/bin/env python3
"""Every text whose English names a glossary term uses that term's one
translation, in each language: a technician told to set the pulse time finds
a field of that name. The glossary is the table in CONTRIBUTING.md's
"Glossary" section; this reads it from there, so the two cannot differ.

usage: glossary_check.py CONTRIBUTING.md TRANSLATIONS_DIR
Prints each text that strays and exits 1; exits 0 when all agree."""

import glob
import os
import re
import sys
import xml.etree.ElementTree as ET


def glossary(contributing):
    """Rows of the table under '### Glossary': (pattern, zh_TW, zh_CN).
    The first column holds the English as `regex` in backticks."""
    rows = []
    in_section = False
    with open(contributing, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                in_section = line.strip() == "### Glossary"
                continue
            if not in_section or not line.startswith("|"):
                continue
            # A cell may hold "\\|" (a bar in a pattern, escaped for Markdown).
            cells = [c.strip().replace("\\|", "|")
                     for c in re.split(r"(?<!\\)\|", line.strip().strip("|"))]
            m = re.fullmatch(r"`(.+)`", cells[0]) if cells else None
            if m and len(cells) >= 3:
                rows.append((re.compile(m.group(1)), cells[1], cells[2]))
    return rows


def messages(path):
    """(context, source, translation) of every message of a .ts file."""
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            text = "".join(translation.itertext()) if translation is not None else ""
            yield name, message.findtext("source") or "", text


def main(contributing, directory):
    rows = glossary(contributing)
    if not rows:
        print(f"{contributing}: no glossary table found")
        return 1
    strays = 0
    for path in sorted(glob.glob(os.path.join(directory, "*.ts"))):
        lang = 1 if path.endswith("_zh_TW.ts") else 2 if path.endswith("_zh_CN.ts") else 0
        if not lang:
            continue
        for context, source, text in messages(path):
            for row in rows:
                term = row[lang]
                if row[0].search(source) and term not in text:
                    strays += 1
                    print(f"{os.path.basename(path)} [{context}] {source!r}\n"
                          f"    says {text!r}, without the glossary's {term!r} for /{row[0].pattern}/")
    print(f"{len(rows)} glossary terms; {strays} translation(s) stray from them")
    return 1 if strays else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
