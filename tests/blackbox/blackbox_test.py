#!/usr/bin/python3
"""Starts tintora.exe under Wine and uses it as a person would.

xdotool gives the keys, clicks and drags; a screenshot gives the pixels; the
probe (a small Windows program under the same wineserver) reads what the boxes,
sliders, focus and balloon hold. Every check polls for its state with a
deadline. The display and Wine prefix are the session's (DISPLAY, WINEPREFIX);
the small-screen group makes a session of its own with the session script.

    blackbox_test.py --exe tintora.exe --probe probe.exe [--group NAME]
                     [--save-screenshot PNG]
"""
import argparse
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageGrab, features

ARGS = None
SESSION_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-session.sh")

WINDOW_SIZE = (329, 273)
# Where the centred window's top-left corner lies, by screen size.
START_PLACE = {(1280, 1024): (475, 375), (1024, 768): (347, 247)}
BACKDROP = (255, 0, 255)
BAR_BACKGROUND = (241, 241, 241)

# Units by control id (the low 16 bits of the unit id) and place in the
# window's client area; those inside the group box lie 10, 36 further on.
GROUP = (10, 36)
UNITS = {
    "编辑框_10": ("0x01F4", GROUP, (75, 27, 138, 22)),
    "编辑框_R": ("0x01F9", GROUP, (41, 60, 32, 17)),
    "编辑框_G": ("0x01FA", GROUP, (41, 82, 32, 17)),
    "编辑框_B": ("0x01FB", GROUP, (41, 105, 32, 17)),
    "编辑框_16R": ("0x01F2", GROUP, (76, 140, 138, 22)),
    "编辑框_16B": ("0x01EF", GROUP, (76, 173, 138, 22)),
    "多能条1": ("0x01FF", GROUP, (78, 60, 120, 17)),
    "多能条2": ("0x0200", GROUP, (78, 82, 120, 17)),
    "多能条3": ("0x0201", GROUP, (78, 105, 120, 17)),
    "图片框_R色": ("0x020A", GROUP, (204, 64, 10, 10)),
    "图片框_G色": ("0x020B", GROUP, (204, 86, 10, 10)),
    "图片框_B色": ("0x020C", GROUP, (204, 109, 10, 10)),
    "标签_预览": ("0x01DE", (0, 0), (255, 51, 62, 60)),
}
BARS = ["多能条1", "多能条2", "多能条3"]

CHANNEL_MESSAGE = "正确数据为： 0 至 255 的整数！"
HEX_MESSAGE = "正确数据为： #000000 至 #FFFFFF 的16进制数！"
# The balloon's point, from the window's top-left corner.
BALLOON_POINT = {"编辑框_R": (71, 100), "编辑框_16R": (106, 180), "编辑框_16B": (106, 213)}


def unit_rect(name):
    """The unit's rect in the window's client area: left, top, right, bottom."""
    _, (ox, oy), (x, y, w, h) = UNITS[name]
    return (ox + x, oy + y, ox + x + w, oy + y + h)


