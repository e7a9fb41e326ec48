#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Button;
class View;
class Window;

// Drives the UI as a person would, for tests and the host: taps, swipes and typing go
// through the window's touch entry and the first responder, exactly like real input.
// Each operation answers whether it could be done; when not, it logs why (what covers
// the view, which view is not on screen) so a failing test says what went wrong.
class UIDriver {
public:
    // Taps the view at its centre. Fails when the view is not in a visible window, or
    // when the touch there would reach another view (a cover, a hidden or disabled
    // view).
    static bool tap(const std::shared_ptr<View>& view);
    static bool tap(View& view);
    // Taps a point of the key window (window coordinates), whatever is there.
    static bool tapPoint(Point windowPoint);
    static bool tapPoint(Window&, Point windowPoint);
    // Down at `from`, moves in equal steps, up at `to`.
    static bool swipe(Point from, Point to, int steps = 5);
    static bool swipe(Window&, Point from, Point to, int steps = 5);
    // The mouse wheel turned over a point of the window (window coordinates), by this
    // many points: the innermost scroll view under it that can still move that way
    // moves (ScrollView::scrollByWheel), without a touch. False when none could.
    static bool scrollWheel(Window&, Point windowPoint, Point delta);
    // The pieces of a gesture, for drags that check state on the way.
    static void touchDown(Point windowPoint);
    static void touchMove(Point windowPoint);
    static void touchUp(Point windowPoint);

    // Types into the key window's first responder, one character at a time. Fails when
    // nothing takes text, or when an alert, a sheet or a presented screen is up over it
    // and takes the keys (see Window::keyResponder).
    static bool typeText(const std::string& text);
    // Pastes the general pasteboard's text into the same responder, under the same rule.
    static bool paste();
    static bool pressReturn();
    static bool deleteBackward(int count = 1);
    // What is up over the text inputs of the key window and takes the keys ("AlertView
    // '温馨提示' '请输入验证码' [确定]", "the share picker"); empty when nothing is.
    static std::string keyboardTakenBy();

    // The view's centre in window coordinates.
    static Point centerInWindow(const View&);
    // Why a tap on the view would not reach it; empty when it would.
    static std::string tapProblem(View&);

    // The label or button (by its title) showing exactly this text, depth first;
    // hidden views are skipped.
    static std::shared_ptr<View> findViewWithText(const std::shared_ptr<View>& root, const std::string& text);
    static std::shared_ptr<Button> findButtonWithTitle(const std::shared_ptr<View>& root, const std::string& title);
    // The texts drawn by the view's tree now (see RecordingPainter).
    static std::vector<std::string> textsOnScreen(View& root);
    // The key window's texts, alerts included.
    static std::vector<std::string> textsOnScreen();
    // The tree as indented lines, for failure messages.
    static std::string describeTree(const View& root);
};

}
