// Builds tag soup from the input (each byte picks a piece of markup from the constructs
// on which a model of HTML's tree building goes wrong, duplicated attributes among them)
// and holds the app's page parse against gumbo as its own users call it (default
// options, its own malloc and release):
//  - the kept tree is at most 512 elements deep;
//  - a page kept comes out exactly as gumbo builds it, the elements past 512 levels left
//    out and what they hold in their place;
//  - a run within the budget gives gumbo's own tree, and a run given a small budget
//    never holds more than it and ends cleanly (the sanitizers see the sweep).

#include "platform/ui/GumboArena.h"
#include "platform/ui/HtmlDocument.h"
#include "tests/support/GumboReference.h"
#include "tests/support/HtmlOutline.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace platform;
using testing_support::GumboReference;
using testing_support::HtmlOutline;

namespace {

const char* const pieces[] = {
    // select and what it ignores or lets out
    "<select>", "</select>", "<option>", "</option>", "<optgroup>", "</optgroup>", "<iframe>", "</iframe>", "<input>", "<keygen>",
    // template
    "<template>", "</template>", "<form>", "</form>",
    // svg and math with their HTML integration points
    "<svg>", "</svg>", "<math>", "</math>", "<foreignObject>", "</foreignObject>", "<desc>", "</desc>", "<title>", "</title>",
    "<annotation-xml encoding=\"text/html\">", "<annotation-xml>", "</annotation-xml>", "<mi>", "<mtext>", "<mglyph>", "<malignmark>",
    "<font color=red>", "<font>", "<br>", "</br>", "<g/>", "<path d='M0'/>",
    // raw text, CDATA and comments
    "<script>", "</script>", "<style>", "</style>", "<textarea>", "</textarea>", "<xmp>", "</xmp>", "<noscript>", "<noembed>",
    "</noembed>", "<![CDATA[", "]]>", "<!--", "-->", "--!>", "<!-->", "<!DOCTYPE html>", "<?x>",
    // formatting elements, with and without attributes
    "<b>", "</b>", "<b class=x>", "<i id=y>", "</i>", "<a href=#>", "</a>", "<nobr>", "</nobr>", "<em title='>'>", "<u>",
    // duplicated attributes, with and without values, and what follows them
    "<a hidden hidden href=/x id=l>", "<input disabled disabled name=q>", "<p a=1 a=2 b b c=3 c>", "<i x x x x y=1>", "<br c c/>",
    // elements that close by the next of their kind, or do not
    "<p>", "</p>", "<li>", "</li>", "<dd>", "<dt>", "<h1>", "<h3>", "</h3>", "<h6>",
    // plain blocks, scopes and tables
    "<div>", "</div>", "<span>", "</span>", "<object>", "</object>", "<applet>", "<marquee>", "<button>", "</button>",
    "<table>", "</table>", "<tr>", "<td>", "</td>", "<caption>", "<colgroup>", "<frameset>", "<body>", "</body>", "<html>", "</html>",
    // text and broken markup
    "字", "text ", " ", "<", ">", "</", "/>", "\"", "'", "=", "&amp;", "&", "\n",
};
constexpr std::size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
// Big enough to nest well past 512 levels, small enough that gumbo's square-law cases
// stay fast.
constexpr std::size_t maximumPage = 64 << 10;

// A byte below pieceCount is a piece; above it, a count for the next piece (up to 1020
// times) or a formatting element with an attribute of its own.
std::string tagSoup(const std::uint8_t* data, std::size_t size)
{
    std::string page;
    std::size_t times = 1;
    for (std::size_t i = 0; i < size && page.size() < maximumPage; ++i) {
        std::uint8_t byte = data[i];
        if (byte >= 0xF0) {
            times = (byte - 0xEF) * ((i + 1 < size ? data[++i] : 1) % 64 + 1);
            continue;
        }
        std::string piece = byte < pieceCount ? pieces[byte] : "<b a" + std::to_string(byte) + "=" + std::to_string(i) + ">";
        for (; times > 0 && page.size() < maximumPage; --times)
            page += piece;
        times = 1;
    }
    return page;
}

[[noreturn]] void fault(const char* what, const std::string& page)
{
    std::fprintf(stderr, "html_fuzz: %s\npage (%zu bytes): %.2000s\n", what, page.size(), page.c_str());
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string page = tagSoup(data, size);

    // No time in these budgets, so that each input gives the same result every run. The
    // bytes keep pages some 1 000 levels deep that leave their elements open (each
    // closed at the end is an error that copies the open elements), well past the 512
    // levels kept.
    GumboArena::Budget generous;
    generous.bytes = 16 << 20;
    generous.steps = 4'000'000;
    GumboArena run(generous);
    GumboOutput* budgeted = run.parse(page);

    GumboArena::Budget withCopy = generous;
    withCopy.bytes = 2 * generous.bytes;
    auto document = HtmlDocument::parse(page, withCopy);
    if (document && HtmlOutline::depth(*document) > HtmlDocument::maximumDepth)
        fault("the kept tree is deeper than the limit", page);
    if (budgeted && !document)
        fault("a page parsed within the budget failed with its copy", page);
    // gumbo alone only for the pages the app keeps: without a budget, others may take
    // gigabytes (each parse error copies the stack of open elements).
    GumboReference::Tree alone;
    if (budgeted || document)
        alone = GumboReference::of(page);
    if (budgeted && HtmlOutline::of(*budgeted) != alone.outline)
        fault("a run within the budget is not gumbo's own tree", page);
    if (document && HtmlOutline::of(*document) != alone.kept)
        fault("a page is not kept as gumbo builds it", page);

    // A small budget of its own: never more than it, and the run ends cleanly.
    GumboArena::Budget small;
    small.bytes = (size > 0 ? data[0] : 0) * 1024u + 512;
    small.steps = (size > 1 ? data[1] : 0) * 64u + 16;
    GumboArena bounded(small);
    GumboOutput* within = bounded.parse(page);
    if (bounded.peakBytes() > small.bytes)
        fault("a run held more than its budget", page);
    if (within && budgeted && HtmlOutline::of(*within) != alone.outline)
        fault("a run within a small budget differs from gumbo alone", page);
    (void)HtmlDocument::parse(page, small);
    return 0;
}
