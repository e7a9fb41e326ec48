#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace host {

// Shows on the console what the app asks of its outside services (what was shared, the
// push tags, the walls opened) and the links it asks the system to open, and plays the
// SMS service's far end: it sends the code that the stand-in server hands out (so the
// registration the server checks accepts it) and has the server check a typed code (so
// a password reset it allowed goes through). What a service shows on screen (the share
// picker and editor, the offer walls) is answered by the person. Installed for the life
// of the object.
class ServiceConsole {
public:
    explicit ServiceConsole(std::ostream& out);
    ~ServiceConsole();
    ServiceConsole(const ServiceConsole&) = delete;
    ServiceConsole& operator=(const ServiceConsole&) = delete;

    // The SMS code last sent to the app's user; empty before the first.
    std::string lastSmsCode() const;

    // The device somewhere with a known province and city, and the platform's answer to
    // the app's registration for remote notifications, as a phone gives them.
    static void placeDevice();
    static void answerRemoteNotificationRegistration();

    // What the console keeps; the answers that come later hold it weakly.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

}
