// The one node that pumps the run's Steam client every frame, paused or not, so each
// user of Steam hears its answers wherever the game is; users tell their own answers
// apart by their handles.
#pragma once

#include "engine/core/node.h"
#include "engine/io/steam_client.h"

namespace engine {

class SteamCallbackPump : public Node {
public:
    explicit SteamCallbackPump(SteamClient& steam) : Node("SteamCallbacks"), steam_(steam) {
        set_process_mode(ProcessMode::Always);
    }

protected:
    void process(double) override { steam_.run_callbacks(); }

private:
    SteamClient& steam_;
};

}  // namespace engine
