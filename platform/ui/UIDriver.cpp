/*
 * Drives the user interface the way a person would, for automated use. It feeds touches, wheel
 * scrolls and keys to the key window, and reads the view tree back as text. Taps are checked first
 * by `tapProblem`, which explains why a touch at a view's centre would miss it. Keys go to
 * whatever `keyTarget` finds at that moment, and a failure is logged with the reason before false
 * is returned. Views can be found by their visible text or title, or described as an indented
 * tree.
 */
#include "platform/ui/UIDriver.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace platform {

namespace {

bool fail(const std::string& message)
{
    Log::write("UIDriver: " + message);
    return false;
}

std::shared_ptr<Window> keyWindow()
{
    return Application::shared().keyWindow();
}

void describe(const View& view, int depth, std::string& out)
{
    // Two spaces of indent per level, followed by the view's own description and the flags that
    // hide it or block touches.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + view.debugDescription();
    if (view.isHidden())
        out += " hidden";
    if (view.alpha() < 1)
        out += " alpha=" + std::to_string(view.alpha());
    if (!view.isUserInteractionEnabled())
        out += " no-touch";
    out += "\n";
    for (const auto& child : view.subviews())
        describe(*child, depth + 1, out);
}

bool shownInTree(const View& view)
{
    // A view counts as shown only if neither it nor any ancestor is hidden or nearly transparent
    // (alpha at most 0.01).
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0.01)
            return false;
    return true;
}

}

Point UIDriver::centerInWindow(const View& view)
{
    return view.convertPointToView(view.bounds().center(), nullptr);
}

std::string UIDriver::tapProblem(View& view)
{
    Window* window = view.window();
    if (!window)
        return view.debugDescription() + " is not in a window";
    if (!window->isVisible())
        return view.debugDescription() + " is in a window that is not visible";
    // Layout runs first, so the hit test below sees current frames.
    window->layoutIfNeeded();
    for (const View* v = &view; v; v = v->superview()) {
        if (v->isHidden())
            return view.debugDescription() + " is not shown: " + (v == &view ? "it is" : v->debugDescription() + " is") + " hidden";
        if (v->alpha() <= 0.01)
            return view.debugDescription() + " is not shown: " + (v == &view ? "it is" : v->debugDescription() + " is") + " transparent";
    }
    Point p = centerInWindow(view);
    auto hit = window->hitTest(window->convertPointFromView(p, nullptr));
    if (!hit)
        return view.debugDescription() + " takes no touch at its centre (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    // A hit on the view or on one of its subviews counts as landing. A hit on an ancestor means
    // the view, or something between, passes touches on to that ancestor. Any other hit means a
    // different view covers the centre.
    if (hit.get() != &view && !hit->isDescendantOfView(&view)) {
        if (view.isDescendantOfView(hit.get()))
            return view.debugDescription() + " does not take touches; they go to " + hit->debugDescription();
        return view.debugDescription() + " is covered at its centre by " + hit->debugDescription();
    }
    // An empty string means a tap at the centre will reach the view.
    return {};
}

bool UIDriver::tap(const std::shared_ptr<View>& view)
{
    if (!view)
        return fail("tap on a missing view");
    return tap(*view);
}

bool UIDriver::tap(View& view)
{
    auto protector = view.sharedView();
    std::string problem = tapProblem(view);
    if (!problem.empty())
        return fail("cannot tap: " + problem);
    Window* window = view.window();
    // Both the view and its window are held alive, because handling the touch may close the screen
    // or window they belong to.
    auto keep = window->sharedView();
    Point p = centerInWindow(view);
    window->touchDown(p);
    window->touchUp(p);
    return true;
}

bool UIDriver::tapPoint(Point p)
{
    auto window = keyWindow();
    if (!window)
        return fail("tap at a point: there is no key window");
    return tapPoint(*window, p);
}

bool UIDriver::tapPoint(Window& window, Point p)
{
    auto keep = window.sharedView();
    window.touchDown(p);
    window.touchUp(p);
    return true;
}

bool UIDriver::swipe(Point from, Point to, int steps)
{
    auto window = keyWindow();
    if (!window)
        return fail("swipe: there is no key window");
    return swipe(*window, from, to, steps);
}

