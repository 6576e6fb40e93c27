"""The walk itself: opens KX Link's windows through its menus, as a screen reader user would, and
checks what each window tells through AT-SPI."""

import math
import os
import subprocess

from walk import TIMEOUT, wait_for

# Roles our instruments take (gauges and displays: progress bar; knobs: dial; lamps: read-only
# check boxes) and Qt's own value widgets.
SCREEN = (1024, 768)

INSTRUMENT_ROLES = {"progress bar", "dial"}
VALUE_ROLES = {"slider", "progress bar"}

# Menu entries that open no window of the program (files, printers, the web, PDF viewers, the
# end of the program) or need a drive online first.
NOT_WALKED = {
    "New", "Open...", "Open backup", "Save", "Save as...", "Exit", "Compare two project files",
    "Reopen file 1", "Reopen file 2", "Reopen file 3", "Reopen file 4",
    "Go Online/Offline", "Read all parameters from drive", "Write all parameters to drive",
    "Compare drive settings to memory", "Compare drive settings to file",
    "Overview parameters in the drive", "Transfer", "Restore program parameters to factory default",
    "User manual (PDF)", "Serial Converters (PDF)", "Check for updates", "Visit us on the web",
    "Help Contents",
}

# Windows the walk opens but does not check (none at present).
NOT_CHECKED = set()

# Buttons that close a window without changing anything, tried in this order.
CLOSERS = ("Cancel", "Close", "Exit", "No", "OK", "Ok", "Accept")


class Failures(list):
    """Failures as they come, so a walk that stops short still tells what it found."""

    def append(self, text):
        print("FAIL: " + text, flush=True)
        super().append(text)


def plain(text):
    return (text or "").replace("&", "").strip()


