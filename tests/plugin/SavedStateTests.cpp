/*
 * Restores and saves MorvaneProProcessor state blocks through the stateTest helpers restore,
 * saved, blockOfText, raw, property, lockString and text. A parameterised suite feeds hand-written
 * progressionV2, locksV2 and progressionV1 strings of versions 1 to 3 and checks the outcome of
 * each. The chords are kept, rewritten as version 3, or replaced by a fresh progression built from
 * the restored parameters, or else the whole block is ignored. The other tests cover round trips
 * between instances, blocks that are not this state or exceed maxStateSize or maxStateTags, and
 * states at those limits saved and read again. They also cover the sanitising of stored parameter
 * values and restores that meet a running preview or a listener that edits during the restore.
 */
#include "StateTestSupport.h"

#include "core/HarmonyEngine.h"
#include "plugin/StateBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

using namespace stateTest;

namespace
{

// Chords in C major as the writer stores them.
const std::string C = "0,0,0,3,88,C,60.64.67;";
const std::string Dm = "1,2,0,3,88,Dm,62.65.69;";
const std::string Em = "2,4,0,3,88,Em,64.67.71;";
const std::string G7 = "4,7,6,4,88,G7,55.59.62.65;";
const std::string four = C + Dm + Em + G7;
// Two copies of the four chords.
const std::string eight = four + four;
// Count 4, key 0, scale 0, style 0, mood 0, complexity 3, tension 0, voicing 0, identity 57.
const std::string header4 = "4,0,0,0,0,3,0,0,57|";

// Drops the last character of its copy; the text must not be empty.
std::string withoutFinalSemicolon (std::string chords)
{
    chords.pop_back();
    return chords;
}

// Version 1 stored the default style and mood as 13 and 12, and no final ";".
const std::string v1four = "1|0,0,13,12,3,57|" + withoutFinalSemicolon (four);

// Prefixes the version-3 tag; the header must end in its own '|'.
std::string v3 (const std::string& header, const std::string& chords)
{
    return "3|" + header + chords;
}

// One stored state: the three attributes written into the XML, then what the restore must produce.
struct StoredRow
{
    const char* what;
    // Holds version 2 and version 3 strings in these rows; a version-1 string here is refused.
    std::string progressionV2;
    std::string locksV2;
    // Read only when progressionV2 is empty: beside an unreadable progressionV2, a readable
    // version-1 string still gives a fresh progression.
    std::string progressionV1;
    std::string expected; // the version-3 string written after the restore; empty: a fresh progression; or ignoredWhole
    // Checked only for rows with an expected string.
    std::string expectedLocks = "";
};

// The lock string after the test locks positions 1 and 6; rows that leave the locks alone expect
// it.
const std::string before = "01000010";
// A marker compared with expected, meaning the whole block, key included, is ignored.
const std::string ignoredWhole = "ignored whole";

// The parameters of every stored state below: key 5, style 3, mood 4.
std::string stateXml (const StoredRow& row)
{
    // Attribute values are pasted in unescaped, so rows can carry character references such as
    // &#xD800; for the XML reader to decode.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MorvaneProState progressionV2=\"" + row.progressionV2 + "\" locksV2=\"" +
           row.locksV2 + "\" progressionV1=\"" + row.progressionV1 +
           "\"><PARAM id=\"key\" value=\"5\"/><PARAM id=\"style\" value=\"3\"/><PARAM id=\"mood\" value=\"4\"/></MorvaneProState>";
}

// A chord count of 0 or below reads as 2 and one above 8 as 8, and the list must then hold exactly
// that many chords; a count of 5 is refused even with five chords. Versions 2 and 3 keep
// velocities within 1 to 127, while version 1 keeps 200. Versions 1 and 2 number style and mood
// one below the current numbers, with 13 and 12 meaning the defaults. Names may be up to 32 bytes.
// Any range error gives a fresh progression.
const StoredRow storedRows[] = {
    {"version 3 as written, ending with a semicolon", v3 (header4, four), "00000000", "", v3 (header4, four), "00000000"},
    {"version 3 without the final semicolon", v3 (header4, withoutFinalSemicolon (four)), "", "", v3 (header4, four), "00000000"},
    {"one chord too many, not empty", v3 (header4, four + "0,0,0,3,88,C,60.64.67"), "", "", ""},
    {"two chords too many", v3 (header4, four + C), "", "", ""},
    {"one chord too few", v3 (header4, C + Dm + Em), "", "", ""},
    {"count 0 means two chords", v3 ("0,0,0,0,0,3,0,0,57|", C + Dm), "", "", v3 ("2,0,0,0,0,3,0,0,57|", C + Dm), "00000000"},
    {"count -3 means two chords", v3 ("-3,0,0,0,0,3,0,0,57|", C + Dm), "", "", v3 ("2,0,0,0,0,3,0,0,57|", C + Dm), "00000000"},
    {"count 0 with four chords", v3 ("0,0,0,0,0,3,0,0,57|", four), "", "", ""},
    {"count 9 means eight chords", v3 ("9,0,0,0,0,3,0,0,57|", eight), "", "", v3 ("8,0,0,0,0,3,0,0,57|", eight), "00000000"},
    {"count 5 is read and then refused", v3 ("5,0,0,0,0,3,0,0,57|", four + C), "", "", ""},
    {"note count 7 is read as 5", v3 (header4, "0,0,2,7,88,Cmaj9,48.52.55.59.62;" + Dm + Em + G7), "", "",
     v3 (header4, "0,0,2,5,88,Cmaj9,48.52.55.59.62;" + Dm + Em + G7), "00000000"},
    {"note count 7 with three notes", v3 (header4, "0,0,0,7,88,C,60.64.67;" + Dm + Em + G7), "", "", ""},
    {"note count 0 is read as 1 and refused", v3 (header4, "0,0,0,0,88,C,60;" + Dm + Em + G7), "", "", ""},
    {"notes not rising", v3 (header4, "0,0,0,3,88,C,60.67.64;" + Dm + Em + G7), "", "", ""},
    {"an empty name", v3 (header4, "0,0,0,3,88,,60.64.67;" + Dm + Em + G7), "", "", ""},
    {"six chord fields", v3 (header4, "0,0,0,3,88,C;" + Dm + Em + G7), "", "", ""},
    {"further chord fields are ignored", v3 (header4, "0,0,0,3,88,C,60.64.67,x,y;" + Dm + Em + G7), "", "", v3 (header4, four), "00000000"},
    {"velocity 200 and 0 in version 3", v3 (header4, "0,0,0,3,200,C,60.64.67;1,2,0,3,0,Dm,62.65.69;" + Em + G7), "", "",
     v3 (header4, "0,0,0,3,127,C,60.64.67;1,2,0,3,1,Dm,62.65.69;" + Em + G7), "00000000"},
    {"velocity 200 and 0 in version 2", "2|4,0,0,13,12,3,0,0,57|0,0,0,3,200,C,60.64.67;1,2,0,3,0,Dm,62.65.69;" + Em + G7, "", "",
     v3 (header4, "0,0,0,3,127,C,60.64.67;1,2,0,3,1,Dm,62.65.69;" + Em + G7), "00000000"},
    {"version 2 style 13 and mood 12 mean the defaults", "2|4,0,0,13,12,3,0,0,57|" + four, "", "", v3 (header4, four), "00000000"},
    {"version 2 style 0 and mood 5 count up by one", "2|4,0,0,0,5,3,0,0,57|" + four, "", "", v3 ("4,0,0,1,6,3,0,0,57|", four), "00000000"},
    {"version 2 style 13 maps to 0 but 14 is out of range", "2|4,0,0,14,0,3,0,0,57|" + four, "", "", ""},
    {"header with fewer than nine fields", "3|4,0,0,0,0,3,0,0|" + four, "", "", ""},
    {"further header fields are ignored", v3 ("4,0,0,0,0,3,0,0,57,99|", four), "", "", v3 (header4, four), "00000000"},
    {"two sections", "3|" + header4, "", "", ""},
    {"four sections", v3 (header4, four) + "|", "", "", ""},
    {"version 4", "4|" + header4 + four, "", "", ""},
    {"version text with a space", " 3|" + header4 + four, "", "", ""},
    {"key 12", v3 ("4,12,0,0,0,3,0,0,57|", four), "", "", ""},
    {"scale 9", v3 ("4,0,9,0,0,3,0,0,57|", four), "", "", ""},
    {"style 14", v3 ("4,0,0,14,0,3,0,0,57|", four), "", "", ""},
    {"mood 13", v3 ("4,0,0,0,13,3,0,0,57|", four), "", "", ""},
    {"complexity 4", v3 ("4,0,0,0,0,4,0,0,57|", four), "", "", ""},
    {"tension -1", v3 ("4,0,0,0,0,3,-1,0,57|", four), "", "", ""},
    {"voicing 4", v3 ("4,0,0,0,0,3,0,4,57|", four), "", "", ""},
    {"degree 7", v3 (header4, "7,0,0,3,88,C,60.64.67;" + Dm + Em + G7), "", "", ""},
    {"root 12", v3 (header4, "0,12,0,3,88,C,60.64.67;" + Dm + Em + G7), "", "", ""},
    {"kind 11", v3 (header4, "0,0,11,3,88,C,60.64.67;" + Dm + Em + G7), "", "", ""},
    {"note 128", v3 (header4, "0,0,0,3,88,C,60.64.128;" + Dm + Em + G7), "", "", ""},
    {"identity written as a negative number keeps its bits", v3 ("4,0,0,0,0,3,0,0,-1|", four), "", "", v3 ("4,0,0,0,0,3,0,0,-1|", four),
     "00000000"},
    {"the smallest identity", v3 ("4,0,0,0,0,3,0,0,-9223372036854775808|", four), "", "",
     v3 ("4,0,0,0,0,3,0,0,-9223372036854775808|", four), "00000000"},
    {"the smallest integer as a degree", v3 (header4, "-2147483648,0,0,3,88,C,60.64.67;" + Dm + Em + G7), "", "", ""},
    {"locks 1010 lock positions 0 and 2", v3 (header4, four), "1010", "", v3 (header4, four), "10100000"},
    {"an empty lock string unlocks all", v3 (header4, four), "", "", v3 (header4, four), "00000000"},
    {"characters after the eighth are ignored", v3 (header4, four), "111111110", "", v3 (header4, four), "11111111"},
    {"other characters mean unlocked", v3 (header4, four), "1x1?Y01\xc3\xa9", "", v3 (header4, four), "10100010"},
    {"version 2 unreadable and version 1 readable", "3|x", "", v1four, ""},
    {"version 2 empty and version 1 readable", "", "11111111", v1four, v3 (header4, four), before},
    {"version 1 keeps velocity 200 and numbers style and mood older", "", "",
     "1|0,0,0,5,3,57|0,0,0,3,200,C,60.64.67;" + Dm + Em + withoutFinalSemicolon (G7),
     v3 ("4,0,0,1,6,3,0,0,57|", "0,0,0,3,200,C,60.64.67;" + Dm + Em + G7), before},
    {"version 1 with a final semicolon has five pieces", "", "", "1|0,0,13,12,3,57|" + four, ""},
    {"version 1 with five header fields", "", "", "1|0,0,13,12,3|" + withoutFinalSemicolon (four), ""},
    {"version 1 with two chords", "", "", "1|0,0,13,12,3,57|" + C + withoutFinalSemicolon (Dm), ""},
    {"version 1 string under the version 2 name", v1four, "", "", ""},
    {"nothing stored", "", "", "", ""},
    // A block that is not UTF-8 throughout cannot be parsed safely: it is ignored whole.
    {"stray bytes in the progression", v3 (header4, "0,0,0,3,88,C\xbb\xac\xae,60.64.67;" + Dm + Em + G7), "", "", ignoredWhole},
    {"a lone stray byte as the chord list", "3|" + header4 + "\xbb", "", "", ignoredWhole},
    {"an overlong semicolon", v3 (header4, four) + "\xc0\xbb", "", "", ignoredWhole},
    {"a cut sequence", v3 (header4, four) + "\xe2\x82;", "", "", ignoredWhole},
    {"stray bytes in the lock string", v3 (header4, four), "1\xbb", "", ignoredWhole},
    {"stray bytes in the version 1 string", "", "", v1four + "\xbb", ignoredWhole},
    // Character references may still spell texts that are not UTF-8 inside a well-formed block.
    {"a surrogate in the progression", v3 (header4, "0,0,0,3,88,C&#xD800;,60.64.67;" + Dm + Em + G7), "", "", ""},
    {"a surrogate in the lock string", v3 (header4, four), "1&#xDC00;", "", ""},
    {"a surrogate in the version 1 string", "", "", v1four + "&#xD800;", ""},
    {"a name of 32 bytes is kept", v3 (header4, "0,0,0,3,88," + std::string (32, 'C') + ",60.64.67;" + Dm + Em + G7), "", "",
     v3 (header4, "0,0,0,3,88," + std::string (32, 'C') + ",60.64.67;" + Dm + Em + G7), "00000000"},
    {"a name of 33 bytes", v3 (header4, "0,0,0,3,88," + std::string (33, 'C') + ",60.64.67;" + Dm + Em + G7), "", "", ""},
    {"a name of 33 bytes in version 1", "", "", "1|0,0,13,12,3,57|0,0,0,3,88," + std::string (33, 'C') + ",60.64.67;" + Dm + Em + withoutFinalSemicolon (G7), ""},
    {"a name in other scripts is kept", v3 (header4, "0,0,0,3,88,D\xc3\xb3,60.64.67;" + Dm + Em + G7), "", "",
     v3 (header4, "0,0,0,3,88,D\xc3\xb3,60.64.67;" + Dm + Em + G7), "00000000"},
};

// gtest prints each parameter through this, so a failure shows the row's description instead of
// raw bytes.
void PrintTo (const StoredRow& row, std::ostream* out)
{
    *out << row.what;
}

// A fixture with nothing of its own, needed for TEST_P to take a StoredRow.
class StoredStrings : public testing::TestWithParam<StoredRow>
{
};

TEST_P (StoredStrings, AreRestoredOrReplacedByAFreshProgression)
{
    const auto& row = GetParam();
    MorvaneProProcessor processor;
    // Locks 1 and 6 give the string before; rows that must not apply stored locks expect it
    // unchanged.
    processor.toggleLock (1);
    processor.toggleLock (6);
    const auto previous = processor.getProgression();

    restore (processor, blockOfText (stateXml (row)));

    const auto current = processor.getProgression();
    // Whatever the row, the processor ends up with a progression the engine accepts.
    EXPECT_TRUE (mrv::HarmonyEngine::valid (current));
    if (row.expected == ignoredWhole)
    {
        EXPECT_EQ (text (current), text (previous));
        EXPECT_EQ (raw (processor, "key"), 0.0f);
        EXPECT_EQ (lockString (processor), before);
        return;
    }
    // Otherwise the block's parameters are applied even when its progression is refused.
    EXPECT_EQ (raw (processor, "key"), 5.0f);
    // A refused progression is replaced by a fresh four-chord one generated from the restored key,
    // style and mood. Its identity differs from both the previous one and the stored 57, and the
    // locks stay as they were.
    if (row.expected.empty())
    {
        EXPECT_NE (current.identity, previous.identity);
        EXPECT_NE (current.identity, 57u);
        EXPECT_EQ (current.count, 4);
        EXPECT_EQ (current.settings.key, 5);
        EXPECT_EQ (current.settings.style, 3);
        EXPECT_EQ (current.settings.mood, 4);
        EXPECT_EQ (lockString (processor), before);
        // Nothing persisted: the tree keeps what was restored.
        EXPECT_NE (property (processor, "progressionV2"), text (current));
    }
    else
    {
        // A kept progression is compared in its rewritten version-3 form.
        EXPECT_EQ (text (current), row.expected);
        EXPECT_EQ (lockString (processor), row.expectedLocks);
        // Rows that carry only a version-1 string, with progressionV2 empty.
        if (row.progressionV2.empty())
        {
            // A version-1 string leaves the parameters as stored and is written back as version 3.
            EXPECT_EQ (raw (processor, "style"), 3.0f);
            EXPECT_EQ (raw (processor, "mood"), 4.0f);
            EXPECT_EQ (property (processor, "progressionV2"), row.expected);
            EXPECT_EQ (property (processor, "locksV2"), before);
        }
        else
        {
            // A version-2 or version-3 string sets style and mood to the progression's own values.
            // For example, the row with style 0 and mood 5 reads back 1 and 6, not the 3 and 4 in
            // the block.
            EXPECT_EQ (raw (processor, "style"), static_cast<float> (current.settings.style));
            EXPECT_EQ (raw (processor, "mood"), static_cast<float> (current.settings.mood));
        }
    }
    // Saving always writes the current progression, including a fresh one the tree did not yet
    // hold.
    saved (processor);
    EXPECT_EQ (property (processor, "progressionV2"), text (current));
}

INSTANTIATE_TEST_SUITE_P (OldAndMalformed, StoredStrings, testing::ValuesIn (storedRows),
                          [] (const testing::TestParamInfo<StoredRow>& info)
                          {
                              // gtest accepts only letters, digits and underscores in parameter
                              // names, so every other character of the description becomes '_'.
                              std::string name;
                              for (const char c : std::string (info.param.what))
                                  name += std::isalnum (static_cast<unsigned char> (c)) ? c : '_';
                              return name;
                          });

TEST (SavedState, RoundTripIntoAFreshInstanceBringsBackParametersProgressionAndLocks)
{
    MorvaneProProcessor source;
    // Non-default values for several parameters; previewGain and bpmSync below are set through
    // their normalised values.
    setChoices (source, {{"scale", 4}, {"style", 7}, {"mood", 9}, {"timbre", 3}, {"rhythm", 2}, {"velocity", 57}, {"manualBpm", 93}});
    source.parameterState.getParameter ("previewGain")->setValueNotifyingHost (0.25f);
    source.parameterState.getParameter ("bpmSync")->setValueNotifyingHost (0.0f);
    source.generate();
    source.setChordCount (8);
    source.toggleLock (0);
    source.toggleLock (5);
    const auto block = saved (source);

    MorvaneProProcessor target;
    // generate gives the target a history entry, so the check below shows the restore adds none.
    target.generate();
    const int historyBefore = target.historySize();
    restore (target, block);

    EXPECT_EQ (text (target.getProgression()), text (source.getProgression()));
    EXPECT_EQ (target.getProgression().identity, source.getProgression().identity);
    // Positions 0 and 5, as locked in the source.
    EXPECT_EQ (lockString (target), "10000100");
    // Every parameter reads back equal, not only those changed.
    for (const char* id : parameterIds)
        EXPECT_EQ (raw (target, id), raw (source, id)) << id;
    EXPECT_EQ (target.historySize(), historyBefore);
}

TEST (SavedState, RestoringAnEarlierStateBringsEverythingBackAndLeavesTheHistory)
{
    MorvaneProProcessor processor;
    processor.toggleLock (2);
    processor.setChoice ("velocity", 40);
    // The block holds lock 2, velocity 40 and the first progression.
    const auto block = saved (processor);
    const auto savedProgression = processor.getProgression();

    // Everything saved is changed afterwards: parameters, locks, chords and count.
    setChoices (processor, {{"velocity", 90}, {"style", 11}});
    processor.toggleLock (2);
    processor.toggleLock (3);
    processor.generate();
    processor.setChordCount (2);
    const int historyBefore = processor.historySize();

    restore (processor, block);
    const auto restored = processor.getProgression();
    EXPECT_EQ (text (restored), text (savedProgression));
    EXPECT_EQ (restored.chords[0].name, savedProgression.chords[0].name);
    EXPECT_EQ (lockString (processor), "00100000");
    EXPECT_EQ (raw (processor, "velocity"), 40.0f);
    // Style comes back as the saved progression's style setting.
    EXPECT_EQ (raw (processor, "style"), static_cast<float> (savedProgression.settings.style));
    EXPECT_EQ (processor.historySize(), historyBefore);
}

TEST (SavedState, SavingWritesTheCurrentProgressionAndLocksIntoTheBlock)
{
    MorvaneProProcessor processor;
    processor.toggleLock (7);
    // A stale property in the tree is overwritten from the in-memory progression when saving.
    processor.parameterState.state.setProperty ("progressionV2", "stale", nullptr);
    // saved is called twice, once for the data and once for the size, on the same unchanged
    // processor.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved (processor).getData(), static_cast<int> (saved (processor).getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("MorvaneProState"));
    EXPECT_EQ (xml->getStringAttribute ("progressionV2").toStdString(), text (processor.getProgression()));
    EXPECT_EQ (xml->getStringAttribute ("locksV2"), "00000001");
    // One PARAM child per parameter, fourteen in all.
    EXPECT_EQ (xml->getNumChildElements(), 14);
}

// A named block that a restore must ignore entirely.
struct IgnoredData
{
    const char* what;
    juce::MemoryBlock data;
};

// A readable state: key 7, four chords, positions 0 and 3 locked.
const std::string readableAttributes = "progressionV2=\"" + v3 (header4, four) + "\" locksV2=\"10010000\"";
const std::string readableChildren = "<PARAM id=\"key\" value=\"7\"/>";

// The readable state with extra children after its key parameter.
std::string readableState (const std::string& children)
{
    return "<MorvaneProState " + readableAttributes + ">" + readableChildren + children + "</MorvaneProState>";
}

// paddedState, from the test support, grows the readable state to size bytes with a padding
// property and returns that padding with the block.
PaddedState readablePadded (size_t size)
{
    return paddedState (readableAttributes, readableChildren, size);
}

// The readable state with further children, so that its text holds this many tags.
std::string readableWithTags (int tags)
{
    // Counts the '<' characters of the bare state, closing tag included, and adds one "<c/>" for
    // each missing '<' until there are tags of them.
    const auto base = readableState ({});
    std::string children;
    for (auto n = std::count (base.begin(), base.end(), '<'); n < tags; ++n)
        children += "<c/>";
    return readableState (children);
}

// A thousand names between the two lock strings.
std::string lockStringRepeatedFarApart()
{
    std::string names;
    for (int i = 0; i < 1000; ++i)
        names += " n" + std::to_string (i) + "=\"\"";
    // The two locksV2 attributes are a thousand names apart.
    return "<MorvaneProState locksV2=\"11111111\"" + names + " locksV2=\"x\"><PARAM id=\"key\" value=\"7\"/></MorvaneProState>";
}

TEST (SavedState, DataThatIsNotOurStateChangesNothing)
{
    // The rows are bytes that are not a block and a block cut short. Then come XML that fails to
    // parse, another root, and repeated or base64-duplicated attributes. Last come blocks beyond
    // maxStateSize or maxStateTags, an entity declaration, and a processing instruction before
    // text.
    const IgnoredData rows[] = {
        {"nothing", {}},
        {"bytes that are not the framework's block", juce::MemoryBlock ("not a state at all", 18)},
        {"the block's header alone", juce::MemoryBlock (blockOfText ("<MorvaneProState/>").getData(), 8)},
        {"XML that does not parse", blockOfText ("<MorvaneProState progressionV2=\"3|")},
        {"a root of another type",
         blockOfText ("<OtherState progressionV2=\"3|4,0,0,0,0,3,0,0,57|" + four + "\"><PARAM id=\"key\" value=\"7\"/></OtherState>")},
        // Repeated names: the framework would read the first and save the last.
        {"a repeated lock string",
         blockOfText ("<MorvaneProState locksV2=\"11111111\" locksV2=\"x\"><PARAM id=\"key\" value=\"7\"/></MorvaneProState>")},
        {"a progression also stored in base64",
         blockOfText ("<MorvaneProState progressionV2=\"" + v3 (header4, four) + "\" base64:progressionV2=\"" +
                      juce::MemoryBlock ("1|", 2).toBase64Encoding().toStdString() + "\"/>")},
        {"a repeated parameter value", blockOfText ("<MorvaneProState><PARAM id=\"key\" value=\"7\" value=\"nan\"/></MorvaneProState>")},
        {"a lock string repeated a thousand names later", blockOfText (lockStringRepeatedFarApart())},
        // Blocks the framework's XML reader would be slow or unsafe with are refused unread, however
        // readable the state inside.
        {"a readable state one byte over the size bound", readablePadded (maxStateSize + 1).block},
        {"a readable state padded to four megabytes", readablePadded (4 << 20).block},
        {"a readable state with one tag too many", blockOfText (readableWithTags (maxStateTags + 1))},
        {"a readable state whose lock string is an entity of a document type declaration",
         blockOfText ("<?xml version=\"1.0\"?><!DOCTYPE MorvaneProState [<!ENTITY l \"10010000\">]>"
                      "<MorvaneProState progressionV2=\"" +
                      v3 (header4, four) + "\" locksV2=\"&l;\">" + readableChildren + "</MorvaneProState>")},
        // The framework's reader would never return from this one.
        {"a readable state with a processing instruction before text", blockOfText (readableState ("<?x?>text"))},
    };
    for (const auto& row : rows)
    {
        MorvaneProProcessor processor;
        // Lock 4 gives "00001000", which must be unchanged after every row.
        processor.toggleLock (4);
        const auto progressionBefore = text (processor.getProgression());
        // The whole tree, stored properties included, must come out of the restore unchanged.
        const auto treeBefore = processor.parameterState.copyState().toXmlString();
        restore (processor, row.data);
        EXPECT_EQ (text (processor.getProgression()), progressionBefore) << row.what;
        EXPECT_EQ (processor.parameterState.copyState().toXmlString(), treeBefore) << row.what;
        EXPECT_EQ (lockString (processor), "00001000") << row.what;
    }
}

struct StateAtALimit
{
    const char* what;
    juce::MemoryBlock data;
    std::string padding;
};

TEST (SavedState, StatesAtTheLimitsOfWhatIsReadAreRestored)
{
    // Exactly maxStateSize bytes is still read, whereas one byte more is refused in the test
    // above.
    const auto padded = readablePadded (maxStateSize);
    ASSERT_EQ (padded.block.getSize(), maxStateSize);
    const auto tags = readableWithTags (maxStateTags);
    // The helper's result must hold exactly maxStateTags '<' characters for the row to test the
    // bound.
    ASSERT_EQ (std::count (tags.begin(), tags.end(), '<'), maxStateTags);
    // In the third row, the declaration adds one '<' to a state of maxStateTags - 1, reaching the
    // bound again.
    const StateAtALimit rows[] = {
        {"the size bound filled with character references", padded.block, padded.padding},
        {"as many tags as are read", blockOfText (tags), ""},
        {"the header and as many tags besides",
         blockOfText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + readableWithTags (maxStateTags - 1)), ""},
    };
    for (const auto& row : rows)
    {
        MorvaneProProcessor processor;
        restore (processor, row.data);
        EXPECT_EQ (text (processor.getProgression()), v3 (header4, four)) << row.what;
        EXPECT_EQ (lockString (processor), "10010000") << row.what;
        EXPECT_EQ (raw (processor, "key"), 7.0f) << row.what;
        // Properties a restore does not read are kept in the tree; rows without padding expect an
        // empty string.
        EXPECT_EQ (property (processor, "padding"), row.padding) << row.what;
    }
}

