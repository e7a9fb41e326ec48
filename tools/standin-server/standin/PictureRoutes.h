#pragma once

#include <httplib.h>

#include <filesystem>

namespace standin {

// The pictures the sample data points at, served from the img folder of the sample
// data as GET /standin/img/<file>.png. The pictures are drawn by tallowick-make-images.
class PictureRoutes {
public:
    static void install(httplib::Server&, const std::filesystem::path& folder);
};

}
