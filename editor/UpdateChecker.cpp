#include "editor/UpdateChecker.h"
#include "editor/WebAddress.h"

#include <juce_events/juce_events.h>

#include <memory>

// The server's address is a build setting: the shipped programs carry the configured one, the tests a local one.
#ifndef MORVANE_UPDATE_URL
#error "MORVANE_UPDATE_URL must name the update server"
#endif

namespace
{

constexpr int connectionTimeoutMs = 5000;
constexpr int redirectsFollowed = 3;
constexpr juce::int64 largestBody = 65536;
constexpr int readBlockSize = 4096;
constexpr int stopWaitMs = 6000;
// The framework's JSON reader recurses once per level and runs out of stack on a body of brackets; no update
// document nests anywhere near this deep.
constexpr int deepestNesting = 64;

juce::String connectionFailed()
{
    return juce::String::fromUTF8 ("Não foi possível verificar atualizações. Confira sua conexão e tente novamente.");
}

juce::String invalidResponse()
{
    return juce::String::fromUTF8 ("O servidor retornou uma resposta inválida.");
}

juce::String invalidJson()
{
    return juce::String::fromUTF8 ("O servidor retornou um JSON inválido.");
}

juce::String invalidUpdateData()
{
    return juce::String::fromUTF8 ("O servidor retornou dados de atualização inválidos.");
}

juce::String documentAddress()
{
    return juce::URL (MORVANE_UPDATE_URL).getChildURL ("morvane-pro.json").toString (false);
}

// The characters before "://"; empty when there is no "://" at all.
juce::String schemeOf (const juce::String& address)
{
    const auto end = address.indexOf ("://");
    return end < 0 ? juce::String() : address.substring (0, end);
}

// Whether brackets outside strings (either quote, as the framework reads them) nest deeper than the limit.
bool nestsTooDeeply (const juce::String& text)
{
    int depth = 0;
    juce::juce_wchar quote = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            if (c == '\\' && !p.isEmpty())
                p.getAndAdvance();
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[' || c == '{')
        {
            if (++depth > deepestNesting)
                return true;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

// Reads the document's keys into the result; true when they pass the document's rules.
bool readDocument (const juce::var& document, UpdateChecker::Result& result)
{
    const auto text = [&document] (const char* key) { return document.getProperty (key, {}).toString(); };
    const auto product = text ("product");
    result.latestVersion = text ("latestVersion").trim();
    result.downloadUrl = text ("downloadUrl").trim();
    result.releaseNotes = text ("releaseNotes").trim();
    return product == "morvane-pro" && result.latestVersion.isNotEmpty() && schemeOf (result.downloadUrl).equalsIgnoreCase ("https");
}

bool isRedirect (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Reads the answer's body as the update document; returns the failure's text, empty when the result holds a valid
// document. A check asked to stop also returns empty text: it posts nothing, so no text is ever seen.
juce::String readBody (juce::WebInputStream& stream, UpdateChecker::Result& result)
{
    // A length the server does not declare is counted while reading instead.
    if (stream.getTotalLength() > largestBody)
        return invalidResponse();

    juce::MemoryOutputStream body (256);
    juce::HeapBlock<char> block (readBlockSize, true);
    while (!juce::Thread::currentThreadShouldExit() && !stream.isExhausted() &&
           static_cast<juce::int64> (body.getDataSize()) <= largestBody)
    {
        const auto got = stream.read (block, readBlockSize);
        if (got <= 0)
            break;
        body.write (block, static_cast<size_t> (got));
    }

    if (juce::Thread::currentThreadShouldExit())
        return {};
    if (static_cast<juce::int64> (body.getDataSize()) > largestBody)
        return invalidResponse();
    // A connection that failed or timed out mid-body leaves a cut document: that is a transport error.
    if (stream.isError())
        return connectionFailed();

    const auto text = body.toString();
    if (nestsTooDeeply (text))
        return invalidJson();
    // The framework counts arrays as objects too.
    const auto document = juce::JSON::parse (text);
    if (document.getDynamicObject() == nullptr)
        return invalidJson();
    if (!readDocument (document, result))
        return invalidUpdateData();
    return {};
}

// Connects the stream opened at address. A redirect's target, resolved against address, goes into redirect; any
// other answer is read by readBody. Returns the failure's text, empty when there is none.
juce::String readAnswer (juce::WebInputStream& stream, const juce::String& address, UpdateChecker::Result& result, juce::String& redirect)
{
    if (!stream.connect (nullptr) || stream.isError())
        return connectionFailed();

    const auto status = stream.getStatusCode();
    if (isRedirect (status))
    {
        const auto location = stream.getResponseHeaders()["Location"].trim();
        if (location.isEmpty())
            return connectionFailed();
        redirect = resolveAddress (address, location);
        return {};
    }
    if (status != 200)
        return connectionFailed();
    return readBody (stream, result);
}

} // namespace

UpdateChecker::UpdateChecker() : juce::Thread ("Morvane Pro Update Checker") {}

UpdateChecker::~UpdateChecker()
{
    cancelAndWait();
}

bool UpdateChecker::start (juce::String versionToReport, std::function<void (Result)> onResultToCall)
{
    if (isThreadRunning())
        return false;

    version = std::move (versionToReport);
    onResult = std::move (onResultToCall);
    return startThread (juce::Thread::Priority::low);
}

void UpdateChecker::cancelAndWait()
{
    signalThreadShouldExit();
    {
        const std::lock_guard lock (streamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    }
    stopThread (stopWaitMs);
    {
        const std::lock_guard lock (streamLock);
        activeStream = nullptr;
    }
    onResult = nullptr;
}

int UpdateChecker::compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = juce::StringArray::fromTokens (a.trim(), ".", "");
    const auto partsB = juce::StringArray::fromTokens (b.trim(), ".", "");
    const auto count = juce::jmax (3, partsA.size(), partsB.size());

    for (int i = 0; i < count; ++i)
    {
        // A missing part reads as an empty one: 0.
        const auto numberA = partsA[i].getIntValue();
        const auto numberB = partsB[i].getIntValue();
        if (numberA != numberB)
            return numberA < numberB ? -1 : 1;
    }
    return 0;
}

juce::String UpdateChecker::request (const juce::String& address, Result& result, juce::String& redirect)
{
    // Redirects are followed here, not by the framework, so that each target's scheme is checked first.
    auto stream = std::make_unique<juce::WebInputStream> (juce::URL::createWithoutParsing (address), false);
    stream->withExtraHeaders ("Accept: application/json\r\nUser-Agent: Morvane-Pro/" + version + "\r\n")
        .withConnectionTimeout (connectionTimeoutMs)
        .withNumRedirectsToFollow (0);
    {
        const std::lock_guard lock (streamLock);
        activeStream = stream.get();
    }

    // A stop signalled before the stream was published found nothing to cancel.
    juce::String error;
    if (!threadShouldExit())
        error = readAnswer (*stream, address, result, redirect);

    // A cancel from the message thread must never reach a destroyed stream.
    {
        const std::lock_guard lock (streamLock);
        activeStream = nullptr;
    }
    return error;
}

void UpdateChecker::run()
{
    Result result;
    result.currentVersion = version;

    auto address = documentAddress();
    for (int redirects = 0;; ++redirects)
    {
        juce::String redirect;
        result.error = request (address, result, redirect);
        if (redirect.isEmpty() || threadShouldExit())
            break;
        // Only to https: no request, and none of its headers, ever goes out over a plain connection.
        if (redirects == redirectsFollowed || !schemeOf (redirect).equalsIgnoreCase ("https"))
        {
            result.error = connectionFailed();
            break;
        }
        address = redirect;
    }

    if (threadShouldExit())
        return;

    result.ok = result.error.isEmpty();
    result.updateAvailable = result.ok && compareVersions (result.currentVersion, result.latestVersion) < 0;
    juce::MessageManager::callAsync (
        [callback = onResult, result]
        {
            if (callback)
                callback (result);
        });
}
