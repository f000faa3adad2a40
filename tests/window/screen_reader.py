#!/usr/bin/python3
"""Listens to the running program on the accessibility bus as a screen reader does, types into its
entries with xdotool and checks what it was told: the user name in clear, the password as one mask
per character, in its insert events, its one delete event and its text interface, and nowhere
a character of the password.
    screen_reader.py <ready file> <password>
Writes the ready file once it listens (the program is started then); exit status 0 when every check
holds, 1 (with the failed check on standard error) when one does not.
"""
import subprocess
import sys
import time

from gi.repository import Gio, GLib

ready_file, password = sys.argv[1], sys.argv[2]
user = "ab"
mask = "*"
ROLE_PASSWORD_TEXT, ROLE_TEXT = 40, 61  # AT-SPI's roles of a password field and a text field


def fail(message):
    # Where, not what: the typed texts stand for a user's secrets.
    print(message, file=sys.stderr)
    sys.exit(1)


session = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(bus, connection, path, interface, method, args=None):
    return connection.call_sync(bus, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000,
                                None).unpack()


def accessibility_bus_address():
    """The accessibility bus's address, once its launcher is on the session bus (10 s at most)."""
    for _ in range(100):
        try:
            return call("org.a11y.Bus", session, "/org/a11y/bus", "org.a11y.Bus", "GetAddress")[0]
        except GLib.Error:
            time.sleep(0.1)
    fail("the accessibility bus's launcher is not on the session bus")


address = accessibility_bus_address()
a11y = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)

events = []  # (path, member, arguments) of every object event, in order


def heard(connection, sender, path, interface, member, arguments):
    events.append((path, member, arguments.unpack()))


a11y.signal_subscribe(None, "org.a11y.atspi.Event.Object", None, None, None, Gio.DBusSignalFlags.NONE, heard)
# A screen reader listens to every object event and says it reads the screen.
call("org.a11y.atspi.Registry", a11y, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "RegisterEvent",
     GLib.Variant("(sass)", ("object:", [], "")))
call("org.a11y.Bus", session, "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
     GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))))
with open(ready_file, "w") as ready:
    ready.write("listening\n")

context = GLib.MainContext.default()
GLib.timeout_add(50, lambda: True)  # wakes the loop to look at the clock


def wait_for(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            fail("no " + what + " within %d s" % seconds)
        context.iteration(True)


def accessible(bus, path, method, args=None, interface="org.a11y.atspi.Accessible"):
    return call(bus, a11y, path, interface, method, args)


def property_of(bus, path, interface, name):
    return accessible(bus, path, "Get", GLib.Variant("(ss)", (interface, name)), "org.freedesktop.DBus.Properties")[0]


def nodes(bus, path):
    """Every node of the tree from (bus, path) down: (bus, path, role, name)."""
    found = [(bus, path, accessible(bus, path, "GetRole")[0],
              property_of(bus, path, "org.a11y.atspi.Accessible", "Name"))]
    for child_bus, child_path in accessible(bus, path, "GetChildren")[0]:
        found += nodes(child_bus, child_path)
    return found


def program_tree():
    for bus, path in accessible("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "GetChildren")[0]:
        tree = nodes(bus, path)
        if any(name == "Kestro Tovarin Setup" for _, _, _, name in tree):
            return tree
    return None


tree = None


def program_listed():
    global tree
    tree = program_tree()
    return tree is not None


wait_for(program_listed, "window of the program on the accessibility bus")


def field(caption):
    """The text field named by an entry's caption."""
    for bus, path, role, name in tree:
        if name == caption and role in (ROLE_TEXT, ROLE_PASSWORD_TEXT):
            return bus, path, role
    fail("no text field named '%s'" % caption)


user_bus, user_path, user_role = field("SQL Username")
password_bus, password_path, password_role = field("SQL Password")
if user_role != ROLE_TEXT:
    fail("the user name field's role is %d, not text" % user_role)
if password_role != ROLE_PASSWORD_TEXT:
    fail("the password field's role is %d, not password text" % password_role)


def text_changes(path, kind):
    """(kind, offset, length, text) of each text change of the field at path."""
    return [arguments[:4] for where, member, arguments in events
            if where == path and member == "TextChanged" and arguments[0] == kind]


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kestro Tovarin Setup$"], check=True,
                        capture_output=True, text=True).stdout.split()[0]
xdotool("windowfocus", "--sync", window)

# The user name, in tab order after the IP address: told in clear, as before.
xdotool("key", "Tab")
xdotool("type", "--delay", "15", "--", user)
wait_for(lambda: len(text_changes(user_path, "insert")) == len(user), "insert events of the user name")
if [arguments[3] for arguments in text_changes(user_path, "insert")] != list(user):
    fail("the user name field's insert events do not carry its characters")

# The password: one insert event of one mask per character typed, at its character offset.
xdotool("key", "Tab")
xdotool("type", "--delay", "15", "--", password)
wait_for(lambda: len(text_changes(password_path, "insert")) >= len(password), "insert events of the password")
inserts = text_changes(password_path, "insert")
if inserts != [("insert", offset, 1, mask) for offset in range(len(password))]:
    fail("the password field's insert events are not one mask per character at its offset: %d events"
         % len(inserts))
text = accessible(password_bus, password_path, "GetText", GLib.Variant("(ii)", (0, -1)), "org.a11y.atspi.Text")[0]
count = property_of(password_bus, password_path, "org.a11y.atspi.Text", "CharacterCount")
caret = property_of(password_bus, password_path, "org.a11y.atspi.Text", "CaretOffset")
if (text, count, caret) != (mask * len(password), len(password), len(password)):
    fail("the password field's text interface gives %d characters, a count of %d and the caret at %d, "
         "not %d masks with the caret behind them" % (len(text), count, caret, len(password)))

# Cleared at once: one delete event of all the masks, then the caret at the start.
xdotool("key", "ctrl+a", "BackSpace")
before = len(events)
wait_for(lambda: any(where == password_path and member == "TextCaretMoved" and arguments[1] == 0
                     for where, member, arguments in events[before:]),
         "caret back at the start of the password field")
if text_changes(password_path, "delete") != [("delete", 0, len(password), mask * len(password))]:
    fail("clearing the password is not one delete event of one mask per character")


def strings(value):
    """Every text in an event's arguments but the bus names and paths of the objects it refers to."""
    if isinstance(value, str):
        return [] if value.startswith((":", "/")) else [value]
    if isinstance(value, (tuple, list)):
        return [text for item in value for text in strings(item)]
    if isinstance(value, dict):
        return [text for item in value.items() for text in strings(item)]
    return []


for where, member, arguments in events:
    if any(character in text for text in strings(arguments) for character in password):
        fail("a %s event of %s carries a character of the password" % (member, where))
print("PASS: %d events heard, none with a character of the password" % len(events))
