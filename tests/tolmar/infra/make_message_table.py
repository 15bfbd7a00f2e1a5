#!/usr/bin/env python3
"""Builds tolmar/infra/MessageTable.cpp from the reference list of message
and template rows.

Usage: make_message_table.py <reference.md> <output.cpp>
Run once by hand; the output is checked in.
"""
import re
import sys

src, dst = sys.argv[1], sys.argv[2]
lines = open(src).read().split('\n')
start = next(i for i, l in enumerate(lines) if l.startswith('Message rows, in the order'))
end = next(i for i, l in enumerate(lines) if i > start and l.startswith('**Interfaces'))
messages, templates = [], []
target = None
row = re.compile(r'^- (0x[0-9A-F]+|\d+): "(.*)"$')
for l in lines[start:end]:
    if l.startswith('Message rows'):
        target = messages
    elif l.startswith('Template rows'):
        target = templates
    m = row.match(l)
    if m and target is not None:
        target.append((m.group(1), m.group(2)))


def literal(text):
    return '"' + text.replace('"', '\\"') + '"'


out = ['// The numbered message texts and the status templates.',
       '#include "tolmar/infra/MessageTable.h"', '', 'namespace tolmar {', '',
       'const MessageRow kMessageRows[] = {']
out += ['    {%s, %s},' % (k, literal(v)) for k, v in messages]
out += ['};', 'const size_t kMessageRowCount = sizeof(kMessageRows) / sizeof(kMessageRows[0]);', '',
        'const TemplateRow kTemplateRows[] = {']
out += ['    {%s, %s},' % (k, literal(v)) for k, v in templates]
out += ['};', 'const size_t kTemplateRowCount = sizeof(kTemplateRows) / sizeof(kTemplateRows[0]);',
        '', '}  // namespace tolmar']
open(dst, 'w').write('\n'.join(out) + '\n')