def unit_centre(name):
    l, t, r, b = unit_rect(name)
    return ((l + r) // 2, (t + b) // 2)


def cid(name):
    return UNITS[name][0]


def forms_of(value):
    """What every box and slider shows for a colour value (0x00BBGGRR)."""
    r, g, b = value & 0xFF, (value >> 8) & 0xFF, value >> 16
    return {
        "编辑框_10": str(value), "编辑框_R": str(r), "编辑框_G": str(g), "编辑框_B": str(b),
        "编辑框_16R": "#%02X%02X%02X" % (r, g, b), "编辑框_16B": "#%06X" % value,
        "多能条1": r, "多能条2": g, "多能条3": b,
    }


def shown(state, name):
    key = cid(name)
    return state["bars"].get(key) if name in BARS else state["edits"].get(key)


def mismatches(state, expected):
    """The names whose shown value differs from the expected one."""
    return {n: (shown(state, n), v) for n, v in expected.items() if shown(state, n) != v}


def focus_id(state):
    """The control id of the unit with the keyboard focus, or None."""
    f = state.get("focus")
    return f["id"] if f else None


def capture_id(state):
    f = state.get("capture")
    return f["id"] if f else None


def visible_tips(state):
    return [t for t in state.get("tips", []) if t["visible"]]


def distance_to_rect(point, rect):
    x, y = point
    l, t, r, b = rect
    dx = max(l - x, 0, x - (r - 1))
    dy = max(t - y, 0, y - (b - 1))
    return max(dx, dy)


def poll(fn, what, timeout=10.0):
    """Calls fn until it gives something true, and returns that; fails at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        result = fn()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %s" % what)
        time.sleep(0.02)


class Display:
    """An X display with a Wine prefix: the session's, or one made here."""

    def __init__(self, env):
        self.env = env
        self.name = env["DISPLAY"]

    def run(self, *cmd, check=True):
        return subprocess.run(cmd, env=self.env, check=check, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, encoding="utf-8", errors="replace").stdout

    def xdotool(self, *args):
        return self.run("xdotool", *[str(a) for a in args])

    def screenshot(self):
        if features.check("xcb"):
            return ImageGrab.grab(xdisplay=self.name)
        png = subprocess.run(["import", "-window", "root", "png:-"], env=self.env, check=True,
                             stdout=subprocess.PIPE).stdout
        return Image.open(io.BytesIO(png)).convert("RGB")

    def size(self):
        return self.screenshot().size


# The update check goes through the system's proxy; pointed at a closed port
# it fails at once and never looks a host name up.
CLOSED_PROXY = "http://127.0.0.1:9"


class Tintora:
    """One run of the program with a probe beside it; its update check asks `proxy`."""

    def __init__(self, display, proxy=CLOSED_PROXY):
        self.display = display
        self.proc = subprocess.Popen(["wine", ARGS.exe], env=dict(display.env, http_proxy=proxy),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.probe = subprocess.Popen(["wine", ARGS.probe, "serve"], env=display.env, stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                      encoding="utf-8")
        self.last = None
        try:
            self.wait(lambda s: s["found"] and s["visible"], "the main window", timeout=30)
            out = poll(lambda: display.run("xdotool", "search", "--name", r"^TintoraV1\.3$", check=False).split(),
                       "the main window's X window")
        except BaseException:
            self.stop()
            raise
        self.xid = out[0]

    def ask_probe(self, request=""):
        self.probe.stdin.write(request + "\n")
        self.probe.stdin.flush()
        line = self.probe.stdout.readline()
        if not line:
            raise AssertionError("the probe ended")
        return json.loads(line)

    def state(self):
        self.last = self.ask_probe()
        return self.last

    def answers(self):
        """Whether the window handles a message within 200 ms."""
        return self.ask_probe("ping")["answers"]

    def wait(self, pred, what, timeout=10.0):
        try:
            return poll(lambda: (lambda s: s if pred(s) else None)(self.state()), what, timeout)
        except AssertionError as e:
            raise AssertionError("%s; last state: %s" % (e, json.dumps(self.last, ensure_ascii=False))) from None

    def wait_forms(self, expected, what, timeout=10.0):
        return self.wait(lambda s: not mismatches(s, expected), what, timeout)

    def origin(self):
        l, t, _, _ = self.state()["rect"]
        return l, t

    # Input. The X window of a frameless window is its client area, so
    # xdotool's window coordinates are client coordinates.
    def focus(self):
        self.display.xdotool("windowfocus", "--sync", self.xid)

    def click(self, x, y):
        self.display.xdotool("mousemove", "--window", self.xid, x, y, "click", "1")

    def key(self, *keys):
        self.focus()
        self.display.xdotool("key", *keys)

    def type(self, text):
        self.focus()
        self.display.xdotool("type", "--delay", "15", text)

    def pointer(self, x, y):
        self.display.xdotool("mousemove", "--window", self.xid, x, y)

    def button(self, down):
        self.display.xdotool("mousedown" if down else "mouseup", "1")

    def replace_text(self, box, text):
        """Click into the box, select all and type."""
        self.click(*unit_centre(box))
        self.wait(lambda s: focus_id(s) == cid(box), "focus in " + box)
        self.key("ctrl+a")
        self.type(text)

    # Pixels, relative to the window's top-left corner.
    def pixels(self, image, rect):
        ox, oy = self.origin()
        l, t, r, b = rect
        return {image.getpixel((ox + x, oy + y)) for y in range(t, b) for x in range(l, r)}

    def wait_pixels(self, rect, colour, what, timeout=10.0):
        got = {}

        def check():
            got["px"] = self.pixels(self.display.screenshot(), rect)
            return got["px"] == {colour}
        try:
            poll(check, what, timeout)
        except AssertionError as e:
            raise AssertionError("%s; pixels seen: %s" % (e, sorted(got.get("px", ()))[:8])) from None

    def exit_code(self, timeout=10.0):
        poll(lambda: self.proc.poll() is not None, "the program to end", timeout)
        return self.proc.returncode

    def stop(self):
        """Closes the program with Esc, as a user would; ends it by its process id if that fails."""
        if self.proc.poll() is None and getattr(self, "xid", None):
            try:
                self.key("Escape")
                self.proc.wait(5)
            except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
                pass
        try:
            self.probe.stdin.close()  # the probe ends at the end of its input
        except OSError:
            pass
        for p in (self.proc, self.probe):
            try:
                p.wait(0 if p is self.proc else 5)
            except subprocess.TimeoutExpired:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


# CTest reports this exit code as a skipped test (SKIP_RETURN_CODE).
SKIPPED = 77


def session_display():
    return Display(dict(os.environ))


class Backdrop:
    """A screen-sized window of one colour, made before the program's window so that it lies behind it."""

    def __init__(self, display, rgb):
        self.proc = subprocess.Popen(["wine", ARGS.probe, "backdrop", "%02X%02X%02X" % rgb], env=display.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True)
        if self.proc.stdout.readline().strip() != "ready":
            raise AssertionError("the backdrop did not start")
        poll(lambda: display.screenshot().getpixel((1, 1)) == rgb, "the backdrop on the screen")

    def stop(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class BackdropApp(unittest.TestCase):
    """One Tintora for the whole group over a backdrop, so that what shows through its shape is known."""

    @classmethod
    def setUpClass(cls):
        cls.display = session_display()
        cls.backdrop = Backdrop(cls.display, BACKDROP)
        try:
            cls.app = Tintora(cls.display)
        except BaseException:
            cls.backdrop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.app.stop()
        cls.backdrop.stop()


class StartUp(BackdropApp):
    """The window's place and shape, the start colour in every form, the focus, and Esc."""

    def test_1_window_centred_at_its_size(self):
        size = self.display.size()
        if size not in START_PLACE:
            self.skipTest("no known start place for a %dx%d screen" % size)
        x, y = START_PLACE[size]
        self.assertEqual(self.app.state()["rect"], [x, y, x + WINDOW_SIZE[0], y + WINDOW_SIZE[1]])

    def test_2_start_colour_in_every_form(self):
        s = self.app.wait_forms(forms_of(0x1EE1B0), "the start colour")
        self.assertEqual(mismatches(s, {"编辑框_10": "2023856", "编辑框_R": "176", "编辑框_G": "225",
                                        "编辑框_B": "30", "多能条1": 176, "多能条2": 225, "多能条3": 30,
                                        "编辑框_16R": "#B0E11E", "编辑框_16B": "#1EE1B0"}), {})
        self.assertEqual(visible_tips(s), [])
        l, t, r, b = unit_rect("标签_预览")
        # Inside the preview's thin sunken edge.
        for name, rect, colour in [("标签_预览", (l + 2, t + 2, r - 2, b - 2), (176, 225, 30)),
                                   ("图片框_R色", unit_rect("图片框_R色"), (176, 0, 0)),
                                   ("图片框_G色", unit_rect("图片框_G色"), (0, 225, 0)),
                                   ("图片框_B色", unit_rect("图片框_B色"), (0, 0, 30))]:
            with self.subTest(unit=name):
                self.app.wait_pixels(rect, colour, name + " in " + str(colour))

    def test_3_only_the_four_corners_show_what_lies_behind(self):
        image = self.display.screenshot()
        left, top, right, bottom = self.app.state()["rect"]
        w, h = right - left, bottom - top
        corners = {(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)}
        edge = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
        through = {p for p in edge if image.getpixel((left + p[0], top + p[1])) == BACKDROP}
        self.assertEqual(through, corners)
        outside = [(left - 1, top - 1), (right, top - 1), (left - 1, bottom), (right, bottom)]
        self.assertEqual({image.getpixel(p) for p in outside}, {BACKDROP})
        if ARGS.save_screenshot:
            shot = image.crop((left, top, right, bottom)).convert("RGBA")
            for p in corners:
                shot.putpixel(p, (0, 0, 0, 0))
            shot.save(ARGS.save_screenshot)

    def test_4_no_box_has_the_focus_so_typing_changes_nothing(self):
        before = self.app.state()
        self.assertEqual(before["focus"], {"class": "TintoraUnit", "id": cid("标签_预览")})
        self.app.type("9")
        # Input is handled in order: once the click has moved the focus, the
        # key before it has been handled too.
        self.app.click(*unit_centre("编辑框_R"))
        after = self.app.wait(lambda s: focus_id(s) == cid("编辑框_R"), "focus in 编辑框_R")
        self.assertEqual(after["edits"], before["edits"])
        self.assertEqual(after["bars"], before["bars"])

    def test_5_escape_in_a_box_ends_the_program_with_0(self):
        self.app.wait(lambda s: (s.get("focus") or {}).get("class", "").upper() == "EDIT", "focus in an edit box")
        self.app.key("Escape")
        self.assertEqual(self.app.exit_code(), 0)
        self.assertFalse(self.app.state()["found"])


class RunningApp(unittest.TestCase):
    """One Tintora for the whole group, started on the session's display."""

    @classmethod
    def setUpClass(cls):
        cls.display = session_display()
        cls.app = Tintora(cls.display)
        cls.app.wait_forms(forms_of(0x1EE1B0), "the start colour")

    @classmethod
    def tearDownClass(cls):
        cls.app.stop()


class Typing(RunningApp):
    """Typing and pasting into the boxes, the balloon, and the balloon following the window."""


    def expect(self, forms, balloon, what):
        """Waits for the forms and the balloon: None for hidden, or (box, message)."""
        def ok(s):
            tips = visible_tips(s)
            if mismatches(s, forms):
                return False
            if balloon is None:
                return not tips
            return len(tips) == 1 and tips[0]["text"] == balloon[1]
        s = self.app.wait(ok, what)
        if balloon:
            left, top = s["rect"][:2]
            dx, dy = BALLOON_POINT[balloon[0]]
            tip = visible_tips(s)[0]
            self.assertLessEqual(distance_to_rect((left + dx, top + dy), tip["rect"]), 3,
                                 "balloon %s should be at %s" % (tip["rect"], (left + dx, top + dy)))
        return s

    def test_1_red_follows_each_key_until_300_is_rejected(self):
        app = self.app
        steps = [
            (lambda: app.replace_text("编辑框_R", "3"), 0x1EE103, "3", None),
            (lambda: app.type("0"), 0x1EE11E, "30", None),
            (lambda: app.type("0"), 0x1EE11E, "300", ("编辑框_R", CHANNEL_MESSAGE)),
            (lambda: app.key("BackSpace"), 0x1EE11E, "30", None),
        ]
        for act, colour, text, balloon in steps:
            act()
            self.expect({**forms_of(colour), "编辑框_R": text}, balloon, "red box %s" % text)

    def test_2_backspace_to_30_refreshes_again(self):
        app = self.app
        app.type("0")
        self.expect({"编辑框_R": "300"}, ("编辑框_R", CHANNEL_MESSAGE), "balloon at 300")
        # A rejected text in another form shows whether the refresh ran. The
        # select-all on the way is no edit: 300 stays.
        app.replace_text("编辑框_16B", "zz")
        self.expect({"编辑框_16B": "zz", "编辑框_R": "300"}, ("编辑框_16B", HEX_MESSAGE), "hex balloon for zz")
        l, t, r, b = unit_rect("编辑框_R")
        app.click(r - 4, (t + b) // 2)
        app.wait(lambda s: focus_id(s) == cid("编辑框_R"), "focus in 编辑框_R")
        app.key("End", "BackSpace")
        self.expect({**forms_of(0x1EE11E), "编辑框_R": "30"}, None, "the refresh after Backspace")

    def test_3_rgb_hex_text(self):
        self.app.replace_text("编辑框_16R", "#FF8000")
        self.expect({"编辑框_10": "33023", "编辑框_R": "255", "编辑框_G": "128", "编辑框_B": "0",
                     "多能条1": 255, "多能条2": 128, "多能条3": 0,
                     "编辑框_16R": "#FF8000", "编辑框_16B": "#0080FF"}, None, "#FF8000 applied")

    def test_4_pasted_full_width_number(self):
        app = self.app
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], env=self.display.env,
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            clip.stdin.write("９８７６".encode("utf-8"))
            clip.stdin.close()
            poll(lambda: self.display.run("xclip", "-selection", "clipboard", "-o", check=False) == "９８７６",
                 "the clipboard to hold the text")
            app.click(*unit_centre("编辑框_10"))
            app.wait(lambda s: focus_id(s) == cid("编辑框_10"), "focus in 编辑框_10")
            app.key("ctrl+a", "ctrl+v")
            self.expect({**forms_of(9876), "编辑框_10": "９８７６"}, None, "9876 applied")
        finally:
            clip.kill()
            clip.wait()

    def test_5_balloon_follows_the_moved_window(self):
        app = self.app
        x, y = 200, 150
        app.display.xdotool("windowmove", "--sync", app.xid, x, y)
        app.wait(lambda s: s["rect"][:2] == [x, y], "the window at %d, %d" % (x, y))
        app.replace_text("编辑框_R", "999")
        self.expect({"编辑框_R": "999"}, ("编辑框_R", CHANNEL_MESSAGE), "balloon of 编辑框_R after the move")
        app.replace_text("编辑框_16R", "x")
        self.expect({"编辑框_16R": "x"}, ("编辑框_16R", HEX_MESSAGE), "balloon of 编辑框_16R after the move")


class Sliders(RunningApp):
    """The red slider dragged, clicked and keyed, with its swatch."""


    def thumb_span(self, image):
        """The thumb's columns in the bar, from a row that neither the track nor the focus frame reaches."""
        ox, oy = self.app.origin()
        l, t, r, b = unit_rect("多能条1")
        xs = [x - l for x in range(l + 1, r - 1) if image.getpixel((ox + x, oy + b - 2)) != BAR_BACKGROUND]
        return (min(xs), max(xs)) if xs else None

    def red_settles(self, red, what):
        """Every form and the swatch show this red, green and blue staying 225 and 30."""
        self.app.wait_forms(forms_of(red | 225 << 8 | 30 << 16), what)
        self.app.wait_pixels(unit_rect("图片框_R色"), (red, 0, 0), "swatch of " + what)

    def drag_to(self, bar_x):
        """Moves the held pointer to bar_x; returns the red that the forms, swatch and thumb settle on."""
        l, t, r, b = unit_rect("多能条1")
        self.app.pointer(l + bar_x, (t + b) // 2)
        seen = {}

        def settled():
            s = self.app.state()
            red = s["bars"][cid("多能条1")]
            seen["last"] = "red %s, forms %s" % (red, s["edits"])
            if mismatches(s, forms_of(red | 225 << 8 | 30 << 16)):
                return False
            image = self.display.screenshot()
            span = self.thumb_span(image)
            swatch = self.app.pixels(image, unit_rect("图片框_R色"))
            seen["last"] += ", swatch %s, thumb %s" % (sorted(swatch)[:3], span)
            if swatch != {(red, 0, 0)} or span is None:
                return False
            # The thumb follows the pointer, or stands at the end it was dragged past.
            at_end = (bar_x < 0 and red == 0) or (bar_x >= r - l and red == 255)
            if not (at_end or span[0] <= bar_x + 1 and bar_x - 1 <= span[1]):
                return False
            seen["red"] = red
            return True
        try:
            poll(settled, "the forms, swatch and thumb to follow the pointer to %d" % bar_x)
        except AssertionError as e:
            raise AssertionError("%s; last seen: %s" % (e, seen.get("last"))) from None
        return seen["red"]

    def test_1_drag_from_end_to_end(self):
        l, t, r, b = unit_rect("多能条1")
        width = r - l
        span = self.thumb_span(self.display.screenshot())
        grab = (span[0] + span[1]) // 2
        self.app.pointer(l + grab, (t + b) // 2)
        self.app.button(True)
        try:
            self.app.wait(lambda s: capture_id(s) == cid("多能条1"), "the bar to capture")
            leftward = [self.drag_to(x) for x in range(grab - 8, -24, -8)]
            rightward = [self.drag_to(x) for x in range(-16, width + 24, 8)]
        finally:
            self.app.button(False)
        self.assertEqual(leftward, sorted(leftward, reverse=True))
        self.assertEqual(rightward, sorted(rightward))
        self.assertEqual((leftward[-1], rightward[0], rightward[-1]), (0, 0, 255))
        # Past either end the position stands still.
        self.assertEqual(rightward[-3:], [255] * 3)
        self.assertGreater(len(set(rightward)), 10)
        self.app.wait(lambda s: capture_id(s) is None, "the bar to release the mouse")
        self.red_settles(255, "red 255 after the drag")

    def test_2_click_on_the_track_puts_the_thumb_there(self):
        l, t, r, b = unit_rect("多能条1")
        self.app.click(l + 30, (t + b) // 2)
        s = self.app.wait(lambda s: s["bars"][cid("多能条1")] < 255 and capture_id(s) is None, "the thumb to move")
        red = s["bars"][cid("多能条1")]
        self.red_settles(red, "red after the click")
        span = self.thumb_span(self.display.screenshot())
        self.assertLessEqual(abs((span[0] + span[1]) / 2 - 30), 1.5, "thumb %s, click at 30" % (span,))
        self.assertEqual(self.app.state()["focus"], {"class": "TintoraUnit", "id": cid("多能条1")})

    def test_3_keys_move_the_focused_bar(self):
        steps = [("Home", 0), ("End", 255), ("Prior", 245), ("Left", 244), ("Up", 243), ("Right", 244),
                 ("Down", 245), ("Next", 255), ("Next", 255), ("Home", 0), ("Left", 0), ("Right", 1)]
        for key, red in steps:
            self.app.key(key)
            self.red_settles(red, "red %d after %s" % (red, key))


class OwnScreen(unittest.TestCase):
    """A group on a screen of its own (SCREEN), with a Wine session of its own (SESSION) made by the session
    script; LOG_PIXELS, when set, is the DPI of its display (HKCU\\Control Panel\\Desktop LogPixels)."""

    SCREEN = "1280x1024"
    SESSION = "own-screen"
    LOG_PIXELS = None

    @classmethod
    def setUpClass(cls):
        base = session_display()
        # A prefix's wineserver fixes the screen size for all its programs, so
        # this screen needs a prefix of its own. It is made (once, then kept
        # beside the session's) by the session script with no wineserver
        # running in it, not copied from the session's prefix, which the
        # session's wineserver may be writing meanwhile; the script also starts
        # its wineserver and Wine's services before the program and the probe
        # start together.
        session_dir = os.path.join(os.path.dirname(base.env["WINEPREFIX"]), cls.SESSION)
        env = dict(base.env, WINE_SESSION_DIR=session_dir, WINE_SESSION_XVFB="1", WINE_SESSION_SCREEN=cls.SCREEN)
        env.pop("WINEPREFIX")
        cls.app = None
        cls.backdrop = None
        cls.session = subprocess.Popen(["sh", "-c", '. "$0" && echo "$DISPLAY" && read line; wine_session_end',
                                        SESSION_SCRIPT], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       text=True)
        try:
            display = cls.session.stdout.readline().strip()
            if not display:
                raise AssertionError("the %s Wine session did not start" % cls.SESSION)
            env.update(DISPLAY=display, WINEPREFIX=os.path.join(session_dir, "prefix"))
            cls.display = Display(env)
            if cls.LOG_PIXELS:
                cls.set_log_pixels()
            cls.start_programs()
        except BaseException:
            cls.cleanup()
            raise

    @classmethod
    def set_log_pixels(cls):
        # Read when the prefix's wineserver starts: set, then start it afresh,
        # with Wine's services started by a program whose output nobody reads
        # (a server or service keeps the output it was given open).
        def quietly(*cmd):
            subprocess.run(cmd, env=cls.display.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False, timeout=60)
        quietly("wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                str(cls.LOG_PIXELS), "/f")
        quietly("wineserver", "-k")
        quietly("wineserver", "-w")
        quietly("wineserver", "-p")
        quietly("wine", "cmd", "/c", "exit")

    @classmethod
    def start_programs(cls):
        cls.app = Tintora(cls.display)

    @classmethod
    def cleanup(cls):
        if cls.app:
            cls.app.stop()
        if cls.backdrop:
            cls.backdrop.stop()
        cls.session.stdin.close()  # the session ends at the end of its input
        try:
            cls.session.wait(30)
        except subprocess.TimeoutExpired:
            cls.session.kill()
            cls.session.wait()

    @classmethod
    def tearDownClass(cls):
        cls.cleanup()


class SmallScreen(OwnScreen):
    """On a 1024x768 screen of its own."""

    SCREEN = "1024x768"
    SESSION = "small-screen"

    def test_1_window_centred(self):
        self.assertEqual(self.app.state()["rect"], [347, 247, 347 + 329, 247 + 273])

    def test_2_escape_with_the_focus_on_the_preview_ends_with_0(self):
        self.assertEqual(focus_id(self.app.state()), cid("标签_预览"))
        self.app.key("Escape")
        self.assertEqual(self.app.exit_code(), 0)


def at_dpi(value, dpi):
    """A 96-DPI design value at this DPI, rounded half away from zero."""
    scaled = int(abs(value) * dpi / 96 + 0.5)
    return scaled if value >= 0 else -scaled


# Units of the main window that the scaled groups use besides UNITS: (parent origin, design rect).
SCALED_PLACES = {
    "图形按钮_取色": ((0, 0), (293, 221, 25, 25)),
    "透明标签2": ((0, 0), (229, 5, 24, 18)),
    "标签_预览5": ((0, 0), (276, 155, 20, 20)),
}


class ScaledDisplay(OwnScreen):
    """A scaled display: the windows keep their apparent size, scaled by DPI / 96, and picking stays exact."""

    @classmethod
    def start_programs(cls):
        cls.backdrop = Backdrop(cls.display, BACKDROP)
        cls.app = Tintora(cls.display)
        cls.app.wait_forms(forms_of(0x1EE1B0), "the start colour")

    @classmethod
    def px(cls, value):
        return at_dpi(value, cls.LOG_PIXELS)

    def rect(self, name):
        """A unit's rect in the window's client area at this DPI: left, top, right, bottom."""
        (ox, oy), (x, y, w, h) = SCALED_PLACES[name] if name in SCALED_PLACES else UNITS[name][1:]
        left, top = self.px(ox) + self.px(x), self.px(oy) + self.px(y)
        return (left, top, left + self.px(w), top + self.px(h))

    def centre(self, name):
        l, t, r, b = self.rect(name)
        return ((l + r) // 2, (t + b) // 2)

    def centred_rect(self, design_size):
        sw, sh = self.display.size()
        w, h = self.px(design_size[0]), self.px(design_size[1])
        x, y = (sw - w) // 2, (sh - h) // 2
        return [x, y, x + w, y + h]

    def test_1_main_window_scaled_and_centred(self):
        self.assertEqual(self.app.state()["rect"], self.centred_rect(WINDOW_SIZE))

    def test_2_the_corners_show_what_lies_behind(self):
        image = self.display.screenshot()
        left, top, right, bottom = self.app.state()["rect"]
        w, h = right - left, bottom - top
        corners = [(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]
        self.assertEqual({image.getpixel((left + x, top + y)) for x, y in corners}, {BACKDROP})
        # Elsewhere along the edge (a scaled corner may be more than one pixel) the window is drawn.
        near = self.px(2)
        edge = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
        far = [p for p in edge if min(p[0], w - 1 - p[0]) >= near or min(p[1], h - 1 - p[1]) >= near]
        self.assertEqual([p for p in far if image.getpixel((left + p[0], top + p[1])) == BACKDROP], [])

    def test_3_every_form_reads_the_start_colour(self):
        s = self.app.wait_forms(forms_of(0x1EE1B0), "the start colour")
        self.assertEqual(mismatches(s, forms_of(0x1EE1B0)), {})
        l, t, r, b = self.rect("标签_预览")
        edge = self.px(2)
        for name, rect, colour in [("标签_预览", (l + edge, t + edge, r - edge, b - edge), (176, 225, 30)),
                                   ("图片框_R色", self.rect("图片框_R色"), (176, 0, 0)),
                                   ("图片框_B色", self.rect("图片框_B色"), (0, 0, 30))]:
            with self.subTest(unit=name):
                self.app.wait_pixels(rect, colour, name + " in " + str(colour))

    def test_4_box_text_is_drawn_at_the_scaled_height(self):
        # The digits of "2023856" in a font of 12 design pixels: their ink is
        # most of the font's height, which a 12-pixel font never reaches here.
        image = self.display.screenshot()
        ox, oy = self.app.origin()
        l, t, r, b = self.rect("编辑框_10")
        inset = self.px(3)
        rows = [y for y in range(t + inset, b - inset)
                if any(sum(image.getpixel((ox + x, oy + y))) < 450 for x in range(l + inset, r - inset))]
        self.assertTrue(rows, "no text seen in 编辑框_10")
        height = self.px(12)
        ink = max(rows) - min(rows) + 1
        self.assertGreaterEqual(ink, 0.6 * height, "ink %d px for a %d-px font" % (ink, height))
        self.assertLessEqual(ink, height)

    def test_5_the_balloon_points_into_the_box(self):
        app = self.app
        app.click(*self.centre("编辑框_R"))
        app.wait(lambda s: focus_id(s) == cid("编辑框_R"), "focus in 编辑框_R")
        app.key("ctrl+a")
        app.type("300")
        s = app.wait(lambda s: len(visible_tips(s)) == 1 and visible_tips(s)[0]["text"] == CHANNEL_MESSAGE,
                     "the balloon at 300")
        left, top = s["rect"][:2]
        # The window's left + the box's left (in its group box) + 30, and the top + 40, at this DPI.
        _, _, (bx, by, _, _) = UNITS["编辑框_R"]
        point = (left + self.px(bx) + self.px(30), top + self.px(by) + self.px(40))
        l, t, r, b = self.rect("编辑框_R")
        self.assertEqual(distance_to_rect(point, (left + l, top + t, left + r, top + b)), 0,
                         "%s should lie in the box %s" % (point, (left + l, top + t, left + r, top + b)))
        tip = visible_tips(s)[0]
        self.assertLessEqual(distance_to_rect(point, tip["rect"]), 3, "balloon %s, point %s" % (tip["rect"], point))
        app.key("BackSpace")
        app.wait(lambda s: not visible_tips(s), "the balloon to go")

    def test_6_about_window_scaled_and_centred(self):
        app = self.app
        app.click(*self.centre("透明标签2"))
        s = app.wait(lambda s: s["about"] and s["about"]["visible"], "the About window")
        self.assertEqual(s["about"]["rect"], self.centred_rect(ABOUT_SIZE))
        xid = poll(lambda: self.display.run("xdotool", "search", "--name", "^关于$", check=False).split(),
                   "the About window's X window")[0]
        self.display.xdotool("windowfocus", "--sync", xid)
        self.display.xdotool("key", "Escape")
        app.wait(lambda s: not s["about"] and s["enabled"], "the About window to close")

    def pick(self, point, first):
        """Picks the screen pixel at point; returns the colour it had before the pick started."""
        app = self.app
        ox, oy = app.origin()
        app.pointer(*self.centre("图形按钮_取色"))
        before = self.display.screenshot()
        rgb = before.getpixel(point)
        l, t, r, b = self.rect("标签_预览")
        edge = self.px(2)
        inside = (l + edge, t + edge, r - edge, b - edge)
        self.assertNotEqual(rgb, app.pixels(before, inside).pop(), "the preview already shows %s" % (rgb,))
        self.display.xdotool("click", "1")
        # The live colour fills the preview's place from edge to edge: 画板2
        # lies there (no white is seen: the pointer already moves as it opens).
        self.display.xdotool("mousemove", point[0], point[1])
        app.wait_pixels(inside, rgb, "the live colour of %s in 画板2" % (point,))
        if first:
            shot = self.display.screenshot()
            ring = [(x, y) for x in range(l - 1, r + 1) for y in (t - 1, b)] + \
                   [(x, y) for y in range(t, b) for x in (l - 1, r)]
            changed = [p for p in ring if shot.getpixel((ox + p[0], oy + p[1])) != before.getpixel((ox + p[0], oy + p[1]))]
            self.assertEqual(changed, [], "around the preview the frozen image is unchanged")
        self.display.xdotool("click", "1")
        app.wait_forms(forms_of(rgb[0] | rgb[1] << 8 | rgb[2] << 16), "the picked colour %s" % (rgb,))
        app.wait_pixels(inside, rgb, "the preview in the picked colour")
        return rgb

    def test_7_a_pick_takes_the_exact_pixel_under_the_pointer(self):
        ox, oy = self.app.origin()
        # A history swatch far from the screen's origin, where a scaled
        # capture would read elsewhere ...
        self.pick(tuple(o + c for o, c in zip((ox, oy), self.centre("标签_预览5"))), True)
        # ... and a pixel unlike its four neighbours, where one pixel off would show.
        image = self.display.screenshot()
        left, top, right, bottom = self.app.state()["rect"]
        # Not on the pick button (its picture changes as a pick starts) nor
        # under 画板2, which covers the preview.
        away = [self.rect("图形按钮_取色"), self.rect("标签_预览")]

        def lone(x, y):
            if any(left + l - 2 <= x < left + r + 2 and top + t - 2 <= y < top + b + 2 for l, t, r, b in away):
                return False
            c = image.getpixel((x, y))
            return all(image.getpixel(n) != c for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))
        point = next(((x, y) for y in range(bottom - 2, top + 1, -1) for x in range(right - 2, left + 1, -1)
                      if lone(x, y)), None)
        self.assertIsNotNone(point, "no pixel unlike its neighbours in the window")
        self.pick(point, False)


class Scaled144(ScaledDisplay):
    """At 144 DPI (150 %)."""

    LOG_PIXELS = 144
    SESSION = "scaled-144"


class Scaled120(ScaledDisplay):
    """At 120 DPI (125 %)."""

    LOG_PIXELS = 120
    SESSION = "scaled-120"


class Blocks(Backdrop):
    """The probe's screen-sized window with four colour blocks of 100 x 100 along the top edge."""

    COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (18, 52, 86)]
    SWAP = (250, 250, 0)

    def __init__(self, display):
        self.proc = subprocess.Popen(["wine", ARGS.probe, "blocks"], env=display.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            raise AssertionError("the blocks did not start")
        poll(lambda: [display.screenshot().getpixel((50 + 100 * i, 50)) for i in range(4)] == self.COLOURS,
             "the blocks on the screen")
        self.swapped = False

    def colour(self, i):
        return self.SWAP if self.swapped else self.COLOURS[i]

    @staticmethod
    def centre(i):
        return (50 + 100 * i, 50)

    def swap(self):
        self.proc.stdin.write("swap\n")
        self.proc.stdin.flush()
        if self.proc.stdout.readline().strip() != "swapped":
            raise AssertionError("the blocks did not swap")
        self.swapped = True


PICK_BUTTON = (293, 221, 318, 246)


class Picking(unittest.TestCase):
    """The frozen full-screen picker over colour blocks at known screen points."""

    @classmethod
    def setUpClass(cls):
        cls.display = session_display()
        cls.blocks = Blocks(cls.display)
        try:
            cls.app = Tintora(cls.display)
            cls.app.wait_forms(forms_of(0x1EE1B0), "the start colour")
        except BaseException:
            cls.blocks.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.app.stop()
        cls.blocks.stop()

    def screen_move(self, x, y):
        self.display.xdotool("mousemove", "--", x, y)

    def button_picture(self):
        """The pick button as the screen shows it with the pointer over it."""
        l, t, r, b = PICK_BUTTON
        self.app.pointer((l + r) // 2, (t + b) // 2)
        ox, oy = self.app.origin()
        image = self.display.screenshot()
        return [image.getpixel((ox + x, oy + y)) for y in range(t, b) for x in range(l, r)]

    def hover_picture_shown(self, what):
        """Waits until the hovered button looks as it did before any pick."""
        poll(lambda: self.button_picture() == self.hover, what)

    def open_picker(self):
        l, t, r, b = PICK_BUTTON
        self.app.click((l + r) // 2, (t + b) // 2)
        width, height = self.display.size()
        s = self.app.wait(lambda s: s["picker"] and not s["enabled"], "the picker open, the main window disabled")
        self.assertEqual(s["picker"]["rect"], [0, 0, width, height])
        self.assertEqual(s["picker"]["panel1"], [0, 0, width, height])
        left, top = s["rect"][:2]
        self.assertEqual(s["picker"]["panel2"], [left + 255, top + 51, left + 255 + 62, top + 51 + 60])
        self.assertTrue(s["picker"]["owned"])
        return s

    def wait_closed(self, what):
        return self.app.wait(lambda s: s["picker"] is None and s["enabled"], what)

    def live_colour_shown(self, rgb, what):
        l, t, r, b = unit_rect("标签_预览")
        self.app.wait_pixels((l + 2, t + 2, r - 2, b - 2), rgb, what)

    def button_away(self):
        """The pick button with the pointer elsewhere, once two screenshots agree."""
        self.app.pointer(5, 150)
        seen = {}

        def steady():
            l, t, r, b = PICK_BUTTON
            ox, oy = self.app.origin()
            image = self.display.screenshot()
            now = [image.getpixel((ox + x, oy + y)) for y in range(t, b) for x in range(l, r)]
            same, seen["last"] = seen.get("last") == now, now
            return same
        poll(steady, "the pick button to settle")
        return seen["last"]

    def setUp(self):
        if not hasattr(Picking, "hover"):
            normal = self.button_away()
            # The hover picture is the one that shows once the pointer is over the button.
            Picking.hover = poll(lambda: (lambda p: p if p != normal else None)(self.button_picture()),
                                 "the hover picture")

    def test_1_live_colour_then_a_left_release_takes_the_frozen_pixel(self):
        self.open_picker()
        for i in (0, 1, 3):
            self.screen_move(*Blocks.centre(i))
            self.live_colour_shown(Blocks.COLOURS[i], "the live colour of block %d" % i)
        # The screen changes behind the picker: the frozen pixel is taken.
        self.blocks.swap()
        self.screen_move(*Blocks.centre(0))
        self.live_colour_shown(Blocks.COLOURS[0], "the live colour of block 0 after the swap")
        self.display.xdotool("click", "1")
        self.wait_closed("the picker closed by the left release")
        self.app.wait_forms(forms_of(0x0000FF), "red 255 taken")
        poll(lambda: self.display.screenshot().getpixel(Blocks.centre(0)) == Blocks.SWAP, "the swapped blocks shown")
        self.hover_picture_shown("the hover picture back after a left release")

    def test_2_right_release_and_esc_change_nothing(self):
        before = self.app.state()
        for how in ("right release", "Escape"):
            with self.subTest(how=how):
                self.open_picker()
                self.screen_move(*Blocks.centre(2))
                self.live_colour_shown(self.blocks.colour(2), "the live colour before the " + how)
                if how == "Escape":
                    self.display.xdotool("key", "Escape")
                else:
                    self.display.xdotool("click", "3")
                after = self.wait_closed("the picker closed by " + how)
                self.assertEqual(after["edits"], before["edits"])
                self.assertEqual(after["bars"], before["bars"])
                self.hover_picture_shown("the hover picture back after " + how)

    def test_3_releases_over_the_colour_panel_do_nothing(self):
        before = self.app.state()
        s = self.open_picker()
        l, t, r, b = s["picker"]["panel2"]
        self.screen_move((l + r) // 2, (t + b) // 2)
        self.display.xdotool("click", "1", "click", "3")
        # Input is handled in order: once the next move shows, the clicks were handled.
        self.screen_move(*Blocks.centre(1))
        self.live_colour_shown(self.blocks.colour(1), "the live colour after the clicks over 画板2")
        s = self.app.state()
        self.assertIsNotNone(s["picker"], "the picker stays open")
        self.assertEqual((s["edits"], s["bars"]), (before["edits"], before["bars"]))
        self.display.xdotool("key", "Escape")
        self.wait_closed("the picker closed by Escape")


# The history swatches by Tag (reading order), in the window's client area.
def swatch_rect(n):
    l, t = 255 + 21 * ((n - 1) % 3), 134 + 21 * ((n - 1) // 3)
    return (l, t, l + 20, t + 20)


SWATCH_COLOURS = {1: 0x0080FF, 2: 0x80FF00, 3: 0xFF8000, 4: 0xFF00FF, 5: 0x00FFFF, 6: 0x00FF80,
                  7: 0xFF0080, 8: 0xFF8080, 9: 0x8000FF}
COLOUR_BUTTON = (267, 233)


def rgb_of(value):
    return (value & 0xFF, (value >> 8) & 0xFF, value >> 16)


class History(RunningApp):
    """Preview clicks fill the swatches in turn and switch their frames; right click stores, left click recalls."""

    def frame(self, image, n):
        """The swatch's fill and frame: 'line' (one colour all round) or 'sunken' (dark above, light below)."""
        l, t, r, b = swatch_rect(n)
        fill = self.app.pixels(image, (l + 1, t + 1, r - 1, b - 1))
        top = self.app.pixels(image, (l + 1, t, r - 1, t + 1))
        bottom = self.app.pixels(image, (l + 1, b - 1, r - 1, b))
        left = self.app.pixels(image, (l, t + 1, l + 1, b - 1))
        right = self.app.pixels(image, (r - 1, t + 1, r, b - 1))
        kind = None
        if len(top) == 1 and top == bottom == left == right:
            kind = "line"
        elif len(top) == 1 and top == left and len(bottom) == 1 and bottom == right and top != bottom:
            kind = "sunken"
        return (fill.pop() if len(fill) == 1 else sorted(fill)[:4], kind)

    def wait_swatches(self, expected, what):
        """expected: {n: (value, kind)}."""
        seen = {}

        def check():
            image = self.display.screenshot()
            seen["got"] = {n: self.frame(image, n) for n in expected}
            return all(seen["got"][n] == (rgb_of(v), k) for n, (v, k) in expected.items())
        try:
            poll(check, what)
        except AssertionError as e:
            raise AssertionError("%s; seen %s" % (e, seen.get("got"))) from None

    def click_preview(self):
        self.app.click(*unit_centre("标签_预览"))

    def click_swatch(self, n, button=1):
        l, t, r, b = swatch_rect(n)
        self.app.display.xdotool("mousemove", "--window", self.app.xid, l + 10, t + 10, "click", button)

    def test_1_left_click_on_the_first_swatch_before_any_store(self):
        self.wait_swatches({n: (v, "sunken") for n, v in SWATCH_COLOURS.items()}, "the template's swatches")
        self.click_swatch(1)
        self.app.wait_forms({"编辑框_10": "33023", "编辑框_R": "255", "编辑框_G": "128", "编辑框_B": "0",
                             "编辑框_16R": "#FF8000", "编辑框_16B": "#0080FF", "多能条1": 255, "多能条2": 128,
                             "多能条3": 0}, "swatch 1 recalled")
        l, t, r, b = unit_rect("标签_预览")
        self.app.wait_pixels((l + 2, t + 2, r - 2, b - 2), (255, 128, 0), "the preview in swatch 1's colour")
        self.wait_swatches({1: (0x0080FF, "sunken")}, "swatch 1 unchanged by the recall")

    def test_2_preview_clicks_fill_in_turn_and_come_round(self):
        # The current colour is swatch 1's, from the test before.
        current = 0x0080FF
        self.click_preview()
        self.wait_swatches({1: (current, "line"), 2: (SWATCH_COLOURS[2], "sunken")}, "the first store")
        self.click_swatch(5)  # recall yellow
        self.app.wait_forms(forms_of(0x00FFFF), "swatch 5 recalled")
        self.click_preview()
        self.wait_swatches({2: (0x00FFFF, "line"), 3: (SWATCH_COLOURS[3], "sunken")}, "the second store")
        # A right click stores into that swatch without a frame change or a turn.
        self.click_swatch(9, button=3)
        self.wait_swatches({9: (0x00FFFF, "sunken")}, "swatch 9 stored by a right click")
        for _ in range(3, 11):
            self.click_preview()
        expected = {n: (0x00FFFF, "line") for n in range(2, 10)}
        expected[1] = (0x00FFFF, "sunken")
        self.wait_swatches(expected, "ten stores: the first swatch written twice")
        self.app.wait_forms(forms_of(0x00FFFF), "the forms unchanged by the stores")


class ColourDialog(RunningApp):
    """The system colour dialog from 图形按钮_选色: opened full on the current colour, OK and Esc."""

    def open_dialog(self, colour):
        self.app.click(*COLOUR_BUTTON)
        r, g, b = rgb_of(colour)
        s = self.app.wait(lambda s: any(d["visible"] and d["red"]["text"] == str(r) for d in s["dialogs"]),
                          "the colour dialog on %s" % (rgb_of(colour),))
        d = [d for d in s["dialogs"] if d["visible"]][0]
        self.assertEqual((d["red"]["text"], d["green"]["text"], d["blue"]["text"]), (str(r), str(g), str(b)))
        self.assertTrue(d["owned"], "owned by the main window")
        self.assertFalse(d["define_enabled"], "opened with the custom-colour part open")
        self.assertFalse(s["enabled"], "the main window is disabled while the dialog is open")
        return d

    def tearDown(self):
        # A failed case must not leave the dialog open for the next.
        if [d for d in self.app.state()["dialogs"] if d["visible"]]:
            self.app.display.xdotool("key", "Escape")
            self.closed()

    def closed(self):
        return self.app.wait(lambda s: not [d for d in s["dialogs"] if d["visible"]] and s["enabled"] and s["active"],
                             "the dialog to close and the main window to be active again")

    def mark_a_box(self):
        """A rejected text in the red box, which only a refresh rewrites: "-" and "-1" are both refused, so
        the colour stays (and this balloon leaves the button free)."""
        self.app.click(*unit_centre("编辑框_R"))
        self.app.wait(lambda s: focus_id(s) == cid("编辑框_R"), "focus in 编辑框_R")
        self.app.key("ctrl+a")
        self.app.display.xdotool("type", "--delay", "15", "--", "-1")
        self.app.wait(lambda s: s["edits"][cid("编辑框_R")] == "-1" and visible_tips(s), "-1 and its balloon")

    def set_field(self, d, name, value):
        l, t, r, b = d[name]["rect"]
        self.app.display.xdotool("mousemove", (l + r) // 2, (t + b) // 2, "click", "1")
        self.app.display.xdotool("key", "ctrl+a", "BackSpace")
        self.app.display.xdotool("type", "--delay", "15", value)

    def test_1_enter_rewrites_the_forms_with_the_same_colour(self):
        self.mark_a_box()
        self.open_dialog(0x1EE1B0)
        self.assertEqual(visible_tips(self.app.state()), [])
        self.app.display.xdotool("key", "Return")
        self.closed()
        self.app.wait_forms(forms_of(0x1EE1B0), "every form rewritten")

    def test_2_escape_leaves_everything(self):
        self.mark_a_box()
        self.open_dialog(0x1EE1B0)
        self.app.display.xdotool("key", "Escape")
        s = self.closed()
        self.assertEqual(self.app.state()["found"], True, "Esc closes the dialog only")
        self.assertEqual(mismatches(s, {**forms_of(0x1EE1B0), "编辑框_R": "-1"}), {})

    def test_3_a_colour_typed_in_the_dialog_reaches_every_form(self):
        for colour, fields in [(0x0000FF, ("255", "0", "0")), (0x000000, ("0", "0", "0"))]:
            with self.subTest(colour="#%06X" % colour):
                d = self.open_dialog(0x1EE1B0 if colour == 0x0000FF else 0x0000FF)
                for name, value in zip(("red", "green", "blue"), fields):
                    self.set_field(d, name, value)
                self.app.wait(lambda s: [(x["red"]["text"], x["green"]["text"], x["blue"]["text"])
                                         for x in s["dialogs"] if x["visible"]] == [fields], "the typed colour")
                self.app.display.xdotool("key", "Return")
                self.closed()
                self.app.wait_forms(forms_of(colour), "the chosen colour in every form")
                l, t, r, b = unit_rect("标签_预览")
                self.app.wait_pixels((l + 2, t + 2, r - 2, b - 2), rgb_of(colour), "the preview")


HERE = os.path.dirname(os.path.abspath(__file__))
HELP_PICTURE = os.path.join(HERE, "..", "..", "assets", "pictures", "help.gif")
HELP_AT = (4, 29)
ABOUT_SIZE = (275, 211)
# Places in the main window's client area: the title label, the strip beside
# it, the icon, "关于", the minimise button and "颜色记录？".
MAIN_TITLE = (100, 14)
BESIDE_TITLE = (225, 14)
MAIN_ICON = (15, 14)
ABOUT_LABEL = (241, 14)
MINIMISE = (272, 10)
CLOSE = (307, 10)
HELP_LABEL = (288, 126)


def about_of(state):
    return state.get("about")


def corners_through(display, rect, colour):
    """The corner pixels of a window rect that show `colour`, from one screenshot."""
    image = display.screenshot()
    l, t, r, b = rect
    return {(x, y) for x in (l, r - 1) for y in (t, b - 1) if image.getpixel((x, y)) == colour}


class ShellApp(BackdropApp):
    """Moving and dragging the program's windows."""

    def move_main(self, x, y):
        self.app.display.xdotool("windowmove", "--sync", self.app.xid, x, y)
        return self.app.wait(lambda s: s["rect"][:2] == [x, y], "the window at %d, %d" % (x, y))

    def drag(self, xid, start, offset, steps=4):
        """Presses the left button at a point of a window, moves the pointer by offset and releases."""
        d = self.display
        d.xdotool("mousemove", "--window", xid, start[0], start[1])
        d.xdotool("mousedown", "1")
        try:
            for i in range(1, steps + 1):
                # The move loop polls the pointer; each step is its own motion.
                d.xdotool("mousemove_relative", "--", offset[0] // steps, offset[1] // steps)
                time.sleep(0.05)
        finally:
            d.xdotool("mouseup", "1")


class Shell(ShellApp):
    """The help picture, minimising, and dragging the main window by its title."""

    def window_crop(self, rect):
        image = self.display.screenshot()
        ox, oy = self.app.origin()
        l, t, r, b = rect
        return image.crop((ox + l, oy + t, ox + r, oy + b))

    def test_1_help_picture_shown_and_hidden_by_clicks(self):
        # Down to the status link, which stays above the picture.
        area = (HELP_AT[0], HELP_AT[1], HELP_AT[0] + 320, 255)
        before = self.window_crop(area)
        help_picture = Image.open(HELP_PICTURE).convert("RGB").crop((0, 0, 320, 255 - HELP_AT[1]))
        self.app.click(*HELP_LABEL)
        poll(lambda: self.window_crop(area).tobytes() == help_picture.tobytes(), "the help picture at 4, 29")
        self.app.click(160, 150)
        poll(lambda: self.window_crop(area).tobytes() == before.tobytes(), "the window as it was")

    def test_2_minimise_and_restore_keep_place_shape_and_values(self):
        self.app.replace_text("编辑框_16R", "#123456")
        expected = forms_of(0x563412)
        self.app.wait_forms(expected, "#123456 applied")
        before = self.move_main(150, 120)
        self.app.click(*MINIMISE)
        self.app.wait(lambda s: s["iconic"], "the window minimised")
        # What the task-bar button does: the window manager maps it again.
        self.display.xdotool("windowactivate", "--sync", self.app.xid)
        # Wine maps the window first and puts it back in its place after, so
        # the place is part of what is waited for.
        s = self.app.wait(lambda s: not s["iconic"] and s["visible"] and s["rect"] == before["rect"],
                          "the window restored at %s" % (before["rect"],))
        self.assertEqual(s["region"], WINDOW_SIZE[0] * WINDOW_SIZE[1] - 4)
        self.assertEqual(mismatches(s, expected), {})
        rect = s["rect"]
        poll(lambda: len(corners_through(self.display, rect, BACKDROP)) == 4, "the four corners cut away")
        l, t, r, b = rect
        self.assertEqual(corners_through(self.display, (l + 1, t + 1, r - 1, b - 1), BACKDROP), set())

    def test_3_drag_by_the_title_moves_by_the_mouse_and_the_balloon_follows(self):
        start = self.move_main(200, 150)["rect"]
        self.drag(self.app.xid, MAIN_TITLE, (-80, 120))
        moved = [start[0] - 80, start[1] + 120, start[2] - 80, start[3] + 120]
        self.app.wait(lambda s: s["rect"] == moved, "the window moved by the mouse's offset")
        self.app.replace_text("编辑框_R", "999")

        def balloon(s):
            tips = visible_tips(s)
            return len(tips) == 1 and tips[0]["text"] == CHANNEL_MESSAGE and tips[0]
        tip = self.app.wait(balloon, "the balloon of 编辑框_R")
        tip = visible_tips(tip)[0]
        dx, dy = BALLOON_POINT["编辑框_R"]
        self.assertLessEqual(distance_to_rect((moved[0] + dx, moved[1] + dy), tip["rect"]), 3,
                             "balloon %s should be at the moved window's box" % (tip["rect"],))
        self.app.replace_text("编辑框_R", "176")

    def test_4_a_press_beside_the_title_or_on_the_icon_moves_nothing(self):
        start = self.move_main(300, 200)["rect"]
        for point in (BESIDE_TITLE, MAIN_ICON):
            with self.subTest(point=point):
                self.drag(self.app.xid, point, (60, 60))
                # The press and release are handled in order before this click's focus change.
                self.app.click(*unit_centre("编辑框_10"))
                s = self.app.wait(lambda s: focus_id(s) == cid("编辑框_10"), "the click after the press")
                self.assertEqual(s["rect"], start)

    def test_5_the_close_button_ends_the_program_with_0(self):
        self.app.click(*CLOSE)
        self.assertEqual(self.app.exit_code(), 0)
        self.assertFalse(self.app.state()["found"])


# The About window's links: their places and what the template gives them.
ABOUT_LINKS = {"超级链接框1": (164, 103, 80, 16), "超级链接框4": (7, 135, 60, 16)}
LINK_NORMAL = (0, 0, 255)      # 0xFF0000
LINK_VISITED = (128, 0, 0)     # 0x000080


def about_template():
    path = os.environ.get("TINTORA_ABOUT_TEMPLATE")
    if not path:
        return None
    with open(path, encoding="utf-8") as f:
        return {u["name"]: u for u in json.load(f)["units"]}


class About(ShellApp):
    """The About window: modal, centred, shaped, three ways closed, dragged, and its links."""

    def about_xid(self):
        out = poll(lambda: self.display.run("xdotool", "search", "--name", "^关于$", check=False).split(),
                   "the About window's X window")
        return out[-1]

    def open_about(self):
        before = self.app.state()
        self.app.click(*ABOUT_LABEL)
        s = self.app.wait(lambda s: about_of(s) and about_of(s)["visible"], "the About window")
        return before, s

    def expect_closed(self, before, what):
        s = self.app.wait(lambda s: about_of(s) is None and s["enabled"], what)
        self.assertEqual(s["edits"], before["edits"])
        self.assertEqual(s["bars"], before["bars"])
        self.assertIsNone(self.app.proc.poll(), "the program goes on")

    def test_1_opens_centred_wherever_the_main_window_lies_and_closes_three_ways(self):
        width, height = self.display.size()
        centred = [(width - ABOUT_SIZE[0]) // 2, (height - ABOUT_SIZE[1]) // 2]
        centred += [centred[0] + ABOUT_SIZE[0], centred[1] + ABOUT_SIZE[1]]
        ways = [("OK", (208 + 28, 176 + 12)), ("close", (233 + 20, 1 + 10)), ("Esc", None)]
        places = [(20, 20), (900, 700), (40, 680)]
        for (way, button), place in zip(ways, places):
            with self.subTest(way=way, main_at=place):
                self.move_main(*place)
                before, s = self.open_about()
                about = about_of(s)
                self.assertEqual(about["rect"], centred)
                self.assertFalse(s["enabled"], "the main window is disabled")
                self.assertEqual(about["region"], ABOUT_SIZE[0] * ABOUT_SIZE[1] - 4)
                self.assertFalse(about["appWindow"])
                self.assertEqual(about["owner"], {"visible": False}, "owned by a hidden window: no task-bar button")
                poll(lambda: len(corners_through(self.display, centred, BACKDROP)) == 4,
                     "the About window's corners showing what lies behind")
                l, t, r, b = centred
                self.assertEqual(corners_through(self.display, (l + 1, t + 1, r - 1, b - 1), BACKDROP), set())
                # The disabled main window does not react.
                self.app.click(*unit_centre("编辑框_10"))
                xid = self.about_xid()
                if button:
                    self.display.xdotool("mousemove", "--window", xid, button[0], button[1], "click", "1")
                else:
                    self.display.xdotool("windowfocus", "--sync", xid)
                    self.display.xdotool("key", "Escape")
                self.expect_closed(before, "the About window closed by " + way)
                self.assertNotEqual(focus_id(self.app.state()), cid("编辑框_10"))

    def test_2_dragged_by_its_title_not_by_its_description(self):
        before, s = self.open_about()
        start = about_of(s)["rect"]
        xid = self.about_xid()
        self.drag(xid, (120, 13), (-60, 80))
        moved = [start[0] - 60, start[1] + 80, start[2] - 60, start[3] + 80]
        self.app.wait(lambda s: about_of(s) and about_of(s)["rect"] == moved, "the About window moved")
        for point in ((100, 55), (60, 190)):  # the description and the maker's lines, both disabled
            with self.subTest(point=point):
                self.drag(xid, point, (40, 40))
                time.sleep(0.3)
                self.assertEqual(about_of(self.app.state())["rect"], moved)
        self.display.xdotool("windowfocus", "--sync", xid)
        self.display.xdotool("key", "Escape")
        self.expect_closed(before, "the About window closed")

    def link_colours(self, name):
        l, t, w, h = ABOUT_LINKS[name]
        rect = about_of(self.app.state())["rect"]
        image = self.display.screenshot()
        return {image.getpixel((rect[0] + x, rect[1] + y)) for y in range(t, t + h) for x in range(l, l + w)}

    def test_3_a_link_opens_its_address_and_turns_to_the_visited_colour(self):
        units = about_template()
        if not units:
            self.skipTest("TINTORA_ABOUT_TEMPLATE not set")
        folder = tempfile.mkdtemp(prefix="tintora-browser-", dir=os.path.dirname(self.display.env["WINEPREFIX"]))
        script = os.path.join(folder, "browser.sh")
        log = script + ".log"
        with open(script, "w") as f:
            f.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$0.log\"\n")
        os.chmod(script, 0o755)
        key = r"HKCU\Software\Wine\WineBrowser"
        self.display.run("wine", "reg", "add", key, "/v", "Browsers", "/t", "REG_SZ", "/d", script, "/f")
        try:
            before, s = self.open_about()
            xid = self.about_xid()
            name = "超级链接框1"
            self.assertEqual(self.link_colours(name) & {LINK_NORMAL, LINK_VISITED}, {LINK_NORMAL})
            l, t, w, h = ABOUT_LINKS[name]
            self.display.xdotool("mousemove", "--window", xid, l + 10, t + h // 2, "click", "1")
            got = poll(lambda: os.path.exists(log) and open(log).read(), "the browser to be given the address", 20)
            self.assertEqual(got, units[name]["linkTarget"] + "\n")
            self.assertIsNotNone(about_of(self.app.state()), "the About window stays open")
            self.display.xdotool("mousemove", "--window", xid, 140, 190)
            poll(lambda: self.link_colours(name) & {LINK_NORMAL, LINK_VISITED} == {LINK_VISITED},
                 "the link in its visited colour")
            self.display.xdotool("windowfocus", "--sync", xid)
            self.display.xdotool("key", "Escape")
            self.expect_closed(before, "the About window closed")
            # A fresh opening shows the normal colours again.
            before, s = self.open_about()
            poll(lambda: self.link_colours(name) & {LINK_NORMAL, LINK_VISITED} == {LINK_NORMAL},
                 "the link in its normal colour again")
            self.display.xdotool("windowfocus", "--sync", self.about_xid())
            self.display.xdotool("key", "Escape")
            self.expect_closed(before, "the About window closed")
        finally:
            self.display.run("wine", "reg", "delete", key, "/v", "Browsers", "/f", check=False)
            shutil.rmtree(folder, ignore_errors=True)


class OtherProgram:
    """A small window of another program (an X client), for switching to and back."""

    def __init__(self, display):
        self.display = display
        self.proc = subprocess.Popen(["xmessage", "-geometry", "+0+0", "-title", "other-program", "another program"],
                                     env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.xid = poll(lambda: display.run("xdotool", "search", "--pid", str(self.proc.pid), "--name",
                                            "^other-program$", check=False).split(), "the other program's window")[0]

    def activate(self):
        self.display.xdotool("windowactivate", "--sync", self.xid)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class MenusAndFocus(RunningApp):
    """Esc in a box's context menu, Tab through the layout, and switching to another program and back."""

    def test_1_tab_runs_top_to_bottom_and_shift_tab_back(self):
        self.app.wait(lambda s: focus_id(s) == cid("标签_预览"), "focus on the preview")
        order = ["编辑框_10", "编辑框_R", "多能条1", "编辑框_G", "多能条2", "编辑框_B", "多能条3", "编辑框_16R",
                 "编辑框_16B"]
        for key, names in (("Tab", order + order[:1]), ("shift+Tab", list(reversed(order)))):
            for name in names:
                self.app.key(key)
                self.app.wait(lambda s: focus_id(s) == cid(name), "%s to reach %s" % (key, name))

    def test_2_escape_in_the_context_menu_closes_only_the_menu(self):
        app = self.app
        app.click(*unit_centre("编辑框_G"))
        app.wait(lambda s: focus_id(s) == cid("编辑框_G"), "focus in 编辑框_G")
        app.display.xdotool("mousemove", "--window", app.xid, *unit_centre("编辑框_G"), "click", "3")
        app.wait(lambda s: s["menus"] == 1, "the context menu")
        app.key("Escape")
        app.wait(lambda s: s["menus"] == 0, "the menu to close")
        # Once the next key is handled the Esc before it has been too.
        app.key("End")
        s = app.wait(lambda s: focus_id(s) == cid("编辑框_G"), "focus back in 编辑框_G")
        self.assertTrue(s["found"])
        self.assertIsNone(app.proc.poll(), "Esc in the menu ended the program")
        self.assertEqual(mismatches(s, forms_of(0x1EE1B0)), {})

    def test_3_switching_away_and_back_keeps_the_focus_and_hides_the_balloon(self):
        app = self.app
        app.replace_text("编辑框_B", "999")
        app.wait(lambda s: len(visible_tips(s)) == 1, "the balloon at 999")
        other = OtherProgram(self.display)
        try:
            other.activate()
            app.wait(lambda s: not s["active"] and not visible_tips(s), "the balloon to go with the activation")
            app.display.xdotool("windowactivate", "--sync", app.xid)
            app.wait(lambda s: s["active"], "the window active again")
            app.wait(lambda s: focus_id(s) == cid("编辑框_B"), "the focus back in 编辑框_B")
            # The keys go to the box again.
            app.display.xdotool("key", "BackSpace", "BackSpace")
            app.wait_forms(forms_of(0x09E1B0), "blue 9 after the switch")
        finally:
            other.stop()


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from update_server import Body, Hang, UpdateServer  # noqa: E402

LINK = "0x05F1"  # 超级链接框4
LINK_CENTRE = (60, 261)
UPDATE_PATH = "/DeveZiv/Tintora/Tintora.txt"
PROMPT_CAPTION = "更新提示！"
READ_LIMIT_S = 10.0


def update_text(status="Tintora 1.3", address="http://example.com/status", newest="1.3",
                release="http://example.com/release"):
    return ("网站#网易#网站\r\n状态#%s#状态\r\n网址#%s#网址\r\n新版#%s#新版\r\n发布#%s#发布\r\n"
            % (status, address, newest, release)).encode("gbk")


def prompt_box(state):
    boxes = [b for b in state.get("boxes", []) if b["visible"] and b["caption"] == PROMPT_CAPTION]
    return boxes[0] if boxes else None


class UpdateCheck(unittest.TestCase):
    """The one-shot update check against a local server, which the program reaches as its proxy."""

    @classmethod
    def setUpClass(cls):
        cls.display = session_display()
        # Wine's shell hands web addresses to the browsers listed here: a
        # script that records them stands in for the browser.
        cls.tmp = tempfile.mkdtemp(prefix="tintora-update-", dir=os.path.dirname(cls.display.env["WINEPREFIX"]))
        cls.log = os.path.join(cls.tmp, "opened.log")
        script = os.path.join(cls.tmp, "browser.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$*\" >> '%s'\n" % cls.log)
        os.chmod(script, 0o755)
        cls.key = r"HKCU\Software\Wine\WineBrowser"
        cls.saved = None
        out = cls.display.run("wine", "reg", "query", cls.key, "/v", "Browsers", check=False)
        for line in out.splitlines():
            if "Browsers" in line and "REG_SZ" in line:
                cls.saved = line.split("REG_SZ", 1)[1].strip()
        cls.display.run("wine", "reg", "add", cls.key, "/v", "Browsers", "/t", "REG_SZ", "/d", script, "/f")

    @classmethod
    def tearDownClass(cls):
        if cls.saved is None:
            cls.display.run("wine", "reg", "delete", cls.key, "/v", "Browsers", "/f", check=False)
        else:
            cls.display.run("wine", "reg", "add", cls.key, "/v", "Browsers", "/t", "REG_SZ", "/d", cls.saved, "/f")
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        if os.path.exists(self.log):
            os.remove(self.log)
        self.server = None
        self.app = None

    def tearDown(self):
        if self.app:
            try:
                if prompt_box(self.app.state()):
                    self.close_prompt()  # Esc cannot reach the main window past it
            except AssertionError:
                pass
            self.app.stop()
        if self.server:
            self.server.close()

    def start(self, answer):
        self.server = UpdateServer(answer)
        self.started = time.monotonic()
        self.app = Tintora(self.display, proxy=self.server.proxy())
        return self.app

    def opened(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def close_prompt(self):
        out = poll(lambda: self.display.run("xdotool", "search", "--name", "^%s$" % PROMPT_CAPTION,
                                            check=False).split(), "the prompt's X window")
        self.display.xdotool("windowfocus", "--sync", out[0])
        self.display.xdotool("key", "Return")
        self.app.wait(lambda s: not prompt_box(s), "the prompt to close")

    def assert_one_get(self):
        requests = self.server.wait_requests(2, 0.5)
        self.assertEqual(len(requests), 1, [r.line for r in requests])
        r = requests[0]
        self.assertEqual((r.command, r.version), ("GET", "HTTP/1.0"))
        self.assertTrue(r.target.endswith(UPDATE_PATH), r.target)

    def test_1_status_in_the_link_two_seconds_after_start_and_silence_for_the_same_version(self):
        app = self.start(lambda n, p: Body(update_text()))
        template_caption = app.wait(lambda s: LINK in s["texts"], "the link's caption")["texts"][LINK]
        self.assertNotEqual(template_caption, "Tintora 1.3")
        app.wait(lambda s: s["texts"].get(LINK) == "Tintora 1.3", "the status in the link")
        print("status shown %.2f s after the start" % (time.monotonic() - self.started), file=sys.stderr)
        self.assertGreaterEqual(time.monotonic() - self.started, 2.0)
        time.sleep(2.5)  # no second check, no prompt, nothing opened
        s = app.state()
        self.assertIsNone(prompt_box(s))
        self.assert_one_get()
        self.assertEqual(self.opened(), [])
        app.click(*LINK_CENTRE)
        poll(lambda: self.opened() == ["http://example.com/status"], "the status link's target to open")

    def test_2_another_version_changes_the_link_then_prompts_then_opens_the_release_page(self):
        app = self.start(lambda n, p: Body(update_text(status="new 1.4", newest="1.4",
                                                       release="http://example.com/release-1.4")))
        s = app.wait(prompt_box, "the prompt", timeout=15)
        self.assertEqual(s["texts"].get(LINK), "new 1.4", "the link changes before the prompt shows")
        box = prompt_box(s)
        self.assertIn("发现新版本 \r\n当前版本：1.3\r\n最新版本：1.4\r\n点确定查看详情！", box["texts"])
        self.assertFalse(box["owned"])
        # A snapshot reads the main window before the boxes: look again.
        app.wait(lambda s: prompt_box(s) and not s["enabled"], "task-modal: the main window disabled", timeout=5)
        time.sleep(0.5)
        self.assertEqual(self.opened(), [], "nothing opens before the prompt is closed")
        self.close_prompt()
        poll(lambda: self.opened(), "the release page to open")
        time.sleep(1.0)
        self.assertEqual(self.opened(), ["http://example.com/release-1.4"])
        self.assertTrue(app.state()["enabled"])
        self.assert_one_get()

    def test_3_hostile_release_addresses_open_nothing(self):
        hostile = ["file:///C:/Windows/win.ini", "\\\\host\\share", "C:\\Windows\\notepad.exe",
                   "http://example.com/" + "a" * 5000]
        for address in hostile:
            with self.subTest(address=address[:40]):
                app = self.start(lambda n, p: Body(update_text(newest="2.0", release=address)))
                app.wait(prompt_box, "the prompt", timeout=15)
                self.close_prompt()
                time.sleep(1.5)
                self.assertEqual(self.opened(), [])
                self.assertTrue(app.state()["found"])
                self.app.stop()
                self.server.close()
                self.app = self.server = None

    def test_4_the_window_answers_again_within_the_limit_when_the_server_never_answers(self):
        app = self.start(lambda n, p: Hang())
        caption = app.wait(lambda s: LINK in s["texts"], "the link's caption")["texts"][LINK]
        requests = self.server.wait_requests(1, 15)
        self.assertEqual(len(requests), 1)
        asked = requests[0].time
        frozen = not app.answers()
        poll(app.answers, "the window to answer again", timeout=READ_LIMIT_S + 10)
        freeze = time.monotonic() - asked
        print("silent server: the window answered again %.2f s after the request" % freeze, file=sys.stderr)
        self.assertTrue(frozen, "the check blocks the window while its request runs")
        self.assertLess(freeze, READ_LIMIT_S + 3)
        s = app.state()
        self.assertEqual(s["texts"].get(LINK), caption)
        self.assertIsNone(prompt_box(s))


GROUPS = {"startup": StartUp, "typing": Typing, "sliders": Sliders, "small_screen": SmallScreen, "shell": Shell,
          "about": About, "menus_and_focus": MenusAndFocus, "picking": Picking,
          "scaled_144": Scaled144, "scaled_120": Scaled120}
GROUPS.update({"history": History, "colour_dialog": ColourDialog})
GROUPS.update({"update": UpdateCheck})


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--group", choices=sorted(GROUPS), action="append")
    parser.add_argument("--save-screenshot", help="save the started window (from the startup group) here")
    ARGS = parser.parse_args()
    missing = [v for v in ("DISPLAY", "WINEPREFIX") if not os.environ.get(v)]
    if missing:
        print("%s not set: run inside the Wine session (scripts/wine-session.sh)" % ", ".join(missing))
        sys.exit(SKIPPED)
    loader = unittest.TestLoader()
    suite = unittest.TestSuite(loader.loadTestsFromTestCase(GROUPS[g]) for g in (ARGS.group or GROUPS))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
