#!/usr/bin/python3
"""Reads the running studio's accessibility tree as a screen reader does, over AT-SPI.

    studio-accessibility-tree.py <studio pid>

Opens every tool through its sidebar row's press action and checks the page: each control has a role and
a name, no name lost an "&", outputs read their text back, a picker's chosen segment reads as checked, and
the language menu and the command menu show their items while open. Every text of every page, of the
sidebar search, the version sheet and the tray popover (opened through the stand-in tray host) is asked
for its characters, words, sentences, lines and paragraphs at its start, middle, end and one past it, as a
screen reader moving through it does; each answer must come within a second. Long lines, emoji among them,
are walked piece by piece. Each secret field is cleared, typed into, pasted into, undone and set while the
signals it sends on the bus are heard: no event, answer or name carries a character of a secret. Exits 77
when pyatspi is missing, 1 on a failed check; a studio that ends or never appears on the bus (which
studio-accessibility-tree.sh finds there before starting it) is a failed check.
"""
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import Gio, GLib
    from studio_atspi import (Absent, Stuck, await_, await_app, children, clean, describe, frame_of, interfaces,
                              named, popups, press, states, walk)
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

TOOLS = [
    "JSON Studio", "JSON ↔ YAML", "SQL Formatter", "Text & Case", "Number Base & Hex", "JWT Inspector",
    "Hash & HMAC", "Encoders & URL", "Generators & QR", "Regex Tester", "Line Diff", "Timestamp",
    "Cron Calculator", "Color & WCAG", "SVG Optimizer",
]
# Roles a user operates or reads: each needs a name.
NAMED_ROLES = {
    "push button", "toggle button", "radio button", "check box", "text", "entry", "password text", "list",
    "list item", "combo box", "spin button", "slider", "menu item", "check menu item", "radio menu item",
    "page tab", "table", "tree",
}
# AT-SPI's text boundaries (char, word start and end, sentence start and end, line start and end) and the
# paragraph granularity of GetStringAtOffset.
BOUNDARIES = {0: "char", 1: "word start", 2: "word end", 3: "sentence start", 4: "sentence end",
              5: "line start", 6: "line end"}
PARAGRAPH = 3
# How long a text query may take before the studio counts as stuck.
ANSWER_MS = 1000

failures = []


