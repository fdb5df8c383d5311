"""A small HTTP server on 127.0.0.1 for the update check's tests.

It listens on a port the system picks, in a thread of the test's own process,
records every request and answers each one as the test says: a body with a
status, or a misbehaving server (one that never answers, one that drips its
bytes, one with a huge body). Every answer is bounded in time and size, and
close() ends them all, so no test can leave it running.

    with UpdateServer(lambda n, path: Body(b"...")) as server:
        ... server.url("/DeveZiv/Tintora/Tintora.txt"), server.requests ...

The answer function gets the request's number (0 for the first) and its
target as sent (a path, or a whole address when the server is the proxy).
"""
import http.server
import socketserver
import threading
import time

# No answer lasts longer than this, whatever the client does.
MAX_ANSWER_SECONDS = 60


class Body:
    """An ordinary answer: a status and a body."""

    def __init__(self, body, status=200, content_type="text/plain"):
        self.body = body
        self.status = status
        self.content_type = content_type


class Hang:
    """Takes the request and never answers (until the server closes)."""


class Drip:
    """A 200 answer that sends its body one byte every `interval` seconds."""

    def __init__(self, body, interval=1.0):
        self.body = body
        self.interval = interval


class Huge:
    """A 200 answer of `size` bytes of a repeating pattern, sent as fast as the client takes it."""

    PATTERN = bytes(range(1, 256))

    def __init__(self, size):
        self.size = size

    @classmethod
    def prefix(cls, n):
        """The first n bytes of such a body."""
        return (cls.PATTERN * (n // len(cls.PATTERN) + 1))[:n]


class Request:
    def __init__(self, line, command, target, version, headers):
        self.line = line
        self.command = command
        self.target = target
        self.version = version
        self.headers = headers
        self.time = time.monotonic()


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    timeout = 30  # for reading the request

    def log_message(self, *args):
        pass

    def do_GET(self):
        server = self.server.owner
        with server.lock:
            number = len(server.requests)
            server.requests.append(Request(self.requestline, self.command, self.path, self.request_version,
                                           dict(self.headers)))
            server.changed.notify_all()
        answer = server.answer(number, self.path)
        stop = server.stopped
        try:
            if isinstance(answer, Hang):
                stop.wait(MAX_ANSWER_SECONDS)
            elif isinstance(answer, Drip):
                self._headers(200, "text/plain", len(answer.body))
                for i in range(len(answer.body)):
                    if stop.wait(answer.interval):
                        break
                    self.wfile.write(answer.body[i:i + 1])
                    self.wfile.flush()
            elif isinstance(answer, Huge):
                self._headers(200, "application/octet-stream", answer.size)
                chunk = Huge.prefix(len(Huge.PATTERN) * 257)  # whole patterns, so chunks join up
                sent, deadline = 0, time.monotonic() + MAX_ANSWER_SECONDS
                while sent < answer.size and not stop.is_set() and time.monotonic() < deadline:
                    part = chunk[:answer.size - sent]
                    self.wfile.write(part)
                    sent += len(part)
            else:
                self._headers(answer.status, answer.content_type, len(answer.body))
                self.wfile.write(answer.body)
        except OSError:
            pass  # the client went away: that is what the tests make it do

    def _headers(self, status, content_type, length):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(length))
        self.send_header("Cache-Control", "max-age=3600")  # a cache would keep it: the client must not
        self.end_headers()
        self.wfile.flush()


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = False


class UpdateServer:
    def __init__(self, answer):
        self.answer = answer
        self.requests = []
        self.lock = threading.Lock()
        self.changed = threading.Condition(self.lock)
        self.stopped = threading.Event()
        self._server = _Server(("127.0.0.1", 0), _Handler)
        self._server.owner = self
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05},
                                        daemon=True)
        self._thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def proxy(self):
        """The server as an HTTP proxy: it then gets the whole address in the request line."""
        return "http://127.0.0.1:%d" % self.port

    def wait_requests(self, count, timeout):
        """The requests once there are at least `count`, or as many as came within the timeout."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while len(self.requests) < count:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                self.changed.wait(left)
            return list(self.requests)

    def close(self):
        self.stopped.set()
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(5)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
