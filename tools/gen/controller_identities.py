#!/usr/bin/env python3
"""Writes the second line's controller identity tables.

Sources (beside the code, velkor/tavor/command/identify/):
  StaticControllers.csv      vendor,device,subsystem_vendor,subsystem_device,name,family,oem_id
      The static table, in lookup order (the first matching row wins). Ids
      are four hexadecimal digits; "*" as subsystem_device matches every
      subsystem device and is allowed on the first row only. A name on
      several rows carries the same family and OEM id on each.
  IdentifierControllers.csv  subsystem_vendor,subsystem_device,name,family,oem_id
      The identifier map's insertions, in order; a key listed again replaces
      the earlier name. The key is written as the unsigned decimal text of
      subsystem_vendor << 16 | subsystem_device.
name, family and oem_id are the stems of the ATTR_VALUE_CONTROLLER_NAME_,
ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ and ATTR_VALUE_CONTROLLER_OEM_ID_
texts. A name keeps one family and one OEM id across both sources.

Usage: controller_identities.py STATIC.csv IDENTIFIERS.csv OUTPUT.inc
"""
import csv
import re
import sys

from genutil import write_if_changed

HEX = re.compile(r'^[0-9A-Fa-f]{4}$')
STEM = re.compile(r'^[A-Z][A-Z0-9_]*$')


def rows_of(path, header):
    with open(path, newline='', encoding='utf-8') as f:
        reader = csv.reader(f)
        if next(reader, None) != header:
            sys.exit('%s: the first line must be %s' % (path, ','.join(header)))
        for number, row in enumerate(reader, start=2):
            if len(row) != len(header):
                sys.exit('%s:%d: %d fields expected, %d found' % (path, number, len(header), len(row)))
            yield number, [cell.strip() for cell in row]


def check_id(path, number, text, wildcard=False):
    if wildcard and text == '*':
        return None
    if not HEX.match(text):
        sys.exit('%s:%d: "%s" is not four hexadecimal digits' % (path, number, text))
    return int(text, 16)


def check_stems(path, number, stems):
    for stem in stems:
        if not STEM.match(stem):
            sys.exit('%s:%d: "%s" is not a constant stem' % (path, number, stem))


def remember(owner, path, number, name, family, oem):
    previous = owner.setdefault(name, (family, oem))
    if previous != (family, oem):
        sys.exit('%s:%d: %s was given family %s and OEM id %s before' % (path, number, name, *previous))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    static_path, ids_path, output = sys.argv[1:]
    owner = {}
    out = ['// Generated from StaticControllers.csv and IdentifierControllers.csv by\n',
           '// tools/gen/controller_identities.py.\n',
           '#define NAME_(stem) "ATTR_VALUE_CONTROLLER_NAME_" #stem\n',
           '#define FAMILY_(stem) "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_" #stem\n',
           '#define OEM_(stem) "ATTR_VALUE_CONTROLLER_OEM_ID_" #stem\n',
           'static const StaticRow kStaticRows[] = {\n']
    count = 0
    for number, (vendor, device, sub_vendor, sub_device, name, family, oem) in rows_of(
            static_path, ['vendor', 'device', 'subsystem_vendor', 'subsystem_device', 'name', 'family', 'oem_id']):
        v = check_id(static_path, number, vendor)
        d = check_id(static_path, number, device)
        sv = check_id(static_path, number, sub_vendor)
        sd = check_id(static_path, number, sub_device, wildcard=(count == 0))
        if v == 0:
            sys.exit('%s:%d: vendor id 0 ends the table and is not a row' % (static_path, number))
        check_stems(static_path, number, (name, family, oem))
        remember(owner, static_path, number, name, family, oem)
        out.append('    {0x%04X, 0x%04X, 0x%04X, 0x%04X, %s, NAME_(%s), FAMILY_(%s), OEM_(%s)},\n'
                   % (v, d, sv, sd or 0, 'true' if sd is None else 'false', name, family, oem))
        count += 1
    out.append('};\nstatic const IdentifierEntry kIdentifierEntries[] = {\n')
    for number, (sub_vendor, sub_device, name, family, oem) in rows_of(
            ids_path, ['subsystem_vendor', 'subsystem_device', 'name', 'family', 'oem_id']):
        key = check_id(ids_path, number, sub_vendor) << 16 | check_id(ids_path, number, sub_device)
        check_stems(ids_path, number, (name, family, oem))
        remember(owner, ids_path, number, name, family, oem)
        out.append('    {"%u", NAME_(%s), FAMILY_(%s), OEM_(%s)},\n' % (key, name, family, oem))
    out.append('};\n#undef NAME_\n#undef FAMILY_\n#undef OEM_\n')
    write_if_changed(output, ''.join(out))


if __name__ == '__main__':
    main()
