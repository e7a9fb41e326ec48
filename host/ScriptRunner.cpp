/*
 * Plays parsed steps against the app's key window. `run` walks the steps in order, logs each one
 * and hands it to `perform`, which picks the tap, typing, swipe, wait or shot helper by the step's
 * kind. Between steps it calls `settle`, so the work a step started finishes before the next one
 * begins. Each helper answers an empty string on success or a message saying why not, and the
 * first message ends the run. App time moves only through RunLoop::advance: in frames during
 * swipes and in short slices during waits.
 */
#include "host/ScriptRunner.h"

#include "platform/foundation/RunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>

namespace host {

using namespace platform;

namespace {

// Slices of app time between which replies are let in, so that a request sent by a
// timer halfway through a wait is answered halfway through too.
constexpr double waitSlice = 0.05;
// A swipe takes this many moves, one frame apart.
constexpr int swipeMoves = 10;
constexpr auto frame = std::chrono::milliseconds(16);

// A view counts as shown only if it and every superview up to the root are unhidden and have a
// presentation alpha above 0.01.
bool shownInTree(const View& view)
{
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->presentationAlpha() <= 0.01)
            return false;
    return true;
}

// Why a tap at the view's centre would not reach it or the container it belongs to (a
// label in a button or a cell passes the tap to it); empty when it would.
std::string reachProblem(View& view)
{
    std::string problem = UIDriver::tapProblem(view);
    if (problem.empty())
        return {};
    Window* window = view.window();
    if (window) {
        // The tap goes to whatever the hit test finds at the view's centre. If the view lies
        // inside that hit view, the container receives the tap and the view counts as reachable.
        auto hit = window->hitTest(UIDriver::centerInWindow(view));
        if (hit && view.isDescendantOfView(hit.get()))
            return {};
    }
    return problem;
}

// Keys that went nowhere: an alert, a sheet or a presented screen up over the text
// inputs stops the step, as a cover stops a tap, and is named.
std::string keysProblem(const std::string& nothingTakes)
{
    std::string taker = UIDriver::keyboardTakenBy();
    return taker.empty() ? nothingTakes : taker + " is up and takes the keys (close it first)";
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (const auto& text : texts)
        out += (out.empty() ? "'" : ", '") + text + "'";
    return out.empty() ? "none" : out;
}

}

ScriptRunner::ScriptRunner(Options options)
    : m_options(std::move(options))
{
}

void ScriptRunner::settle()
{
    RunLoop::main().runUntilIdle();
}

ScriptResult ScriptRunner::run(const std::vector<ScriptStep>& steps)
{
    // Lets start-up work finish before the first step acts on the screen.
    settle();
    // The last step started, so a quit can be reported against it; it stays null when the loop was
    // already quitting before the first step.
    const ScriptStep* begun = nullptr;
    auto describe = [](const ScriptStep& step) { return "line " + std::to_string(step.line) + ": " + step.source; };
    for (const auto& step : steps) {
        if (RunLoop::main().isQuitting())
            break;
        begun = &step;
        if (m_options.log)
            *m_options.log << describe(step) << std::endl;
        std::string problem = perform(step);
        if (!problem.empty())
            return { false, false, step.line, describe(step) + ": " + problem };
        settle();
    }
    // A quit seen during or after the last step still reports stopped, with ok false, rather than
    // success.
    if (RunLoop::main().isQuitting())
        return { false, true, begun ? begun->line : 0, begun ? describe(*begun) : "before the first step" };
    return {};
}

std::string ScriptRunner::perform(const ScriptStep& step)
{
    using Kind = ScriptStep::Kind;
    // The tap, swipe and shot helpers read the key window directly, so this check comes first;
    // only a wait runs without one.
    if (!Application::shared().keyWindow() && step.kind != Kind::Wait)
        return "the app shows no window";
    switch (step.kind) {
    case Kind::TapTag:
        return tapTag(step.tag);
    case Kind::TapPoint:
        return tapPoint(step.point);
    case Kind::TapText:
        return tapText(step.text);
    case Kind::Type:
        return type(step.text);
    case Kind::TypeSmsCode: {
        // Asks the callback at the moment of typing, so the code sent most recently is the one
        // typed. With no callback, the step fails as if no code had been sent.
        std::string code = m_options.smsCode ? m_options.smsCode() : std::string();
        if (code.empty())
            return "no SMS code has been sent yet";
        return type(code);
    }
    case Kind::Paste:
        return paste();
    case Kind::Return:
        return UIDriver::pressReturn() ? std::string() : keysProblem("nothing on screen takes the return key");
    case Kind::Swipe:
        return swipe(step.point, step.to);
    case Kind::Wait:
        wait(step.seconds);
        return {};
    case Kind::Shot:
        return shot(step.text);
    }
    return "unknown step";
}

std::string ScriptRunner::tapTag(int tag)
{
    auto window = Application::shared().keyWindow();
    std::vector<std::shared_ptr<View>> tagged;
    // Collects every view with the tag, then taps the first one UIDriver finds tappable. When none
    // is tappable, the problem of the first one found is reported.
    for (auto& view : findViews<View>(window))
        if (view->tag() == tag)
            tagged.push_back(view);
    if (tagged.empty())
        return "no view with tag " + std::to_string(tag) + " is in the window";
    // Screens keep tags of their own; the one the user can reach is meant.
    std::string firstProblem;
    for (auto& view : tagged) {
        std::string problem = UIDriver::tapProblem(*view);
        if (problem.empty())
            return UIDriver::tap(view) ? std::string() : "the tap did not go through";
        if (firstProblem.empty())
            firstProblem = problem;
    }
    return firstProblem;
}

