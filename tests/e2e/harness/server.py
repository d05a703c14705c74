"""A loopback web server for test pages.

It serves pages registered by the test, records every request (path and
headers), and collects the JSON results that pages POST to /report. It also
answers as an HTTP proxy that refuses everything, so that an app pointed at
it through the proxy variables reaches no real network and the attempt is
recorded.
"""

from __future__ import annotations

import json
import queue
import threading
import time
from dataclasses import dataclass, field
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from typing import Any, Callable

# Included by test pages as <script src="/harness.js">: report(value) POSTs a
# JSON value to /report (as text/plain, so no CORS preflight is needed even
# from another origin), and uncaught errors are reported too.
HARNESS_JS = """
window.report = function (value, origin) {
  return fetch((origin || '') + '/report', {method: 'POST', body: JSON.stringify(value)});
};
window.addEventListener('error', function (e) {
  report({kind: 'page-error', message: String(e.message), source: String(e.filename) + ':' + e.lineno});
});
window.addEventListener('unhandledrejection', function (e) {
  report({kind: 'page-error', message: 'unhandled rejection: ' + String(e.reason)});
});
"""


@dataclass
class Request:
    method: str
    path: str  # as sent: a path, "host:port" for CONNECT, or an absolute URL through a proxy
    headers: list[tuple[str, str]]
    body: bytes
    time: float  # time.monotonic() on arrival

    def header(self, name: str) -> str | None:
        values = [v for k, v in self.headers if k.lower() == name.lower()]
        return values[0] if values else None

    @property
    def route(self) -> str:
        return self.path.split("?", 1)[0]


@dataclass
class Response:
    body: bytes | str = b""
    content_type: str = "text/html; charset=utf-8"
    status: int = 200
    headers: list[tuple[str, str]] = field(default_factory=list)


@dataclass
class Report:
    value: Any
    time: float  # time.monotonic() on arrival
    request: Request


Route = Response | Callable[[Request], Response]


class PageServer:
    def __init__(self) -> None:
        self._routes: dict[str, Route] = {"/harness.js": Response(HARNESS_JS, "text/javascript")}
        self._lock = threading.Lock()
        self._requests: list[Request] = []
        self._reports: "queue.Queue[Report]" = queue.Queue()
        self._httpd = ThreadingHTTPServer(("127.0.0.1", 0), self._handler_class())
        self._httpd.daemon_threads = True
        self._thread = threading.Thread(target=self._httpd.serve_forever, name="page-server", daemon=True)
        self._thread.start()

    @property
    def origin(self) -> str:
        host, port = self._httpd.server_address[:2]
        return f"http://{host}:{port}"

    @property
    def port(self) -> int:
        return int(self._httpd.server_address[1])

    def url(self, path: str) -> str:
        return self.origin + path

    def proxy_env(self) -> dict[str, str]:
        """Proxy variables that send every request for a host other than the
        loopback one to this server, which records and refuses it."""
        proxy = {name: self.origin for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY")}
        return {**proxy, "no_proxy": "127.0.0.1,localhost", "NO_PROXY": "127.0.0.1,localhost"}

    def add(self, path: str, route: Route) -> None:
        with self._lock:
            self._routes[path] = route

    def add_page(self, path: str, html: str, headers: list[tuple[str, str]] | None = None) -> str:
        """Serves html at path; returns the page's full URL."""
        self.add(path, Response(html, headers=headers or []))
        return self.url(path)

    def requests(self, route: str | None = None) -> list[Request]:
        with self._lock:
            return [r for r in self._requests if route is None or r.route == route]

    def clear(self) -> None:
        with self._lock:
            self._requests.clear()
        while True:
            try:
                self._reports.get_nowait()
            except queue.Empty:
                break

    def wait_report(self, timeout: float, kind: str | None = None, alive: Callable[[], bool] | None = None) -> Report:
        """Waits for the next report (of the given kind, if any; others are
        dropped). A page error fails at once; so does `alive()` turning false."""
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                seen = ", ".join(f"{r.method} {r.path}" for r in self.requests()) or "none"
                raise TimeoutError(f"no {kind or 'report'} within {timeout} s; requests seen: {seen}")
            try:
                report = self._reports.get(timeout=min(remaining, 0.1))
            except queue.Empty:
                if alive is not None and not alive():
                    raise RuntimeError(f"the app exited before it sent a {kind or 'report'}") from None
                continue
            value = report.value
            if isinstance(value, dict) and value.get("kind") == "page-error":
                raise AssertionError(f"error in the page: {value}")
            if kind is None or (isinstance(value, dict) and value.get("kind") == kind):
                return report

    def close(self) -> None:
        self._httpd.shutdown()
        self._httpd.server_close()
        self._thread.join(timeout=5)

    def __enter__(self) -> "PageServer":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _record(self, request: Request) -> None:
        with self._lock:
            self._requests.append(request)

    def _route(self, route: str) -> Route | None:
        with self._lock:
            return self._routes.get(route)

    def _handler_class(self) -> type[BaseHTTPRequestHandler]:
        server = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, format: str, *args: Any) -> None:  # noqa: A002 - quiet
                pass

            def _take(self) -> Request:
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length > 0 else b""
                request = Request(self.command, self.path, list(self.headers.items()), body, time.monotonic())
                server._record(request)
                return request

            def _send(self, response: Response, cors: bool = False) -> None:
                body = response.body.encode() if isinstance(response.body, str) else response.body
                self.send_response(response.status)
                self.send_header("Content-Type", response.content_type)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                if cors:
                    self.send_header("Access-Control-Allow-Origin", "*")
                    self.send_header("Access-Control-Allow-Headers", "*")
                for name, value in response.headers:
                    self.send_header(name, value)
                self.end_headers()
                if self.command != "HEAD":
                    self.wfile.write(body)

            def _refuse_proxying(self) -> None:
                self.close_connection = True
                self._send(Response("proxying refused by the test server", "text/plain", 502))

            def do_CONNECT(self) -> None:
                self._take()
                self._refuse_proxying()

            def do_OPTIONS(self) -> None:
                self._take()
                self._send(Response(b"", "text/plain", 204), cors=True)

            def do_POST(self) -> None:
                request = self._take()
                if request.route == "/report":
                    try:
                        value = json.loads(request.body.decode("utf-8"))
                    except (UnicodeDecodeError, json.JSONDecodeError) as e:
                        value = {"kind": "page-error", "message": f"unreadable report: {e}"}
                    server._reports.put(Report(value, request.time, request))
                    self._send(Response(b"", "text/plain", 204), cors=True)
                    return
                self._serve(request)

            def do_GET(self) -> None:
                self._serve(self._take())

            do_HEAD = do_GET

            def _serve(self, request: Request) -> None:
                if not request.path.startswith("/"):
                    self._refuse_proxying()
                    return
                route = server._route(request.route)
                if route is None:
                    self._send(Response("not found", "text/plain", 404))
                elif callable(route):
                    self._send(route(request))
                else:
                    self._send(route)

        return Handler
