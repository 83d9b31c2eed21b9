#!/usr/bin/python3
"""Walks a window of a running program as a screen reader sees it (AT-SPI)
and lists what such a user would miss:

  absent   a control a person sees that is a bare panel to the reader
           (a window that draws itself and tells the reader nothing)
  unnamed  a control (or a picture) that should have a name and has none
  wrong    a field named by a label other than the one beside it

    accessible_walk.py PID TITLE [--alert TEXT] [--expect ROLE NAME]...
                       [--expect-items ROLE NAME ITEMS]... [--only-expect] [--toolkit]

The window is the program's top-level window (frame, dialog or alert) named
TITLE. With --alert the window is a message box: an alert (or dialog) that
gives TEXT as its description and shows it in a label, or it is "unread".
With --expect the window holds a control of that role (AT-SPI's role name,
"tree") and name, or it is "absent"; with --expect-items that control's shown
items (tree items, table cells, list items inside its frame) are named, in
order, by ITEMS (one argument, the names split by tabs), or it is "absent";
--only-expect checks nothing else (a window whose other parts are not yet
read).
With --toolkit the window is one of the toolkit's own (a file chooser): its
pictures beside named rows and a filter box named by its choice are the
toolkit's look, not counted.
A list (a table) is named, each column that shows a heading has it in its
header, and its first rows' cells are there, a box as a check box.
A field's own label is the nearest label (a text, or a check box or
radio button) left of it on its row, with no other control between them. Prints one line per finding and, last,
"counts absent=N unnamed=N wrong=N"; exits 1 when any was found, 2 when the
window cannot be found or went while it was walked.
An object the toolkit drops while it is walked (a row of a list that
reloads) is gone for the walk as for a reader: it is passed over, never a
crash and never a finding.
"""
import re
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The toolkit's older name for an action is the one every version has.
warnings.simplefilter("ignore", DeprecationWarning)

R = Atspi.Role
FIELDS = {R.TEXT, R.ENTRY, R.PASSWORD_TEXT, R.SPIN_BUTTON, R.COMBO_BOX}
LABELLING = {R.LABEL, R.CHECK_BOX, R.RADIO_BUTTON}
NAMED = FIELDS | {
    R.PUSH_BUTTON, R.TOGGLE_BUTTON, R.CHECK_BOX, R.RADIO_BUTTON, R.PAGE_TAB,
    R.TREE, R.TREE_ITEM, R.SLIDER, R.DIALOG, R.ALERT, R.FRAME, R.ICON, R.IMAGE,
}
# A leaf of these roles shows something the reader cannot tell.
BARE = {R.PANEL, R.FILLER, R.UNKNOWN, R.DRAWING_AREA, R.CANVAS}
# A list: checked on its own (list_findings), never walked cell by cell.
LISTS = {R.TABLE, R.TREE_TABLE}
# Texts the toolkit puts inside its own fields (a combo box's menu and
# entry, a spin button's text) are parts of the field, not controls. A tab
# list is not: its tabs hold their pages' controls.
PARTS_OF = {R.COMBO_BOX, R.SPIN_BUTTON, R.SCROLL_BAR}
# What a tree or a list holds, one row (or cell) each.
ITEMS = {R.TREE_ITEM, R.TABLE_CELL, R.LIST_ITEM}


def vanished(error):
    """Whether an error of the accessibility bus says its object has gone
    (the toolkit dropped it after it was listed)."""
    return isinstance(error, GLib.Error) and "does not exist" in (error.message or "")


def normal(text):
    text = (text or "").replace("_", "").strip()
    return re.sub(r"[:\uff1a]\s*$", "", text).strip()


def has_words(text):
    return any(c.isalnum() for c in text)


def states(obj):
    try:
        return obj.get_state_set()
    except Exception:
        return None


def shown(obj):
    s = states(obj)
    return s is not None and s.contains(Atspi.StateType.SHOWING) and s.contains(
        Atspi.StateType.VISIBLE)