class Walker:
    def __init__(self, pyatspi, atspi, pid, sim, geometry=False):
        self.geometry = geometry
        self.tabs = 0
        self.pyatspi = pyatspi
        self.Atspi = atspi
        self.pid = pid
        self.sim = sim
        self.failures = Failures()
        self.windows = 0
        self.controls = 0
        self.instruments = 0

    # --- reading the tree -------------------------------------------------------------------

    def app(self):
        for a in self.pyatspi.Registry.getDesktop(0):
            if a is not None and a.get_process_id() == self.pid:
                return a
        return None

    def showing(self, acc):
        try:
            return acc.getState().contains(self.pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def windows_now(self):
        app = self.app()
        if app is None:
            return []
        return [w for w in app if w is not None and self.showing(w)]

    def descendants(self, acc, showing_only=True):
        stack = [acc]
        while stack:
            node = stack.pop()
            for child in node:
                if child is None:
                    continue
                if showing_only and not self.showing(child):
                    continue
                yield child
                stack.append(child)

    def find(self, root, role, name):
        for d in self.descendants(root):
            if d.getRoleName() == role and plain(d.name) == name:
                return d
        return None

    def press(self, acc):
        """The control's default action. A modal window opened by it keeps the call from
        returning until it closes, so the answer is not awaited for long."""
        self.Atspi.set_timeout(1500, -1)
        try:
            acc.queryAction().doAction(0)
        except Exception:
            pass
        finally:
            self.Atspi.set_timeout(25000, -1)

    def shoot(self, title):
        """With KX_A11Y_SHOTS=folder, a picture of the screen for each window and tab walked."""
        folder = os.environ.get("KX_A11Y_SHOTS")
        if folder:
            name = "".join(c if c.isalnum() else "_" for c in title)[:60] + ".png"
            subprocess.run(["import", "-window", "root", os.path.join(folder, name)], check=False)

    def key(self, keysym):
        self.pyatspi.Registry.generateKeyboardEvent(keysym, None, self.pyatspi.KEY_SYM)

    # --- checks --------------------------------------------------------------------------

    def check_window(self, window, where):
        self.windows += 1
        if self.geometry:
            self.check_geometry(window, where)
            return
        if os.environ.get("KX_A11Y_DUMP") and os.environ["KX_A11Y_DUMP"] in where:
            for acc in self.descendants(window):
                e = acc.queryComponent().getExtents(0)
                print("  %s %r id=%r desc=%r at %d,%d %dx%d" % (acc.getRoleName(), acc.name, acc.get_accessible_id(),
                                                               acc.description, e.x, e.y, e.width, e.height))
        names = {}
        for acc in self.descendants(window):
            role = acc.getRoleName()
            try:
                state = acc.getState()
            except Exception:
                continue
            lamp = role == "check box" and state.contains(self.pyatspi.STATE_READ_ONLY)
            if role in INSTRUMENT_ROLES or role in VALUE_ROLES or lamp:
                self.check_instrument(acc, where)
            if not state.contains(self.pyatspi.STATE_FOCUSABLE):
                continue
            # Items of lists and menus are named by their texts; a tab list takes its page's name.
            if role in ("menu item", "list item", "table cell", "tree item", "page tab list"):
                continue
            self.controls += 1
            name = self.name_of(acc)
            if not name:
                parent = acc.parent
                self.failures.append("%s: a focusable %s has no name (description %r, in %s %r)"
                                     % (where, role, acc.description, parent.getRoleName() if parent else "-",
                                        plain(parent.name) if parent else ""))
                continue
            names.setdefault(name, []).append(role)
        for name, roles in names.items():
            if len(roles) > 1:
                self.failures.append("%s: %d controls are named %r (%s)"
                                     % (where, len(roles), name, ", ".join(roles)))

    def check_geometry(self, window, where):
        """Every showing control lies on the 1024x768 screen and inside its window, unless a scroll
        area (a container showing a scroll bar) holds it."""
        win = window.queryComponent().getExtents(0)
        if win.x < 0 or win.y < 0 or win.x + win.width > SCREEN[0] or win.y + win.height > SCREEN[1]:
            self.failures.append("%s: the window (%dx%d at %d,%d) does not fit the screen"
                                 % (where, win.width, win.height, win.x, win.y))
            return
        stack = [(window, False)]
        while stack:
            node, scrolled = stack.pop()
            children = [c for c in node if c is not None and self.showing(c)]
            # Qt puts a scroll area's bars in containers of their own beside its viewport.
            scrolled = scrolled or any(c.getRoleName() == "scroll bar" or
                                       any(g is not None and g.getRoleName() == "scroll bar" for g in c)
                                       for c in children)
            for child in children:
                stack.append((child, scrolled))
                if scrolled or child.getRoleName() in ("menu item", "menu", "tool tip", "scroll bar"):
                    continue
                try:
                    e = child.queryComponent().getExtents(0)
                except Exception:
                    continue
                if e.width <= 0 or e.height <= 0:
                    continue
                if e.x < win.x - 1 or e.y < win.y - 1 or e.x + e.width > win.x + win.width + 1 \
                        or e.y + e.height > win.y + win.height + 1:
                    self.failures.append("%s: %s %r (%dx%d at %d,%d) lies outside the window or screen"
                                         % (where, child.getRoleName(), plain(child.name), e.width, e.height,
                                            e.x, e.y))

    def name_of(self, acc):
        """What a screen reader calls the control. Qt on Linux gives a drop-down list its
        current text as name and its label through the labelled-by relation, so a list is
        called by its label, else by the named group around it (or its hint) with its text."""
        name = plain(acc.name)
        if acc.getRoleName() != "combo box":
            return name
        own = plain(acc.description) or name
        for relation in acc.getRelationSet():
            if relation.getRelationType() == self.pyatspi.RELATION_LABELLED_BY:
                labels = [plain(relation.getTarget(i).name) for i in range(relation.getNTargets())]
                if any(labels):
                    return " ".join(labels) + ": " + own
        parent = acc.parent
        while parent is not None and parent.getRoleName() not in ("panel", "dialog", "frame"):
            parent = parent.parent
        context = plain(parent.name) if parent is not None and parent.getRoleName() == "panel" else ""
        context = context or plain(acc.description)
        return (context + ": " + name) if context else name

    def check_instrument(self, acc, where):
        self.instruments += 1
        name = plain(acc.name)
        if not name:
            self.failures.append("%s: an instrument (%s) has no name" % (where, acc.getRoleName()))
        if acc.getRoleName() == "check box":
            if acc.description not in ("on", "off") and not acc.description.startswith(("on,", "off,")):
                self.failures.append("%s: lamp %r says %r, not on or off" % (where, name, acc.description))
            return
        try:
            value = acc.queryValue().currentValue
        except Exception:
            self.failures.append("%s: instrument %r offers no value" % (where, name))
            return
        if not math.isfinite(value):
            self.failures.append("%s: instrument %r has value %r" % (where, name, value))

    # --- opening windows -----------------------------------------------------------------

    def main_window(self):
        for w in self.windows_now():
            if w.getRoleName() == "frame" and w.name == "Norvik KX300 Link Software":
                return w
        return None

    def answer_questions(self):
        """Start-up questions ("Open visual setup screen?") are answered No."""
        for w in self.windows_now():
            if w.getRoleName() == "alert":
                no = self.find(w, "push button", "No")
                if no:
                    self.press(no)

    def menu_entries(self, main):
        entries = []
        bar = next(c for c in main if c is not None and c.getRoleName() == "menu bar")
        for top in bar:
            for menu in top:
                for item in menu:
                    if item is None or item.getRoleName() != "menu item":
                        continue
                    name = plain(item.name)
                    if name and name not in NOT_WALKED:
                        entries.append((plain(top.name), name))
        return entries

    def item(self, main, menu_name, entry):
        bar = next(c for c in main if c is not None and c.getRoleName() == "menu bar")
        for top in bar:
            if plain(top.name) != menu_name:
                continue
            for menu in top:
                for item in menu:
                    if item is not None and plain(item.name) == entry:
                        return item
        return None

    def new_window(self, before):
        fresh = [w for w in self.windows_now() if w not in before]
        return fresh[-1] if fresh else None

    def close(self, window):
        """Closes a window the way a keyboard user does: a Cancel/Close button, else Esc."""
        for caption in CLOSERS:
            for role in ("push button",):
                button = self.find(window, role, caption)
                if button is not None and button.getState().contains(self.pyatspi.STATE_ENABLED):
                    self.press(button)
                    return
        for item in self.descendants(window, showing_only=False):
            if item.getRoleName() == "menu item" and plain(item.name) == "Exit":
                self.press(item)
                return
        self.key(0xFF1B)  # Escape

    def close_all_but(self, keep):
        for _ in range(4):
            extra = [w for w in self.windows_now() if w not in keep]
            if not extra:
                return True
            self.close(extra[-1])
            try:
                wait_for("a window to close", lambda: len([w for w in self.windows_now() if w not in keep])
                         < len(extra), 10)
            except AssertionError:
                pass
        return not [w for w in self.windows_now() if w not in keep]

    def open_from_menu(self, main, menu_name, entry, check=None):
        print("open %s > %s" % (menu_name, entry), flush=True)
        before = self.windows_now()
        item = self.item(main, menu_name, entry)
        if item is None:
            self.failures.append("menu entry %s > %s is gone" % (menu_name, entry))
            return
        self.press(item)
        try:
            window = wait_for("the window of %s > %s" % (menu_name, entry),
                              lambda: self.new_window(before), 20)
        except AssertionError as e:
            self.failures.append(str(e))
            return
        # A warning before a live window ("TWarning") is read and acknowledged first.
        if plain(window.name) == "Warning":
            self.check_window(window, "Warning (%s)" % entry)
            shown = self.windows_now()
            self.press(self.find(window, "push button", "Close"))
            try:
                window = wait_for("the window of %s > %s after its warning" % (menu_name, entry),
                                  lambda: self.new_window(shown), 20)
            except AssertionError as e:
                self.failures.append(str(e))
                return
        title = plain(window.name) or entry
        self.shoot(title)
        if title in NOT_CHECKED:
            self.close_all_but(before)
            return
        self.check_window(window, "%s (%s)" % (title, entry))
        self.walk_tabs(window, title)
        if check:
            check(window)
        if not self.close_all_but(before):
            self.failures.append("%s: the window does not close from the keyboard" % title)

    def walk_tabs(self, window, title):
        """Turns to every tab as a keyboard user does (the tab's own action) and checks the
        window again with that tab in front."""
        lists = [d for d in self.descendants(window) if d.getRoleName() == "page tab list"]
        for tabs in lists:
            pages = [t for t in tabs if t is not None and t.getRoleName() == "page tab"]
            for page in pages[1:] + pages[:1]:
                name = plain(page.name)
                self.press(page)
                try:
                    # Qt names a tab list after the tab in front.
                    wait_for("tab %s" % name, lambda: plain(tabs.name) == name, 10)
                except AssertionError as e:
                    self.failures.append("%s: %s" % (title, e))
                    continue
                self.tabs += 1
                self.shoot("%s - %s" % (title, name))
                if self.geometry:
                    self.check_geometry(window, "%s, tab %s" % (title, name))
                else:
                    self.check_window(window, "%s, tab %s" % (title, name))

    # --- the walk ------------------------------------------------------------------------

    def run(self):
        # Start-up alone (program, bus registration, first paint) may take minutes on a busy
        # machine; every later wait is for one step.
        main = wait_for("the main window", self.main_window, 3 * TIMEOUT)
        print("main window up", flush=True)
        wait_for("the start-up questions", lambda: self.answer_questions() or
                 not [w for w in self.windows_now() if w.getRoleName() == "alert"], TIMEOUT)
        self.check_window(main, "main window")
        keep = [main]
        for menu_name, entry in self.menu_entries(main):
            self.open_from_menu(main, menu_name, entry)
            self.close_all_but(keep)
        self.go_online(main)
        self.open_from_menu(main, "Tools", "Keypad", self.check_keypad_against_drive)
        self.close_all_but(keep)
        return self.failures

    # --- readings against the simulated drive ----------------------------------------------

    def status_text(self, main):
        for acc in self.descendants(main):
            if acc.getRoleName() == "label" and ("ONLINE" in acc.name or "OFFLINE" in acc.name):
                return acc.name.strip()
        return ""

    def go_online(self, main):
        print("going online", flush=True)
        self.press(self.item(main, "Drive", "Go Online/Offline"))

        def answered():
            for w in self.windows_now():
                if w.getRoleName() in ("alert", "dialog"):
                    # The drive question, then Serial setup as it stands (Accept).
                    yes = (self.find(w, "push button", "Yes") or self.find(w, "push button", "Accept")
                           or self.find(w, "push button", "OK"))
                    if yes:
                        self.press(yes)
            return self.status_text(main).startswith("ONLINE")
        try:
            wait_for("the link to go online", answered)
        except AssertionError as e:
            self.failures.append(str(e))

    def lamp_on(self, window, name):
        lamp = self.find(window, "check box", name)
        if lamp is None:
            return None
        return lamp.getState().contains(self.pyatspi.STATE_CHECKED)

    def check_keypad_against_drive(self, keypad):
        """The keypad's lamps follow what the drive reports: a fault raised on the simulator
        lights FAULT, a reset puts it out again, an alarm lights ALARM until it clears, and RUN
        stays dark while the drive stands."""
        # The window's children reach the accessibility bus a little after the window itself, and
        # on a busy machine the operator warning before a live window may be the window found
        # first: the keypad is the shown window that carries the lamps, once any warning is closed.
        def keypad_window():
            for w in self.windows_now():
                try:
                    w.clear_cache()  # children met before they were all there are read again
                except Exception:  # noqa: BLE001
                    pass
                if self.lamp_on(w, "FAULT") is not None:
                    return w
                if plain(w.name) == "Warning":
                    close = self.find(w, "push button", "Close")
                    if close:
                        self.press(close)
            return None
        try:
            keypad = wait_for("the keypad's lamps", keypad_window)
        except AssertionError:
            shown = ", ".join(repr(plain(w.name)) for w in self.windows_now())
            self.failures.append("Keypad: no lamp named FAULT in any window shown (%s)" % shown)
            return
        for lamp in ("ALARM", "RUN"):
            try:
                wait_for("the lamp named %s" % lamp, lambda: self.lamp_on(keypad, lamp) is not None)
            except AssertionError:
                self.failures.append("Keypad: no lamp named %s" % lamp)
                return
        try:
            wait_for("FAULT off before a fault", lambda: self.lamp_on(keypad, "FAULT") is False)
            self.sim.command("fault 1 1")
            wait_for("FAULT on after the drive's fault", lambda: self.lamp_on(keypad, "FAULT") is True)
            self.sim.command("reset 1")
            wait_for("FAULT off after the reset", lambda: self.lamp_on(keypad, "FAULT") is False)
            # An alarm (undervoltage) sets the status word's alarm bit: ALARM lights, and goes
            # dark again when the drive clears it.
            wait_for("ALARM off before an alarm", lambda: self.lamp_on(keypad, "ALARM") is False)
            self.sim.command("alarm 1 1")
            wait_for("ALARM on after the drive's alarm", lambda: self.lamp_on(keypad, "ALARM") is True)
            self.sim.command("alarm 1 0")
            wait_for("ALARM off once the alarm clears", lambda: self.lamp_on(keypad, "ALARM") is False)
            if self.lamp_on(keypad, "RUN"):
                self.failures.append("Keypad: RUN lit while the drive stands")
            print("keypad lamps (FAULT, ALARM, RUN) follow the drive", flush=True)
        except AssertionError as e:
            self.failures.append("Keypad: " + str(e))
