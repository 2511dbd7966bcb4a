# Our own code beside the framework: it gets the framework target's headers and settings without
# compiling the framework again. The framework's headers count as system headers, so that their
# own warnings (JUCE 7 with g++ 12) do not trip -Werror in our code.
function(morvane_use_juce_settings target juce_target)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${juce_target},COMPILE_DEFINITIONS>)
    target_include_directories(${target} SYSTEM PRIVATE ${JUCE_MODULES_DIR})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${juce_target},INCLUDE_DIRECTORIES>)
    morvane_warnings(${target})
endfunction()

# Compiles our sources of a framework target in an object library of their own, with our warnings,
# and puts the objects into the framework target.
function(morvane_own_sources juce_target objects)
    add_library(${objects} OBJECT ${ARGN})
    morvane_use_juce_settings(${objects} ${juce_target})
    set_target_properties(${objects} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        VISIBILITY_INLINES_HIDDEN ON
        CXX_VISIBILITY_PRESET hidden)
    target_sources(${juce_target} PRIVATE $<TARGET_OBJECTS:${objects}>)
endfunction()
