#include "tools/make-images/pictures/DialFace.h"

#include "platform/render/Renderer.h"
#include "rewards/DialView.h"
#include "tests/ui/UITest.h"

#include <cmath>
#include <numbers>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The server's result index, the prize the win card then shows, and the pointer's turn
// for it, in degrees clockwise.
const struct {
    int index;
    const char* prize;
    int degrees;
} prizeTable[] = {
    { 0, "0.05", 40 }, { 1, "0.1", 286 }, { 2, "0.3", 322 }, { 3, "0.5", 250 }, { 4, "1", 0 },
    { 5, "2", 130 }, { 6, "3", 176 }, { 7, "5", 216 }, { 8, "10", 86 },
};

// Where the drawn pointer's tip is, as seen on screen: of the pixels the pointer
// changes, the one farthest from the wheel's centre. Degrees clockwise from up.
double tipDegrees(Window& window, DialView& wheel, double scale)
{
    Renderer renderer(window.bounds().size, scale);
    renderer.render(window);
    std::vector<std::uint32_t> withPointer(renderer.pixels(), renderer.pixels() + renderer.stride() / 4 * renderer.pixelHeight());
    wheel.image2()->setHidden(true);
    renderer.render(window);
    wheel.image2()->setHidden(false);

    Rect frame = wheel.frame();
    double cx = frame.midX() * scale, cy = frame.midY() * scale;
    int rowLength = renderer.stride() / 4;
    double farthest = -1, angle = 0;
    for (int y = static_cast<int>(frame.minY() * scale); y < static_cast<int>(frame.maxY() * scale); ++y)
        for (int x = static_cast<int>(frame.minX() * scale); x < static_cast<int>(frame.maxX() * scale); ++x) {
            std::uint32_t a = withPointer[y * rowLength + x], b = renderer.pixels()[y * rowLength + x];
            int difference = 0;
            for (int shift : { 0, 8, 16 })
                difference = std::max(difference, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
            if (difference < 60)
                continue;
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (double distance = std::hypot(dx, dy); distance > farthest) {
                farthest = distance;
                angle = std::atan2(dx, -dy) * 180 / std::numbers::pi;
            }
        }
    return angle < 0 ? angle + 360 : angle;
}

double apart(double a, double b)
{
    double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

}

using Wheel = UITest;

// For each result the server may send, the wheel spins its drawn pointer to rest over
// the sector whose text is the prize the win card then shows, on both wheel sizes.
TEST_F(Wheel, ThePointerRestsOnTheSectorOfTheServersPrize)
{
    for (Rect frame : { Rect { 40.5, 124, 239, 239 }, Rect { 60, 110, 200, 200 } }) {
        for (const auto& row : prizeTable) {
            SCOPED_TRACE(std::string("result ") + std::to_string(row.index) + " on a wheel of " + std::to_string(frame.width()));
            auto wheel = std::make_shared<DialView>(frame);
            std::string won;
            wheel->setFinished([&won](const std::string& prize) { won = prize; });
            window->addSubview(wheel);
            wheel->beginAnimationWithResultString(std::to_string(row.index));
            advance(2100ms);
            runUntilIdle();
            ASSERT_EQ(won, row.prize);

            double tip = tipDegrees(*window, *wheel, 2);
            EXPECT_LT(apart(tip, row.degrees), 3) << "the pointer's tip is at " << tip << " degrees";
            const auto& sector = pictures::DialFace::sectorAt(tip);
            EXPECT_EQ(sector.prize, row.prize) << "the tip is over the sector of " << sector.prize;
            // Well inside it, not on a border.
            EXPECT_GT(std::min(apart(tip, sector.from), apart(tip, sector.to)), 10);
            wheel->removeFromSuperview();
        }
    }
}

// The dial's sectors go round once without gap or overlap, and each prize's sector is
// centred on the turn the wheel makes for it.
TEST(WheelFace, SectorsAreCentredOnThePrizesTurns)
{
    const auto& sectors = pictures::DialFace::sectors();
    ASSERT_EQ(sectors.size(), std::size(prizeTable));
    double covered = 0;
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        covered += sectors[i].to - sectors[i].from;
        EXPECT_DOUBLE_EQ(std::fmod(sectors[i].to + 360, 360), std::fmod(sectors[(i + 1) % sectors.size()].from + 360, 360));
    }
    EXPECT_DOUBLE_EQ(covered, 360);
    for (const auto& row : prizeTable) {
        const auto& sector = pictures::DialFace::sectorAt(row.degrees);
        EXPECT_EQ(sector.prize, row.prize);
        EXPECT_DOUBLE_EQ(std::fmod(sector.centre + 360, 360), row.degrees);
    }
}
