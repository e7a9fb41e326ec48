#pragma once

#include <string>

namespace standin {

// Where the stand-in's own pages and pictures are reached: the host it listens on (a
// wildcard address reads as the loopback one) and the port it runs on.
inline std::string baseAddress(const std::string& host, int port)
{
    std::string reachable = host.empty() || host == "0.0.0.0" || host == "::" ? std::string("127.0.0.1") : host;
    if (reachable.find(':') != std::string::npos)
        reachable = "[" + reachable + "]";
    return "http://" + reachable + ":" + std::to_string(port);
}

}
