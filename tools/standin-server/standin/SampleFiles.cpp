#include "tools/standin-server/standin/SampleFiles.h"

#include "tools/standin-server/standin/GuardedHttpServer.h"
#include "tools/standin-server/standin/PrintableText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace standin {

namespace {

// The bytes of the folder's file `name` when it is a regular file whose real path lies
// inside the folder; nothing otherwise, with the reason in `problem`. A link that leads
// elsewhere on the machine is not followed.
std::optional<std::string> sampleFileBytes(const std::filesystem::path& folder, const std::string& name, std::string& problem)
{
    std::error_code error;
    std::filesystem::path root = std::filesystem::canonical(folder, error);
    std::filesystem::path real;
    if (!error)
        real = std::filesystem::canonical(folder / name, error);
    if (error) {
        problem = error == std::errc::no_such_file_or_directory ? "no such file" : error.message();
        return std::nullopt;
    }
    std::filesystem::path inside = real.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") {
        problem = "its real path lies outside the folder";
        return std::nullopt;
    }
    // Not blocking keeps a pipe by that name from holding the worker; not following
    // keeps a link put in place of the checked path from leading anywhere.
    int file = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        problem = std::string("cannot be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else {
        bytes.emplace();
        char buffer[16384];
        ssize_t got;
        while ((got = ::read(file, buffer, sizeof buffer)) > 0)
            bytes->append(buffer, static_cast<size_t>(got));
        if (got < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            bytes.reset();
        }
    }
    ::close(file);
    return bytes;
}

// Serves <prefix><name>.<extension> from the folder. The pattern admits plain file names
// only; sampleFileBytes() keeps links from leading out of the folder.
void serveFolder(httplib::Server& server, const std::string& prefix, const std::string& extension, const std::string& contentType, const std::filesystem::path& folder)
{
    server.Get(prefix + R"(([A-Za-z0-9_-]+\.)" + extension + ")", [folder, contentType](const httplib::Request& request, httplib::Response& response) {
        std::string name = request.matches[1];
        std::string problem;
        std::optional<std::string> bytes = sampleFileBytes(folder, name, problem);
        if (!bytes) {
            GuardedHttpServer::refuse(response, 404, (folder.filename() / printable(name)).string() + ": " + problem);
            return;
        }
        response.set_content(std::move(*bytes), contentType);
    });
}

}

void SampleFiles::install(httplib::Server& server, const std::filesystem::path& seedDir)
{
    serveFolder(server, "/standin/img/", "png", "image/png", seedDir / "img");
    serveFolder(server, "/standin/web/", "html", "text/html; charset=utf-8", seedDir / "web");
}

}
