#!/usr/bin/python3
"""Drives the real studio as its user does, through the accessibility tree (and Ctrl+Q from the keyboard),
with the folders the environment names (studio-private-group.sh lays them out):

    studio-private-group.py round-trip <case folder>
        Starts the studio in English, picks French in the language menu, opens the SQL Formatter (not among
        the tools pinned at first) and pins it,
        ticks Launch at login, quits with Ctrl+Q and starts it again: the interface is French, the tool is
        pinned and the box ticked. Where a custom French pack lies in the data folder, the box shows its text.
    studio-private-group.py told-each-time <case folder>
        Starts the studio in English over folders a second member's group shares since Launch at login was
        ticked there: the box shows ticked and unavailable, Tab reaches it and Space tells why; a second
        refused pin and a second language pick each show a toast.
    studio-private-group.py refused <case folder> <second member> [<window shot tool> <png>]
        Starts the studio (in the language of the environment): the toast tells, in that language, that
        other users may change the folders through the group, naming the second member, and shows within
        the window; the Launch at login box is disabled and says why. With a shot tool, the window showing
        the toast is saved to the PNG.
    studio-private-group.py waits <case folder>
        A pin and a German pick made while `flock` holds their locks reach their files within 3 s of the
        locks' end with nothing else done; a pin whose lock is held through Ctrl+Q is named in a message
        window and on standard error; one whose lock goes 1 s after Ctrl+Q is saved, with no window.

The studio is $VEDERIRUR_STUDIO; its shipped packs lie in ../share/vederirur/Localizations beside it. Exits 77
where the accessibility bus or pyatspi is missing, found before the studio starts; 1 on a failed check, a
studio that ends or never appears on the bus among them.
"""
import json
import os
import signal
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import Gio, GLib
    from studio_atspi import Absent, await_, await_app, children, clean, frame_of, named, popups, press, states, walk
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def shipped_pack(code):
    studio = os.environ["VEDERIRUR_STUDIO"]
    path = os.path.join(os.path.dirname(studio), "..", "share", "vederirur", "Localizations", code + ".json")
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def custom_pack(code):
    data = os.environ.get("XDG_DATA_HOME") or os.path.join(os.environ["HOME"], ".local", "share")
    path = os.path.join(data, "ZivurerOr", "Localizations", "Custom", code + ".json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def accessibility_bus():
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 5000, None)
        return True
    except GLib.GError:
        return False


class Studio:
    """One run of the studio; started() finds its window in the tree."""

    def __init__(self, folder, run):
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.output = os.path.join(folder, "studio-%s.out" % run)
        with open(self.output, "wb") as output:
            self.process = subprocess.Popen([os.environ["VEDERIRUR_STUDIO"]], env=environment, stdout=output,
                                            stderr=subprocess.STDOUT)
        self.app = None
        self.frame = None

    def nodes(self):
        return list(walk(self.frame))

    def find(self, role, name, seconds=20):
        return await_(lambda: named(walk(self.frame), role, name), seconds)

    def window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True, check=False).stdout.split()
        return found[0] if found else None

    def quit(self):
        """Ctrl+Q in the window, as the user quits; answers whether the studio ended."""
        window = self.window()
        if window:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False,
                           stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "ctrl+q"], check=False)
        try:
            self.process.wait(20)
            return True
        except subprocess.TimeoutExpired:
            self.stop()
            return False

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def dump(self):
        with open(self.output, encoding="utf-8", errors="replace") as output:
            sys.stderr.write("--- studio output\n" + output.read())


def started(folder, run):
    """The studio started, its window found in the tree; None, the failure told with the studio's output,
    where it ends or never shows its window there."""
    studio = Studio(folder, run)
    try:
        studio.app = await_app(studio.process.pid)
        studio.frame = await_(lambda: frame_of(studio.app))
        if studio.frame is not None:
            return studio
        fail("%s: the studio's window is not in the tree" % run)
    except Absent as absent:
        ended = studio.process.poll()
        fail("%s: %s%s" % (run, absent, "" if ended is None else " (exit status %d)" % ended))
    studio.stop()
    studio.dump()
    return None


# The refusals the studio tells in a toast, as pack templates.
REFUSALS = ("Could not save settings: {0}", "Your settings cannot be kept: {0}",
            "Your language choice cannot be kept: {0}", "Your language choice cannot be read: {0}",
            "Launch at login cannot be changed: {0}", "The language pack “{0}” was not loaded: {1}")


def template_head(template):
    return template.split("{0}")[0]


