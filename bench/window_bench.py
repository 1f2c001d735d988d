#!/usr/bin/env python3
"""What the user sees, in the real window: Xvfb + openbox, keys sent through
XTest, the picture area's pixels read every few milliseconds. Each figure
stands beside Debian's Chromium doing the same in the same run, taken in turns.

  bench/window_bench.py --bin build-release/bin [--runs N] [--display :N]

Rows (one "ROW\t..." line each, as scripts/bench.sh prints them):
  Veetle: Enter on a list line -> its picture on screen, against Chromium
      navigating a tab (address bar, Enter) to the same view page;
  Justin.tv: a vexo:// link handed to the running player -> its picture,
      against Chromium navigating a tab to the same embed page;
  start -> first picture (the Top Channels preview), against a bare Qt
      WebEngine window and Chromium showing the same page, started the same way;
  CPU of the process tree while a channel plays with its chat, against
      Chromium showing the same two pages.
"Picture on screen" is the first reading in which at least 85% of the
sampled pixels (three lines across the area) are within a small distance of
the settled picture, read a few seconds later; before each zap the area
shows a page of another look (the blank page, about:blank).
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

X11 = ctypes.CDLL(ctypes.util.find_library("X11"))
XTST = ctypes.CDLL(ctypes.util.find_library("Xtst"))


class XImage(ctypes.Structure):
    _fields_ = [(n, ctypes.c_int) for n in ("width", "height", "xoffset", "format")] + [
        ("data", ctypes.c_void_p)] + [(n, ctypes.c_int) for n in (
            "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth",
            "bytes_per_line", "bits_per_pixel")]


X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XGetImage.restype = ctypes.POINTER(XImage)
X11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X11.XFree.argtypes = [ctypes.c_void_p]
X11.XStringToKeysym.restype = ctypes.c_ulong
X11.XStringToKeysym.argtypes = [ctypes.c_char_p]
X11.XKeysymToKeycode.restype = ctypes.c_ubyte
X11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X11.XFlush.argtypes = [ctypes.c_void_p]
XTST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class Screen:
    def __init__(self, display):
        self.dpy = X11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit("cannot open display " + display)
        self.root = X11.XDefaultRootWindow(self.dpy)

    def line(self, x, y, w):
        img = X11.XGetImage(self.dpy, self.root, x, y, w, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return []
        im = img.contents
        raw = ctypes.string_at(im.data, im.bytes_per_line)
        X11.XFree(im.data)
        X11.XFree(img)
        return [(raw[i + 2], raw[i + 1], raw[i]) for i in range(0, 4 * w, 4)]

    def sample(self, area):
        x, y, w, h = area
        out = []
        for f in (0.25, 0.5, 0.75):
            out += self.line(x, y + int(h * f), w)[::4]
        return out

    def key(self, name):
        code = X11.XKeysymToKeycode(self.dpy, X11.XStringToKeysym(name.encode()))
        XTST.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        XTST.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        X11.XFlush(self.dpy)


def close(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) <= 60


def matches(sample, final, share=0.85):
    if not sample or len(sample) != len(final):
        return False
    return sum(close(a, b) for a, b in zip(sample, final)) >= share * len(final)


def record(screen, area, seconds):
    """Readings every ~3 ms for `seconds`: (time, sample)."""
    out = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        out.append((time.monotonic(), screen.sample(area)))
        time.sleep(0.003)
    return out


def first_match(readings, t0, final):
    """The first reading that shows the settled picture, after one that did
    not: an area that already showed it (nothing changed) is not a
    measurement."""
    changed = False
    for t, s in readings:
        if not matches(s, final):
            changed = True
        elif changed:
            return (t - t0) * 1000.0
    return None


def screen_fps(screen, area, seconds=3.0):
    """Pictures a second that reach the screen: the line of the area that
    changes most between two readings 50 ms apart (the test card's running
    clock), read every ~1 ms, each change counted once. Only the stretch of
    that line that changed is read: the area may be a whole window (the
    picture found where it is, whatever the layout did), and a chat line
    scrolling beside the picture is not a picture."""
    x, y, w, h = area
    rows = range(0, h, 3)
    before = [screen.line(x, y + r, w) for r in rows]
    time.sleep(0.05)
    after = [screen.line(x, y + r, w) for r in rows]
    changed = [sum(p != q for p, q in zip(a, b)) for a, b in zip(before, after)]
    if not changed or max(changed) == 0:
        return 0.0
    best = changed.index(max(changed))
    row_y = y + rows[best]
    cols = [i for i, (p, q) in enumerate(zip(before[best], after[best])) if p != q]
    x0, x1 = max(0, cols[0] - 8), min(w, cols[-1] + 9)
    changes, last = 0, screen.line(x + x0, row_y, x1 - x0)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        now = screen.line(x + x0, row_y, x1 - x0)
        if now != last:
            changes += 1
            last = now
        time.sleep(0.001)
    return changes / seconds


def window_rect(wid, env):
    """The window's rectangle on screen now (after whatever the layout did)."""
    geo = dict(re.findall(r"(\w+)=(\d+)", xdo("getwindowgeometry", "--shell", wid, env=env)))
    return int(geo.get("X", 0)), int(geo.get("Y", 0)), int(geo.get("WIDTH", 0)), int(
        geo.get("HEIGHT", 0))


