#include "tools/standin-server/standin/SampleFiles.h"

#include <fstream>
#include <iterator>
#include <string>

namespace standin {

namespace {

// Serves <prefix><name>.<extension> from the folder. The pattern admits plain file names
// only, so no request reaches outside the folder.
void serveFolder(httplib::Server& server, const std::string& prefix, const std::string& extension, const std::string& contentType, const std::filesystem::path& folder)
{
    server.Get(prefix + R"(([A-Za-z0-9_-]+\.)" + extension + ")", [folder, contentType](const httplib::Request& request, httplib::Response& response) {
        std::ifstream in(folder / std::string(request.matches[1]), std::ios::binary);
        if (!in) {
            response.status = 404;
            return;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        response.set_content(std::move(bytes), contentType);
    });
}

}

void SampleFiles::install(httplib::Server& server, const std::filesystem::path& seedDir)
{
    serveFolder(server, "/standin/img/", "png", "image/png", seedDir / "img");
    serveFolder(server, "/standin/web/", "html", "text/html; charset=utf-8", seedDir / "web");
}

}