def extents(obj):
    try:
        e = obj.get_extents(Atspi.CoordType.SCREEN)
        return (e.x, e.y, e.width, e.height)
    except Exception:
        return None


def children(obj):
    try:
        n = obj.get_child_count()
    except Exception:
        return []
    out = []
    for i in range(n):
        try:
            c = obj.get_child_at_index(i)
        except Exception:
            c = None
        if c is not None:
            out.append(c)
    return out


def describe(obj):
    e = extents(obj) or (0, 0, 0, 0)
    return "%s \"%s\" at %d,%d %dx%d" % (obj.get_role_name(), obj.get_name() or "", *e)


def top_windows(pid, title):
    """The program's shown top-level windows named title, as the reader sees
    them now."""
    tops = []
    for app in children(Atspi.get_desktop(0)):
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for top in children(app):
            try:
                if top.get_name() == title and shown(top):
                    tops.append(top)
            except GLib.Error as e:
                if not vanished(e):
                    raise
    return tops


def find_window(pid, title, limit=20.0):
    """The program's top-level window named title, once the reader sees it."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        tops = top_windows(pid, title)
        if tops:
            return tops[0]
        time.sleep(0.05)
    return None


def collect(obj, out, inside_part=False):
    for child in children(obj):
        try:
            if not shown(child):
                continue
            role = child.get_role()
        except GLib.Error as e:
            if vanished(e):
                continue
            raise
        out.append((child, role, inside_part))
        if role not in LISTS:
            collect(child, out, inside_part or role in PARTS_OF)


def own_label(field, labels, controls=()):
    """The label of `labels` (each as (label, extents, text)) that is the
    field's own: its text, or None."""
    fe = extents(field)
    if not fe:
        return None
    fx, fy, fw, fh = fe
    best, best_gap = None, None
    for label in labels:
        lx, ly, lw, lh = label[1]
        centre = ly + lh / 2.0
        if not (fy - 2 <= centre <= fy + fh + 2):
            continue
        gap = fx - (lx + lw)
        if gap < -2:
            continue
        if best_gap is None or gap < best_gap:
            best, best_gap = label, gap
    # A label with another control between it and the field is not its own.
    if best is not None:
        lx, _, lw, _ = best[1]
        for cx, cy, cw, ch in controls:
            if lx + lw - 2 <= cx and cx + cw <= fx + 2 and cy < fy + fh and fy < cy + ch:
                return None
        return best[2]
    return None


def labelled_by(field):
    try:
        for rel in field.get_relation_set():
            if rel.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                return [rel.get_target(i) for i in range(rel.get_n_targets())]
    except Exception:
        pass
    return []


def item_names(obj, depth=0):
    names = set()
    for child in children(obj):
        try:
            names.add(normal(child.get_name()))
        except GLib.Error as e:
            if vanished(e):
                continue
            raise
        if depth < 3:
            names |= item_names(child, depth + 1)
    return names


def shows_own_value(field, role, name):
    """A combo box the toolkit names by its chosen item: it has no name."""
    return role == R.COMBO_BOX and name in item_names(field)


def names_match(name, label, exact=False):
    """Whether a field's name is its label's text. Exact: the name as the
    reader speaks it (no closing colon, no mnemonic mark), against the label
    as a name."""
    label = normal(label)
    name = (name or "").strip() if exact else normal(name)
    # A part of a field: its label, then its place ("Address, part 2 of 4").
    return name == label or (name.startswith(label) and len(name) > len(label) and
                             name[len(label)] in PART_SEPARATORS)


# What follows a label's text in the name of a part of its field.
PART_SEPARATORS = ", \uff0c\u3001"


