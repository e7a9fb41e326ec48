/*
 * Declares the message list cell and its three label slots. The getters are non-const because each
 * builds its label on first use. The setters only replace the held pointer and add nothing to the
 * content view.
 */
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// One system message in the list: title, time and as much of the content as fits.
class MessageListCell : public platform::TableViewCell {
public:
    MessageListCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<platform::Label>& titleLabel();
    // A label set before its getter is first called is the one the getter returns; it also sets
    // where the lower labels are placed.
    void setTitleLabel(std::shared_ptr<platform::Label> label) { m_titleLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& timeLabel();
    void setTimeLabel(std::shared_ptr<platform::Label> label) { m_timeLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& detailLabel();
    void setDetailLabel(std::shared_ptr<platform::Label> label) { m_detailLabel = std::move(label); }

private:
    std::shared_ptr<platform::Label> m_titleLabel;
    std::shared_ptr<platform::Label> m_timeLabel;
    std::shared_ptr<platform::Label> m_detailLabel;
};
