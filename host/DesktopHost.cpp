#include "host/DesktopHost.h"

#include "host/AppLauncher.h"
#include "host/DesktopClipboard.h"
#include "host/DisplayProbe.h"
#include "host/HostOptions.h"
#include "host/ServiceConsole.h"
#include "host/StopSignals.h"
#include "host/X11Connection.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/Window.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

namespace host {

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto frameInterval = std::chrono::milliseconds(16);
// What closing the window and SDL may take once the app is gone: a few round trips
// to the display, unless it stopped answering.
constexpr auto closeLimit = std::chrono::seconds(10);

// The video drivers that put the window on a screen. Without a display SDL would start
// its off-screen one, and the app would run where nobody sees it; one that the user
// names (SDL_VIDEODRIVER) is taken as asked.
bool showsWindows(const char* driver)
{
    for (const char* shown : { "x11", "wayland" })
        if (driver && SDL_strcasecmp(driver, shown) == 0)
            return true;
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    return named && *named;
}

// An alert, a sheet or a presented screen up over the text inputs takes the keys: they
// are dropped here, as on the phone, without a line on the console for each.
bool keysTakenByAModalPiece()
{
    auto window = AppLauncher::window();
    return window && window->keyboardCover();
}

class DesktopHost {
public:
    explicit DesktopHost(const HostOptions& options)
        : m_options(options)
    {
    }
    ~DesktopHost();
    int run();

private:
    bool open();
    bool shouldEnd() const;
    int end();
    void wake();
    void waitForInput(int milliseconds);
    void handle(const SDL_Event&);
    void handleKey(const SDL_KeyboardEvent&);
    void scrollUnderMouse(Point delta);
    Point toPoints(int x, int y) const { return { x / m_scale, y / m_scale }; }
    void drawFrame();
    void saveScreenshot();
    void toggleBackground();
    void updateTitle();

    const HostOptions& m_options;
    double m_scale { 2 };
    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_sdlRenderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    std::unique_ptr<Renderer> m_renderer;
    // On X11 the loop waits on the display's connection and this pipe, which other
    // threads write to when they hand the main loop work; elsewhere on SDL's own wait,
    // which the wake event ends.
    std::unique_ptr<X11Connection> m_x11;
    int m_wakePipe[2] { -1, -1 };
    Uint32 m_wakeEvent { 0 };
    std::unique_ptr<StopSignals> m_signals;
    // Made once the window is up; let go when run() returns, before the window and SDL.
    std::unique_ptr<DesktopClipboard> m_clipboard;
    // Set once the window, the connection and the wake-up pipe are made: until then a
    // stop signal is only noted, and the loop ends at its first look.
    std::atomic<bool> m_opened { false };
    bool m_quit { false };
    bool m_frameWanted { true };
    Clock::time_point m_lastFrame {};
    // The window that took the press keeps the touch to its end.
    std::weak_ptr<Window> m_touchWindow;
};

DesktopHost::~DesktopHost()
{
    // Gone before the window and SDL, whichever way run() ended.
    m_clipboard.reset();
    RunLoop::main().setWakeupHandler(nullptr);
    Animator::shared().setFrameHandler(nullptr);
    // Errors that the last requests drew (a window destroyed from outside) reach the
    // connection's handler, not Xlib's, which would end the process.
    if (m_x11)
        m_x11->sync();
    // SDL's goodbyes wait on the display: with the connection lost, for the server's
    // answers; with the window destroyed from outside, for its unmapping, which never
    // comes (SDL takes the window for mapped when the server cannot say). What SDL holds
    // then goes with the process. Should the window go between this look and SDL's own,
    // the deadline that end() set ends the wait.
    if (!m_x11 || (m_x11->isConnected() && !m_x11->windowIsGone())) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_sdlRenderer)
            SDL_DestroyRenderer(m_sdlRenderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_x11)
            m_x11->sync();
        SDL_Quit();
    }
    m_x11.reset();
    m_signals.reset();
    for (int fd : m_wakePipe)
        if (fd >= 0)
            ::close(fd);
}

