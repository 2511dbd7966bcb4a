/*
 * Tests UpdateChecker against a local HTTPS server, which serve configures with a Scenario before
 * each check. Each check starts on the message thread. The checker's result goes through a
 * recorder into a Deliveries object shared with the callback, and the test waits on that object's
 * condition variable for it. Table-driven suites cover how the document is parsed and validated,
 * the body-size limit under each framing, redirects, time-outs against silent servers, and
 * stopping by cancelAndWait or destruction. Each stop must leave nothing posted and let a later
 * check run.
 */
#include "LocalUpdateServer.h"
#include "MessageThread.h"
#include "editor/UpdateChecker.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* installedVersion = "1.2.1";

// Each kind of failure maps through textOf to one exact error text. The none case maps to an empty
// text, so a successful result must carry an empty error.
enum class Failure
{
    none,
    connection,
    response,
    json,
    data
};

// These texts are compared exactly with the checker's error, so any change to a message on either
// side must be made on both.
juce::String textOf (Failure failure)
{
    switch (failure)
    {
        case Failure::none:
            return {};
        case Failure::connection:
            return juce::String::fromUTF8 ("Não foi possível verificar atualizações. Confira sua conexão e tente novamente.");
        case Failure::response:
            return juce::String::fromUTF8 ("O servidor retornou uma resposta inválida.");
        case Failure::json:
            return juce::String::fromUTF8 ("O servidor retornou um JSON inválido.");
        case Failure::data:
            return juce::String::fromUTF8 ("O servidor retornou dados de atualização inválidos.");
    }
    return {};
}

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// How long the function took on the message thread.
double secondsOnMessageThread (const std::function<void()>& function)
{
    // The duration is taken around function alone, inside the message-thread call, so time spent
    // getting onto that thread is not counted.
    double seconds = 0;
    onMessageThread (
        [&]
        {
            const auto start = Clock::now();
            function();
            seconds = secondsSince (start);
        });
    return seconds;
}

// The results handed to the message thread. Shared with the callbacks, so a late one never writes into a finished test.
struct Deliveries
{
    // Guards both results and offTheMessageThread, which the checker's callback writes from
    // wherever it runs.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<UpdateChecker::Result> results;
    // Counts results delivered off the message thread; check expects it to stay 0.
    int offTheMessageThread = 0;

    // The callback holds its own shared_ptr to this object, so a result that comes late still has
    // a live object to write into after the fixture is gone. It counts and stores the result under
    // the lock, then wakes any waiter.
    std::function<void (UpdateChecker::Result)> recorder (const std::shared_ptr<Deliveries>& self)
    {
        return [self] (UpdateChecker::Result result)
        {
            const std::lock_guard guard (self->lock);
            if (!juce::MessageManager::existsAndIsCurrentThread())
                ++self->offTheMessageThread;
            self->results.push_back (std::move (result));
            self->arrived.notify_all();
        };
    }

    // The predicate covers both spurious wake-ups and results that arrived before the wait began.
    // The method returns false if count is not reached within the limit.
    bool waitForResults (size_t count, std::chrono::seconds limit)
    {
        std::unique_lock guard (lock);
        return arrived.wait_for (guard, limit, [&] { return results.size() >= count; });
    }

    size_t count()
    {
        const std::lock_guard guard (lock);
        return results.size();
    }
};

// The valid document with the given text in place of the closing brace's padding, so the body has `size` bytes.
juce::String paddedDocument (size_t size)
{
    const juce::String start = R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"https://veyrant.test/download",)"
                               R"("releaseNotes":"")";
    // The 1 is for the closing brace, so 65536 gives a body of exactly 65536 bytes and 65537 gives
    // one byte more. size must be larger than start's byte count plus 1.
    const auto padding = size - start.getNumBytesAsUTF8() - 1;
    return start + juce::String::repeatedString (" ", static_cast<int> (padding)) + "}";
}

