// What the Maelstrom's battle adds for the pause menu: its boon ledger and the warning
// that replaces the return question's detail. A campaign battle offers none of it.
#pragma once

#include <string>

namespace game {

class RiftMenuExtras {
public:
    virtual ~RiftMenuExtras() = default;
    virtual void open_boon_ledger() = 0;
    // Read afresh each time the return question opens.
    virtual std::string leave_warning() const = 0;
};

}  // namespace game
