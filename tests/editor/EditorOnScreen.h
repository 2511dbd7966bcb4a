/*
 * Holds a processor and its editor, creating both on the message thread and showing the editor as
 * a desktop window with a taskbar entry. Teardown closes the editor before freeing the processor,
 * both on the message thread. probe() wraps the current editor, so the editor must still be open.
 */
#pragma once

#include "EditorWindowProbe.h"
#include "MessageThread.h"

#include <memory>

/** The processor and its editor, made and destroyed on the message thread. */
struct EditorOnScreen
{
    std::unique_ptr<MorvaneProProcessor> processor;
    std::unique_ptr<MorvaneProEditor> editor;

    EditorOnScreen()
    {
        onMessageThread (
            [this]
            {
                processor = std::make_unique<MorvaneProProcessor>();
                editor.reset (static_cast<MorvaneProEditor*> (processor->createEditor()));
                editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
                editor->setVisible (true);
            });
    }

    ~EditorOnScreen()
    {
        closeEditor();
        onMessageThread ([this] { processor.reset(); });
    }

    void closeEditor()
    {
        onMessageThread ([this] { editor.reset(); });
    }

    MorvaneProEditorProbe probe() { return {*editor}; }
};