// The valid document with an extra key whose arrays make the document `depth` levels deep.
juce::String nestedDocument (int depth)
{
    // The object is the first level and each "[" adds one more. For example, depth 3 ends the
    // document with "extra":[[]]}. The tables accept 64 levels and reject 65.
    return R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"https://veyrant.test/download","extra":)" +
           juce::String::repeatedString ("[", depth - 1) + juce::String::repeatedString ("]", depth - 1) + "}";
}

// Each table row shows by its name in the test's output.
template<typename Row>
requires requires (const Row& row)
{
    row.name;
}
// GoogleTest calls PrintTo to show a parameter, so each row appears by its name rather than as raw
// bytes. The requires-clause limits this overload to types with a name member.
void PrintTo (const Row& row, std::ostream* out)
{
    *out << row.name;
}

constexpr const char* newerDocument =
    R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"https://veyrant.test/download","releaseNotes":""})";

class UpdateCheckAgainstServer : public testing::Test
{
protected:
    // Held by unique_ptr so that the destruction tests can reset it mid-check.
    std::unique_ptr<UpdateChecker> checker = std::make_unique<UpdateChecker>();
    std::shared_ptr<Deliveries> deliveries = std::make_shared<Deliveries>();

    // Returns false when start refuses, as the second of two quick starts does.
    bool startOnMessageThread (const juce::String& version = installedVersion)
    {
        bool started = false;
        onMessageThread ([&] { started = checker->start (version, deliveries->recorder (deliveries)); });
        return started;
    }

    // One whole check as the editor makes it: the single result posted to the message thread.
    UpdateChecker::Result check (const juce::String& version = installedVersion)
    {
        // Counting first means a result from an earlier check cannot satisfy the wait. The
        // failures are thrown, not asserted, because GoogleTest's ASSERT macros cannot be used in
        // a function that returns a value.
        const auto before = deliveries->count();
        if (!startOnMessageThread (version))
            throw std::runtime_error ("the check did not start");
        if (!deliveries->waitForResults (before + 1, 30s))
            throw std::runtime_error ("no result within 30 s");

        const std::lock_guard guard (deliveries->lock);
        // Every result so far must have been delivered on the message thread.
        EXPECT_EQ (0, deliveries->offTheMessageThread);
        return deliveries->results.back();
    }

    // Polls for at most 5 s and does not fail on its own. Tests call it so that the next start
    // finds no thread still running.
    void waitForThreadToEnd()
    {
        const auto start = Clock::now();
        while (checker->isThreadRunning() && secondsSince (start) < 5)
            std::this_thread::sleep_for (10ms);
    }

    // Gives the server up to 5 s to log count requests, then fails the test if the count differs.
    void waitForRequests (int count)
    {
        const auto start = Clock::now();
        while (requestsSeen().size() < count && secondsSince (start) < 5)
            std::this_thread::sleep_for (20ms);
        ASSERT_EQ (count, requestsSeen().size());
    }

    // Nothing may arrive after a stop, not even what was late on its way.
    void expectNothingPosted()
    {
        // The pause gives any late post time to be queued, and draining the message thread then
        // delivers it. A count of 0 afterwards means nothing was posted at all.
        std::this_thread::sleep_for (500ms);
        drainMessageThread();
        EXPECT_EQ (0u, deliveries->count());
    }
};

// A table's rows, each a test of its own against the server.
template<typename Row> class RowsAgainstServer : public UpdateCheckAgainstServer, public testing::WithParamInterface<Row>
{
};

// Names each row's test after the row.
struct RowName
{
    // Each test is named after its row, so row names must be unique and usable in a test name.
    template<typename Row> std::string operator() (const testing::TestParamInfo<Row>& info) const { return info.param.name; }
};

// The defaults describe a failed result with every field empty. Rows set only the fields that
// their scenario fills.
struct Expected
{
    bool ok = false;
    bool updateAvailable = false;
    juce::String latestVersion = {};
    juce::String downloadUrl = {};
    juce::String releaseNotes = {};
    Failure failure = Failure::none;
};

struct OutcomeCase
{
    const char* name;
    Scenario scenario;
    Expected expected;
};

