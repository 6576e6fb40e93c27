#!/usr/bin/python3
"""Soak of the drive link as a user meets it: kxlink-cli against kx300-sim on a pty, with the
simulator spoiling replies at random, every result judged on the simulator's own registers.

Each run starts a simulated drive (type 21, newest firmware, 9600 baud 8N2, paced), which holds
the factory settings, turns the fault rate on and runs one command:

  read     read --out FILE.KX3: every value in the file must be the drive's
  backup   backup --out FILE.KXB: the same
  write    write of a file with changed values: the drive must hold them, nothing else changed
  compare  compare of the factory settings: no difference may be listed

A command that ends with exit 0 or 3 (done, done with notes) is judged register by register
against the simulator's "dump" (read beside the bus, not through our link); one that fails is a
loud failure, which is allowed. Prints one line per run and closes with the figures: runs,
silent wrong values (must be 0), loud failures, retries per 1,000 exchanges. Exit 1 when any
value was silently wrong.

usage: soak-cli.py [--runs N] [--rates R,R,...] [--commands C,C,...] [--seed S] [--jobs J]
                   [--build DIR] [--baud B] [--keep DIR]
"""

import argparse
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

STATS = re.compile(r"STATS exchanges (\d+), retries (\d+)")
VALUE = re.compile(r"^([A-Z]n-\d\d)=\s*(-?[0-9.]+);", re.M)
NOTE = re.compile(r"\b([A-Z]n-\d\d)\b")