bool DesktopHost::open()
{
    // Signals are the host's own (StopSignals); SDL's would turn them into a quit event
    // only when its wait next wakes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A press is a touch even when it gives the window the focus; SDL would drop one
    // that comes within a few milliseconds of the focus, depending on timing alone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (auto why = DisplayProbe::whyNoDisplay()) {
        std::cerr << "tallowick: " << *why << "; run a script with --headless instead" << std::endl;
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "tallowick: no display (" << SDL_GetError() << "); run a script with --headless instead" << std::endl;
        return false;
    }
    if (!showsWindows(SDL_GetCurrentVideoDriver())) {
        std::cerr << "tallowick: no display (only SDL's " << SDL_GetCurrentVideoDriver()
                  << " video driver started, which shows nothing); run a script with --headless instead" << std::endl;
        return false;
    }
    m_scale = m_options.scale.value_or(AppEnvironment::shared().device().scale);
    if (!m_options.scale) {
        // The phone's own sharpness (twice its size), when the display has room.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < m_options.screenHeight * m_scale + 40)
            m_scale = 1;
    }
    int width = static_cast<int>(m_options.screenWidth * m_scale);
    int height = static_cast<int>(m_options.screenHeight * m_scale);
    m_window = SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (!m_window) {
        std::cerr << "tallowick: cannot open a window: " << SDL_GetError() << std::endl;
        return false;
    }
    // The frame is painted on the CPU (cairo) at the window's own size, so SDL's software
    // renderer only copies it to the window, through the window system's own buffer
    // (shared memory on X11): no GL driver, with threads of its own, in the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_sdlRenderer)
        m_texture = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
        std::cerr << "tallowick: cannot draw in the window: " << SDL_GetError() << std::endl;
        return false;
    }
    // After the renderer, which may make the window again (a new X window).
    m_x11 = X11Connection::watch(m_window);
    if (pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::cerr << "tallowick: cannot make the loop's wake-up pipe" << std::endl;
        return false;
    }
    m_renderer = std::make_unique<Renderer>(Size { m_options.screenWidth, m_options.screenHeight }, m_scale);
    m_wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    return true;
}

// Any thread, and the signal watcher.
void DesktopHost::wake()
{
    if (m_x11) {
        char byte = 1;
        // A full pipe wakes the loop as well as one more byte would.
        [[maybe_unused]] auto written = ::write(m_wakePipe[1], &byte, 1);
        return;
    }
    SDL_Event event {};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

void DesktopHost::waitForInput(int milliseconds)
{
    if (!m_x11) {
        SDL_Event event;
        if (milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds))
            handle(event);
        return;
    }
    // SDL's look for events (the caller's SDL_PollEvent, empty) sees those that Xlib has
    // queued, but not those still in the buffer of its connection library, which were
    // read off the socket with some reply: those would wait for the next event.
    if (m_x11->hasQueuedEvents())
        return;
    pollfd watched[2] = { { m_x11->fileDescriptor(), POLLIN, 0 }, { m_wakePipe[0], POLLIN, 0 } };
    poll(watched, 2, milliseconds);
    char drained[64];
    while (::read(m_wakePipe[0], drained, sizeof drained) > 0) { }
}

bool DesktopHost::shouldEnd() const
{
    return m_quit || (m_signals && m_signals->received()) || (m_x11 && m_x11->trouble() != X11Connection::Trouble::Nothing);
}

