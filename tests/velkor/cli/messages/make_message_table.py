#!/usr/bin/env python3
"""Builds the API message table from a design document, once.

Reads every table row of the form | <code or a-b> | "<text>" | between the
headings given on the command line, and writes
  - the C++ data table (code, text) included by the message library, and
  - a JSON file of the same rows that the table test checks entry by entry.
Usage: make_message_table.py <document> <first heading> <last heading> <out.inc> <out.json>
"""
import json
import re
import sys


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "\n", "t": "\t", '"': '"'}.get(n, "\\" + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def cxx_literal(text):
    parts = []
    for ch in text:
        if ch == "\n":
            parts.append("\\n")
        elif ch == "\t":
            parts.append("\\t")
        elif ch == '"':
            parts.append('\\"')
        elif ch == "\\":
            parts.append("\\\\")
        elif ord(ch) < 128:
            parts.append(ch)
        else:
            parts.append("".join("\\x%02x\"\"" % b for b in ch.encode("utf-8")))
    return '"' + "".join(parts) + '"'


def main():
    doc, first, last, out_inc, out_json = sys.argv[1:6]
    lines = open(doc, encoding="utf-8").read().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("# ") and first in l)
    end = next(i for i, l in enumerate(lines) if l.startswith("# ") and last in l)
    row = re.compile(r'^\| (\d+)(?:-(\d+))? \| "(.*)" \|$')
    table = {}
    for line in lines[start:end]:
        m = row.match(line)
        if not m:
            continue
        lo = int(m.group(1))
        hi = int(m.group(2) or lo)
        text = unescape(m.group(3))
        for code in range(lo, hi + 1):
            if code in table:
                sys.exit("code %d twice" % code)
            table[code] = text
    with open(out_inc, "w", encoding="utf-8") as f:
        f.write("// Generated once from the message catalogue; do not edit by hand.\n")
        f.write("// {code, text}, ascending by code.\n")
        for code in sorted(table):
            f.write("{%d, %s},\n" % (code, cxx_literal(table[code])))
    with open(out_json, "w", encoding="utf-8") as f:
        json.dump([{"code": c, "text": table[c]} for c in sorted(table)], f, ensure_ascii=False,
                  indent=1)
        f.write("\n")
    print("%d codes, %d texts" % (len(table), len(set(table.values()))))


if __name__ == "__main__":
    main()
