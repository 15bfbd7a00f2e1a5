"""The firmware commands tolmar's main views need on a machine, as formulas of
the machine (the same terms as tests/tolmar/model/ViewReadFormulaTest.cpp):
one term per record the view prints, each read once per run.

D drives, S SATA drives, C array members (topology rows), V virtual drives,
P passes of the configuration record (2 when it is longer than 872 bytes)."""

import json
import os


def shapes(machine_dir):
    """Per RAID controller: drives D, SATA drives S, array members C, virtual
    drives V and the passes of the configuration record."""
    with open(os.path.join(machine_dir, "machine.json"), encoding="utf-8") as f:
        machine = json.load(f)
    out = []
    for c in machine.get("controllers", []):
        if c.get("family") != "zorvath":
            continue
        drives = c.get("drives", [])
        arrays = c.get("arrays", [])
        vds = c.get("virtualDrives", [])
        size = 32 + 288 * len(arrays) + 256 * len(vds) + 40 * len(c.get("spares", []))
        out.append({"D": len(drives),
                    "S": sum(1 for d in drives if d.get("interface", 2) == 3),
                    "C": sum(len(a.get("drives", [])) for a in arrays),
                    "V": len(vds),
                    "cfg": 2 if size > 872 else 1})
    return out


def controller_show(s):
    return 11 + s["cfg"] + s["D"] + s["C"] + 2 * s["V"] + s["S"]


def controller_show_all(s):
    return controller_show(s) + 6


def system_show_all(s):
    return 7 + s["cfg"] + s["D"]


# view name -> (arguments, formula text, needed(machine_dir))
VIEWS = {
    "c0-show": (["/c0", "show"], "11 + P + D + C + 2V + S (controller 0)",
                lambda m: controller_show(shapes(m)[0])),
    "c0-show-all": (["/c0", "show", "all"], "17 + P + D + C + 2V + S (controller 0)",
                    lambda m: controller_show_all(shapes(m)[0])),
    "call-show": (["/call", "show"], "sum over controllers of 11 + P + D + C + 2V + S",
                  lambda m: sum(controller_show(s) for s in shapes(m))),
    "system-show-all": (["show", "all"], "sum over controllers of 7 + P + D",
                        lambda m: sum(system_show_all(s) for s in shapes(m))),
}


def view_of(arguments):
    """The view a tolmar command line shows, or None."""
    words = [a for a in arguments if a not in ("nolog", "J")]
    for name, (args, _, _) in VIEWS.items():
        if words == args:
            return name
    return None
