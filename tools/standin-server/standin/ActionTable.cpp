/*
 * Keeps the protocol's actions in a map by name and builds the full table from the four action
 * groups.
 */
#include "tools/standin-server/standin/ActionTable.h"

#include "tools/standin-server/standin/AccountActions.h"
#include "tools/standin-server/standin/ContentActions.h"
#include "tools/standin-server/standin/MoneyActions.h"
#include "tools/standin-server/standin/PayoutActions.h"

namespace standin {

void ActionTable::add(std::string name, Access access, Handler handler)
{
    // Assigning through operator[] replaces any action already under that name, so the last group
    // to add a name wins.
    m_actions[std::move(name)] = Action { access, std::move(handler) };
}

const ActionTable::Action* ActionTable::find(const std::string& name) const
{
    auto it = m_actions.find(name);
    // Null for an unknown name, which callers must check.
    return it == m_actions.end() ? nullptr : &it->second;
}

ActionTable ActionTable::standard()
{
    ActionTable table;
    AccountActions::addTo(table);
    MoneyActions::addTo(table);
    ContentActions::addTo(table);
    PayoutActions::addTo(table);
    return table;
}

}
