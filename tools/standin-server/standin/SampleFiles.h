#pragma once

#include <httplib.h>

#include <filesystem>

namespace standin {

// The files the sample data points at, served from the sample data's folders: the
// pictures (drawn by tallowick-make-images) as GET /standin/img/<name>.png from img/,
// and the ad, activity, share and invitation pages as GET /standin/web/<name>.html
// from web/. Only regular files whose real path lies inside their folder are served.
class SampleFiles {
public:
    static void install(httplib::Server&, const std::filesystem::path& seedDir);
};

}
