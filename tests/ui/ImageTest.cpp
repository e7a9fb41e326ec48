/*
 * Tests for images: reading pixel sizes from file headers, finding bundle pictures by name and
 * screen scale, and loading pictures from URLs into an ImageView. The helpers `png` and `jpeg`
 * build byte buffers with only the header fields that carry a size. The bundle tests point
 * `TALLOWICK_RESOURCES` at a temporary directory. They clear the image cache before and after, so
 * no picture found under another root carries over. The URL tests either replace the loader's
 * fetcher, so each reply arrives exactly when the test calls it, or serve the bytes from a real
 * loopback HTTP server.
 */
#include "tests/ui/UITest.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RecordingPainter.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace platform;

namespace {

std::vector<unsigned char> png(int width, int height)
{
    std::vector<unsigned char> b = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    // Width, then height, each as four bytes with the most significant first; for example, 640
    // gives 0, 0, 2, 128.
    for (int v : { width, height })
        for (int shift : { 24, 16, 8, 0 })
            b.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    b.insert(b.end(), { 8, 6, 0, 0, 0 });
    return b;
}

// A camera's JPEG carries its metadata (`exifBytes` of it) before the frame.
std::vector<unsigned char> jpeg(int width, int height, int exifBytes = 0)
{
    std::vector<unsigned char> b = { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 };
    if (exifBytes > 0) {
        // The segment length counts its own two length bytes, so 4000 bytes of metadata are
        // written as 4002, that is 0x0F then 0xA2.
        b.insert(b.end(), { 0xFF, 0xE1, static_cast<unsigned char>((exifBytes + 2) >> 8), static_cast<unsigned char>((exifBytes + 2) & 0xFF) });
        b.insert(b.end(), static_cast<std::size_t>(exifBytes), 0);
    }
    // Height comes before width here, each as two bytes with the high byte first.
    b.insert(b.end(), { 0xFF, 0xC0, 0, 17, 8, static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width & 0xFF), 3 });
    return b;
}

}

TEST_F(UITest, ImageSizesComeFromTheFileHeaders)
{
    // A 1×1 PNG whose first 20 of its 29 bytes make the truncated case, cut off partway through
    // the width field.
    auto whole = png(1, 1);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool ok;
        int width, height;
    } cases[] = {
        { "png", png(640, 1136), true, 640, 1136 },
        { "jpeg", jpeg(750, 500), true, 750, 500 },
        { "gif", { 'G', 'I', 'F', '8', '9', 'a', 40, 1, 30, 0 }, true, 296, 30 },
        { "truncated png", std::vector<unsigned char>(whole.begin(), whole.begin() + 20), false, 0, 0 },
        { "png of zero width", png(0, 10), false, 0, 0 },
        { "text", { 'h', 'e', 'l', 'l', 'o' }, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = Image::fromData(c.bytes);
        // Undecodable input must give nullptr rather than an image of size zero, as the zero-width
        // and text cases check.
        ASSERT_EQ(image != nullptr, c.ok);
        if (image) {
            EXPECT_EQ(image->pixelWidth(), c.width);
            EXPECT_EQ(image->pixelHeight(), c.height);
        }
    }
}