struct StateToSaveAgain
{
    const char* what;
    juce::MemoryBlock data;
    std::string paddingSaved;
};

// A restore keeps what it does not read, and the framework adds the parameters a state lacks; saving
// such a state again must not give a block that a restore refuses, or the project would lose its chords.
TEST (SavedState, WhatARestoreBroughtIsSavedAsABlockThatARestoreReads)
{
    // A 2048-byte state, far below the bound, keeps its padding through the save.
    const auto small = readablePadded (2048);
    // A version-1 string with progressionV2 empty, padded below to the size bound.
    const auto v1Attributes = "progressionV2=\"\" locksV2=\"10010000\" progressionV1=\"" + v1four + "\"";
    const StateToSaveAgain rows[] = {
        {"a small state with a property of its own", small.block, small.padding},
        {"the size bound filled, most parameters missing", readablePadded (maxStateSize).block, ""},
        {"a version-1 string at the size bound", paddedState (v1Attributes, readableChildren, maxStateSize).block, ""},
        {"as many tags as are read, most parameters missing", blockOfText (readableWithTags (maxStateTags)), ""},
    };
    for (const auto& row : rows)
    {
        MorvaneProProcessor processor;
        restore (processor, row.data);
        // The ASSERT ends the row if the first restore already failed.
        ASSERT_EQ (text (processor.getProgression()), v3 (header4, four)) << row.what;
        const auto block = saved (processor);
        // The saved block must pass the same check a restore makes before reading.
        EXPECT_TRUE (isReadableStateBlock (block.getData(), static_cast<int> (block.getSize()))) << row.what;

        MorvaneProProcessor fresh;
        // A lock the block does not hold, so equal lock strings show the block's locks were
        // applied.
        fresh.toggleLock (6);
        restore (fresh, block);
        EXPECT_EQ (text (fresh.getProgression()), v3 (header4, four)) << row.what;
        EXPECT_EQ (lockString (fresh), lockString (processor)) << row.what;
        for (const char* id : parameterIds)
            EXPECT_EQ (raw (fresh, id), raw (processor, id)) << row.what << ": " << id;
        // At the size bound the padding does not survive the save, so the property reads back
        // empty.
        EXPECT_EQ (property (fresh, "padding"), row.paddingSaved) << row.what;
    }
}

