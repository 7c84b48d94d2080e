#!/usr/bin/env python3
"""Measures what the program costs from its start until it is idle after
opening a document: CPU time (user + system, all threads, from /proc) and the
peak resident size, against `bzip2 -ds` on the document's payload.

    scripts/measure-start.py build-rel/memora DOC.mrm --runs 9 --cpus 4,5 --display :54

The display must be running already (Xvfb, with or without a window
manager). The program counts as idle once its CPU time has not grown for
--idle seconds; it is then killed. A settings file of its own keeps the
user's recent files out of it. For a container (.mrm) the payload is
written out as a .bz2 file and `bzip2 -ds` is timed on it the same way.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User + system CPU seconds, system CPU seconds and minor page faults."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # minflt, utime and stime are fields 10, 14 and 15; after the command name 7, 11 and 12.
    return (int(fields[11]) + int(fields[12])) / TICK, int(fields[12]) / TICK, int(fields[7])


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def run_program(args, env, idle, limit):
    start = time.monotonic()
    p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last = -1.0
    since = time.monotonic()
    peak = 0
    cpu = sys_cpu = 0.0
    faults = 0
    try:
        while True:
            time.sleep(0.01)
            try:
                cpu, sys_cpu, faults = cpu_seconds(p.pid)
                peak = max(peak, peak_kb(p.pid))
            except (FileNotFoundError, ProcessLookupError, IndexError):
                raise SystemExit("the program ended before it was idle")
            now = time.monotonic()
            if cpu != last:
                last = cpu
                since = now
            elif now - since >= idle:
                break
            if now - start > limit:
                raise SystemExit("the program did not become idle in %d s" % limit)
    finally:
        os.kill(p.pid, signal.SIGKILL)
        p.wait()
    return cpu, peak / 1024.0, since - start, sys_cpu, faults


def run_bzip2(payload, cpus):
    with open(payload, "rb") as src, open(os.devnull, "wb") as dst:
        p = subprocess.Popen(["taskset", "-c", cpus, "bzip2", "-ds"], stdin=src, stdout=dst)
        _, status, ru = os.wait4(p.pid, 0)
        p.returncode = status
    return ru.ru_utime + ru.ru_stime


def write_payload(doc, out):
    data = open(doc, "rb").read()
    if data[:4] != b"\xee\xff\xee\xff":
        return False
    n = int.from_bytes(data[8:12], "little")
    packed = bytearray(data[12:12 + n])
    if n > 4:
        prefix = int.from_bytes(packed[:4], "little") ^ n
        packed[:4] = prefix.to_bytes(4, "little")
    with open(out, "wb") as f:
        f.write(packed)
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("doc")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--cpus", default="4,5")
    ap.add_argument("--display", default=os.environ.get("DISPLAY", ":54"))
    ap.add_argument("--idle", type=float, default=0.8)
    ap.add_argument("--limit", type=int, default=60)
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="memora-measure-")
    env = dict(os.environ)
    env.update(DISPLAY=a.display, NO_AT_BRIDGE="1", GTK_PRINT_BACKENDS="file",
               MEMORA_CONFIG=os.path.join(work, "memora.ini"), HOME=work)
    cmd = ["taskset", "-c", a.cpus, a.program, a.doc]
    payload = os.path.join(work, "payload.bz2")
    have_payload = write_payload(a.doc, payload)
    # bzip2 runs right after each run of the program, so that both see the
    # same machine: the ratio of each pair is reported too.
    cpus, peaks, bz, ratios = [], [], [], []
    for i in range(a.runs):
        cpu, peak, busy, sys_cpu, faults = run_program(cmd, env, a.idle, a.limit)
        cpus.append(cpu)
        peaks.append(peak)
        line = "run %d: CPU %.2f s (system %.2f s), peak %.1f MB, %d page faults, busy until %.2f s" % (
            i + 1, cpu, sys_cpu, peak, faults, busy)
        if have_payload:
            b = run_bzip2(payload, a.cpus)
            bz.append(b)
            ratios.append(cpu / b)
            line += "; bzip2 -ds %.3f s, %.2fx" % (b, cpu / b)
        print(line, flush=True)
    load = open("/proc/loadavg").read().split()[:3]
    print("program: CPU median %.2f s (%.2f-%.2f), peak median %.1f MB (%.1f-%.1f), load %s" %
          (statistics.median(cpus), min(cpus), max(cpus), statistics.median(peaks), min(peaks), max(peaks),
           " ".join(load)))
    if have_payload:
        m = statistics.median(bz)
        print("bzip2 -ds: CPU median %.3f s (%.3f-%.3f); medians %.2fx, median of the pairs %.2fx" %
              (m, min(bz), max(bz), statistics.median(cpus) / m, statistics.median(ratios)))
    subprocess.call(["rm", "-rf", work])


if __name__ == "__main__":
    sys.exit(main())
