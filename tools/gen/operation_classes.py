"""Operation classes from a module's declarative operation list (shared by
operation_shells.py and registration_table.py).

The list is a CSV file with the header
  class,name,kind,modifier,performed_on,capability,directory
  class         the class name in namespace Operations
  name          its name constant below Interface::, e.g. StorageMod::Array::OPERATION_READ_ARRAY_INFO,
                or, for a name that no vocabulary holds, the name's text itself
  kind          0 read, 1 write, 2 discover, 3 association
  modifier      the type modifier (0, 7 or 15)
  performed_on  the device classes it serves, separated by ';', or '*' for any device
  capability    'yes' when it carries Core::CapabilityPublisher (declared after
                Core::DeviceOperation), 'first' when it declares that base before
                Core::DeviceOperation, empty when it has not
  directory     the directory of its library, relative to the repository
An operation whose class is not built yet is written here as a shell: its
name, kind, type modifier and visitor bases, and a visit that answers a
failure naming it as not built yet. The class's own header (directory/Class.h)
replaces the shell as soon as it exists.
"""
import csv
import os
import re
import sys



NAME = re.compile(r'^[A-Za-z_]\w*$')
CONSTANT = re.compile(r'^(TAVORMod|StorageMod|ConfigMod)::\w+::\w+$')
# An operation name that is no constant of a vocabulary: the text itself.
LITERAL = re.compile(r'^[A-Z][A-Z0-9_]*$')
HEADER = ['class', 'name', 'kind', 'modifier', 'performed_on', 'capability', 'directory']
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

VOCABULARY_HEADERS = {
    'TAVORMod': 'velkor/tavor/core/Names.h',
    'StorageMod': 'velkor/tavor/storage/schema/StorageNames.h',
    'ConfigMod': 'velkor/tavor/storage/schema/ConfigNames.h',
}


def read_operations(path):
    rows, seen = [], set()
    with open(path, newline='', encoding='utf-8') as f:
        reader = csv.reader(f)
        if next(reader, None) != HEADER:
            sys.exit('%s: the first line must be %s' % (path, ','.join(HEADER)))
        for number, row in enumerate(reader, start=2):
            if len(row) != len(HEADER):
                sys.exit('%s:%d: %d fields expected' % (path, number, len(HEADER)))
            cls, name, kind, modifier, on, capability, directory = (c.strip() for c in row)
            if not NAME.match(cls) or cls in seen:
                sys.exit('%s:%d: "%s" is not a new class name' % (path, number, cls))
            if not CONSTANT.match(name) and not LITERAL.match(name):
                sys.exit('%s:%d: "%s" is not a name constant' % (path, number, name))
            if kind not in ('0', '1', '2', '3') or modifier not in ('0', '7', '15'):
                sys.exit('%s:%d: bad kind or type modifier' % (path, number))
            visitors = [] if on == '*' else on.split(';')
            if on != '*' and not all(NAME.match(v) for v in visitors):
                sys.exit('%s:%d: "%s" is not a list of device classes' % (path, number, on))
            if capability not in ('', 'yes', 'first'):
                sys.exit('%s:%d: capability is "yes", "first" or empty' % (path, number))
            if kind == '3' and (on != '*' or modifier != '7'):
                sys.exit('%s:%d: associations serve any device with type modifier 7' % (path, number))
            seen.add(cls)
            rows.append(dict(cls=cls, name=name, kind=int(kind), modifier=int(modifier),
                             visitors=visitors, capability=capability in ('yes', 'first'),
                             capability_first=capability == 'first',
                             directory=directory.rstrip('/')))
    return rows


def own_header(row):
    """The include path of the class's own header, or None while it is not built."""
    path = '%s/%s.h' % (row['directory'], row['cls'])
    return path if os.path.exists(os.path.join(ROOT, path)) else None


def visitor(cls):
    return 'Schema::Visitor%s' % cls


def includes_for(rows):
    out = {'velkor/tavor/core/DeviceOperation.h', 'velkor/tavor/storage/schema/Visitors.h'}
    for r in rows:
        if CONSTANT.match(r['name']):
            out.add(VOCABULARY_HEADERS[r['name'].split('::')[0]])
        if r['kind'] == 3:
            out.add('velkor/tavor/core/DeviceAssociationOperation.h')
        if r['capability']:
            out.add('velkor/tavor/core/CapabilityPublisher.h')
    return sorted(out)


def declaration(row):
    bases = ['public %s' % visitor(v) for v in row['visitors']]
    operation = ('public Core::DeviceAssociationOperation' if row['kind'] == 3
                 else 'public Core::DeviceOperation')
    publisher = ['public Core::CapabilityPublisher'] if row['capability'] else []
    bases += publisher + [operation] if row.get('capability_first') else [operation] + publisher
    lines = ['class %s : %s {' % (row['cls'], ', '.join(bases)), ' public:',
             '  %s();' % row['cls']]
    if row['visitors']:
        lines += ['  Core::OperationReturn visit(Schema::%s& device) override;' % v
                  for v in row['visitors']]
    else:
        lines.append('  Core::OperationReturn visit(Core::Device& device) override;')
    lines += [' protected:', '  std::string nameImpl() const override;']
    if row['kind'] != 3:
        lines.append('  int eTypeImpl() const override;')
    lines.append('};')
    return lines


def definition(row, qualifier):
    c = qualifier + row['cls']
    base = ('Core::DeviceAssociationOperation(std::string())' if row['kind'] == 3
            else 'Core::DeviceOperation(%d)' % row['modifier'])
    lines = ['%s::%s() : %s {}' % (c, row['cls'], base)]
    for v in row['visitors'] or [None]:
        parameter = 'Schema::%s&' % v if v else 'Core::Device&'
        lines.append('Core::OperationReturn %s::visit(%s) { return Schema::NotBuiltYet(name()); }'
                     % (c, parameter))
    text = ('Interface::' + row['name']) if CONSTANT.match(row['name']) else '"%s"' % row['name']
    lines.append('std::string %s::nameImpl() const { return %s; }' % (c, text))
    if row['kind'] != 3:
        lines.append('int %s::eTypeImpl() const { return %d; }' % (c, row['kind']))
    return lines
