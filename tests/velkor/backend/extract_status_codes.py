#!/usr/bin/env python3
"""Extracts the library status-text to status-code assignments from a Markdown
document.

Below the heading given on the command line, reads:
  * the numbered paragraph starting "1. The texts with their own numbers:",
    a list of `TEXT` NUMBER pairs (assigned first, in order), and
  * the bullets "- FIRST[ to LAST], prefix `PREFIX`: `A`, `B`, ..." that give
    runs of consecutive numbers (assigned afterwards, replacing earlier ones).
A part written "`X` followed by a blank" stands for "X ".

Writes a C++ data body (the two assignment lists, for the library) and a JSON
object of the resolved text -> number map (the expected data of the tests).

Usage: extract_status_codes.py DOCUMENT HEADING CPP_OUT JSON_OUT
"""
import json
import re
import sys

PAIR = re.compile(r'`([A-Z0-9_]+)` (\d+)')
RUN = re.compile(r'^- (\d+)(?: to (\d+))?, prefix `([A-Z0-9_]+)`: (.*)\.$')
PART = re.compile(r'`([A-Z0-9_]+)`( followed by a blank)?')


def main():
    document, heading, cpp_out, json_out = sys.argv[1:5]
    level = heading.split(' ')[0]
    own, runs, inside = [], [], False
    with open(document, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('#'):
                if inside and line.split(' ')[0] == level:
                    break
                inside = inside or line == heading
                continue
            if not inside:
                continue
            if line.startswith('1. The texts with their own numbers:'):
                own = [(t, int(n)) for t, n in PAIR.findall(line)]
                continue
            m = RUN.match(line)
            if m:
                first = int(m.group(1))
                last = int(m.group(2) or m.group(1))
                parts = [p + (' ' if blank else '') for p, blank in PART.findall(m.group(4))]
                if len(parts) != last - first + 1:
                    sys.exit('run %d: %d parts for %d numbers' % (first, len(parts),
                                                                last - first + 1))
                runs.append((first, m.group(3), parts))
    if not own or not runs:
        sys.exit('assignments not found')
    resolved = {}
    for text, number in own:
        resolved[text] = number
    for first, prefix, parts in runs:
        for i, part in enumerate(parts):
            resolved[prefix + part] = first + i
    with open(cpp_out, 'w', encoding='utf-8') as f:
        f.write('// Generated data: the texts with their own codes, then the runs of\n')
        f.write('// consecutive codes (a later assignment replaces an earlier one).\n')
        f.write('const StatusCodePair kOwnStatusCodes[] = {\n')
        for text, number in own:
            f.write('    {"%s", %d},\n' % (text, number))
        f.write('};\n')
        for k, (first, prefix, parts) in enumerate(runs):
            f.write('const char* const kRun%d[] = {\n' % k)
            for part in parts:
                f.write('    "%s",\n' % part)
            f.write('};\n')
        f.write('const StatusCodeRun kStatusCodeRuns[] = {\n')
        for k, (first, prefix, parts) in enumerate(runs):
            f.write('    {%d, "%s", kRun%d, %d},\n' % (first, prefix, k, len(parts)))
        f.write('};\n')
    with open(json_out, 'w', encoding='utf-8') as f:
        json.dump(resolved, f, indent=0, sort_keys=True)
        f.write('\n')
    print(len(own), 'own,', sum(len(p) for _, _, p in runs), 'in runs,', len(resolved), 'texts')


if __name__ == '__main__':
    main()