// Eight five-note chords with the longest name such a chord can have, the longest numbers, every
// parameter, and a version-1 string, which a restore keeps in the tree and every later save writes again.
TEST (SavedState, TheLargestStateThePlugInWritesIsFarBelowTheSizeBound)
{
    const auto progression = text (largestProgression());
    // Four of the eight equal chords, without the final ";" as version 1 wrote them.
    const auto chords = progression.substr (progression.rfind ('|') + 1);
    // All eight chords are equal, so the first half is four of them, ending in ';'.
    auto fourChords = chords.substr (0, chords.size() / 2);
    fourChords.pop_back();
    // A version-1 header of six fields, ending in the smallest identity.
    const auto v1 = "1|11,8,12,11,3,-9223372036854775808|" + fourChords;

    MorvaneProProcessor processor;
    restore (processor,
             blockOfText ("<MorvaneProState progressionV2=\"" + progression + "\" locksV2=\"11111111\" progressionV1=\"" + v1 + "\"/>"));
    ASSERT_EQ (text (processor.getProgression()), progression);
    // One third has no short decimal form, so each parameter value is written at full length.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (1.0f / 3.0f);
    const auto block = saved (processor);
    // The version-1 string survives the restore and the save.
    EXPECT_EQ (property (processor, "progressionV1"), v1);
    // The block must fit sixteen times over within maxStateSize.
    EXPECT_LE (block.getSize() * 16, maxStateSize) << block.getSize() << " bytes";

    MorvaneProProcessor fresh;
    restore (fresh, block);
    EXPECT_EQ (text (fresh.getProgression()), progression);
}

