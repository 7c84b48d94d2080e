#!/usr/bin/env python3
"""Writes the order in which the linker lays out memora-probe's functions.

    scripts/make-probe-order.py build/memora-probe [DICT INDEX] > scripts/probe/code-order.txt

The probe is started anew for every query. On a virtual machine each code
page a new process touches costs several microseconds, and a query's
functions lie scattered over a couple of megabytes of code. This runs the
probe under valgrind's lackey tool (`version`, then an indexed `edict-query`
of 食べる), takes the functions in the order they first ran, and prints their
symbols for lld's --symbol-ordering-file (the build compiles with
-ffunction-sections, so each function of ours moves alone; a C library
function moves with its object file). Symbols that no longer exist are
ignored by the linker, so a stale list costs speed, never correctness; run
this again after large changes to the dictionary reader.

DICT defaults to /usr/share/edict/edict, INDEX to the benchmark's index
(/tmp/memora-bench-edict.jdx; `memora-probe edict-index DICT INDEX` makes it).
"""
import bisect
import os
import subprocess
import sys
import tempfile


def first_run_addresses(probe, args):
    """The instruction addresses in the order they first ran."""
    fd, log = tempfile.mkstemp(suffix=".lackey")
    os.close(fd)
    try:
        subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes", "--log-file=" + log, probe] + args,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        seen, order = set(), []
        with open(log) as f:
            for line in f:
                if line.startswith("I  "):
                    a = int(line[3:].split(",", 1)[0], 16)
                    if a not in seen:
                        seen.add(a)
                        order.append(a)
        return order
    finally:
        os.unlink(log)


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__)
    probe = sys.argv[1]
    dictionary = sys.argv[2] if len(sys.argv) == 4 else "/usr/share/edict/edict"
    index = sys.argv[3] if len(sys.argv) == 4 else "/tmp/memora-bench-edict.jdx"
    for path in (probe, dictionary, index):
        if not os.access(path, os.R_OK):
            sys.exit("make-probe-order: cannot read " + path)

    out = subprocess.run(["nm", "--defined-only", "-S", probe], capture_output=True, text=True, check=True).stdout
    functions = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwWiI":
            functions.append((int(parts[0], 16), int(parts[1], 16), parts[3]))
    functions.sort()
    starts = [f[0] for f in functions]

    names, listed = [], set()
    for args in (["version"], ["edict-query", dictionary, "--index", index, "食べる"]):
        for a in first_run_addresses(probe, args):
            i = bisect.bisect_right(starts, a) - 1
            if i < 0 or a >= functions[i][0] + max(functions[i][1], 1):
                continue   # code without a symbol
            name = functions[i][2]
            if name not in listed:
                listed.add(name)
                names.append(name)

    for name in names:
        print(name)


if __name__ == "__main__":
    main()