using UpdateCheckOutcome = RowsAgainstServer<OutcomeCase>;

// currentVersion always echoes the installed version. Fields that could still be read are expected
// even when the result fails, as the rows for failed data show.
TEST_P (UpdateCheckOutcome, GivesTheResultOfItsRow)
{
    const auto& row = GetParam();
    serve (row.scenario);

    const auto result = check();

    EXPECT_EQ (row.expected.ok, result.ok);
    EXPECT_EQ (row.expected.updateAvailable, result.updateAvailable);
    EXPECT_EQ (installedVersion, result.currentVersion);
    EXPECT_EQ (row.expected.latestVersion, result.latestVersion);
    EXPECT_EQ (row.expected.downloadUrl, result.downloadUrl);
    EXPECT_EQ (row.expected.releaseNotes, result.releaseNotes);
    EXPECT_EQ (textOf (row.expected.failure), result.error);
}

// More brackets than a document may nest, which count for nothing inside a string.
const auto bracketsBeyondTheLimit = juce::String::repeatedString ("[{", 40);

// A successful check that finds 1.3.0 and has no release notes.
const Expected newer{true, true, "1.3.0", "https://veyrant.test/download"};
const Expected upToDate{true, false, "1.2.1", "https://veyrant.test/download"};
// The designated initialiser sets only the failure and leaves every other field at its failed
// default.
const Expected connectionFailed{.failure = Failure::connection};
const Expected tooLarge{.failure = Failure::response};
const Expected notAnObject{.failure = Failure::json};

