#!/usr/bin/python3
"""The app as a screen reader meets it on the accessibility bus.

Starts the app in a real window and, as a reader would through AT-SPI (pyatspi), walks its tree
and acts on it: the legal gate, an alert with its message, each screen's tree (roles, names,
states), the Markets tab's action switching screens, Tab moving focus, text typed into a field.
Needs a display and a session bus on which the accessibility bus can be started
(dbus-run-session under xvfb-run; see scripts/test).

    screen_reader_test.py APP [--print-tree]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

APP_NAME = "ORVIX"
TAB_KEYSYM = 0xFF09

failures = []
passes = 0
events = []


def check(condition, what):
    global passes
    if condition:
        passes += 1
    else:
        failures.append(what)
        print(f"FAILED: {what}", flush=True)
    return condition


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(find, seconds=10.0):
    """Calls find() until it gives something other than None or False, or time runs out."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        pump(0.05)
    return None


def walk(accessible):
    """Every accessible below, in order. The app may change while it is walked: what went away
    in the meantime is passed over, as a reader would."""
    yield accessible
    try:
        children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except GLib.Error:
        return
    for child in children:
        if child is not None:
            yield from walk(child)


STATE_WORDS = [
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_EDITABLE, "editable"),
    (pyatspi.STATE_MODAL, "modal"),
    (pyatspi.STATE_SHOWING, "showing"),
    (pyatspi.STATE_SENSITIVE, "sensitive"),
]


def states(accessible):
    if accessible is None:
        return []
    try:
        state_set = accessible.getState()
    except GLib.Error:
        return []
    return [word for state, word in STATE_WORDS if state_set.contains(state)]


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except (NotImplementedError, AttributeError, GLib.Error):
        return None


def describe(accessible, depth=0):
    line = "  " * depth + f"[{accessible.getRoleName()}] {accessible.name!r}"
    value = text_of(accessible)
    if value is not None:
        line += f" text={value!r}"
    if accessible.description:
        line += f" description={accessible.description!r}"
    line += " (" + ", ".join(states(accessible)) + ")"
    lines = [line]
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            lines.extend(describe(child, depth + 1))
    return lines


def find(root, role=None, name=None, showing=False):
    for accessible in walk(root):
        try:
            if role is not None and accessible.getRole() != role:
                continue
            if name is not None and accessible.name != name:
                continue
            if showing and not accessible.getState().contains(pyatspi.STATE_SHOWING):
                continue
        except GLib.Error:
            continue
        return accessible
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    # The list of applications may have been read before the app joined.
    desktop.clear_cache()
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == APP_NAME and app.childCount > 0:
            return app
    return None


def top_layer(window):
    return window.getChildAtIndex(window.childCount - 1)


def do_action(accessible):
    action = accessible.queryAction()
    return action.doAction(0)


def on_event(event):
    # An event may name an accessible that is gone by the time it is read (one that left).
    try:
        role = event.source.getRoleName() if event.source else ""
        name = event.source.name if event.source else ""
    except GLib.Error:
        role, name = "gone", ""
    events.append((event.type, role, name, event.detail1,
                   event.any_data if isinstance(event.any_data, str) else None))


def saw(kind, role=None, since=0):
    for event in events[since:]:
        if event[0].startswith(kind) and (role is None or event[1] == role):
            return True
    return False


def main():
    app_path = sys.argv[1]
    if not os.environ.get("DISPLAY") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("needs a display and a session bus: run it as scripts/test's reader phase does")
        return 1
    print_tree = "--print-tree" in sys.argv
    work = tempfile.mkdtemp(prefix="orvix-reader-")
    # Acceptance cannot be stored where a folder stands in the preferences file's place: the app
    # then says so in an alert, which the reader must meet.
    os.makedirs(os.path.join(work, "config", "orvix", "preferences.json"))
    environment = dict(os.environ)
    environment.update({
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "ORVIX_API_BASE_URL": "http://127.0.0.1:9",
        "ORVIX_REDUCE_MOTION": "1",
    })
    environment.pop("NO_AT_BRIDGE", None)
    output = open(os.path.join(work, "app.log"), "w+")
    process = subprocess.Popen([app_path], env=environment, stdout=output, stderr=output)
    try:
        run_reader(print_tree, process)
    except Exception as error:  # a reader that cannot go on is one more failure
        failures.append(f"the reader stopped: {error!r}")
        print(f"FAILED: the reader stopped: {error!r}", flush=True)
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
        output.seek(0)
        printed = output.read()
        check(printed == "", f"the app printed nothing: {printed!r}")
        shutil.rmtree(work, ignore_errors=True)
    print(f"{passes} passed, {len(failures)} failed")
    return 1 if failures else 0


