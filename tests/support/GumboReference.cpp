#include "tests/support/GumboReference.h"

#include "platform/ui/HtmlDocument.h"
#include "tests/support/HtmlOutline.h"

#include <cstdio>
#include <cstdlib>
#include <gumbo.h>
#include <pthread.h>

namespace testing_support {

namespace {

// gumbo's release takes some 40 bytes of stack per level: room for 800 000 levels,
// far deeper than any page held against it. A larger stack costs each thread's start
// under AddressSanitizer, which clears the stack's shadow.
constexpr std::size_t referenceStack = 32u << 20;

struct Job {
    const std::string* page;
    GumboReference::Tree tree;
};

void* parseAlone(void* argument)
{
    auto* job = static_cast<Job*>(argument);
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, job->page->data(), job->page->size());
    job->tree.outline = HtmlOutline::of(*output);
    job->tree.kept = HtmlOutline::of(*output, platform::HtmlDocument::maximumDepth);
    job->tree.depth = HtmlOutline::depth(*output);
    job->tree.errors = output->errors.length;
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return nullptr;
}

}

GumboReference::Tree GumboReference::of(const std::string& page)
{
    Job job { &page, {} };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, referenceStack);
    pthread_t thread;
    int failed = pthread_create(&thread, &attributes, &parseAlone, &job);
    pthread_attr_destroy(&attributes);
    if (failed) {
        // Without its reference a comparison would pass on nothing.
        std::fprintf(stderr, "GumboReference: no thread for gumbo's parse (error %d)\n", failed);
        std::abort();
    }
    pthread_join(thread, nullptr);
    return job.tree;
}

}
