/*
 * Table-driven test of resolveAddress, which resolves a reference against a base address and
 * returns the full address it names. The rows are grouped by the form the reference takes, and
 * each is checked on its own.
 */
#include "editor/WebAddress.h"

#include <gtest/gtest.h>

namespace
{

// One row: the base address, the reference read against it, and the address expected back.
struct Resolution
{
    const char* base;
    const char* reference;
    const char* expected;
};

constexpr const char* document = "https://updates.veyrant.test/morvane/morvane-pro.json?hop=1";

// Dot segments are removed even in absolute references, and ".." never climbs above the root, so
// three levels up from one folder still ends at the host root. "a/b:c" is read as a path because
// its colon comes after a slash. A base with no path gets a slash before a relative name. An empty
// reference or a fragment alone gives back the base. Fragments are dropped from both the base and
// the reference.
const Resolution resolutions[] = {
    // Absolute: taken as they are, whatever their scheme.
    {document, "https://mirror.veyrant.test/morvane-pro.json?hop=2", "https://mirror.veyrant.test/morvane-pro.json?hop=2"},
    {document, "HTTPS://Mirror.Veyrant.test:8443/x.json", "HTTPS://Mirror.Veyrant.test:8443/x.json"},
    {document, "http://127.0.0.1:8080/morvane-pro.json", "http://127.0.0.1:8080/morvane-pro.json"},
    {document, "ftp://127.0.0.1/morvane-pro.json", "ftp://127.0.0.1/morvane-pro.json"},
    {document, "https://mirror.veyrant.test/a/./b/../c.json", "https://mirror.veyrant.test/a/c.json"},
    {document, "mailto:updates@veyrant.test", "mailto:updates@veyrant.test"},
    // Scheme-relative: the current scheme.
    {document, "//mirror.veyrant.test/x.json", "https://mirror.veyrant.test/x.json"},
    {"http://updates.veyrant.test/a", "//mirror.veyrant.test", "http://mirror.veyrant.test"},
    // Absolute path: the current host and port, the reference's own query or none.
    {document, "/morvane-pro.json?hop=2", "https://updates.veyrant.test/morvane-pro.json?hop=2"},
    {document, "/other.json", "https://updates.veyrant.test/other.json"},
    {"https://localhost:47443/morvane-pro.json", "/a?b=1?c", "https://localhost:47443/a?b=1?c"},
    {document, "/a/../../b/./c.json", "https://updates.veyrant.test/b/c.json"},
    // Relative path: read in the current folder.
    {document, "morvane-pro.json?hop=2", "https://updates.veyrant.test/morvane/morvane-pro.json?hop=2"},
    {document, "v2/x.json", "https://updates.veyrant.test/morvane/v2/x.json"},
    {document, "../releases/x.json", "https://updates.veyrant.test/releases/x.json"},
    {document, "../../../x.json", "https://updates.veyrant.test/x.json"},
    {document, "./", "https://updates.veyrant.test/morvane/"},
    {document, "..", "https://updates.veyrant.test/"},
    {document, "a/b:c", "https://updates.veyrant.test/morvane/a/b:c"},
    {"https://localhost:47443", "morvane-pro.json", "https://localhost:47443/morvane-pro.json"},
    {"https://updates.veyrant.test/morvane/", "x.json", "https://updates.veyrant.test/morvane/x.json"},
    // Query only, fragment only, nothing: the current path.
    {document, "?hop=2", "https://updates.veyrant.test/morvane/morvane-pro.json?hop=2"},
    {document, "#notes", document},
    {document, "", document},
    // A fragment never reaches the request.
    {document, "/x.json?a=1#part", "https://updates.veyrant.test/x.json?a=1"},
    {"https://updates.veyrant.test/a.json#top", "b.json", "https://updates.veyrant.test/b.json"},
};

TEST (ResolveAddress, GivesTheAddressEachReferenceNames)
{
    for (const auto& row : resolutions)
    {
        // The trace names the reference and its base, since every row shares a single assertion.
        SCOPED_TRACE (juce::String (row.reference) + " from " + row.base);
        EXPECT_EQ (juce::String (row.expected), resolveAddress (row.base, row.reference));
    }
}

} // namespace
