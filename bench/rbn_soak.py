#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Soak run of the RBN client: Tarnlight against a local cluster that sends at a steady rate.

The cluster (on 127.0.0.1, a free port) asks for the call as the RBN does ("Please enter your
call: ", no line end), greets with its node prompt, then sends lines of the port-7000 layout at
the rate it is given, paced by the clock (a tenth of a second late is made up at once), cut into
reads at random places, with the node's keep-alive text now and then. Tarnlight runs in a fresh
folder with every CQ spot kept (no known-activator or alert match), the duplicate filter off
unless asked, spot log 1 on, sounds off; every address of its settings points at 127.0.0.1, where
tools/screenshot_servers.py answers for the SOTA API and nothing answers for the rest.

The program's stall probe (TARNLIGHT_STALL_LOG) logs how late a 16 ms timer of its main thread
comes; the script reports the worst lateness, its percentiles and the ticks over one frame and
over 50 ms, each minute and for the whole run after the warm-up. It samples resident memory and
CPU time (and how long the main thread waited for a processor) every ten seconds, and counts
the spot log's lines against the CQ lines sent. Every few milliseconds it also reads what the
main thread was doing (its CPU time, its wait for a processor, its state), so that each tick
over 50 ms is told as the program's (the thread ran), the machine's (it waited for a processor)
or a wait in the kernel (state D: a disk, say).

Bad input (--mode): "noend" sends 100 MB without a line end first, then the clean stream;
"long" makes one line in a hundred (--long-every) 10,000 characters long, padding one field;
"control" puts NUL bytes, escape sequences and other control bytes into every field of every
line. The logs are then searched for control bytes and overlong lines, and the memory should
stay bounded. The lines sent a second are those the program took: a program that stops
reading (its receive buffer full) holds the cluster back, which the rate shows.

    bench/rbn_soak.py --binary build-release/src/tarnlight --rate 6000 --minutes 30
    bench/rbn_soak.py --binary build-release/src/tarnlight --rate 6000 --minutes 5 --mode control
    bench/rbn_soak.py --binary build-release/src/tarnlight --rate 6000 --minutes 5 --display xvfb

Nothing but 127.0.0.1 is ever contacted; the program is never started with its default settings.
"""
import argparse
import bisect
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFIXES = ["G", "M", "DL", "K", "W", "N", "EA", "OK", "SP", "JA", "VK", "F", "ON", "HB9", "OE", "LZ", "9A", "YO"]
# kHz where skimmers hear CW and RTTY; the list holds 4- and 5-digit values.
BANDS = [1820, 3520, 7010, 7040, 10110, 14020, 14080, 18070, 21020, 24890, 28020]
STAMP = b"@@@@"          # replaced by the hour and minute of the moment a line is sent
NODE = b"SOAKNODE"
# Maps every byte to a letter, digit or "/".
LETTERS = bytes(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/"[i % 37] for i in range(256))
CONTROL = [b"\x00", b"\x1b[31m", b"\x1b]0;x\x07", b"\x08", b"\x7f", b"\x1b", b"\xc2\x9b2J", b"\x00\x00", b"\r", b"\xff"]


def callsign(rng):
    return (rng.choice(PREFIXES) + str(rng.randrange(10)) +
            "".join(chr(65 + rng.randrange(26)) for _ in range(rng.choice([1, 2, 3]))))


def spot_fields(rng):
    """The fields of one spot line: spotter, kHz, station, mode, S/N, speed, unit, type."""
    spotter = callsign(rng) + rng.choice(["-#", "-#", "-#", "-2-#", "-7-#"])
    station = callsign(rng) + rng.choice(["", "", "", "", "/P", "/B"])
    khz = rng.choice(BANDS) + rng.randrange(600) / 10.0
    khz_text = "%.2f" % khz if rng.random() < 0.1 else "%.1f" % khz
    rtty = rng.random() < 0.08
    kind = rng.choices(["CQ", "BEACON", "NCDXF B", "DX"], [90, 5, 3, 2])[0]
    return [spotter, khz_text, station, "RTTY" if rtty else "CW", "%2d" % rng.randrange(1, 45),
            "%2d" % (45 if rtty else rng.randrange(12, 40)), "BPS" if rtty else "WPM", kind]


def layout(fields):
    """One line as the cluster aligns it (75 columns; a long name or two decimals shift the rest)."""
    spotter, khz, station, mode, snr, speed, unit, kind = fields
    head = b"DX de " + spotter + b":"
    pad = max(2, 24 - len(head) - len(khz))
    return (head + b" " * pad + khz + b"  " + station.ljust(15) + mode.ljust(6) + snr + b" dB  " + speed + b" " +
            unit + b"  " + kind.ljust(8) + STAMP + b"Z\r\n")


def spot_line(rng, mode, index, long_every):
    """One line as bytes, and whether the program should log it (a CQ spot it can read)."""
    fields = [f.encode("ascii") for f in spot_fields(rng)]
    kept = fields[7] == b"CQ"
    if mode == "control":
        # Every field carries control bytes; the fields stay apart by blanks as ever.
        fields = [rng.choice(CONTROL) + f + rng.choice(CONTROL) if i != 7 else f for i, f in enumerate(fields)]
        kept = None
    elif mode == "long" and index % long_every == 0:
        fields[rng.randrange(8)] += rng.randbytes(10000 - len(layout(fields))).translate(LETTERS)
        kept = None
    return layout(fields), kept


def make_pool(rng, mode, size, long_every):
    lines = [spot_line(rng, mode, i, long_every) for i in range(size)]
    return [line for line, _ in lines], [kept for _, kept in lines]


def serve(listener, args, stop, paused, stats):
    rng = random.Random(7000)
    pool, kept = make_pool(rng, args.mode, 20000, args.long_every)
    while not stop.is_set():
        listener.settimeout(0.5)
        try:
            client, _ = listener.accept()
        except socket.timeout:
            continue
        stats["connections"] += 1
        with client:
            try:
                client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                client.sendall(b"\r\nWelcome to the soak cluster\r\n\r\nPlease enter your call: ")
                client.settimeout(10)
                call = client.recv(64).strip()
                client.sendall(b"\r\nHello " + call + b", this is " + NODE + b" in the soak run\r\n"
                               b"Local users = 1\r\n\r\n" + call + b" de " + NODE + b" >\r\n\r\n")
                client.settimeout(None)
                if args.mode == "noend" and stats["connections"] == 1:
                    send_without_line_end(client, args, stop, stats)
                send_lines(client, args, pool, kept, rng, stop, paused, stats)
            except OSError:
                pass


def send_without_line_end(client, args, stop, stats):
    """100 MB without a line end, at the bytes a second of the line rate."""
    block = bytes(random.Random(1).choice(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :./-#") for _ in range(65536))
    per_second = args.rate * 76
    start = time.monotonic()
    sent = 0
    while sent < 100 * 1000 * 1000 and not stop.is_set():
        due = min(100 * 1000 * 1000, int((time.monotonic() - start) * per_second))
        while sent < due:
            piece = block[: min(len(block), due - sent)]
            client.sendall(piece)
            sent += len(piece)
            stats["bytes"] += len(piece)
            stats["no_end_bytes"] = sent
        time.sleep(0.01)
    stats["no_end_until"] = time.monotonic()


def send_lines(client, args, pool, kept, rng, stop, paused, stats):
    """Sends lines so that, at every moment, rate × seconds since the start have gone out."""
    start = time.monotonic()
    start_lines = stats["lines"]
    at = rng.randrange(len(pool))
    pending = b""
    while not stop.is_set():
        if paused.is_set():
            client.sendall(pending)
            pending = b""
            stop.wait(0.5)
            continue
        now = time.monotonic()
        due = int((now - start) * args.rate) - (stats["lines"] - start_lines)
        if due > 0:
            stamp = time.strftime("%H%M", time.gmtime()).encode()
            chunk = []
            cq = 0
            for _ in range(due):
                chunk.append(pool[at])
                cq += 1 if kept[at] else 0
                at = (at + 1) % len(pool)
            if rng.random() < 0.02:
                chunk.append(NODE + b" de " + NODE + b" >\r\n")
            pending += b"".join(chunk).replace(STAMP, stamp)
            # The rest of a line cut here goes out with the next read.
            cut = rng.randrange(len(pending) // 2, len(pending) + 1)
            client.sendall(pending[:cut])
            stats["bytes"] += cut
            pending = pending[cut:]
            stats["lines"] += due
            stats["cq_lines"] += cq
        time.sleep(0.005)


class ThreadWatch:
    """What the main thread did, read every few ms: its CPU time, its wait for a CPU, its state."""
    EVERY = 0.004

    def __init__(self, pid):
        self.pid, self.times, self.ran, self.waited, self.states = pid, [], [], [], bytearray()
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        task = "/proc/%d/task/%d/" % (self.pid, self.pid)
        while not self.stop.is_set():
            try:
                with open(task + "schedstat") as schedstat:
                    ran, waited = schedstat.read().split()[:2]
                with open(task + "stat") as stat:
                    state = stat.read().rsplit(")", 1)[1].split()[0]
            except (OSError, ValueError, IndexError):
                return
            self.times.append(time.monotonic())
            self.ran.append(int(ran))
            self.waited.append(int(waited))
            self.states += state[:1].encode()
            time.sleep(self.EVERY)

    def during(self, start, end):
        """(ms watched, ms run, ms waited for a CPU, states seen, the longest ms without a sample)
        between the first and the last sample taken between two moments."""
        first = bisect.bisect_left(self.times, start)
        last = bisect.bisect_right(self.times, end) - 1
        if last <= first:
            return 0.0, 0.0, 0.0, "", (end - start) * 1e3
        states = "".join(sorted(set(self.states[first:last + 1].decode())))
        moments = [start] + self.times[first:last + 1] + [end]
        unseen = max(later - earlier for earlier, later in zip(moments, moments[1:])) * 1e3
        return ((self.times[last] - self.times[first]) * 1e3, (self.ran[last] - self.ran[first]) / 1e6,
                (self.waited[last] - self.waited[first]) / 1e6, states, unseen)


def tell_stalls(ticks, started_at, watch):
    """What the main thread did while a late tick was awaited: a line for each tick over 50 ms,
    and the sums over all the ticks over one frame."""
    lines = []
    sums = {"ticks": 0, "watched": 0.0, "ran": 0.0, "waited": 0.0}
    for at, late in ticks:
        if late <= 16:
            continue
        end = started_at + at
        watched, ran, waited, states, unseen = watch.during(end - (late + 16) / 1000.0, end)
        for key, value in (("ticks", 1), ("watched", watched), ("ran", ran), ("waited", waited)):
            sums[key] += value
        if late > 50:
            # A watch held up as long as the tick was late was itself kept from running.
            verdict = ("the program's (it ran)" if ran >= watched / 2 and watched > 0 else
                       "the machine's (it waited for a CPU)" if waited >= watched / 2 and watched > 0 else
                       "a wait in the kernel (state D)" if "D" in states else
                       "unclear: the watch was held up too (by the machine or by this script)" if unseen >= late else
                       "unclear")
            lines.append("  at %6.1f s, %5.1f ms late: of the %.0f ms watched the thread ran %5.1f, waited for a CPU "
                         "%5.1f, states %s, the watch saw nothing for %.0f ms: %s" % (
                             at, late, watched, ran, waited, states or "-", unseen, verdict))
    if sums["watched"] > 0:
        lines.insert(0, "while the %d ticks over 16 ms were awaited (%.0f ms watched), the main thread ran %.0f %% of "
                        "the time and waited for a CPU %.0f %%" % (
                            sums["ticks"], sums["watched"], 100.0 * sums["ran"] / sums["watched"],
                            100.0 * sums["waited"] / sums["watched"]))
    return lines


def sample(pid):
    with open("/proc/%d/status" % pid) as status:
        rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    # How long the main thread was ready to run but waited for a processor: a stall that this
    # grows with comes from a crowded machine, not from the program.
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as schedstat:
        waited = int(schedstat.read().split()[1]) / 1e9
    return rss, cpu, waited


class LogReader:
    """Reads what a growing log gained since the last look: its lines, control bytes, longest line."""
    RAW = re.compile(rb"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]|\r(?!\n)|\xc2[\x80-\x9f]")

    def __init__(self, path):
        self.path, self.offset, self.lines, self.raw, self.longest, self.tail = path, 0, 0, 0, 0, b""

    def read(self):
        if not os.path.exists(self.path):
            return
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            while True:
                # Small blocks: the thread watch of this process gets its turn between them.
                block = log.read(1 << 18)
                if not block:
                    break
                self.offset += len(block)
                text = self.tail + block
                end = text.rfind(b"\n") + 1
                whole, self.tail = text[:end], text[end:]
                self.lines += whole.count(b"\n")
                self.raw += len(self.RAW.findall(whole))
                if whole:
                    self.longest = max(self.longest, max(len(line) for line in whole.split(b"\n")))


def percentile(values, share):
    if not values:
        return 0.0
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def read_stalls(path):
    """(seconds since start, lateness in ms) of every tick the probe logged, and the probe's start
    on the monotonic clock in seconds (None when not logged)."""
    ticks = []
    started_at = None
    if os.path.exists(path):
        with open(path) as log:
            for line in log:
                parts = line.split()
                if len(parts) == 2:
                    ticks.append((int(parts[0]) / 1000.0, int(parts[1]) / 1000.0))
                elif parts[:3] == ["#", "started", "at"] and len(parts) > 3:
                    started_at = int(parts[3]) / 1000.0
    return ticks, started_at


def stall_summary(late):
    # A tick's lateness is the time the thread did not answer beyond one frame; one long stall is
    # one late tick, so the share of the time spent in stalls over a frame is given as well.
    stalled = sum(v for v in late if v > 16) / 1000.0
    span = (len(late) * 16 + sum(late)) / 1000.0
    return "ticks %6d  max %7.1f ms  p99 %6.1f ms  p99.9 %6.1f ms  >16 ms %5d  >50 ms %4d  stalled %5.2f %%" % (
        len(late), max(late, default=0), percentile(late, 0.99), percentile(late, 0.999),
        sum(1 for v in late if v > 16), sum(1 for v in late if v > 50), 100.0 * stalled / max(span, 1e-9))


def write_settings(folder, args, rbn_port, api):
    local = "http://127.0.0.1:%d" % api
    with open(os.path.join(folder, "Tarnlight.INI"), "w") as ini:
        ini.write("[General]\r\nSecondsBetweenChecks=%d\r\nMaximumSpotsInList=%d\r\n"
                  "EnableLogging1=1\r\nLogFile1=SoakSpots.txt\r\nLogFormat1=1\r\nPlaySoundWhen=0\r\n"
                  "NotifyOnDesktop=0\r\nSotawatchSource=0\r\n"
                  "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=Q0QQ\r\n"
                  "RBNHost=127.0.0.1\r\nRBNPort=%d\r\nFilterKnownActivators=0\r\n"
                  "FilterSotawatchMatchingAlert=0\r\nFilterDuplicateSpots=%d\r\nDuplicateSpotFilteringPeriod=%d\r\n"
                  "RBNMaxMinutesSinceLastRawSpotReceived=%d\r\n"
                  "[URLTemplates]\r\nSOTAAPI=%s\r\nSotawatchAlerts=%s/alerts.php\r\nRSSFeed=%s/RssFeed\r\n"
                  "Twitter=%s/search.json?since_id=ZZZZ\r\nSummit=%s/summit/ZZZZ\r\nCallsign=%s/callsign/ZZZZ\r\n"
                  "SOTASSO=%s/sso\r\n"
                  "[Gateway]\r\nSpotliteSpotSubmitURL=%s/Spotlite/postSpot\r\nRBNSendAllSpotsToSotawatch=0\r\n"
                  % (args.seconds_between_checks, args.list_size, rbn_port, int(args.duplicates),
                     args.duplicate_period,
                     # The stream without line ends outlasts the watchdog, which would reset it.
                     0 if args.mode == "noend" else 3,
                     local, local, local, local, local, local, local, local))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_display(args, env, helpers):
    if args.display != "xvfb":
        env["QT_QPA_PLATFORM"] = "offscreen"
        return
    number = 150 + random.randrange(100)
    helpers.append(subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    env["DISPLAY"] = ":%d" % number
    env["QT_QPA_PLATFORM"] = "xcb"
    time.sleep(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build-release/src/tarnlight")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--rate", type=int, default=6000, help="spot lines a second")
    parser.add_argument("--mode", choices=["clean", "noend", "long", "control"], default="clean")
    parser.add_argument("--long-every", type=int, default=100, help='in mode "long", one line in this many')
    parser.add_argument("--duplicates", action="store_true", help="keep the duplicate filter on")
    # The duplicate window holds the spots of the period's last whole minutes whether the filter
    # is on or not, so memory grows until it is full: with one minute, before minute 2.
    parser.add_argument("--duplicate-period", type=int, default=1, help="minutes in the duplicate window")
    parser.add_argument("--seconds-between-checks", type=int, default=5)
    parser.add_argument("--list-size", type=int, default=500, help="MaximumSpotsInList")
    parser.add_argument("--warmup", type=float, default=20, help="seconds of start-up left out of the stall figures")
    parser.add_argument("--display", choices=["offscreen", "xvfb"], default="offscreen")
    parser.add_argument("--keep", action="store_true", help="keep the application folder")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="tarnlight-soak-")
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    api = free_port()
    write_settings(folder, args, listener.getsockname()[1], api)

    helpers = [subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "screenshot_servers.py"),
                                 os.path.join(ROOT, "tests", "data", "sotaapi"), str(api), str(free_port())],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    stop = threading.Event()
    paused = threading.Event()
    stats = {"connections": 0, "lines": 0, "cq_lines": 0, "bytes": 0, "no_end_bytes": 0, "no_end_until": None}
    server = threading.Thread(target=serve, args=(listener, args, stop, paused, stats), daemon=True)
    server.start()
    stall_path = os.path.join(folder, "stalls.txt")
    env = dict(os.environ, TARNLIGHT_FOLDER=folder, TARNLIGHT_STALL_LOG=stall_path)
    start_display(args, env, helpers)
    time.sleep(1)
    app = subprocess.Popen([os.path.abspath(args.binary)], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    watch = ThreadWatch(app.pid)
    spots = LogReader(os.path.join(folder, "SoakSpots.txt"))
    events = LogReader(os.path.join(folder, "TarnlightEventLog.txt"))
    samples = []
    started = time.monotonic()
    stopped_at = float("inf")
    shown = 0
    try:
        while True:
            elapsed = time.monotonic() - started
            rss, cpu, waited = sample(app.pid)
            spots.read()
            samples.append((elapsed, rss, cpu, stats["lines"], stats["cq_lines"], spots.lines))
            if elapsed >= shown * 60 - 1:
                late = [v for t, v in read_stalls(stall_path)[0] if t >= max(args.warmup, elapsed - 60)]
                print("minute %5.1f  RSS %7d KiB  CPU %7.1f s  waited for a CPU %6.2f s  sent %9d (%6.0f/s)  "
                      "CQ sent %9d  logged %9d  last minute: %s" % (
                          elapsed / 60, rss, cpu, waited, stats["lines"], stats["lines"] / max(elapsed, 1),
                          stats["cq_lines"], spots.lines, stall_summary(late)), flush=True)
                shown += 1
            if elapsed >= args.minutes * 60 or app.poll() is not None:
                break
            time.sleep(10 - (time.monotonic() - started) % 10)
        # The last lines sent are taken by the next passes: the cluster falls silent and the
        # program gets two passes before it is asked to stop.
        paused.set()
        time.sleep(2 * args.seconds_between_checks + 3)
    finally:
        stop.set()
        watch.stop.set()
        if app.poll() is None:
            stopped_at = time.monotonic() - started
            app.send_signal(signal.SIGTERM)
            try:
                app.wait(60)
            except subprocess.TimeoutExpired:
                app.kill()
        for helper in helpers:
            helper.terminate()
            helper.wait()
    exit_code = app.returncode

    time.sleep(1)
    spots.read()
    events.read()
    ticks, probe_started_at = read_stalls(stall_path)
    # The close (saving, closing the connection) is no stall of a running window. The ticks are
    # timed from the probe's start, which comes after this script's.
    if probe_started_at is not None:
        stopped_at += started - probe_started_at
    running = [(t, v) for t, v in ticks if args.warmup <= t < stopped_at]
    late = [v for _, v in running]
    print()
    print("mode %s, %d lines/s asked, duplicate filter %s (window of %d min), pass every %d s, list of %d, "
          "exit code %s" % (
        args.mode, args.rate, "on" if args.duplicates else "off", args.duplicate_period, args.seconds_between_checks,
        args.list_size,
        exit_code))
    duration = samples[-1][0]
    print("sent: %d lines in %.0f s (%.0f/s), %d CQ lines, %.1f MB, %d connection(s)%s" % (
        stats["lines"], duration, stats["lines"] / duration, stats["cq_lines"], stats["bytes"] / 1e6,
        stats["connections"], ", %.1f MB without a line end first" % (stats["no_end_bytes"] / 1e6)
        if args.mode == "noend" else ""))
    print("spot log: %d lines (%s CQ lines sent), longest %d bytes, %d control bytes" % (
        spots.lines, stats["cq_lines"] if args.mode == "clean" else "mode %s: " % args.mode + str(stats["cq_lines"]),
        spots.longest, spots.raw))
    print("event log: %d lines, longest %d bytes, %d control bytes" % (events.lines, events.longest, events.raw))
    print("stalls after %.0f s, before the close: %s" % (args.warmup, stall_summary(late)))
    if probe_started_at is not None:
        for line in tell_stalls(running, probe_started_at, watch):
            print(line)
    print("stalls in the warm-up: %s" % stall_summary([v for t, v in ticks if t < args.warmup]))
    if stats["no_end_bytes"]:
        until = (stats["no_end_until"] or time.monotonic()) - started
        during = [s[1] for s in samples if s[0] <= until]
        print("memory while the stream without line ends came (%.0f s): max %d KiB" % (until, max(during, default=0)))
    # Memory is followed from the minute the duplicate window is full: it holds the spots of the
    # current minute and of the period's whole minutes before it.
    settled = max(2, args.duplicate_period + 1)
    after = [s for s in samples if s[0] >= settled * 60]
    if after:
        # Each minute's lowest sample is what the program holds between passes, its highest what a
        # pass adds on top.
        minutes = {}
        for s in after:
            minutes.setdefault(int(s[0] // 60), []).append(s[1])
        for name, pick in (("between passes (each minute's lowest)", min), ("at its height (each minute's highest)",
                                                                           max)):
            series = [pick(minutes[m]) for m in sorted(minutes)]
            base = series[0]
            print("memory %s from minute %d: %d KiB, then %d .. %d, last %d KiB (%+.1f %% .. %+.1f %%)" % (
                name, settled, base, min(series), max(series), series[-1], 100.0 * (min(series) - base) / base,
                100.0 * (max(series) - base) / base))
        span = after[-1][0] - after[0][0]
        if span > 0:
            print("CPU from minute %d: %.1f %% of a core" % (settled, 100.0 * (after[-1][2] - after[0][2]) / span))
    print("memory peak %d KiB; CPU over the run %.1f %% of a core" % (
        max(s[1] for s in samples), 100.0 * samples[-1][2] / duration))
    if args.keep:
        print("folder kept: " + folder)
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
