#pragma once

#include "app/BaseReturnViewController.h"
#include "server/HotListHuoDongList.h"

#include <memory>
#include <utility>

// The web page of one activity banner with the action button the server chooses.
// Until its own screen is built this is an empty page that only keeps the activity.
class ActivityDetailController : public BaseReturnViewController {
public:
    const std::shared_ptr<HotListHuoDongList>& model() const { return m_model; }
    void setModel(std::shared_ptr<HotListHuoDongList> model) { m_model = std::move(model); }

private:
    std::shared_ptr<HotListHuoDongList> m_model;
};