bool UIDriver::swipe(Window& window, Point from, Point to, int steps)
{
    auto keep = window.sharedView();
    // Steps below 1 become 1. From (0,0) to (100,0) with 4 steps, moves go to 25, 50, 75 and 100,
    // then the touch lifts at 100.
    steps = std::max(1, steps);
    window.touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        window.touchMove({ from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
    }
    window.touchUp(to);
    return true;
}

bool UIDriver::scrollWheel(Window& window, Point windowPoint, Point delta)
{
    auto keep = window.sharedView();
    auto hit = window.hitTest(windowPoint);
    // Walks from the hit view up through its ancestors. The first scroll view that actually
    // scrolls ends the walk, and one that does not scroll passes the delta on to the next
    // enclosing scroll view.
    for (View* view = hit.get(); view; view = view->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(view);
        if (scroll && scroll->scrollByWheel(delta))
            return true;
    }
    return false;
}

void UIDriver::touchDown(Point p)
{
    if (auto window = keyWindow())
        window->touchDown(p);
}

void UIDriver::touchMove(Point p)
{
    if (auto window = keyWindow())
        window->touchMove(p);
}

void UIDriver::touchUp(Point p)
{
    if (auto window = keyWindow())
        window->touchUp(p);
}

std::string UIDriver::keyboardTakenBy()
{
    auto window = keyWindow();
    auto cover = window ? window->keyboardCover() : nullptr;
    if (!cover)
        return {};
    // A cover that belongs to a view controller is named as a presented screen, which makes the
    // log line clearer.
    if (auto* controller = cover->viewController())
        return "the presented screen " + controller->debugDescription();
    return cover->debugDescription();
}

namespace {

// The responder that keys reach now, or nullptr after a log line saying why none does.
std::shared_ptr<Responder> keyTarget(const std::string& what)
{
    auto window = keyWindow();
    if (!window) {
        fail(what + ": there is no key window");
        return nullptr;
    }
    if (auto responder = window->keyResponder())
        return responder;
    std::string taker = UIDriver::keyboardTakenBy();
    if (!taker.empty())
        fail(what + ": " + taker + " is up and takes the keys");
    else
        fail(what + ": nothing takes text (no first responder in the key window)");
    return nullptr;
}

}

bool UIDriver::typeText(const std::string& text)
{
    std::string what = "type \"" + text + "\"";
    // This first check makes typing an empty string fail as well when nothing takes keys, since
    // the loop below would not run.
    if (!keyTarget(what))
        return false;
    for (const auto& character : Text::characters(text)) {
        // A character may move the focus or put up an alert; the next one goes where
        // keys go then.
        auto responder = keyTarget(what);
        if (!responder)
            return false;
        responder->insertText(character);
    }
    return true;
}

bool UIDriver::paste()
{
    auto responder = keyTarget("paste");
    if (!responder)
        return false;
    responder->paste();
    return true;
}

bool UIDriver::pressReturn()
{
    auto responder = keyTarget("press return");
    if (!responder)
        return false;
    responder->returnKeyPressed();
    return true;
}

bool UIDriver::deleteBackward(int count)
{
    // A count of zero or less does nothing and returns true.
    for (int i = 0; i < count; ++i) {
        auto responder = keyTarget("delete");
        if (!responder)
            return false;
        responder->deleteBackward();
    }
    return true;
}

std::shared_ptr<View> UIDriver::findViewWithText(const std::shared_ptr<View>& root, const std::string& text)
{
    // A hidden view hides its whole subtree, so nothing below it is searched. Alpha is not checked
    // here.
    if (!root || root->isHidden())
        return nullptr;
    // Search is depth-first, and the view itself is tested before its children. For buttons the
    // current title must match exactly.
    if (auto button = std::dynamic_pointer_cast<Button>(root); button && button->currentTitle() == text)
        return button;
    if (auto label = std::dynamic_pointer_cast<Label>(root); label && label->text() == text)
        return label;
    for (const auto& child : root->subviews())
        if (auto found = findViewWithText(child, text))
            return found;
    return nullptr;
}

std::shared_ptr<Button> UIDriver::findButtonWithTitle(const std::shared_ptr<View>& root, const std::string& title)
{
    for (auto& button : findViews<Button>(root))
        if (button->currentTitle() == title && shownInTree(*button))
            return button;
    return nullptr;
}

std::vector<std::string> UIDriver::textsOnScreen(View& root)
{
    RecordingPainter painter;
    // Only texts the views actually draw are collected, as the recording painter records them.
    painter.record(root);
    return painter.texts();
}

std::vector<std::string> UIDriver::textsOnScreen()
{
    auto window = keyWindow();
    if (!window)
        return {};
    return textsOnScreen(*window);
}

std::string UIDriver::describeTree(const View& root)
{
    std::string out;
    describe(root, 0, out);
    return out;
}

}
