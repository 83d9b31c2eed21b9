#!/usr/bin/python3
"""The reader's walks (accessible_walk.py, ribbon_walk.py) over windows of
stand-in accessible objects, some of which the toolkit drops after they were
listed, as GTK's file chooser drops a row while it reloads: the bus then
answers every question about the object with "... object PATH does not
exist". Such an object is passed over as gone, never a crash and never a
finding of its own; any other error of the bus still ends the walk; and a
window that goes while it is walked is told, not passed.
    walks_pass_over_gone_objects_test.py"""
import io
import os
import sys
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessible_walk as aw  # noqa: E402
import ribbon_walk as rw  # noqa: E402
from accessible_walk import Atspi, R  # noqa: E402
from gi.repository import GLib  # noqa: E402

SHOWN = {Atspi.StateType.SHOWING, Atspi.StateType.VISIBLE}


class States:
    def __init__(self, states):
        self.states = set(states)

    def contains(self, state):
        return state in self.states


class Extents:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height


class Stand:
    """An accessible object. It answers `answers` questions (every one, when
    None), then is gone: each question after fails as the bus fails it."""
    made = 0

    def __init__(self, role, name="", box=(0, 0, 80, 20), kids=(), answers=None,
                 states=SHOWN):
        Stand.made += 1
        self.path = "/org/a11y/atspi/accessible/%d" % Stand.made
        self.role, self.name, self.box, self.kids = role, name, box, list(kids)
        self.answers, self.states, self.parent = answers, states, None
        for kid in self.kids:
            kid.parent = self
        self.failures = {}  # another error of the bus, by the question it answers

    def ask(self, question=""):
        if question in self.failures:
            raise self.failures[question]
        if self.answers is not None:
            if self.answers <= 0:
                raise GLib.Error(
                    'Method "GetRole" with signature "" on interface '
                    '"org.a11y.atspi.Accessible" could not be processed as object %s '
                    "does not exist" % self.path, "atspi_error", 1)
            self.answers -= 1

    def get_role(self):
        self.ask()
        return self.role

    def get_role_name(self):
        self.ask()
        return Atspi.role_get_name(self.role)

    def get_name(self):
        self.ask("get_name")
        return self.name

    def get_description(self):
        self.ask()
        return ""

    def get_state_set(self):
        self.ask()
        return States(self.states)

    def get_extents(self, _coords):
        self.ask()
        return Extents(*self.box)

    def get_child_count(self):
        self.ask()
        return len(self.kids)

    def get_child_at_index(self, i):
        self.ask()
        return self.kids[i]

    def get_relation_set(self):
        self.ask()
        return []

    def get_parent(self):
        self.ask()
        return self.parent


class StandTable(Stand):
    """A list of rows of cells, its first column the boxes; it drops its last
    row once its rows have been counted `dropAfterCounts` times."""

    def __init__(self, name, rows, dropAfterCounts=None, **kw):
        super().__init__(R.TABLE, name, **kw)
        self.rows = rows
        self.headers = [Stand(R.TABLE_COLUMN_HEADER, ""), Stand(R.TABLE_COLUMN_HEADER, "Name")]
        self.counts, self.dropAfterCounts = 0, dropAfterCounts

    def n_rows(self):
        self.ask()
        self.counts += 1
        if self.dropAfterCounts is not None and self.counts > self.dropAfterCounts:
            return len(self.rows) - 1
        return len(self.rows)

    def cell(self, row, column):
        self.ask()
        if self.dropAfterCounts is not None and self.counts > self.dropAfterCounts and \
                row == len(self.rows) - 1:
            return None
        return self.rows[row][column]


class StandBox(Stand):
    def __init__(self, **kw):
        super().__init__(R.TABLE_CELL, "", states=SHOWN | {Atspi.StateType.CHECKABLE}, **kw)


class AtspiOfStands:
    """What the walks ask of Atspi for a table, a cell's actions and the
    desktop, answered by the stand-ins."""
    Role, StateType, CoordType = Atspi.Role, Atspi.StateType, Atspi.CoordType
    RelationType, EventListener = Atspi.RelationType, Atspi.EventListener
    desktop = None

    class Table:
        get_n_rows = staticmethod(lambda t: t.n_rows())
        get_n_columns = staticmethod(lambda t: (t.ask(), len(t.rows[0]))[1])
        get_column_header = staticmethod(lambda t, c: (t.ask(), t.headers[c])[1])
        get_accessible_at = staticmethod(lambda t, r, c: t.cell(r, c))

    class Action:
        get_n_actions = staticmethod(lambda cell: (cell.ask(), 0)[1])
        get_action_name = staticmethod(lambda cell, i: (cell.ask(), "")[1])

    @classmethod
    def get_desktop(cls, _index):
        return cls.desktop


def labelled_field(label_answers=None, field_answers=None):
    """A label and its field on one row, as a dialog shows them."""
    return [Stand(R.LABEL, "Unit name:", box=(10, 10, 80, 20), answers=label_answers),
            Stand(R.TEXT, "Unit name", box=(100, 10, 120, 20), answers=field_answers)]


def window(*kids):
    return Stand(R.DIALOG, "Settings", box=(0, 0, 400, 300), kids=kids)


