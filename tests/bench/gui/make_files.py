#!/usr/bin/env python3
"""Writes the GUI benchmark's files into a folder: language files of 100k and 1M
entries (open-100k.tr, open-1M.tr) with gettext files of the same texts beside
them (.po), and a pair for merging 100k entries into 100k: merge-base.tr (every
fifth translation empty, the first row's too) and merge-in.tr (half the same
master texts, all translated, and half new ones)."""
import os
import random
import sys

WORDS = ["Open", "file", "Save", "the", "Größe", "Übersetzung", "%s", "%d", "value", "Fenster",
         "item", "Ελληνικά", "кнопка", "menu", "edit", "window", "close", "print"]


def sentence(rnd, i):
    return " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(1, 12))) + " " + str(i)


def entries(count, seed, first=0, empty_every=5):
    rnd = random.Random(seed)
    for i in range(first, first + count):
        master = sentence(rnd, i)
        translation = "" if empty_every and (i % empty_every == 0) else sentence(rnd, i)
        yield master, translation


def write_tr(path, rows):
    with open(path, "w", encoding="utf-8") as f:
        f.write('LANGUAGE "DE-DE UTF-8";\n')
        for master, translation in rows:
            f.write(f'"{master}",\n\t"{translation}";\n\n')


def write_po(path, rows):
    with open(path, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for master, translation in rows:
            f.write(f'msgid "{master}"\nmsgstr "{translation}"\n\n')


def main():
    folder = sys.argv[1]
    for name, count in (("100k", 100_000), ("1M", 1_000_000)):
        rows = list(entries(count, 7))
        write_tr(os.path.join(folder, f"open-{name}.tr"), rows)
        write_po(os.path.join(folder, f"open-{name}.po"), rows)
    write_tr(os.path.join(folder, "merge-base.tr"), entries(100_000, 11))
    same = [(m, t or "Übersetzt " + str(i)) for i, (m, t) in enumerate(entries(50_000, 11))]
    write_tr(os.path.join(folder, "merge-in.tr"), same + list(entries(50_000, 13, first=100_000, empty_every=0)))


main()
