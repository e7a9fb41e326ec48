/*
 * Loads pictures by URL for callers on the main loop, and callers waiting on the same URL share
 * one fetch. loadImage answers from the cache or queues the callback in m_waiting, and only the
 * first caller for a URL starts the fetcher. The fetcher's reply is turned into an image on the
 * main loop and passed to finish, which caches a success and calls every waiting callback. reset
 * bumps a generation counter, so replies to fetches started before it are dropped.
 */
#include "platform/ui/ImageLoader.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpTransport.h"

#include <memory>

namespace platform {

ImageLoader& ImageLoader::shared()
{
    static ImageLoader loader;
    return loader;
}

void ImageLoader::loadImage(const std::string& url, std::function<void(ImagePtr)> done, bool refreshCached)
{
    if (!refreshCached) {
        if (auto cached = cachedImage(url)) {
            // The answer is posted even on a cache hit, so the callback never runs inside
            // loadImage.
            RunLoop::main().post([done = std::move(done), cached] {
                if (done)
                    done(cached);
            });
            return;
        }
    }
    // refreshCached skips only the cache; a caller that asks while a fetch is under way still
    // joins that fetch.
    auto& waiting = m_waiting[url];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1)
        return; // a fetch of this URL is already under way
    // An empty URL is never fetched; it finishes with nullptr on a later turn of the main loop.
    if (url.empty()) {
        RunLoop::main().post([this, url, generation = m_generation] {
            if (generation == m_generation)
                finish(url, nullptr);
        });
        return;
    }
    ++m_fetchCount;
    unsigned generation = m_generation;
    Fetcher fetch = m_fetcher ? m_fetcher : httpFetcher();
    fetch(url, [this, url, generation](std::optional<std::vector<unsigned char>> bytes) {
        // The fetcher may answer on any thread; the image is made and handed over on
        // the main loop.
        RunLoop::main().post([this, url, generation, bytes = std::move(bytes)]() mutable {
            if (generation != m_generation)
                return;
            ImagePtr image = bytes ? Image::fromData(std::move(*bytes)) : nullptr;
            finish(url, image);
        });
    });
}

ImageLoader::Fetcher ImageLoader::httpFetcher()
{
    return [](const std::string& url, FetchDone done) {
        auto transfer = std::make_unique<HttpTransfer>();
        transfer->url = url;
        transfer->get = true;
        transfer->timeout = std::chrono::milliseconds(15'000);
        transfer->maxReplyBytes = 16u << 20;
        transfer->headers.push_back("Accept: image/*");
        // Counted as outside work, so a test's runUntilIdle waits for the picture.
        RunLoop::main().beginExternalWork();
        HttpTransport::shared().start(std::move(transfer), [done = std::move(done)](std::unique_ptr<HttpTransfer> result) {
            std::optional<std::vector<unsigned char>> bytes;
            // Only a completed transfer with a 2xx status gives bytes. Any other outcome reaches
            // done as nothing, which becomes nullptr.
            if (result->outcome == HttpTransfer::Outcome::Completed && result->status >= 200 && result->status < 300)
                bytes = std::vector<unsigned char>(result->reply.begin(), result->reply.end());
            // done runs before endExternalWork, so its main-loop post is queued while the work is
            // still counted.
            done(std::move(bytes));
            RunLoop::main().endExternalWork();
        });
    };
}

void ImageLoader::finish(const std::string& url, ImagePtr image)
{
    // Failures are not cached, so a later load of the same URL fetches again.
    if (image)
        m_cache[url] = image;
    // The callbacks are taken and the entry erased before any of them runs, so a callback that
    // loads the same URL starts a new wait list.
    auto callbacks = std::move(m_waiting[url]);
    m_waiting.erase(url);
    for (auto& callback : callbacks)
        if (callback)
            callback(image);
}

ImagePtr ImageLoader::cachedImage(const std::string& url) const
{
    auto it = m_cache.find(url);
    return it == m_cache.end() ? nullptr : it->second;
}

void ImageLoader::clearCache()
{
    m_cache.clear();
}

void ImageLoader::reset()
{
    ++m_generation;
    m_cache.clear();
    m_waiting.clear();
    m_fetcher = nullptr;
    m_fetchCount = 0;
}

}
