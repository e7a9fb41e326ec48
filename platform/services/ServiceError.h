#pragma once

#include <string>

namespace platform {

// What an outside service's client reports when a call fails: the service's own error
// code and a text meant for the debug log.
struct ServiceError {
    int code { 0 };
    std::string description;

    bool operator==(const ServiceError&) const = default;
};

}