def run_reader(print_tree, process):
    app = wait_for(application, 20)
    if not check(app is not None, f"{APP_NAME} is on the accessibility bus"):
        desktop = pyatspi.Registry.getDesktop(0)
        print("on the bus:", [desktop.getChildAtIndex(i) for i in range(desktop.childCount)],
              "; the app's exit status:", process.poll())
        return
    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:state-changed:focused", "object:state-changed:showing",
                 "object:state-changed:checked", "object:state-changed:selected",
                 "object:children-changed", "object:text-changed", "window:activate",
                 "window:create"):
        listener.register(kind)
    check(app.getRole() == pyatspi.ROLE_APPLICATION, "the root is an application")
    window = app.getChildAtIndex(0)
    check(window.getRole() == pyatspi.ROLE_FRAME and window.name == APP_NAME,
          "the window is a frame named after the app")

    # The legal gate: a modal dialog over the content, its button operable.
    gate = wait_for(lambda: find(window, pyatspi.ROLE_DIALOG))
    check(gate is not None and "modal" in states(gate), "the legal gate is a modal dialog")
    if print_tree:
        print("\n".join(describe(gate)))
    acknowledge = find(gate, pyatspi.ROLE_PUSH_BUTTON, "Acknowledge beta notice")
    if not check(acknowledge is not None, "the gate's button is a push button with its text"):
        return
    check(acknowledge.queryAction().getName(0) == "click", "a push button offers its action")
    mark = len(events)
    do_action(acknowledge)

    # The acceptance cannot be stored: an alert says so, with its message.
    alert = wait_for(lambda: find(window, pyatspi.ROLE_ALERT))
    if not check(alert is not None, "an alert appears as an alert dialog"):
        return
    check(alert.name == "Couldn't save your acceptance", f"the alert's title: {alert.name!r}")
    check("modal" in states(alert), "the alert is modal")
    check(len(alert.description) > 20, f"the alert's message is readable: {alert.description!r}")
    check(find(alert, pyatspi.ROLE_LABEL, alert.description) is not None,
          "the message is a label in the alert")
    check(wait_for(lambda: saw("window:activate", "alert", mark), 5) is not None,
          "the alert's coming is announced")
    ok = find(alert, pyatspi.ROLE_PUSH_BUTTON, "OK")
    check(ok is not None, "the alert's button is a push button")
    do_action(ok)
    check(wait_for(lambda: find(window, pyatspi.ROLE_ALERT) is None
                   and find(window, pyatspi.ROLE_DIALOG) is None) is not None,
          "the alert and the gate are gone")

    content = top_layer(window)
    # Home: the header's icon-only buttons have names; the bottom bar is a tab list.
    home_tree = describe(content)
    if print_tree:
        print("\n".join(home_tree))
    check(find(content, pyatspi.ROLE_PUSH_BUTTON, "Legal and risk") is not None,
          "the legal button is named")
    # The app opens in its dark appearance.
    toggle = find(content, pyatspi.ROLE_TOGGLE_BUTTON)
    check(toggle is not None and toggle.name == "Dark appearance"
          and "checked" in states(toggle), "the appearance toggle reads dark, checked")
    tabs = find(content, pyatspi.ROLE_PAGE_TAB_LIST)
    check(tabs is not None and tabs.childCount == 5, "the bottom bar is a list of five tabs")
    home = find(tabs, pyatspi.ROLE_PAGE_TAB, "Home")
    check(home is not None and "selected" in states(home), "the Home tab is selected")
    check(find(content, pyatspi.ROLE_SCROLL_PANE) is not None, "the content scrolls in a pane")
    for accessible in walk(content):
        if accessible.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON,
                                    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LINK):
            check(accessible.name != "", f"every control is named: {accessible.getRoleName()}")

    # The Markets tab's action switches screens; the new screen's texts are read.
    markets = find(tabs, pyatspi.ROLE_PAGE_TAB, "Markets")
    mark = len(events)
    do_action(markets)
    check(wait_for(lambda: "selected" in states(find(tabs, pyatspi.ROLE_PAGE_TAB, "Markets")))
          is not None, "the Markets tab becomes selected")
    market = wait_for(lambda: find(content, pyatspi.ROLE_LABEL, "BDAG supply market", True))
    check(market is not None, "the Markets screen's texts are read")
    check(find(content, pyatspi.ROLE_LABEL, "Portfolio") is None, "Home's texts are gone")
    check(wait_for(lambda: saw("object:children-changed", None, mark), 5) is not None,
          "the screen switch changes children")
    if print_tree:
        print("\n".join(describe(content)))

    # The appearance toggle's action turns the light appearance on.
    mark = len(events)
    do_action(toggle)
    toggled = wait_for(lambda: find(content, pyatspi.ROLE_TOGGLE_BUTTON, "Light appearance"))
    check(toggled is not None and "checked" not in states(toggled),
          "the toggle reads light, unchecked, once pressed")
    check(wait_for(lambda: saw("object:state-changed:checked", None, mark), 5) is not None,
          "the checked state's change is announced")

    # Tab moves keyboard focus from control to control.
    x, y, width, height = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    Atspi.generate_mouse_event(x + width // 2, y + height // 2, "abs")
    pump(0.3)
    mark = len(events)
    Atspi.generate_keyboard_event(TAB_KEYSYM, None, Atspi.KeySynthType.SYM)
    first = wait_for(lambda: find(content, None, None) and next(
        (a for a in walk(content) if "focused" in states(a)), None))
    check(first is not None, "Tab focuses a control")
    Atspi.generate_keyboard_event(TAB_KEYSYM, None, Atspi.KeySynthType.SYM)
    second = wait_for(lambda: next((a for a in walk(content) if "focused" in states(a)
                                    and (a.name, a.getRole()) != (first.name, first.getRole())),
                                   None) if first else None)
    check(second is not None, "a second Tab moves focus on")
    check(wait_for(lambda: saw("object:state-changed:focused", None, mark), 5) is not None,
          "focus changes are announced")

    # The wallet sheet: a modal dialog named by its title, closed by its named close button.
    mark = len(events)
    do_action(find(content, pyatspi.ROLE_PUSH_BUTTON, "Connect"))
    sheet = wait_for(lambda: find(window, pyatspi.ROLE_DIALOG))
    check(sheet is not None and sheet.name == "Connect wallet" and "modal" in states(sheet),
          "the wallet sheet is a modal dialog named by its title")
    check(wait_for(lambda: saw("window:activate", "dialog", mark), 5) is not None,
          "the sheet's coming is announced")
    close = find(sheet, pyatspi.ROLE_PUSH_BUTTON, "Close") if sheet else None
    if check(close is not None, "the sheet's icon-only close button is named Close"):
        do_action(close)
        check(wait_for(lambda: find(window, pyatspi.ROLE_DIALOG) is None) is not None,
              "the close button's action closes the sheet")

    # Screen titles are headings.
    do_action(find(tabs, pyatspi.ROLE_PAGE_TAB, "Money"))
    check(wait_for(lambda: find(content, pyatspi.ROLE_HEADING, "Money", showing=True))
          is not None, "the Money screen's title is a heading")

    # A field: its text changes as text is entered, and the change is announced.
    card = find(tabs, pyatspi.ROLE_PAGE_TAB, "Card")
    do_action(card)
    entry = wait_for(lambda: find(content, pyatspi.ROLE_ENTRY, "Email"))
    if not check(entry is not None, "the Card screen's email field is an entry named Email"):
        return
    check("editable" in states(entry) and text_of(entry) == "",
          "the field is editable and empty")
    mark = len(events)
    entry.queryEditableText().setTextContents("reader@example.com")
    check(wait_for(lambda: text_of(find(content, pyatspi.ROLE_ENTRY, "Email"))
                   == "reader@example.com") is not None, "the field's text is what was entered")
    check(wait_for(lambda: saw("object:text-changed", None, mark), 5) is not None,
          "the text change is announced")
    check("focused" in states(find(content, pyatspi.ROLE_ENTRY, "Email")),
          "the field has focus once edited")
    for character in "xy":
        Atspi.generate_keyboard_event(ord(character), None, Atspi.KeySynthType.SYM)
    check(wait_for(lambda: text_of(find(content, pyatspi.ROLE_ENTRY, "Email"))
                   == "reader@example.comxy") is not None, "keys typed into the field are read")

    # Every control of every screen, the two reached from Home's shortcuts included.
    buttons = []
    visits = [(tab, None) for tab in ("Home", "Markets", "Money", "Card", "Activity")]
    visits += [("Home", "Stake Build xORVIX"), ("Home", "Rewards Loyalty status")]
    for tab_name, shortcut in visits:
        do_action(find(tabs, pyatspi.ROLE_PAGE_TAB, tab_name))
        wait_for(lambda: "selected" in states(find(tabs, pyatspi.ROLE_PAGE_TAB, tab_name)))
        if shortcut is not None:
            button = wait_for(lambda: find(content, pyatspi.ROLE_PUSH_BUTTON, shortcut))
            if not check(button is not None, f"Home offers {shortcut!r}"):
                continue
            do_action(button)
            wait_for(lambda: find(content, pyatspi.ROLE_PUSH_BUTTON, shortcut) is None)
        for accessible in walk(content):
            if accessible.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON,
                                        pyatspi.ROLE_LINK, pyatspi.ROLE_RADIO_BUTTON):
                entry = f"{accessible.getRoleName()} {accessible.name!r}"
                if entry not in buttons:
                    buttons.append(entry)
    if print_tree:
        print("controls: " + "; ".join(buttons))
    check(all(not b.endswith("''") for b in buttons), "every control on every screen is named")


if __name__ == "__main__":
    sys.exit(main())