def walk(window, toolkit=False):
    found = []
    objects = []
    collect(window, objects)
    labels = []
    for obj, role, part in objects:
        if role in LABELLING and not part:
            try:
                text = normal(obj.get_name())
            except GLib.Error as e:
                if vanished(e):
                    continue
                raise
            e = extents(obj)
            if has_words(text) and e and e[2] > 0:
                labels.append((obj, e, text))
    label_texts = {text for _, _, text in labels}
    # Each place read once: an object may go between two reads.
    places = [extents(obj) for obj, role, part in objects
              if not part and role in FIELDS | {R.PUSH_BUTTON, R.TOGGLE_BUTTON}]
    controls = [e for e in places if e]
    for obj, role, part in objects:
        if part:
            continue
        try:
            found += object_findings(obj, role, labels, label_texts, controls, toolkit)
        except GLib.Error as e:
            if not vanished(e):
                raise
    return found


def object_findings(obj, role, labels, label_texts, controls, toolkit):
    e = extents(obj)
    if not e or e[2] <= 1 or e[3] <= 1:
        return []
    if role in BARE and not children(obj):
        return [("absent", describe(obj))]
    if role in LISTS:
        return list_findings(obj)
    found = []
    name = normal(obj.get_name())
    if role in FIELDS:
        expected = own_label(obj, labels, [c for c in controls if c != e])
        by = [normal(t.get_name()) for t in labelled_by(obj) if t is not None]
        # Our fields are named as the reader speaks them; the toolkit's
        # own dialogs keep their labels' colons.
        if expected is not None and not names_match(obj.get_name(), expected,
                                                     exact=not toolkit):
            kind = "wrong" if name in label_texts else "unnamed"
            found.append((kind, "%s, its label \"%s\"" % (describe(obj), expected)))
        elif expected is not None and by and not all(names_match(b, expected) for b in by):
            found.append(("wrong", "%s labelled by \"%s\", its label \"%s\"" %
                          (describe(obj), by[0], expected)))
        elif expected is None and (not name or
                                   (not toolkit and shows_own_value(obj, role, name))):
            found.append(("unnamed", describe(obj)))
    else:
        if role in NAMED and not name and not (toolkit and role in (R.ICON, R.IMAGE)):
            found.append(("unnamed", describe(obj)))
        # A group frame or a button is labelled by its own title only.
        by = [normal(t.get_name()) for t in labelled_by(obj) if t is not None]
        if name and by and not all(b == name for b in by):
            found.append(("wrong", "%s labelled by \"%s\"" % (describe(obj), by[0])))
    return found


def is_box(cell):
    """A cell the reader speaks as a check box: it toggles, or says it can.
    None when the cell went while it was read."""
    try:
        if cell.get_state_set().contains(Atspi.StateType.CHECKABLE):
            return True
        return any(Atspi.Action.get_action_name(cell, i) == "toggle"
                   for i in range(Atspi.Action.get_n_actions(cell)))
    except GLib.Error as e:
        return None if vanished(e) else False
    except Exception:
        return False


def list_findings(table, sample=3):
    """A list as the reader meets it: a name, a named header over each column
    that shows text, and rows whose cells are there, a box as a check box.
    Rows the list drops while it is read are passed over."""
    found = []
    if not normal(table.get_name()):
        found.append(("unnamed", describe(table)))
    try:
        rows, columns = Atspi.Table.get_n_rows(table), Atspi.Table.get_n_columns(table)
    except GLib.Error as e:
        if vanished(e):
            raise
        return found + [("absent", "%s tells no rows or columns" % describe(table))]
    except Exception:
        return found + [("absent", "%s tells no rows or columns" % describe(table))]
    for c in range(columns):
        header = Atspi.Table.get_column_header(table, c)
        heading = normal(header.get_name()) if header is not None else ""
        cells = []
        for r in range(min(rows, sample)):
            cell = Atspi.Table.get_accessible_at(table, r, c)
            if cell is None and r >= Atspi.Table.get_n_rows(table):
                continue  # the list dropped the row meanwhile
            cells.append(cell)
        if any(cell is None for cell in cells):
            found.append(("absent", "%s: row of column %d not there" % (describe(table), c)))
            continue
        boxes = [b for b in (is_box(cell) for cell in cells) if b is not None]
        if boxes and any(boxes) != all(boxes):
            found.append(("absent", "%s: column %d is boxes in some rows only" %
                          (describe(table), c)))
        # A column without a heading is the boxes' column; a list that
        # shows no header names its columns nowhere.
        if header is not None and shown(header) and not heading and boxes and not all(boxes):
            found.append(("unnamed", "%s: header of column %d" % (describe(table), c)))
    return found


