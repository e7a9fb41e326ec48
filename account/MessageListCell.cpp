/*
 * Gives a message list cell three stacked labels: title, time and detail. Each getter builds its
 * label on first call and keeps it. The time label's frame is worked out from the title's, and the
 * detail's from the time's, so asking for a lower label first still builds the ones above it. The
 * constructor adds all three to the content view.
 */
#include "account/MessageListCell.h"

#include "platform/ui/Screen.h"

using namespace platform;

namespace {

// The same grey value goes into all three colour channels, so 80 gives darker text than 120. The
// lines value is passed straight through: the detail label gets 0 and the other two get 1.
std::shared_ptr<Label> makeLabel(Rect frame, double fontSize, int grey, int lines)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(fontSize));
    label->setTextColor(Color::rgb(grey, grey, grey));
    label->setNumberOfLines(lines);
    return label;
}

}

MessageListCell::MessageListCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    // Each label is placed below the one made before it.
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(timeLabel());
    contentView()->addSubview(detailLabel());
}

// The width is the main screen width minus 40, read once when the label is made; a later change of
// screen size does not resize it.
const std::shared_ptr<Label>& MessageListCell::titleLabel()
{
    if (!m_titleLabel)
        m_titleLabel = makeLabel({ 8, 5, Screen::mainBounds().width() - 40, 30 }, 15, 80, 1);
    return m_titleLabel;
}

const std::shared_ptr<Label>& MessageListCell::timeLabel()
{
    if (!m_timeLabel) {
        Rect title = titleLabel()->frame();
        // Example: title y 5 and height 30 put the time label at y 33, two points above the
        // title's bottom edge.
        m_timeLabel = makeLabel({ 10, title.y() + title.height() - 2, Screen::mainBounds().width() - 40, 20 }, 12, 120, 1);
    }
    return m_timeLabel;
}

const std::shared_ptr<Label>& MessageListCell::detailLabel()
{
    if (!m_detailLabel) {
        // Example: time y 33 and height 20 put the detail label at y 53.
        Rect time = timeLabel()->frame();
        // Only what fits in the label's height shows; the detail page has the rest.
        m_detailLabel = makeLabel({ 10, time.y() + time.height(), Screen::mainBounds().width() - 40, 40 }, 13, 120, 0);
        m_detailLabel->setClipsToBounds(true);
    }
    return m_detailLabel;
}
