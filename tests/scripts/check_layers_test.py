#!/usr/bin/env python3
"""scripts/check-layers on a copy of the tree: the copy as it is passes, and
each planted fault makes the check fail with a line naming it."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-layers")
COPIED = ["CMakeLists.txt", "common", "platform", "emulator", "velkor", "tolmar"]

# name -> (files to write, (file, text to append) edits, expected fragment;
# None: the check passes)
CASES = {
    "clean copy": ({}, [], None),
    "upward include": (
        {"velkor/model/Planted.cpp": '#include "velkor/cli/base/Globals.h"\n'},
        [], "velkor/model/Planted.cpp:1: velkor_model includes \"velkor/cli/base/Globals.h\""),
    "upward DEPS": (
        {}, [("velkor/support/CMakeLists.txt", "target_link_libraries(velkor_support PUBLIC velkor_model)\n")],
        "velkor_support depends on velkor_model"),
    "first family's side includes the second line's": (
        {"velkor/backend/tavor/Planted.h": "#pragma once\n",
         "velkor/backend/fsa/Planted.cpp": '#include "velkor/backend/tavor/Planted.h"\n'},
        [], "velkor_backend_fsa includes \"velkor/backend/tavor/Planted.h\""),
    "second line's side includes the first family's": (
        {"velkor/backend/tavor/Planted.cpp": '#include "velkor/fsa/adapter/Adapter.h"\n'},
        [], "velkor_backend_tavor includes \"velkor/fsa/adapter/Adapter.h\""),
    "DEPS cycle": (
        {"emulator/planta/CMakeLists.txt": "project_library(emulator_planta DEPS emulator_plantb)\n",
         "emulator/plantb/CMakeLists.txt": "project_library(emulator_plantb DEPS emulator_planta)\n"},
        [], "library cycle in the CMake DEPS: emulator_planta -> emulator_plantb"),
    "header include cycle": (
        {"velkor/model/PlantedA.h": '#pragma once\n#include "velkor/model/PlantedB.h"\n',
         "velkor/model/PlantedB.h": '#pragma once\n#include "velkor/model/PlantedA.h"\n'},
        [], "header include cycle: velkor/model/PlantedA.h -> velkor/model/PlantedB.h"),
    "banned open": (
        {"velkor/support/Planted.cpp": 'int f() { int fd = open("/dev/kel0", 0); return fd; }\n'},
        [], "velkor/support/Planted.cpp:1: open around the platform seam"),
    "banned ::ioctl": (
        {"tolmar/controllers/Planted.cpp": "int f(int fd) {\n  return ::ioctl(fd, 1, nullptr);\n}\n"},
        [], "tolmar/controllers/Planted.cpp:2: ioctl around the platform seam"),
    "banned ifstream": (
        {"common/Planted.cpp": '#include <fstream>\nvoid f() { std::ifstream in("/proc/x"); }\n'},
        [], "common/Planted.cpp:2: std::ifstream around the platform seam"),
    "banned geteuid": (
        {"velkor/raidlib/Planted.cpp": "bool root() { return geteuid() == 0; }\n"},
        [], "velkor/raidlib/Planted.cpp:1: geteuid around the platform seam"),
    "banned close with unistd": (
        {"tolmar/infra/Planted.cpp": "#include <unistd.h>\nvoid f(int fd) { close(fd); }\n"},
        [], "tolmar/infra/Planted.cpp:2: close around the platform seam"),
    "calls through the seam are fine": (
        {"velkor/support/Planted.cpp":
            '#include "platform/Os.h"\n'
            "// open(\"/dev/x\") in a comment\n"
            "int f(platform::Os& os, Stream* s) {\n"
            '  int fd = os.open("/dev/kel0", 0);\n'
            "  s->read(fd); s->close();\n"
            '  const char* text = "stat(";\n'
            "  return platform::os().ioctl(fd, 1, nullptr) + std::remove(text, text, 'a') - text;\n"
            "}\n"
            "class Stream { public: int read(int); void close(); bool open(const char* path); };\n"},
        [], None),
    "Tavor includes velkor code": (
        {"velkor/tavor/core/Planted.cpp": '#include "velkor/support/Ret.h"\n'},
        [], "velkor/tavor/core/Planted.cpp:1: velkor/tavor includes \"velkor/support/Ret.h\""),
    "emulator includes a program": (
        {"emulator/machine/Planted.cpp": '#include "tolmar/infra/Json.h"\n'},
        [], "emulator/machine/Planted.cpp:1: the emulator includes program code"),
    "program includes the emulator": (
        {"velkor/cli/base/Planted.cpp": '#include "emulator/machine/Machine.h"\n'},
        [], "velkor/cli/base/Planted.cpp:1: program code includes the emulator"),
    "program library links the emulator": (
        {}, [("velkor/model/CMakeLists.txt", "target_link_libraries(velkor_model PUBLIC emulator_machine)\n")],
        "velkor_model links the emulator library emulator_machine"),
    "file outside every library": (
        {"velkor/tavor/config/Planted.h": "#pragma once\n",
         "velkor/tavor/config/arrays/Planted.cpp": '#include "velkor/tavor/config/Planted.h"\n'},
        [], "velkor/tavor/config/Planted.h: no library is built from its directory"),
    "library without an entry": (
        {"velkor/planted/CMakeLists.txt": "project_library(velkor_planted DEPS velkor_model)\n"},
        [], "library velkor_planted has no entry in the allowed-edges table"),
}


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="check-layers-")
        cls.base = os.path.join(cls.tmp, "base")
        os.makedirs(cls.base)
        for name in COPIED:
            src = os.path.join(ROOT, name)
            dst = os.path.join(cls.base, name)
            if os.path.isdir(src):
                shutil.copytree(src, dst, ignore=shutil.ignore_patterns("build", ".*"))
            elif os.path.isfile(src):
                shutil.copy(src, dst)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def run_on(self, name, files, edits):
        tree = os.path.join(self.tmp, name.replace(" ", "_").replace("'", ""))
        shutil.copytree(self.base, tree)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            with open(os.path.join(tree, path), "w") as f:
                f.write(text)
        for path, text in edits:
            with open(os.path.join(tree, path), "a") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, "--root", tree],
                                capture_output=True, text=True)
        shutil.rmtree(tree)
        return result

    def test_cases(self):
        for name, (files, edits, expected) in CASES.items():
            with self.subTest(name):
                result = self.run_on(name, files, edits)
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(expected, result.stdout)


if __name__ == "__main__":
    unittest.main()
