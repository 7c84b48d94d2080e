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
this again after large changes to the dictionary reader. The tables and
variables they read and write are listed the same way (-fdata-sections).

DICT defaults to /usr/share/edict/edict, INDEX to the benchmark's index
(/tmp/memora-bench-edict.jdx; `memora-probe edict-index DICT INDEX` makes it).
"""
import bisect
import os
import subprocess
import sys
import tempfile


def first_used_addresses(probe, args):
    """The instruction addresses in the order they first ran, and the data
    addresses in the order they were first read or written."""
    fd, log = tempfile.mkstemp(suffix=".lackey")
    os.close(fd)
    try:
        subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes", "--log-file=" + log, probe] + args,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        seen, code, data = set(), [], []
        with open(log) as f:
            for line in f:
                if line.startswith("I  ") or line[:2] in (" L", " S", " M"):
                    a = int(line[3:].split(",", 1)[0], 16)
                    if a not in seen:
                        seen.add(a)
                        (code if line[0] == "I" else data).append(a)
        return code, data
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
    functions, objects = [], []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwWiI":
            functions.append((int(parts[0], 16), int(parts[1], 16), parts[3]))
        elif len(parts) == 4 and parts[2] in "rRdDbBvV":
            objects.append((int(parts[0], 16), int(parts[1], 16), parts[3]))

    names, listed = [], set()

    def take(symbols, addresses):
        symbols.sort()
        starts = [f[0] for f in symbols]
        for a in addresses:
            i = bisect.bisect_right(starts, a) - 1
            if i < 0 or a >= symbols[i][0] + max(symbols[i][1], 1):
                continue   # without a symbol (the stack, the heap, string literals)
            name = symbols[i][2]
            if name not in listed:
                listed.add(name)
                names.append(name)

    for args in (["version"], ["edict-query", dictionary, "--index", index, "食べる"]):
        code, data = first_used_addresses(probe, args)
        take(functions, code)
        take(objects, data)

    for name in names:
        print(name)


if __name__ == "__main__":
    main()
