#!/usr/bin/env python3
"""Builds the straight-through addressed operations of the library, once.

Reads the operation rows (| # | `op` | args | [`Class`] | `Class::method` | notes |) between
two headings of a design document and keeps the rows whose notes are empty, whose
class is a model class and whose method the model declares. Writes
  - the declarations and definitions the library includes, and
  - a test table that calls every operation on a missing, a wrong and a right object.
Usage: make_facade_operations.py <document> <first> <last> <model dir> <out.h.inc> <out.cpp.inc>
       <out.test.inc> [operation to leave out...]
"""
import os
import re
import sys

MODEL_HEADERS = {
    "Adapter": ["Adapter.h", "AdapterOperations.inc"],
    "Array": ["Array.h", "ArrayOperations.inc"],
    "LogicalDrive": ["LogicalDrive.h", "LogicalDriveOperations.inc"],
    "HardDrive": ["HardDrive.h", "HardDriveOperations.inc", "PhysicalDevice.h"],
    "PhysicalDevice": ["PhysicalDevice.h"],
    "Channel": ["Channel.h"],
    "SES2EnclosureDevice": ["SES2EnclosureDevice.h"],
}


def split_args(text):
    text = text.strip()
    if text in ("none", ""):
        return []
    if "`" not in text:
        return None
    parts = re.findall(r"`([^`]+)`", text)
    rest = re.sub(r"`[^`]+`", "", text).replace(",", "").strip()
    if rest:
        return None
    return parts


def main():
    doc, first, last, model, out_h, out_cpp, out_test = sys.argv[1:8]
    skip = set(sys.argv[8:])
    lines = open(doc, encoding="utf-8").read().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("# ") and first in l)
    end = next(i for i, l in enumerate(lines) if l.startswith("# ") and last in l)
    declared = {}
    for cls, files in MODEL_HEADERS.items():
        text = ""
        for f in files:
            p = os.path.join(model, f)
            if os.path.exists(p):
                text += open(p, encoding="utf-8").read()
        declared[cls] = text
    rows = []
    for line in lines[start:end]:
        if not re.match(r"^\| \d+ \| `", line):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        op = cells[1].strip("`")
        call = [c for c in cells if re.fullmatch(r"`(\w+)::(\w+)`", c)]
        notes = cells[-1]
        if op in skip or len(call) != 1 or notes:
            continue
        cls, method = re.fullmatch(r"`(\w+)::(\w+)`", call[0]).groups()
        if cls not in MODEL_HEADERS:
            continue
        if not re.search(r"\b%s\b" % method, declared[cls]):
            continue
        args = split_args(cells[2])
        if args is None:
            continue
        rows.append((op, cls, method, args))
    seen = set()
    with open(out_h, "w") as h, open(out_cpp, "w") as c, open(out_test, "w") as t:
        for f in (h, c, t):
            f.write("// Generated once from the operation catalogue; do not edit by hand.\n")
        for op, cls, method, args in rows:
            params = ", ".join("%s a%d" % (a, i) for i, a in enumerate(args))
            names = ", ".join("a%d" % i for i in range(len(args)))
            sig = (op, tuple(args))
            if sig in seen:
                continue
            seen.add(sig)
            h.write("Ret %s(const Addr& addr%s);\n" % (op, ", " + params if params else ""))
            c.write("Ret KestlibPlugin::%s(const Addr& addr%s) {\n" % (op, ", " + params if params else ""))
            c.write("  return addressed(addr, \"Kestlib::%s()\", {\"%s\"}, [&](RaidObject* o, size_t) {\n" % (op, cls))
            c.write("    return static_cast<%s*>(o)->%s(%s);\n  });\n}\n\n" % (cls, method, names))
            decls = []
            call_args = []
            for i, a in enumerate(args):
                if a.endswith("&") and re.fullmatch(r"_?[A-Z0-9_]+&", a):
                    # A record the model only declares: a zeroed area stands for it.
                    decls.append("alignas(std::max_align_t) unsigned char b%d[4096] = {}; "
                                 "auto& a%d = *reinterpret_cast<%s*>(b%d);" % (i, i, a[:-1], i))
                    call_args.append("a%d" % i)
                elif a.endswith("&"):
                    decls.append("std::remove_cvref_t<%s> a%d{};" % (a, i))
                    call_args.append("a%d" % i)
                elif a.endswith("*"):
                    call_args.append("nullptr")
                else:
                    call_args.append("std::type_identity_t<%s>{}" % a)
            joined = ", ".join(call_args)
            t.write("FACADE_CASE(%s, %s, %s, (%s), (%s), (%s))\n" %
                    (op, cls, method, " ".join(decls), joined, ", " + joined if joined else ""))
    print("%d operations" % len(seen))


if __name__ == "__main__":
    main()
