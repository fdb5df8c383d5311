#!/usr/bin/python3
"""ReadUrl against a local HTTP server, through read_url_tool.exe under Wine.

Each case starts the server (tests/update_server.py) on a port of its own on
127.0.0.1 and reads one address from it in a new process, as the program does
once per run. The time limit's cases print how long the read took.

    read_url_test.py --tool read_url_tool.exe
"""
import argparse
import json
import os
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from update_server import Body, Drip, Hang, Huge, UpdateServer  # noqa: E402

ARGS = None
PATH = "/DeveZiv/Tintora/Tintora.txt"
LIMIT_S = 10.0
CAP = 64 * 1024
# What Wine may add to the limit: starting the thread, closing the handles.
SLACK_S = 2.0


def read(address, timeout=60):
    """ReadUrl(address) in a new process: (seconds it took inside, the bytes)."""
    out = subprocess.run(["wine", ARGS.tool, address], check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=timeout).stdout
    got = json.loads(out.decode("ascii").strip().splitlines()[-1])
    body = bytes.fromhex(got["hex"])
    assert len(body) == got["size"]
    return got["ms"] / 1000.0, body


class ReadUrl(unittest.TestCase):

    def test_1_one_http_1_0_get_of_the_path_whatever_the_status(self):
        for status in (200, 404, 500):
            with self.subTest(status=status):
                body = ("body of a %d answer, 网站#网易#网站" % status).encode("gbk")
                with UpdateServer(lambda n, p: Body(body, status)) as server:
                    _, got = read(server.url(PATH))
                    requests = server.wait_requests(2, 0.5)
                self.assertEqual(got, body)
                self.assertEqual([(r.command, r.target, r.version) for r in requests], [("GET", PATH, "HTTP/1.0")])
                self.assertEqual(requests[0].headers.get("Accept"), "*/*")

    def test_2_body_bytes_arrive_unchanged_zero_bytes_included(self):
        body = bytes(range(256)) * 3
        with UpdateServer(lambda n, p: Body(body, content_type="application/octet-stream")) as server:
            _, got = read(server.url("/a/b.txt?x=1&y=%20"))
            self.assertEqual(server.requests[0].target, "/a/b.txt?x=1&y=%20")
        self.assertEqual(got, body)

    def test_3_a_changed_file_is_read_anew(self):
        # The answers say they may be cached for an hour: only a client that
        # neither reads nor writes a cache sees the second one.
        bodies = [b"first version", b"second version"]
        with UpdateServer(lambda n, p: Body(bodies[min(n, 1)])) as server:
            got = [read(server.url(PATH))[1] for _ in bodies]
            self.assertEqual(len(server.requests), 2)
        self.assertEqual(got, bodies)

    def test_4_refused_and_malformed_addresses_give_nothing(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            closed_port = s.getsockname()[1]  # nobody listens once it is closed
        for address in ["http://127.0.0.1:%d%s" % (closed_port, PATH), "ftp://127.0.0.1/x", "not an address", ""]:
            with self.subTest(address=address):
                took, got = read(address)
                self.assertEqual(got, b"")
                self.assertLess(took, LIMIT_S)

    def test_5_a_huge_body_is_cut_at_64_KiB(self):
        with UpdateServer(lambda n, p: Huge(100 * 1024 * 1024)) as server:
            took, got = read(server.url(PATH))
        print("100 MB body: %d bytes kept in %.2f s" % (len(got), took), file=sys.stderr)
        self.assertEqual(len(got), CAP)
        self.assertEqual(got, Huge.prefix(CAP))

    def test_6_a_server_that_never_answers_is_left_at_the_limit(self):
        with UpdateServer(lambda n, p: Hang()) as server:
            started = time.monotonic()
            took, got = read(server.url(PATH))
            outside = time.monotonic() - started
            self.assertEqual(len(server.requests), 1)
        print("silent server: ReadUrl returned after %.2f s (%.2f s with the process)" % (took, outside),
              file=sys.stderr)
        self.assertEqual(got, b"")
        self.assertGreaterEqual(took, LIMIT_S - 0.5)
        self.assertLess(took, LIMIT_S + SLACK_S)

    def test_7_a_dripping_server_is_cut_at_the_limit_with_what_arrived(self):
        body = "网站#网易#网站 状态#dripped#状态".encode("gbk") * 4
        with UpdateServer(lambda n, p: Drip(body, interval=0.5)) as server:
            took, got = read(server.url(PATH))
        print("dripping server: ReadUrl returned after %.2f s with %d bytes" % (took, len(got)), file=sys.stderr)
        self.assertLess(took, LIMIT_S + SLACK_S)
        self.assertGreater(len(got), 0, "the bytes that had arrived are kept")
        self.assertLess(len(got), len(body))
        self.assertEqual(got, body[:len(got)])

    def test_8_a_connection_that_is_never_accepted_is_left_at_the_limit(self):
        # A listening socket that never accepts and whose queue is full: the
        # system drops further connection requests, so connecting hangs.
        with socket.socket() as listener:
            listener.bind(("127.0.0.1", 0))
            listener.listen(0)
            port = listener.getsockname()[1]
            fillers = []
            try:
                for _ in range(8):
                    c = socket.socket()
                    c.setblocking(False)
                    c.connect_ex(("127.0.0.1", port))
                    fillers.append(c)
                took, got = read("http://127.0.0.1:%d%s" % (port, PATH))
            finally:
                for c in fillers:
                    c.close()
        print("connection never accepted: ReadUrl returned after %.2f s" % took, file=sys.stderr)
        self.assertEqual(got, b"")
        self.assertLess(took, LIMIT_S + SLACK_S)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    ARGS, rest = parser.parse_known_args()
    if not os.environ.get("WINEPREFIX"):
        print("WINEPREFIX not set: run inside the Wine session (scripts/wine-session.sh)")
        sys.exit(77)
    # The proxy settings of the session must not take these requests elsewhere.
    for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"):
        os.environ.pop(name, None)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