def refusal_heads(pack=None):
    """How each refusal begins: in English, or in the pack's language."""
    return [template_head(pack["templates"][key] if pack else key) for key in REFUSALS]


def refusals_shown(studio, heads):
    return [clean(n.name) for n in studio.nodes()
            if n.getRoleName() == "label" and any(clean(n.name).startswith(head) for head in heads)]


def checked(node):
    return states(node).contains(pyatspi.STATE_CHECKED)


def pin_button(studio, french):
    name = french["Pin tool to favorites"]
    return await_(lambda: next((n for n in walk(studio.frame)
                                if n.getRoleName() in ("push button", "toggle button") and clean(n.name) == name),
                               None))


def rows_of(studio, tool):
    return [n for n in studio.nodes() if n.getRoleName() == "push button" and clean(n.name) == tool]


def choose_language(studio, button, item_name):
    """Opens the language menu from its button and picks the item; False (with the failure noted) where the
    button or the item is missing."""
    if button is None:
        fail("no language button to pick %r from" % item_name)
        return False
    press(button)
    menu = await_(lambda: popups(studio.app)[0] if popups(studio.app) else None, 10)
    item = next((n for n in menu if n is not None and clean(n.name) == item_name), None) if menu else None
    if item is None:
        fail("the language menu has no item %r" % item_name)
        return False
    press(item)
    return True


def round_trip(folder):
    french = shipped_pack("fr")["strings"]
    custom = custom_pack("fr")
    launch_text = french["Launch at login"]
    if custom is not None:
        launch_text = custom.get("strings", custom).get("Launch at login", launch_text)
        if launch_text == french["Launch at login"]:
            fail("the custom pack does not change the text of Launch at login")
    tool = french["SQL Formatter"]

    studio = started(folder, "first")
    if studio is None:
        return
    try:
        if not choose_language(studio, studio.find("push button", "Language EN"), "Français (French)"):
            return
        if studio.find("text", french["Search tools..."]) is None:
            fail("after choosing Français the sidebar search is not named %r" % french["Search tools..."])
            return

        row = studio.find("push button", tool)
        if row is None:
            fail("no sidebar row %r" % tool)
            return
        press(row)
        if studio.find("label", tool) is None:
            fail("%r did not open from its sidebar row" % tool)
            return
        pin = pin_button(studio, french)
        if pin is None:
            fail("no button %r on the tool's page" % french["Pin tool to favorites"])
            return
        if checked(pin):
            fail("%r is pinned before its button is pressed" % tool)
            return
        press(pin)
        # Pinned, the tool has a second row in the sidebar's pinned section.
        if not await_(lambda: checked(pin) and len(rows_of(studio, tool)) == 2):
            fail("pressing %r did not pin %r" % (french["Pin tool to favorites"], tool))

        box = studio.find("check box", launch_text)
        if box is None:
            names = sorted({clean(n.name) for n in studio.nodes() if n.getRoleName() == "check box"})
            fail("no box named %r (%s)" % (launch_text, names))
            return
        press(box)
        if not await_(lambda: checked(box), 10):
            fail("Launch at login does not read as ticked after pressing it")
        if studio.find("label", french["Launch at login enabled"], 10) is None:
            fail("no toast %r after ticking the box" % french["Launch at login enabled"])
        shown = refusals_shown(studio, refusal_heads() + refusal_heads(shipped_pack("fr")))
        if shown:
            fail("a refusal is shown: %s" % shown)
        if not studio.quit():
            fail("Ctrl+Q did not quit the studio")
            return
    finally:
        studio.stop()
        if failures:
            studio.dump()

    studio = started(folder, "again")
    if studio is None:
        return
    try:
        if studio.find("text", french["Search tools..."]) is None:
            fail("started again, the interface is not French (no sidebar search named %r)" % french["Search tools..."])
        rows = rows_of(studio, tool)
        if len(rows) != 2:
            fail("started again, %r has %d sidebar rows, not its own and a pinned one" % (tool, len(rows)))
        box = studio.find("check box", launch_text)
        if box is None or not checked(box):
            fail("started again, Launch at login is not ticked")
        if refusals_shown(studio, refusal_heads(shipped_pack("fr"))):
            fail("started again, a refusal is shown: %s" % refusals_shown(studio, refusal_heads(shipped_pack("fr"))))
        if not studio.quit():
            fail("Ctrl+Q did not quit the studio started again")
        if not failures:
            print("round trip: French, %r pinned and %r ticked, kept across Ctrl+Q" % (tool, launch_text))
    finally:
        studio.stop()
        if failures:
            studio.dump()


