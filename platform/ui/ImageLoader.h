#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Fetches pictures by URL, keeps them in a memory cache, and hands them over on the
// main loop. The bytes come over HTTP GET through the platform's transport, or from a
// fetcher plugged in instead (tests script replies with one).
class ImageLoader {
public:
    static ImageLoader& shared();

    // Called with the bytes of the URL, or nothing on failure, from any thread.
    using FetchDone = std::function<void(std::optional<std::vector<unsigned char>>)>;
    using Fetcher = std::function<void(const std::string& url, FetchDone done)>;
    void setFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }
    bool hasFetcher() const { return static_cast<bool>(m_fetcher); }
    // The HTTP fetcher used when none is plugged in.
    static Fetcher httpFetcher();

    // Calls back on the main loop, never inside this call, with the image or nullptr.
    // A cached image is used unless `refreshCached` asks for the URL again. Loads of
    // one URL under way together share one fetch.
    void loadImage(const std::string& url, std::function<void(ImagePtr)> done, bool refreshCached = false);
    ImagePtr cachedImage(const std::string& url) const;
    void clearCache();
    // Everything, a plugged fetcher included (a test's teardown).
    void reset();
    // How many fetches were started (tests).
    int fetchCount() const { return m_fetchCount; }

private:
    ImageLoader() = default;
    void finish(const std::string& url, ImagePtr image);
    Fetcher m_fetcher;
    std::map<std::string, ImagePtr> m_cache;
    std::map<std::string, std::vector<std::function<void(ImagePtr)>>> m_waiting;
    int m_fetchCount { 0 };
    unsigned m_generation { 0 };
};

}
