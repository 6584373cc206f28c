#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Soak run of the RBN client: Tarnlight against a local telnet-style cluster.

The cluster (on 127.0.0.1, a free port) greets, asks for the call, then sends spot lines at a
steady rate, cut into reads at random places, with keep-alive text now and then. Tarnlight runs
offscreen in a fresh folder with RBN enabled and a gateway's filters (CQ only, duplicates within
10 minutes dropped; the alert match is off, since no alerts are served here, so that spots are
accepted, listed and logged; the duplicate period is 3 minutes, so that the window is full early
in the run and memory should stay flat from then on). Every minute the script samples Tarnlight's resident memory and CPU
time; at the end it prints the growth and the CPU cost per check pass, and the event log's
connection lines.

    bench/rbn_soak.py --binary build/src/tarnlight            # 10 minutes
    bench/rbn_soak.py --binary build/src/tarnlight --minutes 60
"""
import argparse
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

PREFIXES = ["G", "DL", "K", "W", "EA", "OK", "SP", "JA", "VK", "F", "ON", "HB9"]
BANDS = [1820, 3520, 7010, 10110, 14020, 18070, 21020, 24890, 28020]


def callsign(rng):
    return (rng.choice(PREFIXES) + str(rng.randrange(10)) +
            "".join(chr(65 + rng.randrange(26)) for _ in range(rng.choice([2, 3]))))


def spot_line(rng):
    spotter = callsign(rng) + rng.choice(["-#", "-#", "-2-#"])
    station = callsign(rng) + ("/P" if rng.random() < 0.05 else "")
    khz = rng.choice(BANDS) + rng.randrange(600) / 10.0
    kind = "BEACON" if rng.random() < 0.05 else "CQ"
    stamp = time.strftime("%H%MZ", time.gmtime())
    return ("DX de %s:" % spotter).ljust(16) + ("%.1f" % khz).rjust(8) + "  " + station.ljust(15) + \
        "CW    %2d dB  %2d WPM  %s%s\r\n" % (rng.randrange(3, 40), rng.randrange(12, 36), kind.ljust(8), stamp)


def serve(listener, rate, stop, stats):
    rng = random.Random(7000)
    while not stop.is_set():
        listener.settimeout(0.5)
        try:
            client, _ = listener.accept()
        except socket.timeout:
            continue
        stats["connections"] += 1
        with client:
            try:
                client.sendall(b"Welcome to the soak cluster\r\n\r\nPlease enter your call: ")
                client.settimeout(10)
                call = client.recv(64)
                client.sendall(b"Hello " + call.strip() + b", this is SOAKNODE\r\nLocal users = 1\r\n" +
                               call.strip() + b" de SOAKNODE >\r\n\r\n")
                pending = b""
                next_send = time.monotonic()
                while not stop.is_set():
                    # A tenth of a second's lines, cut at a random byte.
                    for _ in range(rate // 10):
                        pending += spot_line(rng).encode("latin-1")
                    if rng.random() < 0.01:
                        pending += b"SOAKNODE de SOAKNODE >\r\n"
                    cut = rng.randrange(len(pending) + 1)
                    client.sendall(pending[:cut])
                    pending = pending[cut:]
                    stats["lines"] += rate // 10
                    next_send += 0.1
                    time.sleep(max(0.0, next_send - time.monotonic()))
            except OSError:
                pass


def sample(pid):
    with open("/proc/%d/status" % pid) as status:
        rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return rss, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/src/tarnlight")
    parser.add_argument("--minutes", type=int, default=10)
    parser.add_argument("--rate", type=int, default=100, help="spot lines a second")
    parser.add_argument("--seconds-between-checks", type=int, default=5)
    parser.add_argument("--duplicate-minutes", type=int, default=3, help="the duplicate window's period")
    parser.add_argument("--keep", action="store_true", help="keep the application folder")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="tarnlight-soak-")
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    # Every address points at this machine; nothing but the cluster answers.
    with open(os.path.join(folder, "Tarnlight.INI"), "w") as ini:
        ini.write("[General]\r\nSecondsBetweenChecks=%d\r\nMaximumSpotsInList=500\r\n"
                  "EnableLogging1=1\r\nLogFile1=SoakSpots.txt\r\nLogFormat1=1\r\n"
                  "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=Q0QQ\r\n"
                  "RBNHost=127.0.0.1\r\nRBNPort=%d\r\nFilterKnownActivators=0\r\n"
                  "FilterSotawatchMatchingAlert=0\r\nFilterDuplicateSpots=1\r\nDuplicateSpotFilteringPeriod=%d\r\n"
                  "RBNMaxMinutesSinceLastRawSpotReceived=3\r\n"
                  "[URLTemplates]\r\nSotawatchAlerts=http://127.0.0.1:9/alerts.php\r\n"
                  "RSSFeed=http://127.0.0.1:9/RssFeed\r\nTwitter=http://127.0.0.1:9/search.json\r\n"
                  "SOTAAPI=http://127.0.0.1:9\r\n"
                  % (args.seconds_between_checks, port, args.duplicate_minutes))

    stop = threading.Event()
    stats = {"connections": 0, "lines": 0}
    server = threading.Thread(target=serve, args=(listener, args.rate, stop, stats), daemon=True)
    server.start()
    env = dict(os.environ, TARNLIGHT_FOLDER=folder, QT_QPA_PLATFORM="offscreen")
    app = subprocess.Popen([args.binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []
    try:
        time.sleep(5)
        for minute in range(args.minutes + 1):
            rss, cpu = sample(app.pid)
            samples.append((minute, rss, cpu))
            print("minute %3d  RSS %7d KiB  CPU %7.2f s  lines sent %d" % (minute, rss, cpu, stats["lines"]),
                  flush=True)
            if minute < args.minutes:
                time.sleep(60)
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(20)
        except subprocess.TimeoutExpired:
            app.kill()
        stop.set()

    # Growth is counted once the duplicate window has filled.
    first, last = samples[min(args.duplicate_minutes + 1, len(samples) - 1)], samples[-1]
    passes = (last[0] - first[0]) * 60 / args.seconds_between_checks
    print("memory from minute %d to %d: %+d KiB (%d -> %d KiB)" % (first[0], last[0], last[1] - first[1],
                                                                   first[1], last[1]))
    if passes:
        print("CPU per pass: %.2f ms (%d lines a pass)" % ((last[2] - first[2]) * 1000 / passes,
                                                        args.rate * args.seconds_between_checks))
    print("connections: %d" % stats["connections"])
    with open(os.path.join(folder, "TarnlightEventLog.txt"), encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()
    interesting = [line for line in lines if "RBNConnection" in line or "WinsockArray" in line or "Error" in line]
    print("event log: %d entries, RBN connection entries:" % len(lines))
    for line in interesting[:20]:
        print("  " + line)
    spots = os.path.join(folder, "SoakSpots.txt")
    if os.path.exists(spots):
        with open(spots, encoding="utf-8", errors="replace") as log:
            logged = log.read().splitlines()
        print("spot log: %d lines, last: %s" % (len(logged), logged[-1] if logged else ""))
    if args.keep:
        print("folder kept: " + folder)
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
