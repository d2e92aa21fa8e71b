"""Headless Chromium driven through the DevTools protocol over a pipe
(--remote-debugging-pipe: NUL-terminated JSON messages, commands on the
browser's descriptor 3 and replies on its descriptor 4), so that the standard
library is enough: no WebSocket client, no port.

    with Browser() as browser:
        page = browser.open(path, width=1280, height=900)
        page.evaluate("document.title")
        page.click("[data-offset='21']")
        page.key("ArrowRight")
        png = page.screenshot()
"""
import base64
import fcntl
import json
import os
import pathlib
import select
import shutil
import subprocess
import tempfile
import time

TIMEOUT = 60  # seconds for any one answer of the browser

# The keys the tests press: DOM key name and Windows virtual key code.
KEYS = {"ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40, "Home": 36,
        "End": 35, "Enter": 13}


def chromium():
    """The Debian chromium program; the test set-up installs it."""
    path = shutil.which("chromium")
    if path is None:
        raise RuntimeError("chromium is not installed (scripts/setup/packages.sh test)")
    return path


class Browser:
    def __init__(self):
        self.profile = tempfile.TemporaryDirectory()
        commands_in, self.commands = os.pipe()
        self.replies, replies_out = os.pipe()

        def descriptors_3_and_4():
            # Copied high first, so that neither end is overwritten by the other.
            high_in = fcntl.fcntl(commands_in, fcntl.F_DUPFD, 10)
            high_out = fcntl.fcntl(replies_out, fcntl.F_DUPFD, 10)
            os.dup2(high_in, 3)
            os.dup2(high_out, 4)

        arguments = [chromium(), "--headless", "--remote-debugging-pipe", "--no-first-run",
                     "--hide-scrollbars", "--user-data-dir=" + self.profile.name]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # the sandbox refuses to run as root
        self.process = subprocess.Popen(arguments + ["about:blank"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        close_fds=False, preexec_fn=descriptors_3_and_4)
        os.close(commands_in)
        os.close(replies_out)
        self.buffer = b""
        self.last_id = 0

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        try:
            self.send("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.replies)
        self.profile.cleanup()

    def _message(self):
        while b"\0" not in self.buffer:
            ready, _, _ = select.select([self.replies], [], [], TIMEOUT)
            if not ready:
                raise RuntimeError("chromium did not answer in %d s" % TIMEOUT)
            chunk = os.read(self.replies, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed its pipe")
            self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(message)

    def send(self, method, session=None, **params):
        """One command; its result (events that arrive meanwhile are dropped)."""
        self.last_id += 1
        message = {"id": self.last_id, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._message()
            if reply.get("id") != self.last_id:
                continue
            if "error" in reply:
                raise RuntimeError("%s: %s" % (method, reply["error"]))
            return reply.get("result", {})

    def open(self, path, fragment="", width=1280, height=900):
        """A new tab showing the file at `path`, once it has loaded (its
        scripts have run)."""
        url = pathlib.Path(path).resolve().as_uri() + fragment
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        session = self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self, session)
        self.send("Emulation.setDeviceMetricsOverride", session, width=width, height=height,
                  deviceScaleFactor=1, mobile=False)
        self.send("Page.navigate", session, url=url)
        page.wait_for("location.href === %s && document.readyState === 'complete'"
                      % json.dumps(url))
        return page


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def send(self, method, **params):
        return self.browser.send(method, self.session, **params)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (JSON-able)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression):
        """Until a JavaScript expression is true in the page."""
        deadline = time.monotonic() + TIMEOUT
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                raise RuntimeError("still false after %d s: %s" % (TIMEOUT, expression))
            time.sleep(0.05)

    def click(self, selector):
        """A left click of the pointer at the middle of the first element
        `selector` finds, as a person makes it."""
        box = self.evaluate("""(() => {
            const element = document.querySelector(%s);
            element.scrollIntoView({block: "center", inline: "center"});
            const box = element.getBoundingClientRect();
            return [box.x + box.width / 2, box.y + box.height / 2];
        })()""" % json.dumps(selector))
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left",
                      clickCount=0 if kind == "mouseMoved" else 1)

    def key(self, key):
        """One press of a key to the focused element."""
        for kind in ("rawKeyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", type=kind, key=key, code=key,
                      windowsVirtualKeyCode=KEYS[key])

    def screenshot(self):
        """What the window shows, as PNG bytes."""
        data = self.send("Page.captureScreenshot", format="png")
        return base64.b64decode(data["data"])