const OutcomeCase outcomeCases[] = {
    {"NewerVersionWithoutNotes", {.body = newerDocument}, newer},
    {"NewerVersionWithNotesAndPaddedValues",
     {.body =
          juce::String::fromUTF8 (R"({"product":"morvane-pro","latestVersion":" 1.3.0 ","downloadUrl":"  https://veyrant.test/download )"
                                  R"(","releaseNotes":"\n  Correções de áudio e ação.\n\nMais estável. \n"})")},
     {true, true, "1.3.0", "https://veyrant.test/download", juce::String::fromUTF8 ("Correções de áudio e ação.\n\nMais estável.")}},
    {"NotesMissingAndOtherKeysIgnored",
     {.body = R"({"latestVersion":"1.3.0","extra":[1,2],"product":"morvane-pro","downloadUrl":"https://veyrant.test/download"})"},
     newer},
    {"VersionAsANumber",
     {.body = R"({"product":"morvane-pro","latestVersion":1.3,"downloadUrl":"https://veyrant.test/download"})"},
     {true, true, "1.3", "https://veyrant.test/download"}},
    {"SameVersion",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.2.1","downloadUrl":"https://veyrant.test/download"})"},
     upToDate},
    {"SameVersionWithAFourthPart",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.2.1.0","downloadUrl":"https://veyrant.test/download"})"},
     {true, false, "1.2.1.0", "https://veyrant.test/download"}},
    {"OlderVersion",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.2.0","downloadUrl":"https://veyrant.test/download"})"},
     {true, false, "1.2.0", "https://veyrant.test/download"}},
    {"DownloadAddressWithCapitalScheme",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"HTTPS://VEYRANT.TEST/DOWNLOAD"})"},
     {true, true, "1.3.0", "HTTPS://VEYRANT.TEST/DOWNLOAD"}},
    {"DocumentInUtf16", {.body = newerDocument, .encoding = "utf-16"}, newer},
    {"ProductWithLeadingSpace",
     {.body = R"({"product":" morvane-pro","latestVersion":"1.3.0","downloadUrl":"https://veyrant.test/download"})"},
     {false, false, "1.3.0", "https://veyrant.test/download", "", Failure::data}},
    {"ProductInOtherCase",
     {.body = R"({"product":"Morvane-Pro","latestVersion":"1.3.0","downloadUrl":"https://veyrant.test/download"})"},
     {false, false, "1.3.0", "https://veyrant.test/download", "", Failure::data}},
    {"ProductMissing",
     {.body = R"({"latestVersion":"1.3.0","downloadUrl":"https://veyrant.test/download","releaseNotes":"x"})"},
     {false, false, "1.3.0", "https://veyrant.test/download", "x", Failure::data}},
    {"BlankVersion",
     {.body = R"({"product":"morvane-pro","latestVersion":"  ","downloadUrl":"https://veyrant.test/download"})"},
     {false, false, "", "https://veyrant.test/download", "", Failure::data}},
    {"PlainHttpDownloadAddress",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"http://veyrant.test/download"})"},
     {false, false, "1.3.0", "http://veyrant.test/download", "", Failure::data}},
    {"DownloadAddressWithoutScheme",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"veyrant.test/download"})"},
     {false, false, "1.3.0", "veyrant.test/download", "", Failure::data}},
    {"DownloadAddressOfHttpsWithoutSlashes",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"https:veyrant.test"})"},
     {false, false, "1.3.0", "https:veyrant.test", "", Failure::data}},
    {"EmptyArray", {.body = "[]"}, notAnObject},
    {"PlainText", {.body = "a new version is out"}, notAnObject},
    {"EmptyBody", {.body = ""}, notAnObject},
    {"CutObject", {.body = R"({"product":"morvane-pro","latestVersion":"1.3.0")"}, notAnObject},
    {"NestedTooDeeplyForAStack", {.body = juce::String::repeatedString ("[", 65536)}, notAnObject},
    {"NestedAsDeepAsAllowed", {.body = nestedDocument (64)}, newer},
    {"NestedOneLevelTooDeep", {.body = nestedDocument (65)}, notAnObject},
    {"BracketsAndQuotesInsideStrings",
     {.body = R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":"https://veyrant.test/download",)"
              R"("releaseNotes":"it's [\"{)" +
              bracketsBeyondTheLimit + R"("})"},
     {true, true, "1.3.0", "https://veyrant.test/download", "it's [\"{" + bracketsBeyondTheLimit}},
    {"NotFound", {.status = 404, .body = newerDocument}, connectionFailed},
    {"ServerError", {.status = 500, .body = newerDocument}, connectionFailed},
    {"CertificateNotTrusted", {.body = newerDocument, .handshake = "untrusted"}, connectionFailed},
    {"LargestBodyDeclared", {.body = paddedDocument (65536)}, newer},
    {"LargestBodyChunked", {.body = paddedDocument (65536), .framing = "chunked"}, newer},
    {"LargestBodyEndedByClosing", {.body = paddedDocument (65536), .framing = "close"}, newer},
    {"OneByteTooManyDeclared", {.body = paddedDocument (65537)}, tooLarge},
    {"OneByteTooManyChunked", {.body = paddedDocument (65537), .framing = "chunked"}, tooLarge},
    {"OneByteTooManyEndedByClosing", {.body = paddedDocument (65537), .framing = "close"}, tooLarge},
    {"FarTooLargeEndedByClosing", {.body = paddedDocument (1 << 20), .framing = "close"}, tooLarge},
};

INSTANTIATE_TEST_SUITE_P (Rows, UpdateCheckOutcome, testing::ValuesIn (outcomeCases), RowName());

struct RedirectCase
{
    const char* name;
    Scenario scenario;
    /** Whether the check reaches the document; otherwise it ends with the connection message. */
    bool followed;
    /** The paths asked for, in order; all over https. */
    juce::StringArray paths;
};

using UpdateCheckRedirected = RowsAgainstServer<RedirectCase>;

