#include "tools/standin-server/standin/PictureRoutes.h"

#include <fstream>
#include <iterator>

namespace standin {

void PictureRoutes::install(httplib::Server& server, const std::filesystem::path& folder)
{
    // The pattern admits plain file names only, so no request reaches outside the folder.
    server.Get(R"(/standin/img/([A-Za-z0-9_-]+\.png))", [folder](const httplib::Request& request, httplib::Response& response) {
        std::ifstream in(folder / std::string(request.matches[1]), std::ios::binary);
        if (!in) {
            response.status = 404;
            return;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        response.set_content(std::move(bytes), "image/png");
    });
}

}
