#!/usr/bin/python3
"""Reads the running studio's accessibility tree as a screen reader does, over AT-SPI.

    studio-accessibility-tree.py <studio pid>

Opens every tool through its sidebar row's press action and checks the page: each control has a role and
a name, no name lost an "&", outputs read their text back, a picker's chosen segment reads as checked, and
the language menu and the command menu show their items while open. Exits 77 when the accessibility bus
or pyatspi is missing, 1 on a failed check.
"""
import subprocess
import sys
import time

try:
    import pyatspi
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
# Invisible marks that keep a label's direction; a reader skips them.
ISOLATES = dict.fromkeys(map(ord, "\u2066\u2067\u2068\u2069\u200e\u200f"), None)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def clean(name):
    return (name or "").translate(ISOLATES).strip()


def await_(condition, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = condition()
        except Exception:  # a node may go away while it is read
            value = None
        if value:
            return value
        time.sleep(0.1)
    return None


def states(node):
    return node.getState()


def showing(node):
    return states(node).contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0):
    """The showing nodes under node (node included)."""
    try:
        if depth > 0 and not showing(node):
            return
        yield node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    try:
        return "%s %r under %s %r" % (node.getRoleName(), node.name, node.parent.getRoleName(), node.parent.name)
    except Exception:
        return node.getRoleName()


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def frame_of(app):
    for child in app:
        if child is not None and child.getRoleName() == "frame":
            return child
    return None


def popups(app):
    return [child for child in app if child is not None and child.getRoleName() in ("popup menu", "menu", "list")]


def check_page(tool, frame):
    nodes = list(walk(frame))
    for node in nodes:
        role = node.getRoleName()
        state = states(node)
        name = clean(node.name)
        if (role in NAMED_ROLES or state.contains(pyatspi.STATE_FOCUSABLE)) and not name:
            fail("%s: a %s has no name (%s)" % (tool, role, describe(node)))
        if role in NAMED_ROLES and "  " in name:
            fail("%s: %r looks like a name that lost a character" % (tool, name))
        if role == "text" and state.contains(pyatspi.STATE_READ_ONLY):
            try:
                text = node.queryText()
            except NotImplementedError:
                fail("%s: the output %r has no text interface" % (tool, name))
                continue
            if text.characterCount <= 0 or not text.getText(0, min(200, text.characterCount)):
                fail("%s: the output %r reads no text" % (tool, name))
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
            fail("%s: %d of the segments %s read as checked" % (tool, len(checked), [clean(s.name) for s in segments]))
    return nodes


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "Toggle", "press", "toggle", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def main():
    pid = int(sys.argv[1])
    app = await_(lambda: find_app(pid), 30)
    if app is None:
        print("SKIP: the studio did not appear on the accessibility bus")
        return 77
    frame = await_(lambda: frame_of(app))
    if frame is None:
        fail("the studio's window is not in the tree")
        return 1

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

    for tool in TOOLS:
        press(sidebar[tool])
        if not await_(lambda: any(n.getRoleName() == "label" and clean(n.name) == tool for n in walk(frame))):
            fail("%s did not open from its sidebar row" % tool)
            continue
        time.sleep(0.3)
        nodes = check_page(tool, frame)
        if tool == "JSON Studio":
            outputs = [n for n in nodes if n.getRoleName() == "text" and clean(n.name) == "Formatted JSON"]
            if not outputs:
                fail("JSON Studio: no output named Formatted JSON")
            else:
                text = outputs[0].queryText()
                if not text.getText(0, min(40, text.characterCount)).startswith('{\n  "'):
                    fail("JSON Studio: the output reads %r" % text.getText(0, 40))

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
        time.sleep(0.5)
        focused = [n for n in walk(frame) if states(n).contains(pyatspi.STATE_FOCUSED)]
        if not focused:
            fail("after %s no control has the focus" % chord)
        for node in focused:
            if not clean(node.name):
                fail("after %s the focus is on an unnamed %s" % (chord, describe(node)))

    # Open menus are in the tree with their items, named as shown.
    for opener, expected in (("Language", ["English", "Türkçe (Turkish)"]), ("VedeRirur", ["Paste & Detect"])):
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
