// Keys and clicks for GTK's print dialog, which runs a loop of its own: sent through the
// toolkit's connection to the display and flushed at once, without waiting
// for the program to handle them (see Toolkit.h).
#pragma once

namespace qv::test {

// `keysym` pressed while `modifier` (a modifier's keysym, or 0) is held.
void SendKeyWith(unsigned long modifier, unsigned long keysym);
// A click of the first button at (x, y) of the screen.
void SendClickAt(int x, int y);

} // namespace qv::test