// A redirect that is followed ends with the newer document, so ok and updateAvailable both equal
// followed. Every request the server logged must have used https and carried the same Accept and
// User-Agent headers. The paths must match the row's, in order.
TEST_P (UpdateCheckRedirected, FollowsOnlyHttpsTargetsForAtMostThreeHops)
{
    const auto& row = GetParam();
    serve (row.scenario);

    const auto result = check();

    EXPECT_EQ (row.followed, result.ok);
    EXPECT_EQ (row.followed, result.updateAvailable);
    EXPECT_EQ (textOf (row.followed ? Failure::none : Failure::connection), result.error);
    juce::StringArray paths;
    for (const auto& request : requestsSeen())
    {
        // A plain-HTTP connection shows here even when nothing was sent over it.
        EXPECT_EQ (juce::String ("https"), request["scheme"].toString());
        EXPECT_EQ (juce::String ("application/json"), headerValues (request, "Accept").joinIntoString (" | "));
        EXPECT_EQ ("Morvane-Pro/" + juce::String (installedVersion), headerValues (request, "User-Agent").joinIntoString (" | "));
        paths.add (request["path"].toString());
    }
    EXPECT_EQ (row.paths.joinIntoString (" "), paths.joinIntoString (" "));
}

// The first request plus three hops, each redirect adding the next hop number to the query.
const juce::StringArray threeHops{"/morvane-pro.json", "/morvane-pro.json?hop=1", "/morvane-pro.json?hop=2", "/morvane-pro.json?hop=3"};

// Four redirects produce the same four paths as three, because the fourth redirect is not
// followed. Relative locations resolve against the current path. From /morvane-pro.json,
// "releases/v2/…" gives /releases/v2/…; then "../" gives /releases/…; then "?hop=" keeps that
// path. Plain HTTP, FTP and an empty location each end the chain at the request before them.
const RedirectCase redirectCases[] = {
    {"ThreeRedirectsFollowed", {.body = newerDocument, .redirects = 3}, true, threeHops},
    {"FourRedirectsRefused", {.body = newerDocument, .redirects = 4}, false, threeHops},
    {"ThreeAbsoluteAddresses",
     {.body = newerDocument, .redirects = 3, .locations = {"https://localhost:{port}/morvane-pro.json?hop={next}"}},
     true,
     threeHops},
    {"OneRelativePath",
     {.body = newerDocument, .redirects = 1, .locations = {"morvane-pro.json?hop={next}"}},
     true,
     {"/morvane-pro.json", "/morvane-pro.json?hop=1"}},
    {"ThreeRelativePaths",
     {.body = newerDocument,
      .redirects = 3,
      .locations = {"releases/v2/morvane-pro.json?hop={next}", "../morvane-pro.json?hop={next}", "?hop={next}"}},
     true,
     {"/morvane-pro.json", "/releases/v2/morvane-pro.json?hop=1", "/releases/morvane-pro.json?hop=2", "/releases/morvane-pro.json?hop=3"}},
    {"ToPlainHttp",
     {.body = newerDocument, .redirects = 1, .locations = {"http://127.0.0.1:{plainPort}/morvane-pro.json?hop={next}"}},
     false,
     {"/morvane-pro.json"}},
    {"ToPlainHttpAfterTwoHttpsHops",
     {.body = newerDocument,
      .redirects = 3,
      .locations = {"/morvane-pro.json?hop={next}", "https://localhost:{port}/morvane-pro.json?hop={next}",
                    "http://localhost:{plainPort}/morvane-pro.json?hop={next}"}},
     false,
     {"/morvane-pro.json", "/morvane-pro.json?hop=1", "/morvane-pro.json?hop=2"}},
    {"ToFtp",
     {.body = newerDocument, .redirects = 1, .locations = {"ftp://127.0.0.1:{plainPort}/morvane-pro.json"}},
     false,
     {"/morvane-pro.json"}},
    {"WithoutALocation", {.body = newerDocument, .redirects = 1, .locations = {""}}, false, {"/morvane-pro.json"}},
};

INSTANTIATE_TEST_SUITE_P (Rows, UpdateCheckRedirected, testing::ValuesIn (redirectCases), RowName());

struct SilenceCase
{
    const char* name;
    Scenario scenario;
    /** Seconds by which the check must have ended. */
    double longest;
};

using UpdateCheckOfSilentServer = RowsAgainstServer<SilenceCase>;