def refused(folder, second, shot_tool=None, shot=None):
    pack = shipped_pack("fr")
    templates = pack["templates"]
    heads = refusal_heads(pack)
    reason_head = template_head(templates["Other users may change “{0}” through its group “{1}”: {2}. Take the "
                                          "group's write access away (chmod g-w) and the studio can keep your "
                                          "choice."])
    launch_head = template_head(templates["Launch at login cannot be changed: {0}"])

    studio = started(folder, "refused")
    if studio is None:
        return
    try:
        def toast():
            return next((n for n in walk(studio.frame) if n.getRoleName() == "label"
                         and any(clean(n.name).startswith(head) for head in heads)), None)

        label = await_(toast, 20)
        if label is None:
            fail("no refusal toast in French; refusals shown in English: %s" % refusals_shown(studio, refusal_heads()))
            return
        message = clean(label.name)
        print("toast: " + message)
        if reason_head not in message or second not in message:
            fail("the toast %r does not say in French that %s may change the folder" % (message, second))

        # Shown whole: the toast's text lies within the window once it is at rest.
        def at_rest():
            extents = [label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for _ in range(2)]
            first, last = ((e.x, e.y, e.width, e.height) for e in extents)
            return last if first == last and last[2] > 0 else None

        box = await_(at_rest, 5)
        window = studio.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box is None or not (window.x <= box[0] and box[0] + box[2] <= window.x + window.width
                               and window.y <= box[1] and box[1] + box[3] <= window.y + window.height):
            fail("the toast's text %s goes past the window %s" % (box, (window.x, window.y, window.width,
                                                                       window.height)))

        launch = pack["strings"]["Launch at login"]
        box = studio.find("check box", launch)
        if box is None:
            fail("no box named %r" % launch)
        else:
            if states(box).contains(pyatspi.STATE_ENABLED):
                fail("Launch at login can be ticked where its folder is refused")
            if not clean(box.description).startswith(launch_head):
                fail("the disabled Launch at login box says %r, not why in French" % box.description)

        if shot_tool:
            window_id = studio.window()
            if not window_id or subprocess.run([shot_tool, window_id, shot], check=False).returncode != 0:
                fail("no screenshot of the window")
        if not studio.quit():
            fail("Ctrl+Q did not quit the studio")
    finally:
        studio.stop()
        if failures:
            studio.dump()


def told_each_time(folder):
    """The loose case's folders once a second member shares their group, the studio in English: Launch at
    login, ticked there before, shows ticked and unavailable, Tab reaches it and Space says why; a second
    refused pin and a second language pick are each told in a toast."""
    french = shipped_pack("fr")
    german = shipped_pack("de")
    studio = started(folder, "told-each-time")
    if studio is None:
        return

    # The toast's banner keeps its label: a text found there once is read there again, many times a second,
    # between walks of the whole window. On a busy machine one walk can outlast a toast's few seconds.
    seen = []

    def label(test, seconds=15):
        def read_seen():
            for node in seen:
                try:
                    text = clean(node.name)
                except Exception:  # gone since
                    continue
                if test(text):
                    return text
            return None

        def look():
            end = time.monotonic() + 1.0
            while seen and time.monotonic() < end:
                text = read_seen()
                if text:
                    return text
                time.sleep(0.05)
            node = next((n for n in walk(studio.frame) if n.getRoleName() == "label" and test(clean(n.name))),
                        None)
            if node is None:
                return None
            seen.append(node)
            return clean(node.name)

        return await_(look, seconds)

    try:
        box = studio.find("check box", "Launch at login")
        if box is None:
            fail("no box named Launch at login")
            return
        if not checked(box) or states(box).contains(pyatspi.STATE_ENABLED):
            fail("Launch at login ticked before the folder was shared is not shown ticked and unavailable")
        window = studio.window()
        if window:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False, stderr=subprocess.DEVNULL)
        reached = False
        for _ in range(100):
            subprocess.run(["xdotool", "key", "Tab"], check=False)
            if await_(lambda: states(box).contains(pyatspi.STATE_FOCUSED), 0.3):
                reached = True
                break
        if not reached:
            fail("Tab never reaches the unavailable Launch at login box")
        else:
            subprocess.run(["xdotool", "key", "space"], check=False)
            if label(lambda text: text.startswith("Launch at login cannot be changed: ")) is None:
                fail("Space on the unavailable box shows no toast saying why")
            if not checked(box):
                fail("Space on the unavailable box changed it")

        pins = [("SQL Formatter", lambda text: text.startswith("Pinned tools cannot be kept: ")),
                ("Cron Calculator", lambda text: text == "Pinning “Cron Calculator” will not be kept.")]
        for tool, told in pins:
            row = studio.find("push button", tool)
            if row is None:
                fail("no sidebar row %r" % tool)
                return
            press(row)
            pin = pin_button(studio, {"Pin tool to favorites": "Pin tool to favorites"})  # in English
            if pin is None:
                fail("no pin button on %r" % tool)
                return
            press(pin)
            shown = label(told)
            if shown is None:
                fail("pinning %r where it cannot be kept shows no toast" % tool)
            else:
                print("pin %s: %s" % (tool, shown))

        picks = [("EN", "Français (French)", french,
                  template_head(french["templates"]["Your language choice cannot be kept: {0}"])),
                 ("FR", "Deutsch (German)", german, german["strings"]["Your language choice will not be kept."])]
        for code, item_name, pack, refusal in picks:
            # The language button's name ends with the code it shows.
            button = await_(lambda: next((n for n in walk(studio.frame) if n.getRoleName() == "push button"
                                          and clean(n.name).endswith(" " + code)), None), 10)
            if not choose_language(studio, button, item_name):
                return
            if label(lambda text: text == pack["strings"]["Language set to English"]) is None:
                fail("picking %s does not confirm the switch" % item_name)
            # After the confirmation; a refused custom pack of that language may be told before it.
            shown = label(lambda text: text.startswith(refusal), 40)
            if shown is None:
                fail("picking %s where it cannot be kept shows no toast saying so" % item_name)
            else:
                print("language %s: %s" % (item_name, shown))
        if not studio.quit():
            fail("Ctrl+Q did not quit the studio")
    finally:
        studio.stop()
        if failures:
            studio.dump()


