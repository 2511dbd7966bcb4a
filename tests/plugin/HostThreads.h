#pragma once

#include "plugin/PluginProcessor.h"

#include <thread>
#include <utility>

/** Runs f on a thread of its own, the way a host calls in from outside the message thread. */
template<typename F> void onAnotherThread (F&& f)
{
    std::thread host (std::forward<F> (f));
    host.join();
}

/** Sends every parameter's present value again, from a host thread and from this one, as hosts do at load. */
inline void sendEveryValueAgain (MorvaneProProcessor& processor)
{
    const auto sendAll = [&processor]
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getValue());
    };
    onAnotherThread (sendAll);
    sendAll();
}
