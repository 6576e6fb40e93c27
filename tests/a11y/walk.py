#!/usr/bin/python3
"""KX Link as a screen reader finds it.

Starts kxlink on a private X server (Xvfb, 1024x768) with its own session and accessibility bus,
on a simulated drive (kx300-sim on a pseudo-terminal), and walks it through AT-SPI: every window
the menus open, every focusable control with a non-empty name unique in its window, every
instrument with a value or an on/off state, and a few readings checked against the drive.

usage: walk.py KXLINK KX300-SIM [--geometry]
With --geometry the same walk checks instead that every window and every control of every tab
fits a 1024x768 screen or lies in a scroll area.
Exit status 77 (a skip) when Xvfb, the bus or pyatspi is not there.
"""

import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 60.0  # s for any one condition; the machine may be busy


def skip(message):
    print("SKIP: " + message, flush=True)
    sys.exit(SKIP)


def outer():
    """Checks the tools, then runs the walk again inside a private session bus."""
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not any(os.path.exists(p) for p in ("/usr/libexec/at-spi-bus-launcher",
                                           "/usr/lib/at-spi2-core/at-spi-bus-launcher")):
        skip("the accessibility bus (at-spi2-core) is not installed")
    probe = subprocess.run(["/usr/bin/python3", "-c", "import gi; gi.require_version('Atspi', '2.0'); "
                            "from gi.repository import Atspi"], capture_output=True)
    if probe.returncode != 0:
        skip("python3-pyatspi is not installed")
    env = dict(os.environ, KX_A11Y_INNER="1")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    run = subprocess.run(["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__)]
                         + sys.argv[1:], env=env)
    sys.exit(run.returncode)


def wait_for(what, condition, timeout=TIMEOUT):
    """Polls condition until it gives a true value; fails naming what it waited for."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # a window may vanish between two calls
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def x_server_answers(number):
    path = "/tmp/.X11-unix/X" + number
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(path)
        return True
    except OSError:
        return False


def start_xvfb():
    """A private X server on a display number it picks itself; a few tries, as another may race
    it for the same number."""
    for _ in range(3):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 30)
        number = os.read(read_end, 32).decode().strip() if ready else ""
        # The read end stays open while the server runs: a write to a closed pipe would end it.
        xvfb.display_pipe = read_end
        if number and xvfb.poll() is None and x_server_answers(number):
            return xvfb, ":" + number
        os.close(read_end)
        xvfb.kill()
        xvfb.wait()
    skip("Xvfb did not start")


class Sim:
    """kx300-sim on a pseudo-terminal; its console reads and sets the drive beside the link."""

    def __init__(self, program, link):
        self.proc = subprocess.Popen([program, "--link", link, "--any-line", "--no-pacing"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, bufsize=1)
        ready, _, _ = select.select([self.proc.stdout], [], [], 30)
        if not ready or not self.proc.stdout.readline():
            raise AssertionError("kx300-sim did not start")

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def stop(self):
        self.proc.kill()


def write_settings(path, device):
    # The keys the program keeps under SOFTWARE\Norvik\2006\KX300 (INI form): no first-run or
    # welcome windows, no update check, no start-up questions, Com1 on the simulator's pty.
    setup = "Norvik\\2006\\KX300\\SETUP\\"
    com = "Norvik\\2006\\KX300\\COM\\SETTINGS\\"
    lines = ["[SOFTWARE]"]
    for name, value in (("KX1TWMC", 0), ("L4", 0), ("L5", 0), ("L6", 0), ("L50", 0), ("L3", 0)):
        lines.append(setup + "PRG\\" + name + "=" + str(value))
    lines.append(setup + "UPDATE\\URL=http://127.0.0.1:9/version.txt")
    lines.append(com + "SETUP\\PORT=0")
    lines.append(com + "SETUP\\DEVICE1=" + device)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if os.environ.get("KX_A11Y_INNER") != "1":
        outer()
    kxlink, simulator = [a for a in sys.argv[1:] if not a.startswith("--")][:2]
    work = tempfile.mkdtemp(prefix="kx-a11y-")
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    sim = app = None
    try:
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi
            import pyatspi
        except Exception as e:  # noqa: BLE001
            skip("pyatspi cannot start: %s" % e)
        if Atspi.init() not in (0, 1) or not pyatspi.Registry.getDesktop(0):
            skip("the accessibility bus cannot start")
        device = os.path.join(work, "ttyKX")
        sim = Sim(simulator, device)
        ini = os.path.join(work, "kxlink.ini")
        write_settings(ini, device)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", HOME=work, XDG_CONFIG_HOME=work, XDG_RUNTIME_DIR=work)
        log = open(os.path.join(work, "kxlink.log"), "w")
        app = subprocess.Popen([kxlink, "--settings", ini], env=env, stdout=log, stderr=log, cwd=work)
        from walker import Walker
        walker = Walker(pyatspi, Atspi, app.pid, sim, geometry="--geometry" in sys.argv)
        try:
            failures = walker.run()
        except AssertionError as e:
            # A program that died at start leaves nothing to wait for: say so, with its own output.
            failures = [str(e)]
        if app.poll() is not None:
            failures.append("kxlink ended during the walk (status %s)" % app.returncode)
        print("walked %d windows, %d tabs, %d controls, %d instruments"
              % (walker.windows, walker.tabs, walker.controls, walker.instruments))
        if failures:
            log.flush()
            sys.stdout.write(open(os.path.join(work, "kxlink.log")).read()[-3000:])
        return 1 if failures else 0
    finally:
        if app and app.poll() is None:
            app.kill()
        if sim:
            sim.stop()
        xvfb.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main())
