"""Finding and pressing the running studio's controls over AT-SPI, as a screen reader does: shared by the
scripts that drive the real studio through its accessibility tree. Importing it raises ImportError where
pyatspi is missing."""
import time

import pyatspi

# A sanitizer build on a busy machine can take longer than libatspi's 0.8 s to answer a call (a press that
# opens a menu builds and lays it out before the reply): calls wait up to 10 s.
pyatspi.setTimeout(10000, 15000)

# Invisible marks that keep a label's direction; a reader skips them.
ISOLATES = dict.fromkeys(map(ord, "\u2066\u2067\u2068\u2069\u200e\u200f"), None)


class Stuck(Exception):
    """The studio left a query unanswered: it answers nothing after that."""


class Absent(Exception):
    """The studio never came onto the accessibility bus: it ended, or it ran on without appearing. Checked
    once the bus is known to be there, so a failure, never a skip."""


def clean(name):
    return (name or "").translate(ISOLATES).strip()


def await_(condition, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = condition()
        except (Stuck, Absent):
            raise
        except Exception:  # a node may go away while it is read
            value = None
        if value:
            return value
        time.sleep(0.1)
    return None


def states(node):
    return node.getState()


def interfaces(node):
    try:
        return node.get_interfaces()
    except Exception:
        return []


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


def running(pid):
    """Whether the process runs: not ended, nor a zombie its parent has yet to collect."""
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii", errors="replace") as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def await_app(pid, seconds=30.0):
    """The application of the studio with that pid on the accessibility bus; raises Absent as soon as the
    studio has ended, or once the seconds are up."""
    def look():
        if not running(pid):
            raise Absent("the studio ended before it appeared on the accessibility bus")
        return find_app(pid)

    app = await_(look, seconds)
    if app is None:
        raise Absent("the studio did not appear on the accessibility bus within %g s" % seconds)
    return app


def frame_of(app):
    for child in app:
        if child is not None and child.getRoleName() == "frame":
            return child
    return None


def popups(app):
    return [child for child in app if child is not None and child.getRoleName() in ("popup menu", "menu", "list")]


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "Toggle", "press", "toggle", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def named(nodes, role, name):
    return next((n for n in nodes if n.getRoleName() == role and clean(n.name) == name), None)
