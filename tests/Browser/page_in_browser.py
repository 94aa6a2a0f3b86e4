#!/usr/bin/env python3
"""Opens a page of vellimor-report in headless Chromium, through the
browser's own debugging protocol on a pipe, once with scripts on and once
with them off, and checks what a person would see: every picture decodes,
the console shows no error, no request leaves the page, and (with scripts)
the filter box shows and narrows the list. Saves a screenshot.

    page_in_browser.py PAGE SCREENSHOT [--min-pictures N] [--find TEXT]

Exits 0 when every check passes, 1 when one fails, 77 when Chromium
cannot start here (the test is then skipped)."""

import argparse
import base64
import json
import os
import pathlib
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIME_LIMIT = 30.0


class Browser:
    """Chromium with its debugging protocol on file descriptors 3 and 4."""

    def __init__(self, profile):
        binary = shutil.which("chromium") or shutil.which("chromium-browser")
        if not binary:
            raise OSError("no chromium on PATH")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        # The pipes may themselves be 3 and 4: copied out of the way first.
        def child_fds():
            read_end, write_end = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self.process = subprocess.Popen(
            [binary, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-extensions", "--disable-background-networking", "--disable-sync",
             "--disable-component-update", "--remote-debugging-pipe",
             "--user-data-dir=" + profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=child_fds, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.deadline = time.monotonic() + TIME_LIMIT

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def receive(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the browser did not answer within %d s" % TIME_LIMIT)
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise EOFError("the browser ended")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.receive()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, method, session):
        for event in self.events:
            if event.get("method") == method and event.get("sessionId") == session:
                return event
        while True:
            event = self.receive()
            self.events.append(event)
            if event.get("method") == method and event.get("sessionId") == session:
                return event


def evaluate(browser, session, expression):
    result = browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session)
    if "exceptionDetails" in result:
        raise RuntimeError("the check failed to run: %s" % result["exceptionDetails"])
    return result["result"].get("value")


def open_page(browser, url, scripts):
    target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    for domain in ("Page", "Runtime", "Log", "Network"):
        browser.send(domain + ".enable", {}, session)
    browser.send("Emulation.setDeviceMetricsOverride", {"width": 1200, "height": 1800, "deviceScaleFactor": 1, "mobile": False}, session)
    browser.send("Emulation.setScriptExecutionDisabled", {"value": not scripts}, session)
    browser.send("Page.navigate", {"url": url}, session)
    browser.wait_for("Page.loadEventFired", session)
    # Pictures decode after the load event in some versions; wait for them.
    evaluate(browser, session, "Promise.all(Array.from(document.images).map(i => i.decode().catch(() => 0)))")
    return session


def problems_of(browser, session, url):
    found = []
    for event in browser.events:
        if event.get("sessionId") != session:
            continue
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.exceptionThrown":
            found.append("exception: %s" % params["exceptionDetails"].get("text"))
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            found.append("console %s: %s" % (params["type"], params.get("args")))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            found.append("log: %s" % params["entry"].get("text"))
        elif method == "Network.requestWillBeSent":
            requested = params["request"]["url"]
            if requested != url and not requested.startswith("data:"):
                found.append("request: %s" % requested)
    return found


PICTURES = "Array.from(document.images).map(i => [i.alt, i.naturalWidth, i.naturalHeight])"
SHOWN = "Array.from(document.querySelectorAll('section.file')).filter(s => s.offsetParent !== null).length"


def check_page(browser, page, screenshot, min_pictures, find):
    url = page.resolve().as_uri()
    failures = []
    for scripts in (True, False):
        mode = "scripts on" if scripts else "scripts off"
        session = open_page(browser, url, scripts)
        pictures = evaluate(browser, session, PICTURES)
        broken = [alt for alt, width, height in pictures if width <= 0 or height <= 0]
        if broken:
            failures.append("%s: %d pictures do not decode: %s" % (mode, len(broken), broken[:5]))
        if len(pictures) < min_pictures:
            failures.append("%s: %d pictures, at least %d wanted" % (mode, len(pictures), min_pictures))
        total = evaluate(browser, session, "document.querySelectorAll('section.file').length")
        shown = evaluate(browser, session, SHOWN)
        filter_shown = evaluate(browser, session, "document.getElementById('filter').offsetParent !== null")
        if shown != total or total == 0:
            failures.append("%s: %s of %s files shown before any filter" % (mode, shown, total))
        if filter_shown != scripts:
            failures.append("%s: the filter box is %s" % (mode, "shown" if filter_shown else "hidden"))
        if scripts:
            find = find or evaluate(browser, session, "document.querySelector('section.file').getAttribute('data-name')")
            evaluate(browser, session, "(() => { const box = document.getElementById('filter-text'); box.value = %s;"
                     " box.dispatchEvent(new Event('input')); })()" % json.dumps(find))
            narrowed = evaluate(browser, session, SHOWN)
            if not 0 < narrowed < total:
                failures.append("filtering by %r shows %s of %s files" % (find, narrowed, total))
            evaluate(browser, session, "(() => { const box = document.getElementById('filter-text'); box.value = '';"
                     " box.dispatchEvent(new Event('input')); })()")
            shot = browser.send("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True}, session)
            pathlib.Path(screenshot).write_bytes(base64.b64decode(shot["data"]))
        failures += ["%s: %s" % (mode, problem) for problem in problems_of(browser, session, url)]
        print("%s: %d files, %d pictures, all decoded: %s" % (mode, total, len(pictures), not broken))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("screenshot")
    parser.add_argument("--min-pictures", type=int, default=0)
    # The text typed into the filter box; by default the first file's name.
    parser.add_argument("--find", default="")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as profile:
        try:
            browser = Browser(profile)
            browser.send("Browser.getVersion")
        except (OSError, EOFError, TimeoutError) as error:
            # As GoogleTest says it, so that ./test lists the reason.
            print("page_in_browser.py: Skipped")
            print("Chromium cannot start here: %s" % error)
            return SKIP
        try:
            failures = check_page(browser, pathlib.Path(args.page), args.screenshot, args.min_pictures, args.find)
        finally:
            browser.close()
    for failure in failures:
        print("FAILED: " + failure)
    print("screenshot: " + args.screenshot)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
