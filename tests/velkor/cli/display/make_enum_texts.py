#!/usr/bin/env python3
"""Builds the value-to-text tables of the display from a design document, once.

Reads the table rows | `function` | `argument` | value: "text"; ... | "fallback" |
between two headings and writes
  - the C++ table (one ENUM_TEXTS line per function) that the display library includes,
  - a JSON file of the same rows that the display test checks entry by entry.
Rows whose values are not plain value/text pairs are listed on standard error and left
to the hand-written code.
Usage: make_enum_texts.py <document> <first heading> <last heading> <out.inc> <out.json>
"""
import json
import re
import sys


def unescape(text):
    return text.replace('\\n', '\n').replace('\\"', '"')


def cxx(text):
    out = []
    for ch in text:
        if ch == '\n':
            out.append('\\n')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\\':
            out.append('\\\\')
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append(''.join('\\x%02x""' % b for b in ch.encode('utf-8')))
    return '"' + ''.join(out) + '"'


VALUE = r'(?:[-\u2212]?\d+|0x[0-9A-Fa-f]+|true|false)'
PAIR = re.compile(r'^(' + VALUE + r'(?:, ' + VALUE + r')*(?: and ' + VALUE + r')?)'
                  r'(?: \([^)]*\))?: "((?:[^"\\]|\\.)*)"(?: \(.*\))?$')


def values(spec):
    out = []
    for v in re.split(r', | and ', spec):
        v = v.replace('\u2212', '-')
        if v == 'true':
            out.append(1)
        elif v == 'false':
            out.append(0)
        else:
            out.append(int(v, 0))
    return out


def main():
    doc, first, last, out_inc, out_json = sys.argv[1:6]
    lines = open(doc, encoding='utf-8').read().split('\n')
    start = next(i for i, l in enumerate(lines) if l.startswith('# ') and first in l)
    end = next(i for i, l in enumerate(lines) if l.startswith('# ') and last in l)
    rows = []
    for line in lines[start:end]:
        if not line.startswith('| `'):
            continue
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        name = cells[0].strip('`')
        argument = cells[1]
        parts = re.split(r'; (?=' + VALUE + r'(?:(?:, | and )' + VALUE + r')*(?: \([^)]*\))?: ")',
                         cells[2])
        fallback = cells[3]
        entries = []
        ok = True
        for p in parts:
            m = PAIR.match(p)
            if not m:
                ok = False
                break
            for v in values(m.group(1)):
                entries.append([v, unescape(m.group(2))])
        if not ok or not (fallback.startswith('"') or fallback == 'none'):
            sys.stderr.write('by hand: %s\n' % name)
            continue
        fb = unescape(fallback[1:-1]) if fallback.startswith('"') else None
        rows.append({'function': name, 'low16': argument == '`unsigned short`',
                     'entries': entries, 'fallback': fb})
    with open(out_inc, 'w', encoding='utf-8') as f:
        f.write('// Generated once from the display catalogue; do not edit by hand.\n')
        f.write('// ENUM_TEXTS(function, width, fallback, {value, text}...)\n')
        for r in rows:
            fb = cxx(r['fallback']) if r['fallback'] is not None else 'nullptr'
            entries = ', '.join('{%d, %s}' % (v, cxx(t)) for v, t in r['entries'])
            f.write('ENUM_TEXTS(%s, %s, %s, %s)\n' % (r['function'], '16' if r['low16'] else '32',
                                                     fb, entries))
    with open(out_json, 'w', encoding='utf-8') as f:
        json.dump(rows, f, ensure_ascii=False, indent=1)
        f.write('\n')
    print('%d functions' % len(rows))


if __name__ == '__main__':
    main()