# ---- Choices made while their locks are held: saved once the locks are free, and told at quit ----

def config_home():
    return os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.environ["HOME"], ".config")


def hold_lock(path, seconds):
    """`flock FILE sleep N`, as another program holding the lock; returns once the lock is held."""
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    holder = subprocess.Popen(["flock", path, "sleep", str(seconds)], start_new_session=True)
    await_(lambda: subprocess.run(["flock", "-n", path, "true"], check=False).returncode != 0, 5)
    return holder


def free_lock(holder):
    """Ends the holder and the sleep it runs, which holds the lock too."""
    if holder.poll() is None:
        try:
            os.killpg(holder.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    holder.wait()


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except OSError:
        return ""


def pinned_on_disk(tool_id):
    try:
        with open(os.path.join(config_home(), "VedeRirur", "config.json"), encoding="utf-8") as file:
            return tool_id in json.load(file).get("favoriteTools", [])
    except (OSError, ValueError):
        return False


def language_on_disk(code):
    return "=%s\n" % code in read_text(os.path.join(config_home(), "ZivurerOr", "VedeRirur.conf"))


def pin_tool(studio, title, pin_name):
    """Opens the tool from its sidebar row and presses its pin button; True once the button reads pinned."""
    row = studio.find("push button", title)
    if row is None:
        fail("no sidebar row %r" % title)
        return False
    press(row)
    if studio.find("label", title) is None:
        fail("%r did not open from its sidebar row" % title)
        return False
    pin = await_(lambda: next((n for n in walk(studio.frame) if n.getRoleName() in ("push button", "toggle button")
                               and clean(n.name) == pin_name), None))
    if pin is None:
        fail("no button %r on the page of %r" % (pin_name, title))
        return False
    press(pin)
    if not await_(lambda: checked(pin), 5):
        fail("pressing %r did not pin %r" % (pin_name, title))
        return False
    return True


def press_quit(studio):
    window = studio.window()
    if window:
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "key", "ctrl+q"], check=False)


def label_containing(app, *parts):
    """A label in any window of the application whose text holds every part."""
    for window in children(app):
        for node in walk(window):
            if node.getRoleName() == "label" and all(part in clean(node.name) for part in parts):
                return node
    return None


