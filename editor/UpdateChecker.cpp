#include "editor/UpdateChecker.h"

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

juce::URL documentUrl()
{
    return juce::URL (MORVANE_UPDATE_URL).getChildURL ("morvane-pro.json");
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

// Runs the request and checks its body; returns the failure's text, empty when the result holds a valid document.
// A check asked to stop also returns empty text: it posts nothing, so no text is ever seen.
juce::String fetchDocument (juce::WebInputStream& stream, UpdateChecker::Result& result)
{
    if (!stream.connect (nullptr) || stream.isError() || stream.getStatusCode() != 200)
        return connectionFailed();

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

void UpdateChecker::run()
{
    Result result;
    result.currentVersion = version;

    auto stream = std::make_unique<juce::WebInputStream> (documentUrl(), false);
    stream->withExtraHeaders ("Accept: application/json\r\nUser-Agent: Morvane-Pro/" + version + "\r\n")
        .withConnectionTimeout (connectionTimeoutMs)
        .withNumRedirectsToFollow (redirectsFollowed);
    {
        const std::lock_guard lock (streamLock);
        activeStream = stream.get();
    }

    // A stop signalled before the stream was published found nothing to cancel.
    if (!threadShouldExit())
        result.error = fetchDocument (*stream, result);

    // A cancel from the message thread must never reach a destroyed stream.
    {
        const std::lock_guard lock (streamLock);
        activeStream = nullptr;
    }
    stream.reset();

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
