#pragma once

#include "tools/standin-server/standin/ActionRequest.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace standin {

class Backend;

// The actions of the app's protocol by name. An action that acts for an
// account runs only for a device that has logged in to that account.
class ActionTable {
public:
    using Handler = std::function<nlohmann::json(Backend&, const ActionRequest&)>;

    enum class Access {
        Anyone,
        SignedIn,
    };

    struct Action {
        Access access;
        Handler handler;
    };

    void add(std::string name, Access access, Handler handler);
    const Action* find(const std::string& name) const;
    size_t size() const { return m_actions.size(); }

    // Every action of the protocol.
    static ActionTable standard();

private:
    std::map<std::string, Action> m_actions;
};

}