def waits(folder):
    settings_lock = os.path.join(config_home(), "VedeRirur", ".config.json.lock")
    language_lock = os.path.join(config_home(), "ZivurerOr", ".VedeRirur.conf.lock")
    german = shipped_pack("de")["strings"]

    # A pin and a language pick while both locks are held; the locks freed after 3 s, both are in their
    # files within 3 s more, with nothing else done.
    studio = started(folder, "waits")
    if studio is None:
        return
    holders = []
    try:
        holders = [hold_lock(settings_lock, 60), hold_lock(language_lock, 60)]
        held_at = time.monotonic()
        if not pin_tool(studio, "SQL Formatter", "Pin tool to favorites"):
            return
        if not choose_language(studio, studio.find("push button", "Language EN"), "Deutsch (German)"):
            return
        if pinned_on_disk("sqlFormatter") or language_on_disk("de"):
            fail("a choice was written while its lock was held")
        time.sleep(max(0.0, held_at + 3 - time.monotonic()))
        for holder in holders:
            free_lock(holder)
        if not await_(lambda: pinned_on_disk("sqlFormatter") and language_on_disk("de"), 3):
            fail("3 s after the locks were freed: pin in config.json %s, German in VedeRirur.conf %s"
                 % (pinned_on_disk("sqlFormatter"), language_on_disk("de")))

        # (a) The settings lock held 10 s, Ctrl+Q 0.3 s after a pin: a message window names the pin, and
        # standard error has the same line; the lock freed while the window shows, the pin is still not
        # saved.
        holders = [hold_lock(settings_lock, 10)]
        title = german["Line Diff"]
        if not pin_tool(studio, title, german["Pin tool to favorites"]):
            return
        time.sleep(0.3)  # the user's own pause before Ctrl+Q; what follows is awaited
        press_quit(studio)
        label = await_(lambda: label_containing(studio.app, title, settings_lock), 10)
        if label is None:
            fail("no message window names the pin of %r and the held lock after Ctrl+Q" % title)
        else:
            line = clean(label.name).splitlines()[0]
            print("message window: " + line)
            if not await_(lambda: ("VedeRirur: " + line) in read_text(studio.output), 5):
                fail("standard error does not have the line %r" % line)
            # The other program lets go while the window shows: what it names stays unsaved.
            for holder in holders:
                free_lock(holder)
            # The window stays open past a once-a-second retry, as a reader's would; nothing shows a retry
            # that does not come, so this is a pause, not a wait. A slow machine can only make the retry
            # come later: the pin is looked at again once the studio has ended.
            time.sleep(2)
            if pinned_on_disk("textDiff"):
                fail("the pin named as not kept was saved behind the message window")
            ok = await_(lambda: label_button(studio.app, german["OK"]), 5)
            if ok is None:
                fail("the message window has no %r button" % german["OK"])
            else:
                press(ok)
        try:
            studio.process.wait(10)
            if pinned_on_disk("textDiff"):
                fail("the pin named as not kept was saved by the time the studio ended")
        except subprocess.TimeoutExpired:
            fail("the studio did not end after the message window")
    finally:
        for holder in holders:
            free_lock(holder)
        studio.stop()
        if failures:
            studio.dump()

    # (b) The lock freed 1 s after Ctrl+Q: the pin is in config.json and no window appears.
    studio = started(folder, "waits-freed")
    if studio is None:
        return
    holder = None
    try:
        holder = hold_lock(settings_lock, 10)
        if not pin_tool(studio, german["SVG Optimizer"], german["Pin tool to favorites"]):
            return
        press_quit(studio)
        # The other program lets go 1 s into the last try, which lasts 2 s from Ctrl+Q; nothing is looked at here.
        time.sleep(1)
        free_lock(holder)
        try:
            studio.process.wait(10)
        except subprocess.TimeoutExpired:
            fail("the studio did not end once the lock was freed within the last try")
        if not pinned_on_disk("svgOptimizer"):
            fail("the pin made before Ctrl+Q is not in config.json")
        if "VedeRirur: " in read_text(studio.output):
            fail("something was told as not kept: %s" % read_text(studio.output))
        if not failures:
            print("waits: pin and German saved once the locks were free; a pin held at quit named in a window"
                  " and on standard error; one freed within the last try saved without a window")
    finally:
        if holder is not None:
            free_lock(holder)
        studio.stop()
        if failures:
            studio.dump()


def label_button(app, name):
    for window in children(app):
        found = named(walk(window), "push button", name)
        if found is not None:
            return found
    return None


def main():
    if not accessibility_bus():
        print("SKIP: the accessibility bus (at-spi2-core) does not start")
        return 77
    case, folder = sys.argv[1], sys.argv[2]
    if case == "round-trip":
        round_trip(folder)
    elif case == "told-each-time":
        told_each_time(folder)
    elif case == "waits":
        waits(folder)
    else:
        refused(folder, *sys.argv[3:])
    if subprocess.run([os.environ["VEDERIRUR_NOTHING_HELD"]], check=False).returncode != 0:
        fail("a key or button is left down")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
