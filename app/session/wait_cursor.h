// The hourglass pointer for the length of a command.
#pragma once

#include "app/session/session.h"

namespace shell {

// The pointer shows the hourglass for the life of this object.
class WaitCursor {
public:
    explicit WaitCursor(Session& s) : s_(s) { s_.window.SetWaitCursor(true); }
    ~WaitCursor() { s_.window.SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Session& s_;
};

}  // namespace shell