def squeezed(text):
    return "".join((text or "").split())


def named(objects):
    """(object, role, role name, name) of each of the objects still there."""
    out = []
    for obj, role, _ in objects:
        try:
            out.append((obj, role, obj.get_role_name(), obj.get_name() or ""))
        except GLib.Error as e:
            if not vanished(e):
                raise
    return out


def alert_findings(window, text):
    found = []
    if window.get_role() not in (R.ALERT, R.DIALOG):
        found.append(("unread", "the box is a %s, not an alert" % window.get_role_name()))
    if squeezed(text) not in squeezed(window.get_description()):
        found.append(("unread", "the box's description \"%s\" lacks its text" %
                      (window.get_description() or "")))
    objects = []
    collect(window, objects)
    if not any(role == R.LABEL and squeezed(name) == squeezed(text)
               for _, role, _, name in named(objects)):
        found.append(("unread", "no label shows the box's text"))
    return found


def expect_findings(window, role, name):
    objects = []
    collect(window, objects)
    if any(role_name == role and normal(n) == normal(name)
           for _, _, role_name, n in named(objects)):
        return []
    return [("absent", "no %s \"%s\"" % (role, name))]


def overlaps(obj, box):
    e = extents(obj)
    return (e is not None and e[2] > 0 and e[3] > 0 and e[0] < box[0] + box[2] and
            box[0] < e[0] + e[2] and e[1] < box[1] + box[3] and box[1] < e[1] + e[3])


def item_findings(window, role, name, items):
    objects = []
    collect(window, objects)
    wanted = [normal(i) for i in items.split("\t")]
    for obj, _, role_name, n in named(objects):
        if role_name != role or normal(n) != normal(name):
            continue
        inside = []
        collect(obj, inside)
        # A row scrolled out of the control's frame is no row a person sees,
        # whatever the toolkit's state says.
        box = extents(obj) or (0, 0, 0, 0)
        heard = [normal(n) for o, r, _, n in named(inside) if r in ITEMS and overlaps(o, box)]
        if heard == wanted:
            return []
        return [("absent", "%s \"%s\" holds the items %s, not %s" % (role, name, heard, wanted))]
    return [("absent", "no %s \"%s\"" % (role, name))]


def findings(window, options):
    found = [] if "--only-expect" in options else walk(window, "--toolkit" in options)
    i = 0
    while i < len(options):
        if options[i] == "--alert":
            found += alert_findings(window, options[i + 1])
            i += 2
        elif options[i] == "--expect":
            found += expect_findings(window, options[i + 1], options[i + 2])
            i += 3
        elif options[i] == "--expect-items":
            found += item_findings(window, options[i + 1], options[i + 2], options[i + 3])
            i += 4
        else:
            i += 1
    return found


def main(argv):
    pid, title = int(argv[1]), argv[2]
    window = find_window(pid, title)
    if window is None:
        print("no window \"%s\" of process %d for the reader" % (title, pid))
        return 2
    try:
        found = findings(window, argv[3:])
    except GLib.Error as e:
        if not vanished(e):
            raise
        found = None
    # A window that went while it was walked was not walked whole.
    if found is None or not top_windows(pid, title):
        print("the window \"%s\" of process %d went while the reader walked it" % (title, pid))
        return 2
    counts = {"absent": 0, "unnamed": 0, "wrong": 0, "unread": 0}
    for kind, what in found:
        counts[kind] += 1
        print("%s\t%s" % (kind, what))
    print("counts absent=%d unnamed=%d wrong=%d unread=%d" %
          (counts["absent"], counts["unnamed"], counts["wrong"], counts["unread"]))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