// The time-out is 5000 ms, and a silent server must not be given up on sooner. The framework (curl underneath)
// ends a silent handshake at the time-out and a silent answer by its low-speed rule: under 100 bytes a second
// for 5 s, sampled once a second and averaged over its last seconds, so bytes that came before the silence
// put the end off by up to that average's span.
TEST_P (UpdateCheckOfSilentServer, EndsWithTheConnectionMessageAfterTheTimeOut)
{
    serve (GetParam().scenario);

    const auto start = Clock::now();
    const auto result = check();
    const auto elapsed = secondsSince (start);

    EXPECT_FALSE (result.ok);
    EXPECT_EQ (textOf (Failure::connection), result.error);
    // 4.5 s leaves some slack below the 5000 ms time-out; the row's longest value bounds the check
    // from above.
    EXPECT_GE (elapsed, 4.5);
    EXPECT_LE (elapsed, GetParam().longest);
    std::cout << "check ended after " << elapsed << " s\n";
}

// The limits grow with the bytes sent before the silence. After 60000 bytes, averaging over the
// last seconds can put the end off to 12.5 s.
const SilenceCase silenceCases[] = {
    {"NoTlsHandshake", {.body = newerDocument, .handshake = "none"}, 6.5},
    {"NoAnswerToTheRequest", {.body = newerDocument, .delay = 20}, 7.5},
    {"SilentInTheMiddleOfTheBody", {.body = newerDocument, .stallAfter = 40}, 8.5},
    {"SilentInTheMiddleOfAChunkedBody", {.body = newerDocument, .framing = "chunked", .stallAfter = 40}, 8.5},
    {"SilentAfterMostOfTheBody", {.body = paddedDocument (65536), .stallAfter = 60000}, 12.5},
};

INSTANTIATE_TEST_SUITE_P (Rows, UpdateCheckOfSilentServer, testing::ValuesIn (silenceCases), RowName());

TEST_F (UpdateCheckAgainstServer, SendsOneGetOfTheDocumentWithTheAcceptAndUserAgentHeaders)
{
    // The pre-release suffix shows that the User-Agent carries the version passed to start as it
    // stands.
    for (const char* version : {installedVersion, "2.0.0-rc1"})
    {
        SCOPED_TRACE (version);
        serve ({.body = newerDocument});
        check (version);

        const auto requests = requestsSeen();
        ASSERT_EQ (1, requests.size());
        EXPECT_EQ ("GET", requests[0]["method"].toString());
        EXPECT_EQ ("/morvane-pro.json", requests[0]["path"].toString());
        EXPECT_EQ (juce::StringArray ("application/json"), headerValues (requests[0], "Accept"));
        EXPECT_EQ (juce::StringArray ("Morvane-Pro/" + juce::String (version)), headerValues (requests[0], "User-Agent"));
        // A GET with no body, so no Content-Length header.
        EXPECT_TRUE (headerValues (requests[0], "Content-Length").isEmpty());
        // Lets the thread end so that the next start in the loop is not refused.
        waitForThreadToEnd();
    }
}

TEST_F (UpdateCheckAgainstServer, TwoQuickStartsRunOneCheck)
{
    // The delay holds the server's answer so that the first check is still running when the second
    // start comes.
    serve ({.body = newerDocument, .delay = 1});

    bool first = false;
    bool second = false;
    onMessageThread (
        [&]
        {
            first = checker->start (installedVersion, deliveries->recorder (deliveries));
            // Refused while the first check is under way. Only the first check's request reaches
            // the server, and only its result is delivered.
            second = checker->start (installedVersion, deliveries->recorder (deliveries));
        });
    EXPECT_TRUE (first);
    EXPECT_FALSE (second);
    EXPECT_TRUE (checker->isThreadRunning());

    ASSERT_TRUE (deliveries->waitForResults (1, 30s));
    waitForThreadToEnd();
    drainMessageThread();
    const std::lock_guard guard (deliveries->lock);
    ASSERT_EQ (1u, deliveries->results.size());
    EXPECT_TRUE (deliveries->results[0].updateAvailable);
    EXPECT_EQ (1, requestsSeen().size());
}

