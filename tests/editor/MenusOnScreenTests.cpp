#include "../plugin/StateTestSupport.h"
#include "EditorOnScreen.h"
#include "plugin/CommandWord.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using namespace std::chrono_literals;

TEST (MenusOnScreen, ClosingTheEditorWithItsMenusOpenCallsNothingLater)
{
    EditorOnScreen shown;
    uint64_t identity = 0;
    onMessageThread (
        [&]
        {
            identity = shown.processor->getProgression().identity;
            shown.probe().showChordChoices (1);
            shown.probe().showSettings();
            shown.probe().showHistory();
        });
    std::this_thread::sleep_for (300ms);

    // Closing stops the preview; after that, no handler of a menu may reach the processor.
    shown.closeEditor();
    onMessageThread ([&] { MorvaneProProcessorProbe::clearCommand (*shown.processor); });
    std::this_thread::sleep_for (500ms);
    drainMessageThread();
    onMessageThread (
        [&]
        {
            EXPECT_EQ (shown.processor->getProgression().identity, identity);
            EXPECT_EQ (MorvaneProProcessorProbe::command (*shown.processor), commandWord::none);
        });
}

} // namespace
