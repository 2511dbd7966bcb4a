#pragma once

#include <juce_core/juce_core.h>

/** What the local update server (update_server.py) does with the next connections. */
struct Scenario
{
    int status = 200;
    juce::String body = {};
    /** "utf-8", or "utf-16" with a byte-order mark. */
    const char* encoding = "utf-8";
    /** "length" declares the body's size, "chunked" sends it in chunks, "close" ends it by closing. */
    const char* framing = "length";
    /** 302 answers before the final one. */
    int redirects = 0;
    /** The Location of each 302 answer in turn, a pattern of {next} (the next hop's number), {port} and {plainPort}
        (the server's and its plain-HTTP listener's); an empty one sends no Location. */
    juce::StringArray locations = {"/morvane-pro.json?hop={next}"};
    /** Seconds of silence after the request before the answer. */
    double delay = 0;
    /** Body bytes sent before the server falls silent; -1 sends them all. */
    int stallAfter = -1;
    /** "trusted", "untrusted" (a certificate outside the system store) or "none" (never speaks TLS). */
    const char* handshake = "trusted";
};

/** Makes the server answer the next checks by the scenario and forgets the requests seen so far. */
void serve (const Scenario& scenario);

/** The requests the server has seen since the last serve(), oldest first, with their scheme; a connection to the
    plain-HTTP listener is also logged on its own as it is accepted, as a request over "http" with no method. */
juce::Array<juce::var> requestsSeen();

/** The values of a logged request's header, one per time it was sent; the name ignores case. */
juce::StringArray headerValues (const juce::var& request, const juce::String& name);
