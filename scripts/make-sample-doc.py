#!/usr/bin/env python3
"""Writes a plain-XML Memora document for trying the lesson view and for the
view benchmarks: N lessons (named from --names, then "Lesson k") with M
entries each, spread over the five levels with varied test statistics.

    scripts/make-sample-doc.py OUT.mrm --lessons 3 --entries 40 --names "Verbs & <Tricky>" "日本語の動詞" "한국어 단어"
"""
import argparse
import random
import time
from xml.sax.saxutils import escape, quoteattr

HEADER = ('<MemorA><Header><ver>#Memora file format v2.0</ver><Name>{name}</Name>'
          '<AttrName N1="Entry" N2="Reading" N3="Translation" N4="Comment"/>'
          '<AttrLang L1="English" L2="English" L3="English" L4="English"/>'
          '<CurrentColorMode CM="{mode}"/></Header>')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--lessons", type=int, default=3)
    ap.add_argument("--entries", type=int, default=40, help="entries per lesson")
    ap.add_argument("--names", nargs="*", default=[])
    ap.add_argument("--mode", type=int, default=1, help="stored colour mode index")
    ap.add_argument("--seed", type=int, default=7)
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    now = int(time.time())
    parts = [HEADER.format(name="sample", mode=a.mode)]
    ident = 0
    for k in range(a.lessons):
        name = a.names[k] if k < len(a.names) else "Lesson %d" % (k + 1)
        parts.append("<Lesson><Name>%s</Name>" % escape(name))
        levels = {lv: [] for lv in range(1, 6)}
        for i in range(a.entries):
            ident += 1
            lv = rnd.choice([1, 1, 2, 3, 3, 3, 4, 5])
            tested = rnd.random() < 0.8
            tim = now - rnd.randint(0, 120) * 86400 if tested else 0
            kno = rnd.randint(0, 12) if tested else 0
            unk = rnd.randint(0, 6) if tested else 0
            levels[lv].append('<Card A1=%s A2="" A3=%s A4="" TIM="%d" KNO="%d" UNK="%d" ID="%d"/>' % (
                quoteattr("word %d" % ident), quoteattr("meaning %d" % ident), tim, kno, unk, ident))
        for lv in range(1, 6):
            parts.append("<Level%d>%s</Level%d>" % (lv, "".join(levels[lv]), lv))
        parts.append("</Lesson>")
    parts.append("</MemorA>")
    with open(a.out, "w", encoding="utf-8") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
