#include "app/session/load_session.h"

#include <ctime>

namespace loads {

std::tm LocalNow(const LoadSession& session)
{
    if (session.hooks.Now) {
        return session.hooks.Now();
    }
    const std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

}  // namespace loads
