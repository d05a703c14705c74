"""Running test code inside the app's own (local) pages.

The test executable injects the text of a file given with --page-script into
every page at document start. Local pages are served by the app itself, so
the test cannot add a script tag to them: this is how it reads their DOM and
calls the bridge from them. The code runs only on content-scheme pages and
reports to the page server like harness.js does.
"""

from __future__ import annotations

from pathlib import Path

from .server import PageServer

START_PAGE = "keel://localhost/"

_WRAPPER = """(() => {
  if (location.protocol !== 'keel:') return;
  const report = (value) => fetch('%(origin)s/report', {method: 'POST', body: JSON.stringify(value)});
  window.addEventListener('error', e => report({kind: 'page-error', message: String(e.message)}));
  %(body)s
})();
"""


def write_local_page_script(server: PageServer, body: str, path: Path) -> Path:
    """Writes body, wrapped so that it runs only on local pages and can call
    report(value), to path; returns path for --page-script."""
    path.write_text(_WRAPPER % {"origin": server.origin, "body": body}, encoding="utf-8")
    return path
