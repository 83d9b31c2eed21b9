// What the link does while it waits for the unit: a wait longer than a
// slice is cut into slices, and between them the window that shows the work
// answers the window system and the screen reader (its pump), so a slow
// unit never leaves it silent. Without a pump a wait is one piece.
#pragma once
#include <functional>

namespace qv {

// A screen reader asks the window dozens of questions, one after another,
// for each thing it says, and each waits for the slice to end: a slice of
// 20 ms left a wait box unheard for seconds.
constexpr int kPumpSliceMs = 2;

// While it lives, the link's waits on this thread run `pump` between slices
// (the newest pump where several live). Scopes may end in any order.
class WaitPump {
public:
    explicit WaitPump(std::function<void()> pump);
    ~WaitPump();
    WaitPump(const WaitPump&) = delete;
    WaitPump& operator=(const WaitPump&) = delete;
};

// Whether a pump lives: a wait then ends its slice after kPumpSliceMs.
bool WaitIsSliced();
// Runs the newest pump (not from inside itself).
void RunWaitPump();

} // namespace qv
