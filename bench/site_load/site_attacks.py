#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Attacks for scripts/measure-site-attacks.sh, on loopback only: a normal visitor's
answer times, slow connections from many addresses, a million headers. Each client comes
from a loopback address of its own choosing (127.0.0.0/8)."""
import argparse
import socket
import statistics
import sys
import time


def connect(port, source):
    s = socket.socket()
    s.settimeout(10)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def read_answer(s):
    """One answer: its status (0 for none) after its whole body has come."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            return 0, data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value)
    while len(body) < length:
        chunk = s.recv(65536)
        if not chunk:
            return 0, data
        body += chunk
    return int(head.split(b" ")[1]), body[length:]


def visitors(args):
    """A visitor asks for the list again and again; prints its answer times."""
    times, failed, reasons = [], 0, {}
    end = time.monotonic() + args.seconds
    while time.monotonic() < end:
        asked = time.monotonic()
        try:
            s = connect(args.port, args.source)
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            status, _ = read_answer(s)
            s.close()
        except OSError as error:
            status = 0
            reasons[str(error)] = reasons.get(str(error), 0) + 1
        if status == 200:
            times.append((time.monotonic() - asked) * 1000)
        else:
            failed += 1
        time.sleep(0.05)
    if times:
        print("visitor: %d answers, median %.2f ms, slowest %.2f ms, %d failed"
              % (len(times), statistics.median(times), max(times), failed))
    else:
        print("visitor: no answer, %d failed" % failed)
    if reasons:
        print("visitor: failures %s" % reasons)


def slow(args):
    """Connections that begin a request and trickle a byte a second, held for seconds."""
    held = []
    for i in range(args.count):
        source = "127.0.%d.%d" % (i // args.per_address // 250, i // args.per_address % 250 + 2)
        try:
            s = connect(args.port, source)
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ")
            held.append(s)
        except OSError:
            pass
    print("slow: %d of %d connected" % (len(held), args.count), flush=True)
    end = time.monotonic() + args.seconds
    while time.monotonic() < end:
        time.sleep(1)
        for s in held:
            try:
                s.send(b"a")
            except OSError:
                pass
    still = 0
    for s in held:
        s.setblocking(False)
        try:
            s.recv(1, socket.MSG_PEEK)  # b"": closed by the site; bytes: answered
        except BlockingIOError:
            still += 1
        except OSError:
            pass
    print("slow: %d still held by the site after %d s" % (still, args.seconds))


def headers(args):
    """One request with a great many headers; prints what came back."""
    s = connect(args.port, args.source)
    lines = b"".join(b"X-%d: v\r\n" % i for i in range(args.count))
    try:
        s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + lines + b"\r\n")
    except OSError:
        pass
    try:
        status, _ = read_answer(s)
    except OSError:
        status = 0
    print("headers: %d headers answered %s" % (args.count, status or "not at all (closed)"))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(dest="mode", required=True)
    for name, func in (("visitors", visitors), ("slow", slow), ("headers", headers)):
        p = sub.add_parser(name)
        p.set_defaults(func=func)
        p.add_argument("--port", type=int, required=True)
        p.add_argument("--source", default="127.0.9.1")
        p.add_argument("--seconds", type=float, default=5)
        p.add_argument("--count", type=int, default=1000)
        p.add_argument("--per-address", type=int, default=10)
    args = parser.parse_args()
    args.func(args)


if __name__ == "__main__":
    sys.exit(main())
