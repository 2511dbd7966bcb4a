#include "editor/BrowserLauncher.h"

bool openInBrowser (const juce::String& address)
{
#if JUCE_LINUX || JUCE_BSD
    // The framework's launcher here builds a shell command line from the address, where quotes, "$(" and
    // backticks from a downloaded document would run as commands; xdg-open gets it as one argument instead.
    juce::ChildProcess opener;
    return opener.start (juce::StringArray{"xdg-open", address}, 0);
#else
    return juce::URL (address).launchInDefaultBrowser();
#endif
}
