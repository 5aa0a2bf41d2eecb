#!/usr/bin/env python3
"""Loopback servers for the version check's Windows tests.

    version_servers.py PORT_FILE

Starts every server below on 127.0.0.1 on a port the system picks, writes one
"name port" line per server to PORT_FILE (the file appears complete), and
serves until PORT_FILE is deleted or ten minutes have passed. The test program
starts it from Wine, which gives no handle to stop it, so it ends by itself.

Python's http.server serves the version file for "newer", "equal" and "older";
a small socket server gives the broken replies and "split", a good reply
whose header and body leave in two writes with a pause between; "refused" is
a port that is bound but not listening.
"""
import functools
import http.server
import os
import shutil
import socket
import struct
import sys
import tempfile
import threading
import time

VERSIONS = {"newer": "1.4.0.3", "equal": "1.4.0.2", "older": "1.3.9.50"}

REPLIES = {
    "notfound": b"HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n\r\nNot Found",
    "nolength": b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n1.4.0.3",
    "badversion": b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 8\r\n\r\n1.4.beta",
    "beyond": b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4000\r\n\r\n1.4.0.3",
}
# Header, then after a pause the body, as two writes.
SPLIT_REPLY = (b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 8\r\n\r\n", b"1.4.0.2\n")
SPLIT_PAUSE_SECONDS = 0.5
# close: ends the connection without a reply; reset: aborts it (RST);
# silent: keeps it open without a word until the client closes its side.
SILENT_MODES = ("close", "reset", "silent")

LIFETIME_SECONDS = 600


class VersionFileHandler(http.server.SimpleHTTPRequestHandler):
    # Buffer the reply so that header and body leave in one write ("split"
    # is the server that sends them apart).
    wbufsize = -1

    def log_message(self, *args):
        pass


def start_http(root, version):
    target = os.path.join(root, "software", "download")
    os.makedirs(target)
    with open(os.path.join(target, "corvinel.version.txt"), "w") as f:
        f.write(version + "\n")
    handler = functools.partial(VersionFileHandler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            break
        data += chunk


def handle(conn, mode):
    try:
        conn.settimeout(60)
        read_request(conn)
        if mode in REPLIES:
            conn.sendall(REPLIES[mode])
        elif mode == "split":
            conn.sendall(SPLIT_REPLY[0])
            time.sleep(SPLIT_PAUSE_SECONDS)
            conn.sendall(SPLIT_REPLY[1])
        elif mode == "reset":
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        elif mode == "silent":
            while conn.recv(4096):
                pass
    except OSError:
        pass
    finally:
        conn.close()


def start_raw(mode):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    def accept_loop():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=handle, args=(conn, mode), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    return listener.getsockname()[1]


def detach_from_output():
    """Lets go of the test runner's output pipe, which the servers inherit
    through Wine: a runner waits for every holder of its pipe to close."""
    devnull = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(devnull, fd)
    os.close(devnull)


def main():
    port_file = sys.argv[1]
    detach_from_output()
    roots = []
    ports = {}
    for name, version in VERSIONS.items():
        roots.append(tempfile.mkdtemp(prefix="corvinel-version-"))
        ports[name] = start_http(roots[-1], version)
    for mode in list(REPLIES) + ["split"] + list(SILENT_MODES):
        ports[mode] = start_raw(mode)
    refused = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    refused.bind(("127.0.0.1", 0))
    ports["refused"] = refused.getsockname()[1]

    with open(port_file + ".tmp", "w") as f:
        f.writelines(f"{name} {port}\n" for name, port in ports.items())
    os.replace(port_file + ".tmp", port_file)

    deadline = time.monotonic() + LIFETIME_SECONDS
    while os.path.exists(port_file) and time.monotonic() < deadline:
        time.sleep(0.2)
    for root in roots:
        shutil.rmtree(root, ignore_errors=True)
    os._exit(0)


if __name__ == "__main__":
    main()
