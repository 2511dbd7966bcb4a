/*
 * Writes a Scenario as JSON into the folder named by MORVANE_UPDATE_SERVER_DIR and reads back the
 * requests the server logged there. serve clears the request log before it writes the scenario.
 * requestsSeen therefore reports only the requests made after the latest serve.
 */
#include "LocalUpdateServer.h"

namespace
{

juce::File serverFolder()
{
    return juce::File (MORVANE_UPDATE_SERVER_DIR);
}

} // namespace

void serve (const Scenario& scenario)
{
    // Each property key has the name of its Scenario field.
    auto plan = std::make_unique<juce::DynamicObject>();
    plan->setProperty ("status", scenario.status);
    plan->setProperty ("body", scenario.body);
    plan->setProperty ("encoding", scenario.encoding);
    plan->setProperty ("framing", scenario.framing);
    plan->setProperty ("redirects", scenario.redirects);
    // The StringArray is copied into an array of var so it is written as a JSON array.
    juce::Array<juce::var> locations;
    for (const auto& location : scenario.locations)
        locations.add (location);
    plan->setProperty ("locations", locations);
    plan->setProperty ("delay", scenario.delay);
    plan->setProperty ("stallAfter", scenario.stallAfter);
    plan->setProperty ("handshake", scenario.handshake);

    // Deleted before the new scenario is written, so no request made under the earlier scenario is
    // reported after this call.
    serverFolder().getChildFile ("requests.log").deleteFile();
    // Replaced in one step: the server reads the file on every connection.
    if (!serverFolder().getChildFile ("scenario.json").replaceWithText (juce::JSON::toString (juce::var (plan.release()))))
        throw std::runtime_error ("cannot write the update server's scenario");
}

juce::Array<juce::var> requestsSeen()
{
    juce::StringArray lines;
    // One JSON object per line; removing empty strings keeps a trailing newline from adding an
    // entry.
    lines.addLines (serverFolder().getChildFile ("requests.log").loadFileAsString());
    lines.removeEmptyStrings();

    juce::Array<juce::var> requests;
    for (const auto& line : lines)
        requests.add (juce::JSON::parse (line));
    return requests;
}

juce::StringArray headerValues (const juce::var& request, const juce::String& name)
{
    juce::StringArray values;
    // Each header is a [name, value] pair, so a name sent twice gives two values; a request
    // without a headers array gives none.
    if (const auto* headers = request["headers"].getArray())
        for (const auto& header : *headers)
            if (header[0].toString().equalsIgnoreCase (name))
                values.add (header[1].toString());
    return values;
}
