#!/usr/bin/env python3
"""Writes the facade's addressed operations from velkor/raidlib/AddressedOperations.csv.

Each row (operation, class, method, arguments) is an operation of the facade
that finds the object at an address, checks that it is of the class, and
passes its arguments unchanged to the class's method. `arguments` lists the
parameter types, separated by ';' (empty: none).

Usage: addressed_operations.py SOURCE.csv DECLARATIONS.inc DEFINITIONS.inc
  DECLARATIONS.inc  the member declarations, included inside KestlibPlugin
  DEFINITIONS.inc   their definitions
"""
import csv
import re
import sys

from genutil import write_if_changed

NAME = re.compile(r'^[A-Za-z_]\w*$')
TYPE = re.compile(r'^[A-Za-z_][\w ]*[&*]?$')


def read_rows(path):
    rows, seen = [], set()
    with open(path, newline='', encoding='utf-8') as f:
        reader = csv.reader(f)
        if next(reader, None) != ['operation', 'class', 'method', 'arguments']:
            sys.exit('%s: the first line must be operation,class,method,arguments' % path)
        for number, row in enumerate(reader, start=2):
            if len(row) != 4:
                sys.exit('%s:%d: 4 fields expected, %d found' % (path, number, len(row)))
            op, cls, method, arguments = (cell.strip() for cell in row)
            types = [t.strip() for t in arguments.split(';')] if arguments else []
            for name in (op, cls, method):
                if not NAME.match(name):
                    sys.exit('%s:%d: "%s" is not a name' % (path, number, name))
            for t in types:
                if not TYPE.match(t):
                    sys.exit('%s:%d: "%s" is not a parameter type' % (path, number, t))
            if (op, tuple(types)) in seen:
                sys.exit('%s:%d: %s(%s) is listed twice' % (path, number, op, ', '.join(types)))
            seen.add((op, tuple(types)))
            rows.append((op, cls, method, types))
    return rows


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, out_h, out_cpp = sys.argv[1:]
    note = '// Generated from %s by tools/gen/addressed_operations.py.\n' % 'AddressedOperations.csv'
    h, c = [note], [note]
    for op, cls, method, types in read_rows(source):
        params = ''.join(', %s a%d' % (t, i) for i, t in enumerate(types))
        names = ', '.join('a%d' % i for i in range(len(types)))
        h.append('Ret %s(const Addr& addr%s);\n' % (op, params))
        c.append('Ret KestlibPlugin::%s(const Addr& addr%s) {\n' % (op, params))
        c.append('  return addressed(addr, "Kestlib::%s()", {"%s"}, [&](RaidObject* o, size_t) {\n'
                 % (op, cls))
        c.append('    return static_cast<%s*>(o)->%s(%s);\n  });\n}\n\n' % (cls, method, names))
    write_if_changed(out_h, ''.join(h))
    write_if_changed(out_cpp, ''.join(c))


if __name__ == '__main__':
    main()