int DesktopHost::run()
{
    // Watched before the window is asked for: SDL may wait on the display while opening
    // it (a window manager that is still starting maps it late), and a stop signal must
    // end that wait too, by the watcher's own limits.
    m_signals = std::make_unique<StopSignals>([this](int) {
        if (m_opened.load(std::memory_order_acquire))
            wake();
    });
    if (!open())
        return 1;
    m_opened.store(true, std::memory_order_release);
    m_clipboard = std::make_unique<DesktopClipboard>(m_x11.get());
    auto& loop = RunLoop::main();
    loop.useRealClock();
    // Work posted from other threads (server replies) and stop signals wake the wait.
    loop.setWakeupHandler([this] { wake(); });
    Animator::shared().setFrameHandler([this] { m_frameWanted = true; });

    AppLauncher::configureEnvironment(m_options);
    // The app picks its pictures for the scale the window has.
    AppEnvironment::shared().mutableDevice().scale = m_scale;
    ServiceConsole console(std::cout);
    ServiceConsole::placeDevice();
    AppLauncher::installImageFetcher();
    if (!AppLauncher::launch())
        std::cout << "tallowick: the app has no delegate yet; showing an empty window" << std::endl;
    loop.runOnce();
    ServiceConsole::answerRemoteNotificationRegistration();
    std::cout << "tallowick: mouse = finger, keys type into the focused field (Ctrl+V or Shift+Insert pastes), F5 = background/foreground, F12 = screenshot" << std::endl;
    updateTitle();

    // One input event a turn, as on the phone: what it posted (a layout pass, a new
    // screen's first appearance) runs before the next event is handled.
    while (!shouldEnd()) {
        Duration untilTimer = loop.runOnce();
        auto window = AppLauncher::window();
        bool moving = Animator::shared().isAnimating() || (window && Renderer::hasTimeDrivenContent(*window));
        if (moving)
            m_frameWanted = true;
        // At most one frame per display refresh; the rest waits for the next one.
        int waitMs = -1;
        if (m_frameWanted) {
            auto sinceLast = Clock::now() - m_lastFrame;
            if (sinceLast >= frameInterval) {
                drawFrame();
                m_frameWanted = moving;
                if (moving)
                    waitMs = static_cast<int>(frameInterval.count());
            } else {
                waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(frameInterval - sinceLast).count());
            }
        }
        if (untilTimer >= Duration(0)) {
            int timerMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(untilTimer).count());
            waitMs = waitMs < 0 ? timerMs : std::min(waitMs, timerMs);
        }
        SDL_Event event;
        if (SDL_PollEvent(&event))
            handle(event);
        else if (!shouldEnd())
            waitForInput(waitMs);
        // Whatever woke the loop (input, a reply, a timer) may change the screen.
        m_frameWanted = true;
    }
    int status = end();
    m_clipboard.reset();
    return status;
}

// Every way out comes here, with the loop ended and nothing torn down yet: says why,
// lets the app hear that it terminates, then closes the network and lets the app go
// (AppLauncher::shutDown). The window goes last, with this object.
int DesktopHost::end()
{
    int status = 0;
    using Trouble = X11Connection::Trouble;
    if (m_x11)
        m_x11->explainTrouble();
    Trouble trouble = m_x11 ? m_x11->trouble() : Trouble::Nothing;
    switch (trouble) {
    case Trouble::WindowDestroyed:
        std::cout << "tallowick: the window was closed from outside" << std::endl;
        break;
    case Trouble::RequestFailed:
        std::cerr << "tallowick: the display refused a request: " << m_x11->troubleText() << "; closing" << std::endl;
        status = 1;
        break;
    case Trouble::ConnectionLost:
        std::cerr << "tallowick: lost the connection to the display; closing" << std::endl;
        status = 1;
        break;
    case Trouble::Nothing:
        if (int signal = m_signals ? m_signals->received() : 0)
            std::cout << "tallowick: stopped by " << StopSignals::name(signal) << std::endl;
        break;
    }
    RunLoop::main().setWakeupHandler(nullptr);
    Animator::shared().setFrameHandler(nullptr);
    Application::shared().terminate();
    AppLauncher::shutDown();
    // The window and SDL go next, and with them what the signal watcher reaches.
    if (m_signals)
        m_signals->leaveWith(status, closeLimit);
    return status;
}

void DesktopHost::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            if (auto window = AppLauncher::window()) {
                m_touchWindow = window;
                window->touchDown(toPoints(event.button.x, event.button.y));
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK)
            if (auto window = m_touchWindow.lock())
                window->touchMove(toPoints(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            if (auto window = m_touchWindow.lock())
                window->touchUp(toPoints(event.button.x, event.button.y));
            m_touchWindow.reset();
        }
        break;
    case SDL_MOUSEWHEEL: {
        // One notch moves the content 40 points; a drag with the button stays the touch.
        double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1 : -1;
        if (!m_touchWindow.lock())
            scrollUnderMouse({ sign * -event.wheel.x * 40, sign * event.wheel.y * 40 });
        break;
    }
    case SDL_TEXTINPUT:
        if (!keysTakenByAModalPiece())
            UIDriver::typeText(event.text.text);
        break;
    case SDL_KEYDOWN:
        handleKey(event.key);
        break;
    case SDL_SYSWMEVENT:
        if (m_x11 && event.syswm.msg)
            m_x11->noteEvent(*event.syswm.msg);
        if (m_clipboard && event.syswm.msg)
            m_clipboard->noteEvent(*event.syswm.msg);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            if (auto window = m_touchWindow.lock()) {
                window->touchCancel();
                m_touchWindow.reset();
            }
        break;
    default:
        break; // the wake-up event only ends the wait
    }
}