class Reader:
    """Text queries sent straight over the accessibility bus, each with its own reply timeout, so a query
    the studio never answers fails the test in a second instead of hanging it."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.session = session
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self.paragraphs = None
        self.asked = set()

    def call(self, node, interface, method, signature, args, what=""):
        try:
            return self.bus.call_sync(node.app.bus_name, node.path, interface, method,
                                      GLib.Variant(signature, args), None, Gio.DBusCallFlags.NONE, ANSWER_MS,
                                      None).unpack()
        except GLib.GError as error:
            if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                raise Stuck("%s(%s) on %s" % (method, ", ".join(map(str, args)), what or node.path))
            raise

    def character_count(self, node):
        return self.call(node, "org.freedesktop.DBus.Properties", "Get", "(ss)",
                         ("org.a11y.atspi.Text", "CharacterCount"))[0]

    def ask(self, where, node):
        """Every boundary at the start, middle, end and one past the end of node's text."""
        count = self.character_count(node)
        key = (node.path, count)
        if key in self.asked:
            return
        self.asked.add(key)
        # Read before asking: a stuck studio answers nothing, its names included.
        what = "%s: %s holding %r" % (where, describe(node), node.queryText().getText(0, min(count, 40)))
        offsets = sorted({0, count // 2, count, count + 1})
        for method in ("GetTextBeforeOffset", "GetTextAtOffset", "GetTextAfterOffset"):
            for boundary, boundary_name in BOUNDARIES.items():
                for offset in offsets:
                    text, start, end = self.call(node, "org.a11y.atspi.Text", method, "(iu)", (offset, boundary),
                                                 "%s (%s)" % (what, boundary_name))
                    if start >= 0 and not start <= end <= count:
                        fail("%s: %s(%d, %s) answers %d..%d of %d characters"
                             % (what, method, offset, boundary_name, start, end, count))
        if self.paragraphs is None:
            try:
                self.call(node, "org.a11y.atspi.Text", "GetStringAtOffset", "(iu)", (0, PARAGRAPH), what)
                self.paragraphs = True
            except GLib.GError:
                self.paragraphs = False  # the bridge offers no granularities
        if self.paragraphs:
            for offset in offsets:
                self.call(node, "org.a11y.atspi.Text", "GetStringAtOffset", "(iu)", (offset, PARAGRAPH),
                          "%s (paragraph)" % what)

    def ask_all(self, where, nodes):
        texts = [n for n in nodes if "Text" in interfaces(n)]
        for node in texts:
            self.ask(where, node)
        return texts


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def page_problems(tool, nodes):
    problems = []
    for node in nodes:
        role = node.getRoleName()
        state = states(node)
        name = clean(node.name)
        if (role in NAMED_ROLES or state.contains(pyatspi.STATE_FOCUSABLE)) and not name:
            problems.append("%s: a %s has no name (%s)" % (tool, role, describe(node)))
        if role in NAMED_ROLES and "  " in name:
            problems.append("%s: %r looks like a name that lost a character" % (tool, name))
        if role == "text" and state.contains(pyatspi.STATE_READ_ONLY):
            try:
                text = node.queryText()
            except NotImplementedError:
                problems.append("%s: the output %r has no text interface" % (tool, name))
                continue
            if text.characterCount <= 0 or not text.getText(0, min(200, text.characterCount)):
                problems.append("%s: the output %r reads no text" % (tool, name))
    # Segments side by side form one picker: exactly one of them is chosen.
    groups = {}
    for node in nodes:
        if node.getRoleName() == "radio button":
            groups.setdefault(id(node.parent), (node.parent, []))[1].append(node)
    for parent, segments in groups.values():
        if len(segments) < 2:
            continue
        checked = [clean(s.name) for s in segments if states(s).contains(pyatspi.STATE_CHECKED)]
        if len(checked) != 1:
            problems.append("%s: %d of the segments %s read as checked"
                            % (tool, len(checked), [clean(s.name) for s in segments]))
    if tool == "JSON Studio":
        outputs = [n for n in nodes if n.getRoleName() == "text" and clean(n.name) == "Formatted JSON"]
        if not outputs:
            problems.append("JSON Studio: no output named Formatted JSON")
        else:
            text = outputs[0].queryText()
            if not text.getText(0, min(40, text.characterCount)).startswith('{\n  "'):
                problems.append("JSON Studio: the output reads %r" % text.getText(0, 40))
    return problems


def check_page(tool, frame):
    """The page's nodes, read once it reads whole (outputs computed, controls named) or its time is up."""
    seen = {"nodes": [], "problems": ["%s: the page could not be read" % tool]}

    def settled():
        nodes = list(walk(frame))
        seen["nodes"], seen["problems"] = nodes, page_problems(tool, nodes)
        return not seen["problems"]

    await_(settled, 10)
    for problem in seen["problems"]:
        fail(problem)
    return seen["nodes"]


def open_popover(reader, app, frame):
    """Clicks the tray icon as the stand-in host does; answers the popover's window once in the tree."""
    def item_registered():
        reply = reader.session.call_sync("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                         "org.freedesktop.DBus.Properties", "Get",
                                         GLib.Variant("(ss)", ("org.kde.StatusNotifierWatcher",
                                                               "RegisteredStatusNotifierItems")),
                                         None, Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        return bool(reply)

    if not await_(item_registered, 20):
        fail("the studio put no icon in the tray")
        return None
    reader.session.call_sync("org.kde.StatusNotifierWatcher", "/Control",
                             "com.zivureror.test.FakeStatusNotifierWatcher", "ActivateItems",
                             GLib.Variant("(ii)", (640, 12)), None, Gio.DBusCallFlags.NONE, 5000, None)

    def popover():
        for window in children(app):
            if window is None or window == frame:
                continue
            nodes = list(walk(window))
            if named(nodes, "push button", "Open Studio"):
                return window
        return None

    return await_(popover, 10)


def read_texts(reader, app, frame):
    # The sidebar search, holding a word a reader asks about at its end.
    search = named(walk(frame), "text", "Search tools...")
    if search is None:
        fail("no sidebar search named Search tools...")
    else:
        search.queryEditableText().setTextContents("sql")
        if not await_(lambda: reader.character_count(search) == 3, 5):
            fail("the sidebar search does not hold what was typed")
        reader.ask("sidebar search", search)
        search.queryEditableText().setTextContents("")
        await_(lambda: reader.character_count(search) == 0, 5)

    # The version sheet: its labels and log rows.
    button = named(walk(frame), "push button", "Version & Runtime Logs")
    if button is None:
        fail("no Version & Runtime Logs button")
    else:
        press(button)
        if not await_(lambda: named(walk(frame), "label", "Rotating Runtime Logs")):
            fail("the version sheet did not open")
        else:
            rows = await_(lambda: [n for n in reader.ask_all("version sheet", list(walk(frame)))
                                   if n.getRoleName() == "label"], 10)
            if not rows:
                fail("the version sheet offers no selectable text (log rows) to a reader")
            subprocess.run(["xdotool", "key", "Escape"], check=False)
            if not await_(lambda: not named(walk(frame), "label", "Rotating Runtime Logs"), 10):
                fail("the version sheet stays open after Escape")

    # The tray popover, in the tree while open.
    window = open_popover(reader, app, frame)
    if window is None:
        fail("the tray popover is not in the tree while open")
    else:
        reader.ask_all("tray popover", list(walk(window)))
    # Closed either way, so the keys that follow reach the studio.
    subprocess.run(["xdotool", "key", "Escape"], check=False)
    if window is not None and not await_(lambda: not any(named(walk(w), "push button", "Open Studio")
                                                         for w in children(app) if w is not None and w != frame),
                                         10):
        fail("the tray popover stays in the tree once closed")


# ---- Long lines, range extents and a secret field's masks ----
LINE_START = 5
# Qt's bridge asks every character of a range for its box: a range over a megabyte line must still answer.
EXTENTS_GUARD_MS = 10000


def minified_json(length):
    parts, size, i = [], 0, 0
    while size < length:
        part = '{"id":%d,"name":"item %d","tags":["a","b"]},' % (i, i)
        parts.append(part)
        size += len(part)
        i += 1
    return '{"items":[' + "".join(parts)[:-1] + "]}"


def utf16_length(text):
    """A text's length as Qt counts it."""
    return len(text.encode("utf-16-le")) // 2


def walk_lines(reader, node, text, what):
    """Walks "line after" from the line at 0: each line starts where the one before ended, holds what the
    text holds there and no half of a character, and the last one ends at the end. Offsets count UTF-16
    units, as Qt's do."""
    units = text.encode("utf-16-le")
    size = utf16_length(text)

    def unit(at):
        return int.from_bytes(units[2 * at:2 * at + 2], "little")

    count = reader.character_count(node)
    if count != size:
        fail("%s: the editor holds %d characters, not %d" % (what, count, size))
        return
    line, start, end = reader.call(node, "org.a11y.atspi.Text", "GetTextAtOffset", "(iu)", (0, LINE_START), what)
    reached = 0
    lines = 0
    while start >= 0 and end > start:
        if start != reached or line != units[2 * start:2 * end].decode("utf-16-le", "replace"):
            fail("%s: after the line ending at %d came %d..%d" % (what, reached, start, end))
            return
        if 0xDC00 <= unit(start) <= 0xDFFF or (unit(start) == 0x0A and start > 0 and unit(start - 1) == 0x0D):
            fail("%s: the line at %d..%d starts inside a character" % (what, start, end))
            return
        reached = end
        lines += 1
        if lines > size:
            break
        line, start, end = reader.call(node, "org.a11y.atspi.Text", "GetTextAfterOffset", "(iu)",
                                       (start, LINE_START), what)
    if reached != size:
        fail("%s: walking line after line stopped at %d of %d characters" % (what, reached, size))


def read_long_lines(reader, frame):
    sidebar_row = named(walk(frame), "push button", "JSON Studio")
    if sidebar_row is None:
        fail("no JSON Studio row")
        return
    press(sidebar_row)
    editor = await_(lambda: named(walk(frame), "text", "JSON Input"))
    if editor is None:
        fail("no editor named JSON Input")
        return
    megabyte = "".join(chr(ord("a") + i % 26) if i % 23 else " " for i in range(1 << 20))
    for name, text in (("an 11 KB minified JSON", minified_json(11181)), ("a 1 MB line", megabyte),
                       ("an emoji line", "a\U0001F600b\U0001F600" * 2000)):
        editor.queryEditableText().setTextContents(text)
        if not await_(lambda: reader.character_count(editor) == utf16_length(text), 20):
            fail("JSON Input does not hold %s" % name)
            continue
        walk_lines(reader, editor, text, "JSON Input holding " + name)
    # The box of the whole megabyte line, asked once (the time is printed; bench/ measures it).
    asked = time.monotonic()
    try:
        reader.bus.call_sync(editor.app.bus_name, editor.path, "org.a11y.atspi.Text", "GetRangeExtents",
                             GLib.Variant("(iiu)", (0, len(megabyte), 0)), None, Gio.DBusCallFlags.NONE,
                             EXTENTS_GUARD_MS, None)
    except GLib.GError as error:
        if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
            raise Stuck("GetRangeExtents over a 1 MB line (waited %d ms)" % EXTENTS_GUARD_MS)
        fail("GetRangeExtents over a 1 MB line: %s" % error.message)
    print("GetRangeExtents over a 1 MB line: %.0f ms" % ((time.monotonic() - asked) * 1000))
    editor.queryEditableText().setTextContents("")


def hear_a_deletion(reader, frame):
    """A Backspace in JSON Input is heard on the bus as a deletion carrying the character it took."""
    editor = await_(lambda: named(walk(frame), "text", "JSON Input"))
    if editor is None:
        fail("no editor named JSON Input")
        return
    editor.queryEditableText().setTextContents("[\"caf\u00e9")
    editor.queryComponent().grabFocus()
    if not await_(lambda: states(editor).contains(pyatspi.STATE_FOCUSED), 5):
        fail("JSON Input does not take the focus")
        return
    subprocess.run(["xdotool", "key", "ctrl+End"], check=False)
    heard = Heard(reader, editor)
    subprocess.run(["xdotool", "key", "BackSpace"], check=False)
    if not await_(lambda: pump() or reader.character_count(editor) == 5, 10):
        fail("a Backspace in JSON Input left %d characters, not 5" % reader.character_count(editor))
    heard.close()
    deletions = [tuple(args[:4]) for _interface, member, args in heard.signals
                 if member == "TextChanged" and args[0] == "delete"]
    if deletions != [("delete", 5, 1, "\u00e9")]:
        fail("a Backspace in JSON Input is heard as %r, not the deletion of \"\u00e9\" at 5" % deletions)
    editor.queryEditableText().setTextContents("")


# ---- Secret fields ----
# Each secret field as (its tool, the picker segment that shows it, its name).
SECRET_FIELDS = [
    ("Hash & HMAC", None, "HMAC Secret (optional):"),
    ("JWT Inspector", "Inspect & Verify", "HS256 Secret:"),
    ("JWT Inspector", "Sign HS256 JWT", "HS256 Signing Secret:"),
]
# The samples the fields start with, and what is typed, pasted and set.
SAMPLES = ["an-example-pepper", "quietgrove-demo-keyval"]
TYPED = "xyz"
PASTED = "PastedSecretValue42"
SET = "hunter2-hunter2-secret"
SECRETS = SAMPLES + [TYPED, PASTED, SET]
SECRET_CHARACTERS = set("".join(SECRETS))


def pump():
    """Delivers the signals heard so far."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


class Heard:
    """The signals one node of the studio sends on the accessibility bus, as any listener there gets them."""

    def __init__(self, reader, node):
        self.bus = reader.bus
        self.signals = []
        self.subscription = self.bus.signal_subscribe(node.app.bus_name, None, None, node.path, None,
                                                      Gio.DBusSignalFlags.NONE, self.heard)

    def heard(self, _connection, _sender, _path, interface, member, parameters):
        self.signals.append((interface, member, parameters.unpack()))

    def close(self):
        pump()
        self.bus.signal_unsubscribe(self.subscription)


def masks_only(text, count=None):
    """Whether a text is masks alone (all alike, none a secret's character), `count` of them if given."""
    return (len(set(text)) <= 1 and not set(text) & SECRET_CHARACTERS
            and (count is None or utf16_length(text) == count))


def check_secret_answers(reader, node, name, count, what):
    if clean(node.name) != name or any(secret in (node.description or "") for secret in SECRETS):
        fail("%s: the field is named %r, described %r" % (what, node.name, node.description))
    shown = reader.call(node, "org.a11y.atspi.Text", "GetText", "(ii)", (0, -1), what)[0]
    if not masks_only(shown, count):
        fail("%s: the field reads %r, not %d masks" % (what, shown, count))
    for method in ("GetTextBeforeOffset", "GetTextAtOffset", "GetTextAfterOffset"):
        for boundary, boundary_name in BOUNDARIES.items():
            for offset in sorted({0, count // 2, max(0, count - 1), count}):
                text = reader.call(node, "org.a11y.atspi.Text", method, "(iu)", (offset, boundary), what)[0]
                if not masks_only(text):
                    fail("%s: %s(%d, %s) answers %r" % (what, method, offset, boundary_name, text))


def read_secret_fields(reader, frame):
    """Clears, types into, erases in, pastes into, undoes and sets each secret field from the keyboard and
    the bus while hearing everything it sends: its events, answers and name carry masks alone."""
    steps = [("cleared", ["ctrl+a", "BackSpace"], 0),
             ("typed", list(TYPED), len(TYPED)),
             ("erased", ["BackSpace"], len(TYPED) - 1),
             ("pasted", ["ctrl+v"], len(TYPED) - 1 + len(PASTED)),
             ("undone", ["ctrl+z"], 0),
             ("set", None, len(SET)),
             ("cleared again", ["ctrl+a", "BackSpace"], 0)]
    for tool, segment, name in SECRET_FIELDS:
        what = "%s: %s" % (tool, name)
        row = named(walk(frame), "push button", tool)
        if row is None:
            fail("no %s row" % tool)
            continue
        press(row)
        if segment is not None:
            picker = await_(lambda: named(walk(frame), "radio button", segment))
            if picker is None:
                fail("%s: no %s segment" % (tool, segment))
                continue
            press(picker)
        field = await_(lambda: named(walk(frame), "password text", name))
        if field is None:
            fail("%s: no secret field" % what)
            continue
        heard = Heard(reader, field)
        field.queryComponent().grabFocus()
        if not await_(lambda: states(field).contains(pyatspi.STATE_FOCUSED), 5):
            fail("%s: the field does not take the focus" % what)
            heard.close()
            continue

        def counted(count):
            pump()
            return reader.character_count(field) == count

        for step, keys, count in steps:
            clipboard = None
            if step == "pasted":
                clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                clipboard.stdin.write(PASTED.encode())
                clipboard.stdin.close()
                await_(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                                              timeout=5).stdout == PASTED.encode(), 5)
            if keys is None:
                field.queryEditableText().setTextContents(SET)
            else:
                subprocess.run(["xdotool", "key"] + keys, check=False)
            if not await_(lambda: counted(count), 10):
                fail("%s, %s: the field counts %d characters, not %d"
                     % (what, step, reader.character_count(field), count))
            check_secret_answers(reader, field, name, reader.character_count(field), "%s, %s" % (what, step))
            if clipboard is not None:
                clipboard.terminate()
                clipboard.wait()
        heard.close()

        inserted = 0
        for interface, member, args in heard.signals:
            # An event's arguments: its kind ("insert", "accessible-name", ...), two numbers and its data.
            kind, data = args[0], args[3]
            if member == "TextChanged":
                if kind == "insert":
                    inserted += args[2]
                if not masks_only(data, args[2]):
                    fail("%s: %s %s at %d carries %r" % (what, member, kind, args[1], data))
            elif isinstance(data, str) and data != name and set(data) & SECRET_CHARACTERS:
                fail("%s: %s.%s %s carries %r" % (what, interface, member, kind, data))
        if inserted < len(TYPED) + len(PASTED) + len(SET):
            fail("%s: listeners heard %d inserted characters, fewer than were put in" % (what, inserted))


def main():
    try:
        app = await_app(int(sys.argv[1]))
    except Absent as absent:
        fail(str(absent))
        return 1
    frame = await_(lambda: frame_of(app))
    if frame is None:
        fail("the studio's window is not in the tree")
        return 1
    reader = Reader()
    # The studio sends text changes only while a listener has registered for them.
    pyatspi.Registry.registerEventListener(lambda event: None, "object:text-changed")

    # The sidebar rows, named with "&" as shown.
    def rows():
        found = {}
        for node in walk(frame):
            if node.getRoleName() == "push button" and clean(node.name) in TOOLS:
                found.setdefault(clean(node.name), node)
        return found if len(found) == len(TOOLS) else None

    sidebar = await_(rows)
    if sidebar is None:
        names = sorted({clean(n.name) for n in walk(frame) if n.getRoleName() == "push button"})
        fail("the sidebar rows are not all named as shown: %s" % names)
        return 1

    try:
        for tool in TOOLS:
            press(sidebar[tool])
            if not await_(lambda: any(n.getRoleName() == "label" and clean(n.name) == tool for n in walk(frame))):
                fail("%s did not open from its sidebar row" % tool)
                continue
            reader.ask_all(tool, check_page(tool, frame))
        read_texts(reader, app, frame)
        read_long_lines(reader, frame)
        hear_a_deletion(reader, frame)
        read_secret_fields(reader, frame)
    except Stuck as stuck:
        fail("no answer within %d ms to %s; the studio answers nothing more" % (ANSWER_MS, stuck))
        return 1

    # The focus after Ctrl+3 and Ctrl+4 lands on a named control, also when it was on another tool's page.
    press(sidebar["JSON Studio"])
    editor = await_(lambda: next(n for n in walk(frame) if n.getRoleName() == "text" and clean(n.name) == "JSON Input"))
    if editor is not None:
        editor.queryComponent().grabFocus()
        await_(lambda: states(editor).contains(pyatspi.STATE_FOCUSED), 5)
    for chord, tool in (("ctrl+3", "Regex Tester"), ("ctrl+4", "Color & WCAG")):
        subprocess.run(["xdotool", "key", chord], check=False)
        if not await_(lambda: any(n.getRoleName() == "label" and clean(n.name) == tool for n in walk(frame))):
            fail("%s did not open %s" % (chord, tool))
            continue

        # The focus moves to the new page once it is built: read once a named control holds it.
        def focused_controls():
            return [n for n in walk(frame) if states(n).contains(pyatspi.STATE_FOCUSED)]

        await_(lambda: all(clean(n.name) for n in focused_controls()) and focused_controls(), 10)
        focused = focused_controls()
        if not focused:
            fail("after %s no control has the focus" % chord)
        for node in focused:
            if not clean(node.name):
                fail("after %s the focus is on an unnamed %s" % (chord, describe(node)))

    # Open menus are in the tree with their items, named as shown.
    for opener, expected in (("Language", ["English", "Türkçe (Turkish)"]), ("Command Menu", ["Paste & Detect"])):
        button = next((n for n in walk(frame) if n.getRoleName() == "push button" and clean(n.name).startswith(opener)), None)
        if button is None:
            fail("no %s button" % opener)
            continue
        press(button)
        menu = await_(lambda: popups(app)[0] if popups(app) else None, 10)
        if menu is None:
            fail("the %s menu is not in the tree while open" % opener)
            continue
        items = [n for n in menu if n is not None and n.getRoleName() != "separator"]
        names = [clean(n.name) for n in items]
        for name in expected:
            if name not in names:
                fail("the %s menu has no item %r: %s" % (opener, name, names))
        if any(not name for name in names):
            fail("the %s menu has an unnamed item" % opener)
        if opener == "Language" and sum(states(n).contains(pyatspi.STATE_CHECKED) for n in items) != 1:
            fail("the language menu does not read one checked language")
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        if not await_(lambda: not popups(app), 10):
            fail("the %s menu stays in the tree once closed" % opener)

    if failures:
        return 1
    print("studio accessibility tree: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