class WalksPassOverGoneObjects(unittest.TestCase):
    def setUp(self):
        self.saved = aw.Atspi
        aw.Atspi = rw.Atspi = AtspiOfStands

    def tearDown(self):
        aw.Atspi = rw.Atspi = self.saved

    def questions(self, make):
        """How many questions the walk asks of the object `make(answers,
        made)` puts in `made`, in the window it builds around it."""
        probe = []
        aw.walk(make(10000, probe))
        asked = 10000 - probe[0].answers
        self.assertGreater(asked, 2)
        return asked

    def test_an_object_gone_at_any_question_is_passed_over(self):
        # Gone before it is listed, once listed (its states and role read),
        # and at each later question in turn.
        def make(answers, made):
            made.append(Stand(R.PUSH_BUTTON, "OK", box=(10, 50, 80, 20), answers=answers))
            return window(*labelled_field(), made[-1])
        for answers in range(self.questions(make)):
            with self.subTest(answers=answers):
                self.assertEqual(aw.walk(make(answers, [])), [])

    def test_a_label_or_field_gone_after_it_was_read_is_passed_over(self):
        for which in (0, 1):
            def make(answers, made):
                parts = labelled_field(*((answers, None) if which == 0 else (None, answers)))
                made.append(parts[which])
                return window(*parts)
            for answers in range(self.questions(make)):
                with self.subTest(which=("label", "field")[which], answers=answers):
                    self.assertEqual(aw.walk(make(answers, [])), [])

    def test_a_wrong_name_is_still_found_beside_a_gone_object(self):
        field = Stand(R.TEXT, "Other", box=(100, 10, 120, 20))
        gone = Stand(R.PUSH_BUTTON, "", box=(10, 50, 80, 20), answers=2)
        found = aw.walk(window(labelled_field()[0], field, gone))
        self.assertEqual([kind for kind, _ in found], ["unnamed"], found)

    def test_rows_a_list_drops_while_it_is_read_are_passed_over(self):
        def rows():
            return [[StandBox(), Stand(R.TABLE_CELL, "Plant %d" % i)] for i in range(3)]
        tables = {
            "a row dropped after the count": StandTable("Devices", rows(), dropAfterCounts=1),
            "a box gone once listed": StandTable("Devices", rows()),
            "every box gone once listed": StandTable("Devices", rows()),
        }
        tables["a box gone once listed"].rows[1][0].answers = 0
        for row in tables["every box gone once listed"].rows:
            row[0].answers = 0
        for name, table in tables.items():
            with self.subTest(name):
                self.assertEqual(aw.list_findings(table), [])
        # A list that is short of a row it still counts is told.
        broken = StandTable("Devices", rows())
        broken.rows[2][1] = None
        self.assertEqual([kind for kind, _ in aw.list_findings(broken)], ["absent"])

    def test_expected_controls_and_items_are_read_past_gone_ones(self):
        tree = Stand(R.TREE, "Settings tree", box=(0, 0, 200, 200), kids=[
            Stand(R.TREE_ITEM, "Unit", box=(0, 0, 200, 20)),
            Stand(R.TREE_ITEM, "Dropped", box=(0, 20, 200, 20), answers=2),
            Stand(R.TREE_ITEM, "Ports", box=(0, 40, 200, 20))])
        gone = Stand(R.LABEL, "Saved.", answers=2)
        w = window(tree, gone, Stand(R.LABEL, "Saved."))
        self.assertEqual(aw.expect_findings(w, "tree", "Settings tree"), [])
        self.assertEqual(aw.item_findings(w, "tree", "Settings tree", "Unit\tPorts"), [])

    def test_the_ribbons_walk_passes_over_gone_parts(self):
        tabs = Stand(R.PAGE_TAB_LIST, "", kids=[
            Stand(R.PAGE_TAB, "Home"), Stand(R.PAGE_TAB, "Dropped", answers=2),
            Stand(R.PAGE_TAB, "Unit")])
        w = window(tabs, Stand(R.PANEL, "File", kids=[Stand(R.PUSH_BUTTON, "Open")]),
                   Stand(R.PUSH_BUTTON, "Gone", answers=2))
        expected = [["tab", "Home"], ["tab", "Unit"], ["group", "File"], ["button", "Open"]]
        self.assertEqual(rw.tree_findings(w, expected), [])
        self.assertIsNotNone(rw.shown_part(w, "Open"))

    def test_a_window_gone_while_it_is_listed_is_not_among_the_programs(self):
        class App(Stand):
            def get_process_id(self):
                return 42
        AtspiOfStands.desktop = Stand(R.DESKTOP_FRAME, kids=[App(R.APPLICATION, kids=[
            Stand(R.FRAME, "Quorvelis"), Stand(R.DIALOG, "Going", answers=2),
            Stand(R.DIALOG, "Unit status")])])
        self.assertEqual(rw.program_windows(42, "Quorvelis"), ["Unit status"])
        self.assertEqual(len(aw.top_windows(42, "Unit status")), 1)

    def test_another_error_of_the_bus_ends_the_walk(self):
        broken = Stand(R.PUSH_BUTTON, "OK", box=(10, 50, 80, 20))
        broken.failures["get_name"] = GLib.Error("Timeout was reached", "g-io-error-quark", 24)
        with self.assertRaises(GLib.Error):
            aw.walk(window(*labelled_field(), broken))

    def test_a_window_gone_while_it_is_walked_is_told(self):
        w = window(*labelled_field())
        saved = aw.find_window, aw.top_windows
        try:
            aw.find_window = lambda pid, title: w
            for gone_at in ("after the walk", "during the walk"):
                with self.subTest(gone_at):
                    aw.top_windows = lambda pid, title: []
                    if gone_at == "during the walk":
                        w.answers = 0
                    out = io.StringIO()
                    with redirect_stdout(out):
                        status = aw.main(["accessible_walk.py", "42", "Settings"])
                    self.assertEqual(status, 2, out.getvalue())
                    self.assertIn("went while the reader walked it", out.getvalue())
        finally:
            aw.find_window, aw.top_windows = saved


if __name__ == "__main__":
    unittest.main(verbosity=2)
