// The session's drawing services, filled by the program with its Graphics.
#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

void WireServices(shell::Session& s, Graphics& g)
{
    s.services.ViewCommand = [&g](std::int16_t code) { g.ViewCommand(code); };
    s.services.SetVisibility = [&g](std::int16_t mode) { g.SetVisibility(mode); };
    // The tool button, the print settings and the load-case stepping print through one service.
    s.services.PrintGraphics = [&g] { g.PrintGraphics(); };
    s.loads.hooks.PrintGraphics = [&g] { g.PrintGraphics(); };
    s.services.IniView = [&s](int view) {
        if (view < 0) {
            return;
        }
        if (std::size_t(view) >= s.views.size()) {
            s.views.resize(std::size_t(view) + 1);
        }
        views::IniView(s.views[std::size_t(view)], s.store);
    };
    s.services.ResetView0 = [&s] {
        if (s.views.empty()) {
            s.views.resize(1);
        }
        views::ResetView0(s.views[0], s.viewShared, s.store);
    };
    s.services.ModelExtents = [&g] {
        g.ModelExtents();
        return std::array<float, 3>{g.ModelCentreX, g.ModelCentreY, g.ModelCentreZ};
    };
}

}  // namespace draw