struct ParameterValueRow
{
    const char* id;
    const char* stored;
    float expected;
};

TEST (SavedState, ParameterValuesThatAreNotFiniteTakeTheDefaultAndOthersAreClamped)
{
    // Values that are not finite give the default, and finite ones are clamped. So 1e39, beyond
    // float range, gives 1 rather than the default, and velocity 500 is clamped to its top of 100.
    // Text such as "abc" reads as 0.
    const ParameterValueRow rows[] = {
        {"previewGain", "nan", 0.68f},
        {"previewGain", "inf", 0.68f},
        {"previewGain", "-inf", 0.68f},
        {"previewGain", "1e39", 1.0f},
        {"previewGain", "-0.5", 0.0f},
        {"previewGain", "0.25", 0.25f},
        {"velocity", "nan", 100.0f},
        {"velocity", "500", 100.0f},
        {"velocity", "-7", 0.0f},
        {"manualBpm", "inf", 120.0f},
        {"manualBpm", "1e300", 240.0f},
        {"manualBpm", "3", 40.0f},
        {"key", "nan", 0.0f},
        {"key", "99", 11.0f},
        {"style", "-1", 0.0f},
        {"timbre", "6", 5.0f},
        {"bpmSync", "nan", 1.0f},
        {"length", "abc", 0.0f},
        // Exponents too long for the framework's number reader: the values are infinite or zero.
        {"previewGain", "1e11111111111", 0.68f},
        {"manualBpm", "-1e11111111111", 120.0f},
        {"previewGain", "5e-11111111111", 0.0f},
        {"velocity", "1e+00000000000000000000002", 100.0f},
        {"manualBpm", "1.5e0000000000002", 150.0f},
    };
    for (const auto& row : rows)
    {
        MorvaneProProcessor processor;
        // The block holds only this one PARAM, so every other parameter keeps its default.
        restore (processor, blockOfText (std::string ("<MorvaneProState><PARAM id=\"") + row.id + "\" value=\"" + row.stored +
                                         "\"/></MorvaneProState>"));
        const float value = raw (processor, row.id);
        // No stored text may leave a non-finite value.
        EXPECT_TRUE (std::isfinite (value)) << row.id << " " << row.stored;
        EXPECT_FLOAT_EQ (value, row.expected) << row.id << " " << row.stored;
    }
}