std::string ScriptRunner::tapText(const std::string& text)
{
    auto window = Application::shared().keyWindow();
    std::vector<std::shared_ptr<View>> showing;
    for (auto& label : findViews<Label>(window))
        if (label->text() == text && shownInTree(*label))
            showing.push_back(label);
    for (auto& button : findViews<Button>(window))
        if (button->currentTitle() == text && shownInTree(*button))
            showing.push_back(button);
    // A link on a web page is tapped where it is drawn.
    std::string linkProblem;
    // Links are tried before the labels and buttons gathered above. A link whose centre hits its
    // own web view, or something inside it, is tapped at once. A covered link only leaves a
    // message. Later matching links overwrite that message, and it is reported only when no label
    // or button shows the text.
    for (auto& web : findViews<WebView>(window)) {
        if (!shownInTree(*web))
            continue;
        for (const auto& link : web->links()) {
            if (link.text != text)
                continue;
            Point point = web->convertPointToView(link.frame.center(), nullptr);
            auto hit = window->hitTest(point);
            if (hit && (hit == web || hit->isDescendantOfView(web.get())))
                return tapPoint(point);
            linkProblem = "the link '" + text + "' is covered by " + (hit ? hit->debugDescription() : std::string("nothing that takes touches"));
        }
    }
    if (showing.empty() && !linkProblem.empty())
        return linkProblem;
    if (showing.empty())
        return "no label, button or link shows '" + text + "'; texts on screen: " + joined(UIDriver::textsOnScreen(*window));
    std::string firstProblem;
    for (auto& view : showing) {
        std::string problem = reachProblem(*view);
        if (problem.empty())
            return tapPoint(UIDriver::centerInWindow(*view));
        if (firstProblem.empty())
            firstProblem = problem;
    }
    return firstProblem;
}

std::string ScriptRunner::tapPoint(Point point)
{
    auto window = Application::shared().keyWindow();
    // A point outside the window's bounds is refused rather than sent.
    if (!window->bounds().contains(point))
        return "the point is off the screen " + window->bounds().description();
    UIDriver::tapPoint(*window, point);
    return {};
}

std::string ScriptRunner::swipe(Point from, Point to)
{
    auto window = Application::shared().keyWindow();
    if (!window->bounds().contains(from))
        return "the swipe starts off the screen " + window->bounds().description();
    auto& loop = RunLoop::main();
    window->touchDown(from);
    // t runs 0.1, 0.2, … 1.0, so the last move lands exactly on `to`. Swiping from (300,300) to
    // (20,300) first moves to x=272. With the final frame, the swipe spans 11 frames, or 176 ms of
    // app time. Only the start point is checked against the screen.
    for (int i = 1; i <= swipeMoves; ++i) {
        loop.advance(frame);
        double t = static_cast<double>(i) / swipeMoves;
        window->touchMove({ from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
    }
    loop.advance(frame);
    window->touchUp(to);
    return {};
}

std::string ScriptRunner::type(const std::string& text)
{
    return UIDriver::typeText(text) ? std::string() : keysProblem("nothing on screen takes text (tap a text field first)");
}

std::string ScriptRunner::paste()
{
    // Checked first, so an empty pasteboard is reported as such rather than as a missing text
    // input.
    if (!Pasteboard::generalPasteboard().string())
        return "the pasteboard holds no text (copy something first)";
    return UIDriver::paste() ? std::string() : keysProblem("nothing on screen takes text (tap a text field first)");
}

void ScriptRunner::wait(double secondsToWait)
{
    auto& loop = RunLoop::main();
    Duration left = seconds(secondsToWait);
    const Duration slice = seconds(waitSlice);
    settle();
    // Moves app time in 0.05 s slices with a settle after each, so 'wait 1.5' takes 30 slices. A
    // wait of 0 only settles once, and a quit ends the wait early.
    while (left > Duration(0) && !loop.isQuitting()) {
        Duration step = std::min(left, slice);
        loop.advance(step);
        settle();
        left -= step;
    }
}

std::string ScriptRunner::shot(const std::string& name)
{
    auto window = Application::shared().keyWindow();
    std::error_code ec;
    std::filesystem::create_directories(m_options.shotsDirectory, ec);
    if (ec)
        return "cannot make the folder " + m_options.shotsDirectory + ": " + ec.message();
    // Adds '.png' unless the name already ends in it after at least one other character: 'login'
    // becomes 'login.png', and 'a.png' stays as it is.
    std::string file = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 ? name : name + ".png";
    std::string path = (std::filesystem::path(m_options.shotsDirectory) / file).string();
    // Draws the whole key window at the options' scale and writes it as a PNG; a failure comes
    // back as the step's message.
    Renderer renderer(window->bounds().size, m_options.scale);
    renderer.render(*window);
    std::string error;
    if (!renderer.writePNG(path, &error))
        return "cannot write " + path + ": " + error;
    if (m_options.log)
        *m_options.log << "  wrote " << path << std::endl;
    return {};
}

}
