#!/usr/bin/env python3
"""scripts/make-machine writes a machine the README's main job runs on:
`velkor GETCONFIG 1`, then `tolmar /c0 show` (and each other controller's
summary), against a freshly generated machine directory; and a generated
zorvath controller answers every show as the bundled machine's does.

    make_machine_test.py VELKOR TOLMAR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MAKE_MACHINE = os.path.join(ROOT, "scripts", "make-machine")
PROGRAMS = {}


def run(argv, machine):
    env = dict(os.environ, EMULATED_MACHINE=machine)
    env.pop("EMULATED_MACHINE_STATS", None)
    return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=300)


class MakeMachine(unittest.TestCase):
    def generate(self, directory, *args):
        done = subprocess.run([sys.executable, MAKE_MACHINE, *args, directory],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip(), os.path.join(directory, "machine.json"))
        return directory

    def test_the_main_job_runs_on_a_generated_machine(self):
        # (controllers, drives, logical drives): the smallest, the default
        # shape, and more logical drives than the drives can carry.
        shapes = [(1, 2, 1), (2, 8, 2), (1, 5, 4)]
        for controllers, drives, logical in shapes:
            with self.subTest(shape=(controllers, drives, logical)), \
                    tempfile.TemporaryDirectory(prefix="make-machine-") as tmp:
                machine = self.generate(os.path.join(tmp, "m"), "--family", "zorvath",
                                        "--controllers", str(controllers),
                                        "--drives", str(drives), "--logical", str(logical))
                velkor = run([PROGRAMS["velkor"], "GETCONFIG", "1"], machine)
                # The first family is not on a generated machine yet: velkor
                # reports its controllers and exits, never crashes.
                self.assertGreaterEqual(velkor.returncode, 0, velkor.stderr)
                self.assertIn("Controllers found:", velkor.stdout)
                self.assertNotIn("Sanitizer", velkor.stderr)
                expected_groups = min(logical, drives // 2)
                for c in range(controllers):
                    tolmar = run([PROGRAMS["tolmar"], "/c%d" % c, "show"], machine)
                    self.assertEqual(tolmar.returncode, 0, tolmar.stdout + tolmar.stderr)
                    self.assertIn("Controller = %d\n" % c, tolmar.stdout)
                    self.assertIn("Status = Success\n", tolmar.stdout)
                    self.assertIn("Drive Groups = %d\n" % expected_groups, tolmar.stdout)
                    self.assertIn("SAS Address =  500605b0123456%02x\n" % c, tolmar.stdout)
                    self.assertIn("FW Version = 5.260.02-3679\n", tolmar.stdout)
                    self.assertIn("BIOS Version = 7.26.00.0_0x07260100\n", tolmar.stdout)
                # The main job reads only: the description is as generated.
                with open(os.path.join(machine, "machine.json"), encoding="utf-8") as f:
                    self.assertNotIn("version", json.load(f))

    def test_every_show_of_a_generated_controller_ends_as_on_the_bundled_one(self):
        # The summary, the show-all, the system show and every property word
        # on each generated controller: the same status and exit status as
        # on the bundled machine's controller (a word that the bundled
        # controller lacks the capability for is refused on both), and the
        # show-all's sections fail on neither more than there.
        words_file = os.path.join(ROOT, "tests", "e2e", "tolmar", "property-words.txt")
        with open(words_file, encoding="utf-8") as f:
            words = [w.strip() for w in f if w.strip() and not w.startswith("#")]
        self.assertGreater(len(words), 70)

        def outcome(machine, args):
            done = run([PROGRAMS["tolmar"], *args, "J"], machine)
            doc = json.loads(done.stdout)
            status = doc["Controllers"][0]["Command Status"]
            failed = json.dumps(doc).count("Failed to get")
            return done.returncode, status["Status"], failed

        with tempfile.TemporaryDirectory(prefix="make-machine-") as tmp:
            bundled = os.path.join(tmp, "bundled")
            shutil.copytree(os.path.join(ROOT, "machines", "default"), bundled)
            generated = self.generate(os.path.join(tmp, "m"), "--family", "zorvath",
                                      "--controllers", "2", "--drives", "6", "--logical", "2")
            shows = [["show"], ["show", "all"]] + [["show", *w.split()] for w in words]
            for show in shows:
                want = outcome(bundled, ["/c0", *show])
                for c in range(2):
                    with self.subTest(controller=c, show=" ".join(show)):
                        self.assertEqual(outcome(generated, ["/c%d" % c, *show]), want)
            system = run([PROGRAMS["tolmar"], "show", "J"], generated)
            self.assertEqual(system.returncode, 0, system.stdout)
            self.assertEqual(json.loads(system.stdout)["Controllers"][0]["Command Status"]
                             ["Status"], "Success")

    def test_fsa_adapters_carry_raid_5_1_10_and_a_spare(self):
        # (drives, logical drives) -> (level, member count) per logical drive
        # and the hot spare's drive id (None: no drive left over).
        shapes = [
            ((16, 4), [(5, 3), (1, 2), (10, 4), (5, 3)], 13),
            ((5, 2), [(5, 3), (1, 2)], None),
            ((6, 3), [(1, 2), (1, 2), (1, 2)], None),
        ]
        for (drives, logical), levels, spare in shapes:
            with self.subTest(shape=(drives, logical)), \
                    tempfile.TemporaryDirectory(prefix="make-machine-") as tmp:
                machine = self.generate(os.path.join(tmp, "m"), "--family", "fsa",
                                        "--drives", str(drives), "--logical", str(logical))
                with open(os.path.join(machine, "machine.json"), encoding="utf-8") as f:
                    adapter = json.load(f)["controllers"][0]
                got = [(ld["level"], len(ld["members"])) for ld in adapter["logicalDrives"]]
                self.assertEqual(got, levels)
                used = [m for ld in adapter["logicalDrives"] for m in ld["members"]]
                self.assertEqual(len(used), len(set(used)), "no drive serves two logical drives")
                spares = [d["id"] for d in adapter["drives"] if d.get("globalSpare")]
                self.assertEqual(spares, [spare] if spare else [])
                velkor = run([PROGRAMS["velkor"], "GETCONFIG", "1"], machine)
                self.assertGreaterEqual(velkor.returncode, 0, velkor.stderr)
                self.assertNotIn("Sanitizer", velkor.stderr)

    def test_fsa_partition_based_adapters_show_the_same_logical_drives(self):
        # --partitions: the same layout read as containers and partitions;
        # velkor shows every logical drive, the RAID 10 as two mirror groups.
        with tempfile.TemporaryDirectory(prefix="make-machine-") as tmp:
            machine = self.generate(os.path.join(tmp, "m"), "--family", "fsa", "--partitions",
                                    "--drives", "10", "--logical", "3")
            with open(os.path.join(machine, "machine.json"), encoding="utf-8") as f:
                adapter = json.load(f)["controllers"][0]
            self.assertEqual(adapter["generalInfo"]["supportedOptions2"], 0)
            self.assertEqual([d["id"] for d in adapter["drives"]], list(range(10)))
            velkor = run([PROGRAMS["velkor"], "GETCONFIG", "1", "LD"], machine)
            self.assertEqual(velkor.returncode, 0, velkor.stderr)
            for number, level in enumerate([5, 1, 10]):
                self.assertIn("Logical Device number %d\n" % number, velkor.stdout)
                self.assertIn("RAID level                                 : %d\n" % level,
                              velkor.stdout)
            self.assertIn("Group 1, Segment 1", velkor.stdout)
            self.assertNotIn("Logical Device number 63", velkor.stdout, "hidden mirrors stay hidden")

    def test_refusals(self):
        with tempfile.TemporaryDirectory(prefix="make-machine-") as tmp:
            cases = [
                (["--family", "nosuch"], 2, "has no generator"),
                (["--family", "zorvath", "--controllers", "0"], 2, "at least 1"),
                (["--family", "zorvath", "--drives", "-1"], 2, "must not be negative"),
                (["--family", "zorvath", "--partitions"], 2, "for the fsa family"),
                (["--family", "fsa", "--partitions", "--drives", "80", "--logical", "33"], 2,
                 "at most 32 logical drives"),
            ]
            for args, status, message in cases:
                with self.subTest(args=args):
                    done = subprocess.run([sys.executable, MAKE_MACHINE, *args,
                                           os.path.join(tmp, "m")],
                                          capture_output=True, text=True, timeout=60)
                    self.assertEqual(done.returncode, status)
                    self.assertIn(message, done.stderr)
            self.generate(os.path.join(tmp, "kept"), "--family", "zorvath")
            again = subprocess.run([sys.executable, MAKE_MACHINE, "--family", "zorvath",
                                    os.path.join(tmp, "kept")],
                                   capture_output=True, text=True, timeout=60)
            self.assertEqual(again.returncode, 2)
            self.assertIn("exists (use --force", again.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    PROGRAMS["velkor"], PROGRAMS["tolmar"] = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