TEST_F(UITest, BundleImagesAreFoundByNameWithDoubleScaleFiles)
{
    // The environment variable is set only after the files exist. The cache is cleared next, so
    // lookups go to this directory.
    auto dir = std::filesystem::path(home.root()) / "resources";
    std::filesystem::create_directories(dir / "images");
    auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream out(dir / "images" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("Back@2x.png", png(44, 60));
    write("Guidge9601.jpg", jpeg(640, 960));
    write("banner.jpg", jpeg(750, 300, 4000));
    write("profit.png", png(50, 50));
    ::setenv("TALLOWICK_RESOURCES", dir.c_str(), 1);
    Image::clearCache();

    auto back = Image::named("Back");
    ASSERT_TRUE(back);
    // The @2x file is 44×60 pixels and so 22×30 points. A bare name with no extension still finds
    // the .png.
    EXPECT_EQ(back->size(), (Size { 22, 30 }));
    auto guide = Image::named("Guidge9601.jpg");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->size(), (Size { 640, 960 }));
    auto banner = Image::named("banner.jpg");
    ASSERT_TRUE(banner);
    // The 4000 bytes of metadata ahead of the frame must be skipped to reach the 750×300 size.
    EXPECT_EQ(banner->size(), (Size { 750, 300 }));
    EXPECT_EQ(Image::named("profit")->size(), (Size { 50, 50 }));
    EXPECT_EQ(Image::named("missing"), nullptr);
    // A name that climbs out of the images directory finds nothing, even if such a file exists.
    EXPECT_EQ(Image::named("../settings.json"), nullptr);

    // What a button shows of it is readable from the drawing.
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect { 0, 20, 60, 30 });
    button->setBackgroundImage(Image::named("profit"));
    button->setImage(back);
    window->addSubview(button);
    RecordingPainter painter;
    painter.record(*window);
    // The background image is drawn first, then the foreground image, so the names are recorded in
    // that order.
    EXPECT_EQ(painter.imageNames(), (std::vector<std::string> { "profit", "Back" }));

    ::unsetenv("TALLOWICK_RESOURCES");
    Image::clearCache();
}

// A picture is read from the file drawn for the screen's scale, so it is sharp; without
// one, from a sharper file, else a coarser one, always at its size in points.
TEST_F(UITest, BundleImagesAreTakenAtTheScreensScale)
{
    auto dir = std::filesystem::path(home.root()) / "resources";
    std::filesystem::create_directories(dir / "images");
    auto write = [&](const std::string& name, int side) {
        auto bytes = png(side, side);
        std::ofstream out(dir / "images" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    for (auto [name, side] : std::initializer_list<std::pair<const char*, int>> {
             { "all.png", 10 }, { "all@2x.png", 20 }, { "all@3x.png", 30 },
             { "double@2x.png", 20 }, { "single.png", 10 }, { "triple@3x.png", 30 },
             { "coarse.png", 10 }, { "coarse@2x.png", 20 },
             { "photo.png", 10 }, { "photo@3x.png", 30 },
             { "code.png", 10 }, { "code@2x.png", 20 }, { "code@3x.png", 30 } })
        write(name, side);
    ::setenv("TALLOWICK_RESOURCES", dir.c_str(), 1);
    Image::clearCache();

    // Each case gives the screen scale and a name, then the side in pixels of the file expected to
    // be chosen. Every case must still measure 10×10 points.
    static const struct {
        double screenScale;
        const char* name;
        int pixels; // the file's side
    } cases[] = {
        { 1, "all", 10 }, { 2, "all", 20 }, { 3, "all", 30 },
        { 1, "double", 20 }, { 3, "double", 20 },
        { 2, "single", 10 }, { 3, "single", 10 },
        { 1, "triple", 30 }, { 2, "triple", 30 },
        { 3, "coarse", 20 },
        // A ".jpg" name finds the PNG of its stem at the screen's scale, or sharper.
        { 2, "photo.jpg", 30 }, { 1, "photo.jpg", 10 },
        // A name with its own scale mark names the picture of its stem.
        { 3, "code@2x", 30 }, { 1, "code@2x", 10 },
    };
    auto& device = AppEnvironment::shared().mutableDevice();
    // The device scale is shared state, so it is saved here and restored after the loop for the
    // tests that follow.
    double saved = device.scale;
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.name) + " at scale " + std::to_string(row.screenScale));
        device.scale = row.screenScale;
        auto image = Image::named(row.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), row.pixels);
        EXPECT_EQ(image->size(), (Size { 10, 10 }));
    }
    device.scale = saved;
    ::unsetenv("TALLOWICK_RESOURCES");
    Image::clearCache();
}