TEST (SavedState, ARestoreKeepsThePreviewCommandWordAndTheGeneratorsCounterGoesOn)
{
    MorvaneProProcessor processor;
    // playSequence sets the preview command word to 1, read through the test probe.
    processor.playSequence();
    const auto block = saved (processor);
    restore (processor, block);
    // Restoring the block just saved leaves the command word alone.
    EXPECT_EQ (MorvaneProProcessorProbe::command (processor), 1);

    // A broken progression: the fresh one takes identities after those already handed out.
    const auto first = processor.getProgression().identity;
    // "3|x" does not parse, so a fresh progression is generated.
    restore (processor, blockOfText ("<MorvaneProState progressionV2=\"3|x\"/>"));
    // Its identity follows those already handed out rather than starting again.
    EXPECT_GT (processor.getProgression().identity, first);
    EXPECT_EQ (MorvaneProProcessorProbe::command (processor), 1);
}

// An open editor answers a changed key at once with a command of its own, whose publish rewrites
// the saved properties while the tree is being replaced.
TEST (SavedState, AListenerThatPublishesDuringTheRestoreDoesNotLoseTheStoredProgression)
{
    // parameterChanged runs during the restore, when key moves from 0 to 5.
    struct Regenerating : juce::AudioProcessorValueTreeState::Listener
    {
        MorvaneProProcessor& processor;
        explicit Regenerating (MorvaneProProcessor& p) : processor (p) {}
        void parameterChanged (const juce::String&, float) override { processor.generate(); }
    };

    MorvaneProProcessor processor;
    Regenerating editor (processor);
    // Attached to key only, which the block sets to 5.
    processor.parameterState.addParameterListener ("key", &editor);
    restore (processor, blockOfText ("<MorvaneProState progressionV2=\"" + v3 (header4, four) +
                                     "\" locksV2=\"0011\"><PARAM id=\"key\" value=\"5\"/></MorvaneProState>"));
    // Removed before editor, declared after processor, is destroyed.
    processor.parameterState.removeParameterListener ("key", &editor);

    // The stored progression wins over the one generate made during the restore.
    EXPECT_EQ (text (processor.getProgression()), v3 (header4, four));
    // "0011" reads as positions 2 and 3 locked, filled out to eight with open positions.
    EXPECT_EQ (lockString (processor), "00110000");
}

} // namespace
