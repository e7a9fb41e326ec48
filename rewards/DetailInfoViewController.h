#pragma once

#include "app/BaseReturnViewController.h"

#include <string>
#include <utility>

// The detail of one promoted app and its task steps, asked for by the app's id.
// Until its own screen is built this is an empty page that only keeps the id.
class DetailInfoViewController : public BaseReturnViewController {
public:
    const std::string& Id() const { return m_id; }
    void setId(std::string id) { m_id = std::move(id); }

private:
    std::string m_id;
};