// The wheel scrolls the innermost scroll view under the pointer that can still move that
// way, as a trackpad does, without a touch.
void DesktopHost::scrollUnderMouse(Point delta)
{
    auto window = AppLauncher::window();
    if (!window)
        return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    UIDriver::scrollWheel(*window, toPoints(x, y), delta);
}

void DesktopHost::handleKey(const SDL_KeyboardEvent& key)
{
    // The desktop's paste keys; the characters they would type are not sent as text.
    bool control = (key.keysym.mod & KMOD_CTRL) && !(key.keysym.mod & (KMOD_ALT | KMOD_SHIFT));
    bool shift = (key.keysym.mod & KMOD_SHIFT) && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT));
    if ((key.keysym.sym == SDLK_v && control) || (key.keysym.sym == SDLK_INSERT && shift)) {
        if (!keysTakenByAModalPiece())
            m_clipboard->paste();
        return;
    }
    switch (key.keysym.sym) {
    case SDLK_BACKSPACE:
        if (!keysTakenByAModalPiece())
            UIDriver::deleteBackward();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (!keysTakenByAModalPiece())
            UIDriver::pressReturn();
        break;
    case SDLK_F5:
        if (!key.repeat)
            toggleBackground();
        break;
    case SDLK_F12:
        if (!key.repeat)
            saveScreenshot();
        break;
    default:
        break;
    }
}

void DesktopHost::drawFrame()
{
    m_lastFrame = Clock::now();
    if (auto window = AppLauncher::window())
        m_renderer->render(*window);
    SDL_UpdateTexture(m_texture, nullptr, m_renderer->pixels(), m_renderer->stride());
    SDL_RenderClear(m_sdlRenderer);
    SDL_RenderCopy(m_sdlRenderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_sdlRenderer);
}

void DesktopHost::saveScreenshot()
{
    if (auto window = AppLauncher::window())
        m_renderer->render(*window);
    std::string directory = m_options.shotsDirectory.empty() ? "." : m_options.shotsDirectory;
    std::error_code ec;
    if (std::filesystem::create_directories(directory, ec); ec) {
        std::cerr << "tallowick: cannot make the folder " << directory << " for screenshots: " << ec.message() << std::endl;
        return;
    }
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string stem = (std::filesystem::path(directory) / ("tallowick-" + std::string(stamp))).string();
    std::string path = stem + ".png";
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = stem + "-" + std::to_string(n) + ".png";
    std::string error;
    if (m_renderer->writePNG(path, &error))
        std::cout << "tallowick: screenshot " << path << std::endl;
    else
        std::cerr << "tallowick: cannot write " << path << ": " << error << std::endl;
}

void DesktopHost::toggleBackground()
{
    auto& app = Application::shared();
    if (app.applicationState() == ApplicationState::Background) {
        std::cout << "tallowick: back to the foreground" << std::endl;
        app.enterForeground();
    } else {
        std::cout << "tallowick: in the background (F5 brings it back)" << std::endl;
        app.enterBackground();
    }
    updateTitle();
}

void DesktopHost::updateTitle()
{
    bool background = Application::shared().applicationState() == ApplicationState::Background;
    long badge = Application::shared().applicationIconBadgeNumber();
    std::string title = std::string("Pelmora") + (background ? " (后台)" : "") + (badge ? " [" + std::to_string(badge) + "]" : "");
    SDL_SetWindowTitle(m_window, title.c_str());
}

}

int runDesktop(const HostOptions& options)
{
    DesktopHost desktop(options);
    return desktop.run();
}

}
