#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// A section header of the task list: one picture that fills it, chosen by the section's
// name. The name itself is not drawn; the picture carries it.
class LineView : public platform::View {
public:
    static constexpr const char* newcomerText = "新手任务";
    static constexpr const char* limitedText = "限时任务";

    LineView(const platform::Rect& frame, const std::string& string);

    const std::shared_ptr<platform::ImageView>& imageView() const { return m_imageView; }

private:
    std::shared_ptr<platform::ImageView> m_imageView;
};