TEST_F (UpdateCheckAgainstServer, ChecksAgainOnceAResultIsPosted)
{
    // A 404 gives the connection message. After its result and the thread's end, a new start must
    // run a full check.
    serve ({.status = 404});
    EXPECT_EQ (textOf (Failure::connection), check().error);
    waitForThreadToEnd();

    serve ({.body = newerDocument});
    EXPECT_TRUE (check().updateAvailable);
}

struct StopCase
{
    const char* name;
    Scenario scenario;
    /** Whether the stop waits until the server has the last request; otherwise it comes after the pause. */
    bool afterTheRequest;
    std::chrono::milliseconds pause;
};

class UpdateCheckStopped : public RowsAgainstServer<StopCase>
{
protected:
    // For rows that stop after the request, the stop waits until the server has logged the first
    // request plus one per redirect. It then pauses for the row's time before stopping.
    void startAndWaitForTheStopPoint()
    {
        serve (GetParam().scenario);
        ASSERT_TRUE (startOnMessageThread());
        if (GetParam().afterTheRequest)
            waitForRequests (GetParam().scenario.redirects + 1);
        std::this_thread::sleep_for (GetParam().pause);
    }
};

TEST_P (UpdateCheckStopped, CancelAndWaitReturnsSoonAndNothingIsPosted)
{
    startAndWaitForTheStopPoint();

    // Timed on the message thread, where the editor would call it. It must return well before a
    // silent server's time-out would end the check.
    const auto elapsed = secondsOnMessageThread ([&] { checker->cancelAndWait(); });

    EXPECT_LT (elapsed, 6.0);
    EXPECT_FALSE (checker->isThreadRunning());
    expectNothingPosted();
    std::cout << "cancelAndWait returned after " << elapsed << " s\n";
}

TEST_P (UpdateCheckStopped, DestroyingTheCheckerReturnsSoonAndNothingIsPosted)
{
    startAndWaitForTheStopPoint();

    // Destroying the checker must stop it as quickly as cancelAndWait, and nothing may be posted
    // afterwards.
    const auto elapsed = secondsOnMessageThread ([&] { checker.reset(); });

    EXPECT_LT (elapsed, 6.0);
    expectNothingPosted();
}

TEST_P (UpdateCheckStopped, ChecksAgainAfterTheStop)
{
    startAndWaitForTheStopPoint();
    // After a stop, the same checker must accept a new start and complete a normal check.
    onMessageThread ([&] { checker->cancelAndWait(); });

    serve ({.body = newerDocument});
    const auto result = check();
    EXPECT_TRUE (result.ok);
    EXPECT_TRUE (result.updateAvailable);
}

// Stop points: before any request, while the server never answers the TLS handshake, while the
// server withholds its answer, after part of the body has arrived, and while the server is silent
// after one redirect.
const StopCase stopCases[] = {
    {"RightAfterTheStart", {.body = newerDocument, .delay = 20}, false, 0ms},
    {"DuringTheTlsHandshake", {.body = newerDocument, .handshake = "none"}, false, 500ms},
    {"WhileTheServerIsSilent", {.body = newerDocument, .delay = 20}, true, 300ms},
    {"WhileTheBodyIsRead", {.body = newerDocument, .stallAfter = 40}, true, 300ms},
    {"WhileTheServerIsSilentAfterARedirect", {.body = newerDocument, .redirects = 1, .delay = 20}, true, 300ms},
};

INSTANTIATE_TEST_SUITE_P (Rows, UpdateCheckStopped, testing::ValuesIn (stopCases), RowName());

TEST_F (UpdateCheckAgainstServer, CancelAndWaitWhenIdleDoesNothing)
{
    // With no check running, the call must return at once and leave no thread behind.
    EXPECT_LT (secondsOnMessageThread ([&] { checker->cancelAndWait(); }), 1.0);
    EXPECT_FALSE (checker->isThreadRunning());
}

TEST_F (UpdateCheckAgainstServer, RunsOnAThreadOfItsOwnName)
{
    EXPECT_EQ ("Morvane Pro Update Checker", checker->getThreadName());
}

} // namespace