def xdo(*args, env=None):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=env).stdout


def window_area(name, env, left=0.03, right=0.6, top=0.1, bottom=0.8, timeout=30):
    """The screen rectangle inside the first window named `name`."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ids = xdo("search", "--onlyvisible", "--name", name, env=env).split()
        for wid in ids:
            geo = dict(re.findall(r"(\w+)=(\d+)", xdo("getwindowgeometry", "--shell", wid, env=env)))
            w, h = int(geo.get("WIDTH", 0)), int(geo.get("HEIGHT", 0))
            if w > 200 and h > 200:
                x, y = int(geo["X"]), int(geo["Y"])
                return wid, (x + int(w * left), y + int(h * top), int(w * (right - left)),
                             int(h * (bottom - top)))
        time.sleep(0.02)
    return None, None


def tree_cpu(pid, seconds):
    """Percent of one core used by `pid` and its descendants over `seconds`."""
    def pids(root):
        out = [root]
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        if int(f.read().rsplit(")", 1)[1].split()[1]) == root:
                            out += pids(int(entry))
                except (OSError, IndexError, ValueError):
                    pass
        return out

    def ticks():
        total = 0
        for p in pids(pid):
            try:
                with open(f"/proc/{p}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                total += int(fields[11]) + int(fields[12])
            except (OSError, IndexError):
                pass
        return total
    a = ticks()
    time.sleep(seconds)
    return 100.0 * (ticks() - a) / (seconds * os.sysconf("SC_CLK_TCK"))


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(5)


class Chromium:
    def __init__(self, exe, env, tmp):
        self.dir = tempfile.mkdtemp(dir=tmp)
        args = [exe, "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-default-browser-check",
                "--password-store=basic", "--user-data-dir=" + self.dir,
                "--window-position=0,0", "--window-size=735,640"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        self.args = args
        self.env = env
        self.proc = None

    def start(self, url="about:blank"):
        self.proc = subprocess.Popen(self.args + [url], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        return self.proc

    def navigate(self, screen, url):
        """Types `url` in the address bar; returns when only Enter is left."""
        xdo("key", "--clearmodifiers", "ctrl+l", env=self.env)
        time.sleep(0.15)
        xdo("type", "--delay", "0", url, env=self.env)
        time.sleep(0.15)


def median_row(values):
    v = [x for x in values if x is not None]
    if not v:
        return None, "-"
    return statistics.median(v), "%.0f / %.0f / %.0f" % (min(v), statistics.median(v), max(v))


def row(name, ours, ref, ratio, note):
    print("ROW\t%s\t%s\t%s\t%s\t%s" % (name, ours, ref, ratio, note), flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--display", default=":97")
    a = ap.parse_args()
    tmp = tempfile.mkdtemp(prefix="vexo-window-bench-")
    procs = []
    env = dict(os.environ, DISPLAY=a.display)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("QT_QUICK_BACKEND", None)
    try:
        procs.append(subprocess.Popen(["Xvfb", a.display, "-screen", "0", "1280x800x24",
                                       "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
        time.sleep(1.0)
        procs.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
        screen = Screen(a.display)
        addresses = os.path.join(tmp, "Addresses.ini")
        procs.append(subprocess.Popen([os.path.join(a.bin, "vexo-service"), "--port", "0",
                                       "--write-addresses", addresses],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(200):
            if os.path.exists(addresses):
                break
            time.sleep(0.05)
        table = dict(re.findall(r"^(\w+)=(.*)$", open(addresses).read(), re.M))
        chromium_exe = shutil.which("chromium")
        run(a, env, tmp, screen, addresses, table, chromium_exe)
    finally:
        for p in reversed(procs):
            stop(p)
        shutil.rmtree(tmp, ignore_errors=True)


def start_player(bin_dir, env, tmp, addresses, link=None, favorites=()):
    home = tempfile.mkdtemp(dir=tmp)
    shutil.copy(addresses, os.path.join(home, "Addresses.ini"))
    # Favorites sort by their titles: the lines show in this order.
    with open(os.path.join(home, "Favorites.vexo"), "w") as f:
        f.write("".join("[%s]\nDescription=Favorite %02d\n" % (n, i) for i, n in enumerate(favorites)))
    with open(os.path.join(home, "VexoPlayer.xml"), "wb") as f:
        f.write(b'<?xml version="1.0" encoding="iso-8859-1"?>\r\n<Configuration>\r\n'
                b"  <Settings>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n"
                b"    <LogFile>TRUE</LogFile>\r\n  </Settings>\r\n</Configuration>\r\n")
    penv = dict(env, XDG_RUNTIME_DIR=os.path.join(home, "rt"),
                XDG_CONFIG_HOME=os.path.join(home, "cfg"), XDG_DATA_HOME=os.path.join(home, "d"))
    os.makedirs(penv["XDG_RUNTIME_DIR"], mode=0o700)
    args = [os.path.join(bin_dir, "vexo-player"), "--home", home] + ([link] if link else [])
    t0 = time.monotonic()
    return subprocess.Popen(args, env=penv, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL), t0, home, penv


def preview_url(home, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            for line in open(os.path.join(home, "VexoPlayer.log"), encoding="latin-1"):
                m = re.search(r"false (http\S*/vexo_preview3\.php\S*)", line)
                if m:
                    return m.group(1)
        except OSError:
            pass
        time.sleep(0.05)
    return None


def startup(bin_dir, env, tmp, screen, addresses, which, url=None, chromium=None, favorites=()):
    """Process start -> first picture for the player, the bare window or Chromium."""
    if which == "player":
        proc, t0, home, _ = start_player(bin_dir, env, tmp, addresses, favorites=favorites)
        name, area_args = "Tamsel Vexo Player", {}
    elif which == "bare":
        t0 = time.monotonic()
        proc = subprocess.Popen([os.path.join(bin_dir, "bench_player"), "--bare-window", url],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        name, area_args, home = "vexo-bare-window", {"right": 0.7}, None
    else:
        t0 = time.monotonic()
        proc = chromium.start(url)
        # By the browser's name, which its window wears from its first
        # moment: the page's title comes only with the page, by when its
        # picture is up and nothing is left to see change.
        name, area_args, home = "Chromium", {"top": 0.3, "right": 0.7}, None
    readings = []
    wid, area = None, None
    end = time.monotonic() + 20
    while area is None and time.monotonic() < end:
        wid, area = window_area(name, env, timeout=0.5, **area_args)
    if area is None:
        stop(proc)
        return None, None, None
    readings = record(screen, area, 4.0)
    final = screen.sample(area)
    got = first_match(readings, t0, final)
    return got, proc, home


def run(a, env, tmp, screen, addresses, table, chromium_exe):
    zap_v, zap_v_ref, zap_j, zap_j_ref, zap_link = [], [], [], [], []
    fps, fps_ref = [], []
    first, first_bare, first_chrome = [], [], []
    cpu, cpu_ref = [], []
    justin_names = re.findall(r"<login>([^<]+)</login>", urllib.request.urlopen(
        table["JustinApiBase"] + "/api/stream/list.xml?limit=50").read().decode())
    for r in range(a.runs):
        # ---- start -> first picture, and the zaps, in one player run
        got, player, home = startup(a.bin, env, tmp, screen, addresses, "player",
                                    favorites=justin_names[:8])
        first.append(got)
        if player is None:
            continue
        url = preview_url(home)
        wid, area = window_area("Tamsel Vexo Player", env)
        penv = dict(env, XDG_RUNTIME_DIR=os.path.join(home, "rt"),
                    XDG_CONFIG_HOME=os.path.join(home, "cfg"))
        # Veetle: a click on a line of the list (the Veetle list is in front
        # at start), then Enter plays it.
        xdo("windowactivate", "--sync", wid, env=env)
        view_pages = []
        for z in range(3):
            click_line(wid, env, z + 1)  # a line...
            time.sleep(0.3)
            t0 = time.monotonic()
            screen.key("Return")  # ...and Enter plays it
            readings = record(screen, area, 2.5)
            final = screen.sample(area)
            zap_v.append(first_match(readings, t0, final))
            log = open(os.path.join(home, "VexoPlayer.log"), encoding="latin-1").read()
            view_pages = re.findall(r"false (http\S*/index\.php/channel/view#\S+)", log)
            # Stop: the blank page, black, before the next zap (the Stop
            # button takes the focus: the next line is clicked again).
            click_stop(wid, env)
            time.sleep(0.8)
        # Justin.tv: F shows the favorites (the Justin.tv list page), a click
        # on a favorite, then Enter plays it.
        xdo("key", "f", env=env)
        time.sleep(1.0)
        for z in range(3):
            click_line(wid, env, (r + z) % 8)
            time.sleep(0.3)
            t0 = time.monotonic()
            screen.key("Return")
            readings = record(screen, area, 2.5)
            final = screen.sample(area)
            zap_j.append(first_match(readings, t0, final))
            click_stop(wid, env)
            time.sleep(0.8)
        # A link handed to the running player (a second process starts and
        # hands it over): for comparison.
        for z in range(1):
            name = justin_names[(r + 8) % len(justin_names)]
            t0 = time.monotonic()
            subprocess.Popen([os.path.join(a.bin, "vexo-player"), "--home", home,
                              "vexo://" + name], env=penv, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
            readings = record(screen, area, 2.5)
            final = screen.sample(area)
            zap_link.append(first_match(readings, t0, final))
            click_stop(wid, env)
            time.sleep(0.8)
        # CPU while a Justin.tv channel plays with its chat.
        subprocess.run([os.path.join(a.bin, "vexo-player"), "--home", home,
                        "vexo://" + justin_names[0]], env=penv, capture_output=True)
        time.sleep(1.5)
        xdo("windowactivate", "--sync", wid, env=env)
        narrow = window_rect(wid, env)
        xdo("key", "--clearmodifiers", "ctrl+z", env=env)  # Show Chat
        # Show Chat widens the window and moves the picture right of the
        # chat column: the picture is read where it is once the window has
        # its new size, not where it was before.
        end = time.monotonic() + 3.0
        while window_rect(wid, env) == narrow and time.monotonic() < end:
            time.sleep(0.05)
        if window_rect(wid, env) == narrow:
            print("run %d: Show Chat did not change the window" % (r + 1), file=sys.stderr)
        time.sleep(3.0)
        cpu.append(tree_cpu(player.pid, 8.0))
        fps.append(screen_fps(screen, window_rect(wid, env)))
        log = open(os.path.join(home, "VexoPlayer.log"), encoding="latin-1").read()
        embeds = re.findall(r"false (http\S*/tv_vexo\.php\S+)", log)
        # The chat's address as the player builds it (the log does not show it).
        chats = [table["JustinSiteBase"] + "/chat/embed?channel=" + justin_names[0]]
        stop(player)
        time.sleep(0.5)

        # ---- the bare window and Chromium, same page, started the same way
        if url:
            got, proc, _ = startup(a.bin, env, tmp, screen, addresses, "bare", url)
            first_bare.append(got)
            stop(proc)
        if chromium_exe and url:
            c = Chromium(chromium_exe, env, tmp)
            got, proc, _ = startup(a.bin, env, tmp, screen, addresses, "chrome", url, c)
            first_chrome.append(got)
            stop(proc)
        if not chromium_exe:
            continue
        c = Chromium(chromium_exe, env, tmp)
        c.start()
        cwid, carea = window_area("about:blank", env, top=0.3, right=0.7)
        if carea is None:
            stop(c.proc)
            continue
        for targets, into in ((view_pages[-3:], zap_v_ref), (embeds[:3], zap_j_ref)):
            for target in targets:
                c.navigate(screen, "about:blank")
                screen.key("Return")
                time.sleep(0.8)
                c.navigate(screen, target)
                t0 = time.monotonic()
                screen.key("Return")
                readings = record(screen, carea, 2.5)
                into.append(first_match(readings, t0, screen.sample(carea)))
        # CPU: the same two pages side by side.
        if embeds:
            page = os.path.join(tmp, "two-pages.html")
            with open(page, "w") as f:
                f.write('<!DOCTYPE html><body style="margin:0;display:flex;height:100vh">'
                        '<iframe style="flex:1;border:0" src="%s"></iframe>'
                        '<iframe style="width:210px;border:0" src="%s"></iframe></body>'
                        % (embeds[-1], chats[-1] if chats else "about:blank"))
            c.navigate(screen, "file://" + page)
            screen.key("Return")
            time.sleep(4.0)
            cpu_ref.append(tree_cpu(c.proc.pid, 8.0))
            cpage, _ = window_area("two-pages", env, top=0.3, right=0.7)
            fps_ref.append(screen_fps(screen, window_rect(cpage, env)) if cpage else None)
        stop(c.proc)
        print("run %d: zap veetle %s / %s, justin %s / %s, link %s, first %s / %s / %s, "
              "cpu %s / %s, fps %s / %s" % (
                  r + 1, zap_v[-3:], zap_v_ref[-3:], zap_j[-3:], zap_j_ref[-3:], zap_link[-1:],
                  first[-1:], first_bare[-1:], first_chrome[-1:], cpu[-1:], cpu_ref[-1:],
                  fps[-1:], fps_ref[-1:]), file=sys.stderr, flush=True)

    def ratio_row(name, ours, ref, ref_name, limit):
        m, txt = median_row(ours)
        mr, txtr = median_row(ref)
        if m is None or mr is None or mr == 0:
            row(name, txt, txtr + " (" + ref_name + ")", "-",
                "NOT MET (not measured%s)" % ("" if chromium_exe else ": chromium not installed"))
            return
        if limit is None:
            row(name, txt, txtr + " (" + ref_name + ")", "%.2fx" % (m / mr), "for comparison")
            return
        ok = m <= limit * mr
        row(name, txt, txtr + " (" + ref_name + ")", "%.2fx" % (m / mr),
            "<= %.1fx: %s" % (limit, "met" if ok else "NOT MET"))

    ms = " ms (min / median / max)"
    ratio_row("window (Xvfb + openbox): Veetle, Enter -> picture on screen" + ms, zap_v, zap_v_ref,
              "Chromium, tab navigated to the same view page", 2.0)
    ratio_row("window: Justin.tv, Enter on a favorite -> picture on screen" + ms, zap_j, zap_j_ref,
              "Chromium, tab navigated to the same embed page", 2.0)
    ratio_row("window: Justin.tv, link handed to the running player -> picture" + ms, zap_link,
              zap_j_ref, "Chromium, tab navigated to the same embed page", None)
    ratio_row("window: start -> first picture (Top Channels preview)" + ms, first, first_bare,
              "bare Qt WebEngine window, same page", 1.5)
    ratio_row("window: start -> first picture, beside Chromium" + ms, first, first_chrome,
              "Chromium started on the same page", None)
    # The CPU figures compare only at the same frame rate: pictures a second
    # on screen, both sides, beside the row.
    mf, fps_txt = median_row(fps)
    mfr, fps_ref_txt = median_row(fps_ref)
    same_rate = mf is not None and mfr is not None and abs(mf - mfr) <= 0.1 * max(mf, mfr)
    m, txt = median_row(cpu)
    mr, txtr = median_row(cpu_ref)
    name = "window: CPU playing a channel with chat, % of one core (min / median / max)"
    ref = "%s (Chromium, the same two pages; %s pictures/s on screen)" % (txtr, fps_ref_txt)
    ours = "%s (%s pictures/s on screen)" % (txt, fps_txt)
    if m is None or mr is None or mr == 0:
        row(name, ours, ref, "-", "NOT MET (not measured)")
    elif not same_rate:
        row(name, ours, ref, "%.2fx" % (m / mr), "NOT MET (the frame rates differ)")
    else:
        row(name, ours, ref, "%.2fx" % (m / mr),
            "<= 1.5x at the same frame rate: %s" % ("met" if m <= 1.5 * mr else "NOT MET"))


def click_line(wid, env, k):
    """A click on line `k` of the list in front (its place in the window's
    default layout), the pointer then moved off the picture."""
    geo = dict(re.findall(r"(\w+)=(\d+)", xdo("getwindowgeometry", "--shell", wid, env=env)))
    x, y, w = int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"])
    xdo("mousemove", str(x + w - 150), str(y + 94 + 20 * k), "click", "1", env=env)


def click_stop(wid, env):
    """The bar's Stop button: its place in the window's default layout."""
    geo = dict(re.findall(r"(\w+)=(\d+)", xdo("getwindowgeometry", "--shell", wid, env=env)))
    x, y, h = int(geo["X"]), int(geo["Y"]), int(geo["HEIGHT"])
    xdo("mousemove", str(x + 84), str(y + h - 39), "click", "1", env=env)


if __name__ == "__main__":
    main()
