#!/usr/bin/env python3
"""Extracts a numbered message list from a Markdown document.

Reads the lines of the form `- CODE: "TEXT"` that follow the heading given
on the command line (up to the next heading of the same level), decodes the
escapes \\n, \\t, \\" and \\\\ in TEXT, and writes:
  * a C++ table body, one `{CODE, "TEXT"},` per line (for the library), and
  * a JSON array of [CODE, TEXT] pairs (the expected data of the tests).

Usage: extract_message_table.py DOCUMENT HEADING CPP_OUT JSON_OUT
"""
import json
import re
import sys

ENTRY = re.compile(r'^- (\d+): "(.*)"$')


def decode(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            nxt = text[i + 1]
            out.append({'n': '\n', 't': '\t', '"': '"', '\\': '\\'}.get(nxt, '\\' + nxt))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def cpp_literal(text):
    s = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t')
    return '"' + s + '"'


def main():
    document, heading, cpp_out, json_out = sys.argv[1:5]
    level = heading.split(' ')[0]
    entries, inside = [], False
    with open(document, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('#'):
                if inside and line.split(' ')[0] == level:
                    break
                if line == heading:
                    inside = True
                continue
            if inside:
                m = ENTRY.match(line)
                if m:
                    entries.append((int(m.group(1)), decode(m.group(2))))
    codes = [c for c, _ in entries]
    if codes != sorted(set(codes)):
        sys.exit('codes are not strictly ascending')
    with open(cpp_out, 'w', encoding='utf-8') as f:
        f.write('// Generated table: one {code, text} pair per line, in code order.\n')
        for code, text in entries:
            f.write('{%d, %s},\n' % (code, cpp_literal(text)))
    with open(json_out, 'w', encoding='utf-8') as f:
        json.dump([[c, t] for c, t in entries], f, ensure_ascii=False, indent=0)
        f.write('\n')
    print(len(entries), 'entries')


if __name__ == '__main__':
    main()
