#pragma once

#include "app/BaseReturnViewController.h"

#include <string>
#include <utility>

// One page of the points mall, made with the signed address the server hands out.
// Until its own screen is built this is an empty page that only keeps the address:
// it loads nothing.
class CreditWebViewController : public BaseReturnViewController {
public:
    explicit CreditWebViewController(std::string url)
        : m_url(std::move(url))
    {
    }
    const std::string& url() const { return m_url; }

private:
    std::string m_url;
};
