#!/usr/bin/env python3
"""Token numbers of tolmar's two command vocabularies, from tolmar/grammar/Tokens.csv.

Each row (name, number, vocabulary) gives a token its number in the legacy
vocabulary, the object-path vocabulary, or both. A name has one number; within
one vocabulary a number names one token.

Usage:
  grammar_tokens.py TOKENS.csv TokenIds.h
      writes the header of named constants (at build time)
  grammar_tokens.py --check|--write TOKENS.csv VOCABULARY=GRAMMAR.y...
      checks (or rewrites) the %token declarations of each grammar file, the
      lines between the two marker comments below; --check exits 1 and names
      the file when regenerating would change it
"""
import csv
import re
import sys

VOCABULARIES = ('legacy', 'object-path')
BEGIN = '/* Token numbers: generated from Tokens.csv by tools/gen/grammar_tokens.py --write. */'
END = '/* End of the generated token numbers. */'
NAME = re.compile(r'^[A-Z_][A-Z0-9_]*$')


def fail(message):
    sys.stderr.write('grammar_tokens.py: %s\n' % message)
    sys.exit(1)


def read_tokens(path):
    tokens = []
    with open(path, newline='', encoding='utf-8') as f:
        reader = csv.reader(f)
        if next(reader, None) != ['name', 'number', 'vocabulary']:
            fail('%s: the first line must be name,number,vocabulary' % path)
        names, numbers = set(), set()
        for line, row in enumerate(reader, start=2):
            if len(row) != 3:
                fail('%s:%d: 3 fields expected, %d found' % (path, line, len(row)))
            name, number, vocabulary = row
            if not NAME.match(name) or not number.isdigit() or not 0 < int(number) < 65536:
                fail('%s:%d: a token name and a number from 1 to 65535 expected' % (path, line))
            if vocabulary not in VOCABULARIES + ('both',):
                fail('%s:%d: vocabulary "%s" is none of legacy, object-path, both'
                     % (path, line, vocabulary))
            if name in names:
                fail('%s:%d: %s is listed twice' % (path, line, name))
            names.add(name)
            in_vocabularies = VOCABULARIES if vocabulary == 'both' else (vocabulary,)
            for v in in_vocabularies:
                if (v, int(number)) in numbers:
                    fail('%s:%d: %s number %s names two tokens' % (path, line, v, number))
                numbers.add((v, int(number)))
            tokens.append((name, int(number), in_vocabularies))
    return tokens


def header(tokens):
    out = ['// Token numbers of both command vocabularies.\n',
           '// Generated from tolmar/grammar/Tokens.csv by tools/gen/grammar_tokens.py.\n',
           '#pragma once\n\n#include <cstdint>\n\nnamespace tolmar::tok {\n\n']
    for name, number, _ in sorted(tokens, key=lambda t: (t[1], t[0])):
        out.append('inline constexpr uint16_t %s = %d;\n' % (name, number))
    out.append('\n}  // namespace tolmar::tok\n')
    return ''.join(out)


def declarations(tokens, vocabulary):
    chosen = sorted((number, name) for name, number, v in tokens if vocabulary in v)
    return ''.join('%%token %s %d\n' % (name, number) for number, name in chosen)


def with_declarations(path, text, block):
    begin, end = text.find(BEGIN + '\n'), text.find(END + '\n')
    if begin < 0 or end < begin or text.find(BEGIN, begin + 1) >= 0:
        fail('%s: one pair of marker lines "%s" ... "%s" expected' % (path, BEGIN, END))
    start = begin + len(BEGIN) + 1
    return text[:start] + block + text[end:]


def main():
    args = sys.argv[1:]
    if len(args) == 2 and not args[0].startswith('--'):
        text = header(read_tokens(args[0]))
        try:
            with open(args[1], encoding='utf-8') as f:
                if f.read() == text:
                    return
        except FileNotFoundError:
            pass
        with open(args[1], 'w', encoding='utf-8') as f:
            f.write(text)
        return
    if len(args) < 3 or args[0] not in ('--check', '--write'):
        fail('usage:\n' + __doc__)
    tokens = read_tokens(args[1])
    stale = []
    for item in args[2:]:
        vocabulary, _, path = item.partition('=')
        if vocabulary not in VOCABULARIES or not path:
            fail('"%s": VOCABULARY=GRAMMAR.y expected (legacy or object-path)' % item)
        with open(path, encoding='utf-8') as f:
            text = f.read()
        wanted = with_declarations(path, text, declarations(tokens, vocabulary))
        if wanted == text:
            continue
        if args[0] == '--write':
            with open(path, 'w', encoding='utf-8') as f:
                f.write(wanted)
        else:
            stale.append(path)
    if stale:
        fail('the token declarations of %s differ from Tokens.csv; run tools/gen/grammar_tokens.py '
             '--write' % ', '.join(stale))


if __name__ == '__main__':
    main()