TEST_F(UITest, ImageViewShowsThePlaceholderUntilItsPictureArrives)
{
    // Each fetch's completion is kept by URL instead of being run, so the test decides when a
    // reply comes and what it holds.
    std::map<std::string, std::function<void(std::optional<std::vector<unsigned char>>)>> pending;
    ImageLoader::shared().setFetcher([&](const std::string& url, ImageLoader::FetchDone done) { pending[url] = std::move(done); });
    auto placeholder = Image::fromData(png(10, 10));
    auto view = std::make_shared<ImageView>(Rect { 0, 0, 100, 100 });
    window->addSubview(view);

    view->setImageWithURL("http://127.0.0.1/a.png", placeholder);
    runUntilIdle();
    // The fetch is still pending, so the view shows the placeholder it was given.
    EXPECT_EQ(view->image(), placeholder);
    pending.at("http://127.0.0.1/a.png")(png(200, 100));
    runUntilIdle();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelWidth(), 200);

    // A later load supersedes one still under way; a failed one keeps the placeholder.
    view->setImageWithURL("http://127.0.0.1/b.png", placeholder);
    view->setImageWithURL("http://127.0.0.1/c.png", placeholder);
    pending.at("http://127.0.0.1/c.png")(std::nullopt);
    // The c load was started last and fails, so the view keeps the placeholder. The b reply
    // arrives later and must be dropped because it was superseded.
    pending.at("http://127.0.0.1/b.png")(png(30, 30));
    runUntilIdle();
    EXPECT_EQ(view->image(), placeholder);

    // Cached pictures come without a fetch, unless a refresh is asked for.
    int fetches = ImageLoader::shared().fetchCount();
    view->setImageWithURL("http://127.0.0.1/a.png", placeholder);
    runUntilIdle();
    EXPECT_EQ(ImageLoader::shared().fetchCount(), fetches);
    EXPECT_EQ(view->image()->pixelWidth(), 200);
    // The third argument asks for a fresh fetch even though a.png is cached. The count rises
    // without running the loop.
    view->setImageWithURL("http://127.0.0.1/a.png", nullptr, true);
    EXPECT_EQ(ImageLoader::shared().fetchCount(), fetches + 1);

    // A view that is gone takes nothing.
    std::weak_ptr<ImageView> weak = view;
    view->removeFromSuperview();
    view.reset();
    EXPECT_TRUE(weak.expired());
    // This runs the completion for the refresh started above, after its view has been destroyed.
    // It must touch nothing, and the test only has to finish.
    pending.at("http://127.0.0.1/a.png")(png(5, 5));
    runUntilIdle();
}

TEST_F(UITest, PicturesLoadOverHttpFromALoopbackServer)
{
    httplib::Server server;
    // Limiting keep-alive to one request lets stop() return promptly.
    server.set_keep_alive_max_count(1); // so that stopping does not wait on an idle connection
    auto bytes = png(64, 32);
    server.Get("/img/shareicon.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
    });
    // Binding to any free port on the loopback address avoids clashes between test runs.
    int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), so it runs on its own thread. That thread is joined
    // only after stop().
    std::thread thread([&] { server.listen_after_bind(); });
    auto view = std::make_shared<ImageView>(Rect { 0, 0, 64, 32 });
    window->addSubview(view);
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    view->setImageWithURL(base + "/img/shareicon.png");
    // The reply comes from a real socket, so the assertions rely on runUntilIdle handling it
    // before returning.
    runUntilIdle();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (Size { 64, 32 }));

    auto missing = std::make_shared<ImageView>(Rect { 0, 0, 64, 32 });
    window->addSubview(missing);
    missing->setImageWithURL(base + "/nothing.png", view->image());
    runUntilIdle();
    // The server answers 404 for any path it was not given, and the view keeps the placeholder.
    EXPECT_EQ(missing->image(), view->image()); // a 404 leaves the placeholder
    server.stop();
    thread.join();
}