class Simulator:
    """kx300-sim on a pty, its console on stdin and stderr."""

    def __init__(self, build, seed, baud):
        self.proc = subprocess.Popen(
            [os.path.join(build, "src/sim/kx300-sim"), "--stations", "1", "--type", "21", "--firmware", "4",
             "--baud", str(baud), "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
        self.port = self.proc.stdout.readline().strip()
        if not self.port.startswith("/dev/"):
            raise RuntimeError("kx300-sim did not start: " + self.port)
        # The console answers on stderr; a reader thread keeps its lines for ask().
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.put(line.rstrip("\n"))

    def ask(self, line, until, timeout=20.0):
        """Sends a console line and returns what the console said up to a line equal to until."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        lines = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                text = self.lines.get(timeout=0.5)
            except queue.Empty:
                continue
            if text.startswith("kx300-sim:"):
                continue
            lines.append(text)
            if text == until:
                return lines
        raise RuntimeError("no answer from the simulator's console to " + line)

    def dump(self):
        words = {}
        for line in self.ask("dump 1", "end"):
            parts = line.split()
            if len(parts) == 2 and parts[0].isdigit():
                words[int(parts[0])] = int(parts[1])
        return words

    def fault_rate(self, rate):
        self.ask("fault-rate %s" % rate, "ok")

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def parameter_table(cli):
    """code -> (register, scale, list parameter) for type 21, newest firmware."""
    out = subprocess.run([cli, "params", "--type", "21", "--firmware", "4"], capture_output=True, text=True,
                         check=True).stdout
    table = {}
    for line in out.splitlines():
        f = line.split("\t")
        if len(f) >= 10:
            table[f[0]] = (int(f[1]), int(f[6]), "L" in f[8], float(f[4]), float(f[5]), f[9] == "1", f[8])
    return table


def register_word(value, scale):
    return int(round(value * scale)) & 0xFFFF


def file_values(path):
    with open(path, encoding="latin-1") as f:
        return {m.group(1): float(m.group(2)) for m in VALUE.finditer(f.read())}


def differences(values, words, table, skip=()):
    wrong = []
    for code, value in values.items():
        if code in skip or code not in table:
            continue
        reg, scale = table[code][0], table[code][1]
        if reg in words and words[reg] != register_word(value, scale):
            wrong.append("%s file %s drive %d" % (code, value, words[reg]))
    return wrong


def changed_file(source, target, table, words):
    """A copy of source with a few plain numeric settings moved to another value in range."""
    with open(source, encoding="latin-1", newline="") as f:
        text = f.read()
    changed = {}
    for code, (reg, scale, is_list, lo, hi, active, flags) in sorted(table.items()):
        if len(changed) >= 8:
            break
        if is_list or not active or flags != "R" or reg not in words or hi <= lo:
            continue
        value = lo if register_word(lo, scale) != words[reg] else hi
        changed[code] = value
        decimals = len(str(scale)) - 1
        text, n = re.subn(r"^%s=\s*-?[0-9.]+;" % re.escape(code), "%s=%.*f;" % (code, decimals, value), text,
                          flags=re.M)
        if n != 1:
            del changed[code]
    with open(target, "w", encoding="latin-1", newline="") as f:
        f.write(text)
    return changed


def run_cli(cli, args, port, baud, folder=None):
    proc = subprocess.run([cli] + args + ["--port", port, "--baud", str(baud), "--stats", "--trace"],
                          capture_output=True, text=True, timeout=600)
    if folder:
        with open(os.path.join(folder, "trace.txt"), "w") as f:
            f.write(proc.stderr)
        proc.stderr = "\n".join(l for l in proc.stderr.splitlines() if not l.startswith("TRACE "))
    m = STATS.search(proc.stderr)
    exchanges, retries = (int(m.group(1)), int(m.group(2))) if m else (0, 0)
    return proc.returncode, proc.stdout, proc.stderr, exchanges, retries


def one_run(build, command, rate, seed, baud, folder):
    cli = os.path.join(build, "src/cli/kxlink-cli")
    table = parameter_table(cli)
    sim = Simulator(build, seed, baud)
    try:
        # The simulated drive starts with the factory settings: a project of them is its state.
        base = os.path.join(folder, "base.KX3")
        made = subprocess.run([cli, "project", "write", base, "--type", "21", "--firmware", "4"],
                              capture_output=True, text=True)
        if made.returncode != 0:
            return "setup", ["project write failed: " + made.stderr.strip()[-200:]], 0, 0
        before = sim.dump()
        if differences(file_values(base), before, table):
            return "setup", ["the drive does not start with the factory settings"], 0, 0
        sim.fault_rate(rate)
        wrong = []
        if command in ("read", "backup"):
            out = os.path.join(folder, "run.KX3" if command == "read" else "run.KXB")
            args = ["read", "--out", out] if command == "read" else ["backup", "--out", out, "--yes"]
            code, stdout, err, ex, re_ = run_cli(cli, args, sim.port, baud, folder)
            if code in (0, 3):
                skip = set(NOTE.findall("\n".join(l for l in (stdout + err).splitlines() if "NOTE" in l)))
                sim.fault_rate(0)
                wrong = differences(file_values(out), sim.dump(), table, skip)
        elif command == "write":
            target = os.path.join(folder, "changed.KX3")
            changed = changed_file(base, target, table, before)
            code, stdout, err, ex, re_ = run_cli(cli, ["write", target, "--yes"], sim.port, baud, folder)
            sim.fault_rate(0)
            after = sim.dump()
            if code in (0, 3):
                wrong = differences(changed, after, table)
            # Whatever the outcome, nothing but the changed settings may have moved.
            moved = {table[c][0] for c in changed}
            for reg, word in before.items():
                if reg not in moved and after.get(reg) != word:
                    wrong.append("register %d changed from %d to %s" % (reg, word, after.get(reg)))
        else:
            code, stdout, err, ex, re_ = run_cli(cli, ["compare", base, "--yes"], sim.port, baud, folder)
            listed = [l for l in stdout.splitlines() if l and not l.startswith("differences") and "\t" in l]
            if code in (0, 3) or (code not in (1, 2) and listed):
                wrong = ["listed: " + l for l in listed]
        outcome = "silent" if wrong else ("done" if code in (0, 3) else "loud")
        return outcome, wrong, ex, re_
    finally:
        sim.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--rates", default="0.02,0.05,0.1,0.2,0.3")
    parser.add_argument("--commands", default="read,backup,write,compare")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--baud", type=int, default=9600)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    parser.add_argument("--keep", help="keep the files of runs with silent wrong values here")
    a = parser.parse_args()
    rates = [r for r in a.rates.split(",") if r]
    commands = [c for c in a.commands.split(",") if c]
    plan = [(commands[(i // len(rates)) % len(commands)], rates[i % len(rates)], a.seed + i) for i in range(a.runs)]

    lock = threading.Lock()
    totals = {"runs": 0, "done": 0, "silent": 0, "loud": 0, "setup": 0, "exchanges": 0, "retries": 0, "values": 0}
    started = time.monotonic()

    def worker():
        while True:
            with lock:
                if not plan:
                    return
                command, rate, seed = plan.pop(0)
            folder = tempfile.mkdtemp(prefix="kx-soak-")
            try:
                outcome, wrong, ex, retries = one_run(os.path.abspath(a.build), command, rate, seed, a.baud, folder)
            except Exception as e:  # a run that could not be made is reported, not counted
                outcome, wrong, ex, retries = "setup", [str(e)], 0, 0
            with lock:
                totals["runs"] += outcome != "setup"
                totals[outcome] += 1
                totals["exchanges"] += ex
                totals["retries"] += retries
                totals["values"] += len(wrong) if outcome == "silent" else 0
                print("%-7s rate %-4s seed %-5d %-6s exchanges %5d retries %4d %s" %
                      (command, rate, seed, outcome, ex, retries, "; ".join(wrong[:3])), flush=True)
                if outcome == "silent" and a.keep:
                    shutil.copytree(folder, os.path.join(a.keep, "%s-%s-%d" % (command, rate, seed)))
            shutil.rmtree(folder, ignore_errors=True)

    threads = [threading.Thread(target=worker) for _ in range(max(1, a.jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    per_k = 1000.0 * totals["retries"] / totals["exchanges"] if totals["exchanges"] else 0.0
    print("runs %d, silent wrong values %d (in %d runs), loud failures %d, retries per 1,000 exchanges %.1f, "
          "runs not made %d, %.0f s" % (totals["runs"], totals["values"], totals["silent"], totals["loud"], per_k,
                                        totals["setup"], time.monotonic() - started))
    return 1 if totals["silent"] or totals["setup"] else 0


if __name__ == "__main__":
    sys.exit(main())
