#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Local stand-ins for the SOTA API and an RBN cluster, on 127.0.0.1 only, for the user guide's
screenshots.

    python3 tools/screenshot_servers.py tests/data/sotaapi 18081 17300

serves the fixture's spots and alerts (moved to the present, with a few more spots) as the SOTA API
does on port 18081, and a cluster on port 17300 that asks for a call and then sends "DX de" lines
of alerted activators. Point Tarnlight at them with the hidden keys SOTAAPI=http://127.0.0.1:18081,
RBNHost=127.0.0.1 and RBNPort=17300 (and the other addresses at 127.0.0.1), start it under Xvfb
and take each tab with `import -window`. Both servers stop by themselves after half an hour.
"""
import json, socket, sys, threading, time, datetime as dt
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

if len(sys.argv) != 4:
    sys.exit(__doc__)
DATA = sys.argv[1]
API_PORT, RBN_PORT = int(sys.argv[2]), int(sys.argv[3])
now = dt.datetime.now(dt.timezone.utc).replace(microsecond=0)
base = dt.datetime(2026, 9, 12, 11, 35, tzinfo=dt.timezone.utc)
shift = now - base

def moved(text):
    try:
        t = dt.datetime.fromisoformat(text.replace("Z", "+00:00"))
    except Exception:
        return None
    if t.tzinfo is None:
        return None
    return (t + shift).strftime("%Y-%m-%dT%H:%M:%S.000000Z")

spots = []
for s in json.load(open(DATA + "/spots.json")):
    t = moved(s.get("timeStamp") or "")
    if t and s.get("type") in ("NORMAL", "QRT") and s.get("activatorCallsign", "").count("&") == 0:
        s["timeStamp"] = t
        spots.append(s)
extra = [  # a few more of the same shape, so the list looks like a morning's activity
    ("GM4QQL/P", "Ian", "GM4QQL", "GM/SS-001", "Ben Lomond", 974, 8, 7.033, "CW", "QRV now"),
    ("ON4QQB/P", "Luc", "ON4QQB", "ON/ON-001", "Signal de Botrange", 694, 1, 14.285, "SSB", "CQ SOTA"),
    ("S57QQT/P", "Tine", "S57QQT", "S5/GR-001", "Grintovec", 2558, 10, 10.118, "CW", "tnx all"),
    ("EA1QQT/P", "Ana", "EA1QQT", "EA1/AT-001", "Torre Cerredo", 2648, 10, 7.118, "SSB", "QSB"),
]
nid = max(s["id"] for s in spots)
for i, (act, name, spotter, ref, summit, alt, pts, f, mode, com) in enumerate(extra):
    nid += 1
    spots.append({"id": nid, "timeStamp": (now - dt.timedelta(minutes=11 - 3 * i)).strftime("%Y-%m-%dT%H:%M:%S.000000Z"),
                  "activatorCallsign": act, "activatorName": name, "callsign": spotter, "comments": com,
                  "frequency": f, "mode": mode, "summitCode": ref, "summitName": summit, "AltM": alt,
                  "AltFt": round(alt * 3.28084), "points": pts, "userID": 1000 + i, "type": "NORMAL",
                  "epoch": "6b0d1c2e-0000-4000-8000-000000000001"})
spots.sort(key=lambda s: s["id"], reverse=True)
alerts = []
for a in json.load(open(DATA + "/alerts.json")):
    t = moved(a.get("dateActivated") or "")
    if t:
        a["dateActivated"] = t
        alerts.append(a)

class H(BaseHTTPRequestHandler):
    def do_GET(self):
        p = self.path
        if p == "/api/spots/epoch": body, kind = b"6b0d1c2e-0000-4000-8000-000000000001", "text/plain"
        elif p == "/api/alerts/epoch": body, kind = b"6b0d1c2e-0000-4000-8000-000000000002", "text/plain"
        elif p.startswith("/api/spots/"): body, kind = json.dumps(spots).encode(), "application/json"
        elif p.startswith("/api/alerts"): body, kind = json.dumps(alerts).encode(), "application/json"
        else:
            self.send_error(404); return
        self.send_response(200); self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body))); self.end_headers(); self.wfile.write(body)
    def log_message(self, *a):
        sys.stderr.write("API %s UA=%s\n" % (self.path, self.headers.get("User-Agent")))

def rbn():
    lst = socket.socket(); lst.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    lst.bind(("127.0.0.1", RBN_PORT)); lst.listen(1)
    while True:
        c, _ = lst.accept()
        c.sendall(b"Welcome to the local test cluster\r\n\r\nPlease enter your call: ")
        c.recv(100)
        c.sendall(b"\r\nHello.\r\n")
        heard = [("DL8LAS-#", 14062.0, "OK1ZZQ/P", 14, 22), ("EA5XX-#", 7032.0, "OK1ZZQ/P", 9, 22),
                 ("G4ZFE-#", 10118.1, "DL9QZK/P", 18, 18), ("OH6BG-#", 7033.0, "M0QXA/P", 11, 20),
                 ("W3LPL-#", 14061.5, "EA2/DL9QZK/P", 6, 24)]
        try:
            for i in range(600):
                sp, khz, st, db, wpm = heard[i % len(heard)]
                z = dt.datetime.now(dt.timezone.utc).strftime("%H%MZ")
                line = ("DX de %s:" % sp).ljust(16) + ("%.1f" % khz).rjust(8) + "  " + st.ljust(15) + \
                       "CW    %2d dB  %d WPM  CQ      %s\r\n" % (db, wpm, z)
                c.sendall(line.encode()); time.sleep(3 if i >= 5 else 0.3)
        except OSError:
            pass
        c.close()

threading.Thread(target=rbn, daemon=True).start()
srv = ThreadingHTTPServer(("127.0.0.1", API_PORT), H)
threading.Timer(1800, srv.shutdown).start()   # stops by itself after half an hour
srv.serve_forever()
