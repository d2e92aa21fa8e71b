#!/usr/bin/python3
"""statusdump explain --html in a real browser: headless Chromium, driven
through Selenium's WebDriver, loads the pages, and once their script has run
the DOM is checked against explain
--json: one cell per byte, every field named with its value, a byte's run and
fields shown when it is selected by pointer or keyboard, a field's bytes lit
when it is selected, a refused reply's failing byte, markup in a reply that
stays text, and a screenshot that is a picture.

Usage: check_page_in_browser.py STATUSDUMP   (run from the project root)
"""
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

STATUSDUMP = sys.argv[1]
ROOT = pathlib.Path.cwd()
# One page holds both, in this order: a ZKR reply and a packet.
SAMPLES = ["paper-jam.zkr", "code-16-state-2.packet"]
ROW_BYTES = 16
TIMEOUT = 60  # seconds for anything the browser is waited for
KEYS = {"ArrowLeft": Keys.ARROW_LEFT, "ArrowUp": Keys.ARROW_UP, "ArrowRight": Keys.ARROW_RIGHT,
        "ArrowDown": Keys.ARROW_DOWN, "Home": Keys.HOME, "End": Keys.END, "Enter": Keys.ENTER}


def browser():
    """Debian's chromium, headless, through Debian's chromedriver; the test
    set-up installs both (scripts/setup/packages.sh test)."""
    driver = shutil.which("chromedriver")
    if driver is None:
        raise RuntimeError("chromedriver is not installed (scripts/setup/packages.sh test)")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "chromium"
    for argument in ("--headless", "--no-first-run", "--hide-scrollbars"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # the sandbox refuses to run as root
    return webdriver.Chrome(service=Service(executable_path=driver), options=options)


class Page:
    """One tab of the browser, showing one file."""

    def __init__(self, driver, path, width=1280, height=900):
        self.driver = driver
        driver.switch_to.new_window("tab")
        self.tab = driver.current_window_handle
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        driver.get(pathlib.Path(path).resolve().as_uri())  # returns once the page has loaded

    def _here(self):
        if self.driver.current_window_handle != self.tab:
            self.driver.switch_to.window(self.tab)
        return self.driver

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (JSON-able)."""
        return self._here().execute_script("return " + expression)

    def wait_for(self, expression):
        """Until a JavaScript expression is true in the page."""
        WebDriverWait(self._here(), TIMEOUT, poll_frequency=0.05).until(
            lambda driver: driver.execute_script("return " + expression),
            "still false after %d s: %s" % (TIMEOUT, expression))

    def click(self, selector):
        """A left click of the pointer at the middle of the first element
        `selector` finds, as a person makes it."""
        element = self._here().find_element(By.CSS_SELECTOR, selector)
        self.driver.execute_script(
            "arguments[0].scrollIntoView({block: 'center', inline: 'center'})", element)
        ActionChains(self.driver).move_to_element(element).click().perform()

    def key(self, key):
        """One press of a key to the focused element."""
        ActionChains(self._here()).send_keys(KEYS[key]).perform()

    def screenshot(self):
        """What the window shows, as PNG bytes."""
        return self._here().get_screenshot_as_png()


def statusdump(*args, stdin=None):
    return subprocess.run([STATUSDUMP, *args], input=stdin, capture_output=True, timeout=60)


def sample(name):
    return (ROOT / "samples" / name).read_bytes()


def changed(data, offset, value):
    data = bytearray(data)
    data[offset] = value
    return bytes(data)


def explained(name):
    result = statusdump("explain", "--json", "samples/" + name)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


def run_of(document, offset):
    return next(r for r in document["runs"] if r["first"] <= offset <= r["last"])


def shown(value):
    """A field's value as the page writes it first."""
    return "\u201c%s\u201d" % value if isinstance(value, str) else str(value)


def png_pixels(png):
    """Width, height and RGB(A) rows of an 8-bit, non-interlaced PNG."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                              (abs(p - corner), 2, corner))[2]
                line[x] = (line[x] + nearest) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(tempfile.mkdtemp())
        cls.browser = browser()
        cls.documents = [explained(name) for name in SAMPLES]
        cls.page = cls.open_page("both.html", *["samples/" + name for name in SAMPLES])

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        for path in cls.folder.iterdir():
            path.unlink()
        cls.folder.rmdir()

    @classmethod
    def open_page(cls, name, *args, stdin=None, status=0):
        result = statusdump("explain", "--html", *args, stdin=stdin)
        assert result.returncode == status, (result.returncode, result.stderr)
        path = cls.folder / name
        path.write_bytes(result.stdout)
        return Page(cls.browser, path)

    def state(self, reply):
        """What the page shows as selected in reply `reply` (1, 2, ...)."""
        return self.page.evaluate("""(() => {
            const section = document.getElementById("reply-%d");
            const terms = Array.from(section.querySelectorAll(".inspector dt"), e => e.textContent);
            const values = Array.from(section.querySelectorAll(".inspector dd"), e => e.textContent);
            const of = (name) => Array.from(section.querySelectorAll(".record ." + name),
                                            e => e.dataset.field).sort();
            const cells = (name) => Array.from(section.querySelectorAll(".grid [data-offset]." + name),
                                               e => Number(e.dataset.offset));
            return {selected: cells("sel"), lit: of("lit"), also: of("also"),
                    litBytes: cells("lit"), alsoBytes: cells("also"),
                    focused: document.activeElement.dataset.offset ?? null,
                    details: Object.fromEntries(terms.map((t, i) => [t, values[i]]))};
        })()""" % reply)

    def test_one_cell_per_byte_each_with_its_role_written(self):
        for number, (name, document) in enumerate(zip(SAMPLES, self.documents), 1):
            with self.subTest(sample=name):
                data = sample(name)
                cells = self.page.evaluate("""Array.from(
                    document.querySelectorAll("#reply-%d .grid [data-offset]"),
                    c => [Number(c.dataset.offset), c.textContent, c.className])""" % number)
                self.assertEqual([c[0] for c in cells], list(range(len(data))))
                self.assertEqual([c[1] for c in cells], ["%02X" % b for b in data])
                self.assertEqual(self.page.evaluate(
                    "document.querySelectorAll('#reply-%d .grid [data-char]').length" % number),
                    len(data))
                for offset, _, classes in cells:
                    role = run_of(document, offset)["role"]
                    self.assertIn("t-" + role.replace(" ", "-"), classes.split(), offset)
                # The role in words: in the legend, and beside every run.
                legend = self.page.evaluate(
                    "document.querySelector('#reply-%d .legend').textContent" % number)
                roles = self.page.evaluate("""Array.from(
                    document.querySelectorAll("#reply-%d .runs tbody tr"),
                    row => row.cells[2].textContent)""" % number)
                self.assertEqual(roles, [r["role"] for r in document["runs"]])
                for role in set(roles):
                    self.assertIn(role, legend)

    def test_every_field_of_the_explanation_is_named_with_its_value(self):
        for number, (name, document) in enumerate(zip(SAMPLES, self.documents), 1):
            with self.subTest(sample=name):
                fields = dict(self.page.evaluate("""Array.from(
                    document.querySelectorAll("#reply-%d .record [data-field]"),
                    e => [e.dataset.field, e.textContent])""" % number))
                for run in document["runs"]:
                    for field in run.get("fields", []):
                        self.assertIn(field["field"], fields)
                        self.assertTrue(fields[field["field"]].startswith(shown(field["value"])),
                                        (field, fields[field["field"]]))
                    for also in run.get("alsoAffects", []):
                        self.assertIn(also, fields)

    def test_a_byte_selected_by_pointer_or_keyboard_shows_its_run_and_fields(self):
        for number, (name, document) in enumerate(zip(SAMPLES, self.documents), 1):
            with self.subTest(sample=name):
                self.page.click("#reply-%d [data-offset='0']" % number)
                for offset in range(document["length"]):
                    if offset > 0:
                        self.page.key("ArrowRight")
                    run = run_of(document, offset)
                    state = self.state(number)
                    self.assertEqual(state["selected"], [offset])
                    self.assertEqual(state["focused"], str(offset))
                    self.assertEqual(state["lit"], sorted(f["field"] for f in run.get("fields", [])))
                    self.assertEqual(state["also"], sorted(run.get("alsoAffects", [])))
                    details = state["details"]
                    self.assertEqual(details["bytes"], "%d-%d" % (run["first"], run["last"]))
                    self.assertEqual(details["role"], run["role"])
                    for field in run.get("fields", []):
                        self.assertIn(field["field"] + " = " + shown(field["value"]),
                                      details["lands in"])
                    self.assertEqual(details["a change gives"],
                                     ", ".join(run.get("refusedWith", [])) or "accepted")
                # The address keeps the selection once it rests.
                self.page.wait_for("location.hash === '#reply=%d&byte=%d'"
                                   % (number, document["length"] - 1))
                self.page.click("#reply-%d [data-offset='20']" % number)
                self.page.key("ArrowDown")
                self.assertEqual(self.state(number)["selected"], [20 + ROW_BYTES])
                self.page.click("#reply-%d [data-char='60']" % number)
                self.assertEqual(self.state(number)["selected"], [60])

    def test_a_field_selected_lights_its_bytes(self):
        for number, (name, document) in enumerate(zip(SAMPLES, self.documents), 1):
            with self.subTest(sample=name):
                names = self.page.evaluate("""Array.from(
                    document.querySelectorAll("#reply-%d .record [data-field]"),
                    e => e.dataset.field)""" % number)
                lands = {}
                for run in document["runs"]:
                    span = range(run["first"], run["last"] + 1)
                    for field in run.get("fields", []):
                        lands.setdefault(field["field"], set()).update(span)
                self.assertTrue(lands)
                for field in names:
                    self.page.click("#reply-%d [data-field='%s']" % (number, field))
                    state = self.state(number)
                    self.assertEqual(state["lit"], [field])
                    self.assertEqual(state["litBytes"], sorted(lands.get(field, ())), field)
                    also = {o for r in document["runs"] if field in r.get("alsoAffects", [])
                            for o in range(r["first"], r["last"] + 1)}
                    self.assertEqual(set(state["alsoBytes"]), also - lands.get(field, set()), field)
                # By keyboard too.
                self.page.evaluate(
                    "document.querySelector('#reply-%d [data-field=\"statusCode\"]').focus()" % number)
                self.page.key("Enter")
                self.assertEqual(self.state(number)["litBytes"], sorted(lands["statusCode"]))

    def test_a_refused_reply_marks_its_failing_byte(self):
        cases = [
            ("not-hex", changed(sample("ready-full.zkr"), 25, ord("x")), 25, "hex digit"),
            ("no-state-2", changed(sample("code-16-state-2.packet"), 17, 0), 17,
             "value of detail.state"),
            ("short", sample("ready-full.zkr")[:200], None, "length"),
        ]
        for name, data, offset, check in cases:
            with self.subTest(reply=name):
                page = self.open_page(name + ".html", "-", stdin=data, status=1)
                found = page.evaluate("""(() => {
                    const failing = Array.from(document.querySelectorAll("[data-failing]"));
                    const note = document.querySelector(".failnote");
                    const before = note.previousElementSibling;
                    return {cells: document.querySelectorAll("[data-offset]").length,
                            failing: failing.map(e => [Number(e.dataset.offset), e.dataset.failing]),
                            note: note.textContent,
                            noteAfter: before && before.querySelector("[data-failing]") !== null,
                            details: document.querySelector(".inspector dl").textContent};
                })()""")
                self.assertEqual(found["cells"], len(data))
                self.assertIn(check, found["note"])
                if offset is None:
                    self.assertEqual(found["failing"], [])
                    self.assertIn("needs 245", found["note"])
                else:
                    self.assertEqual(found["failing"], [[offset, check]])
                    self.assertTrue(found["noteAfter"], "the check is written beside the byte")
                    self.assertIn("fails the check" + check, found["details"])

    def test_markup_in_a_reply_stays_text(self):
        name = b"<script>window.x=1</script><img src=x onerror=\"window.x=2\">&'\""
        data = bytearray(sample("paper-jam.zkr"))
        data[57:57 + 64] = name.ljust(64, b" ")
        reply = self.folder / "<b>&'\".zkr"
        reply.write_bytes(data)
        page = self.open_page("markup.html", str(reply))
        found = page.evaluate("""(() => ({
            name: document.querySelector("[data-field='name']").textContent,
            text: Array.from(document.querySelectorAll("[data-char]"), e => e.textContent)
                      .slice(57, 57 + %d).join(""),
            file: document.querySelector("h2").textContent,
            scripts: document.scripts.length,
            images: document.images.length,
            bold: document.querySelectorAll("b").length,
            ran: typeof window.x}))()""" % len(name))
        self.assertEqual(found["name"], "\u201c%s\u201d" % name.decode())
        self.assertEqual(found["text"], name.decode())
        self.assertEqual(found["file"], str(reply))
        self.assertEqual((found["scripts"], found["images"], found["bold"], found["ran"]),
                         (1, 0, 0, "undefined"))

    def test_screenshot_is_a_picture(self):
        self.page.click("#reply-1 [data-offset='22']")
        width, height, channels, rows = png_pixels(self.page.screenshot())
        self.assertGreaterEqual((width, height), (1280, 900))
        colours = {}
        for row in rows[::4]:
            for x in range(0, len(row), channels * 4):
                colour = bytes(row[x:x + 3])
                colours[colour] = colours.get(colour, 0) + 1
        sampled = sum(colours.values())
        background = max(colours.values())
        self.assertLess(background / sampled, 0.9, "mostly one colour: a blank page")
        # The tints of the roles are painted: header field, name text, item level.
        for tint in ("ffd866", "f6c3e4", "a8e0a0"):
            self.assertIn(bytes.fromhex(tint), colours, tint)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
