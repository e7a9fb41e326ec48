/*
 * Registers a gtest environment that observes every HtmlDocument parse of the test program. SetUp
 * installs the observer and TearDown removes it. Each parsed page's outline is compared with the
 * depth-limited outline of gumbo's own parse of the same bytes. A difference adds a non-fatal
 * failure to the test under way.
 */
#include "tests/support/GumboTreeCheck.h"

#include "tests/support/GumboReference.h"
#include "tests/support/HtmlOutline.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace testing_support {

namespace {

// How much of the page and of each tree a failure shows.
constexpr std::size_t pageShown = 120;
constexpr std::size_t contextShown = 60;

bool continuesACharacter(std::string_view text, std::size_t at)
{
    // A UTF-8 continuation byte has 10 as its top two bits. A position past the end counts as
    // none.
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// A piece of a text on one line, whole characters, the control characters escaped.
std::string shown(std::string_view text, std::size_t from, std::size_t length)
{
    from = std::min(from, text.size());
    std::size_t to = std::min(text.size(), from + length);
    // The window widens outward to whole characters, so a piece that starts inside a three-byte
    // character moves back to that character's first byte and may run a few bytes over `length`.
    while (continuesACharacter(text, from))
        --from;
    while (continuesACharacter(text, to))
        ++to;
    std::string out = from > 0 ? "…" : "";
    for (char c : text.substr(from, to - from)) {
        // Bytes below 0x20, such as a newline, become \x0a so that the failure stays on one line.
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    if (to < text.size())
        out += "…";
    return out;
}

void held(std::string_view page, const std::optional<platform::HtmlDocument>& result)
{
    // An empty result means the parse gave no document, so there is nothing to compare.
    if (!result)
        return;
    std::string difference = GumboTreeCheck::difference(page, *result);
    if (!difference.empty())
        ADD_FAILURE() << "A page was parsed unlike gumbo at its defaults.\n  page (" << page.size() << " bytes): " << shown(page, 0, pageShown) << "\n"
                      << difference;
}

// Handed to the test framework, which runs it around the whole program.
[[maybe_unused]] ::testing::Environment* const g_check = ::testing::AddGlobalTestEnvironment(new GumboTreeCheck);

}

void GumboTreeCheck::SetUp() { platform::HtmlDocument::observeParses(&held); }

void GumboTreeCheck::TearDown() { platform::HtmlDocument::observeParses(nullptr); }

std::string GumboTreeCheck::difference(std::string_view page, const platform::HtmlDocument& document)
{
    std::string kept = HtmlOutline::of(document);
    std::string reference = GumboReference::of(std::string(page)).kept;
    if (kept == reference)
        return {};
    // mismatch gives the first differing position. When one outline is a prefix of the other, that
    // position is the shorter outline's length.
    auto parted = std::mismatch(kept.begin(), kept.end(), reference.begin(), reference.end());
    // Where they part, with what comes before it, the same in both.
    std::size_t at = static_cast<std::size_t>(parted.first - kept.begin());
    // This keeps up to 30 characters before the parting point: at 100 the window starts at 70, and
    // at 10 it starts at 0. Both outlines use the same start, and they match up to the parting
    // point.
    std::size_t from = at - std::min(at, contextShown / 2);
    return "  the trees part at character " + std::to_string(at) + " of their outlines:\n    kept:  " + shown(kept, from, contextShown)
        + "\n    gumbo: " + shown(reference, from, contextShown);
}

}
