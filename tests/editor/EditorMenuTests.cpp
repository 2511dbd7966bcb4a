/*
 * Tests the editor's popup menus and its MIDI export through an OpenEditor fixture, whose probe
 * exposes menus, controls and result handlers. The menus covered are the history list, the chord
 * choices and the settings with their tempo submenu. The export tests cover file stems, removal of
 * old exports, writing on a drag into a per-user cache folder, the checks privateFolder makes
 * before using a folder, and the save dialog's start folder and result handler. itemsOf flattens a
 * menu into plain records, HostNotifications records which parameter changes reach listeners, and
 * ScratchFolder and ScopedEnvironment give each test its own folder and environment. Several tests
 * keep a result handler, destroy the editor with editor.reset(), then call the handler and expect
 * nothing to change.
 */
#include "WindowTestSupport.h"

#include "core/MidiFile.h"
#include "editor/MidiExport.h"
#include "editor/PrivateFolder.h"
#include "plugin/CommandWord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace stateTest;

namespace
{

// A copy of one menu item's fields. subMenu and custom point into the menu that was read, so they
// are valid only while that menu object lives; this is why tests keep the menu in a variable.
struct MenuItem
{
    int id;
    juce::String text;
    bool enabled;
    bool ticked;
    bool separator;
    const juce::PopupMenu* subMenu;
    juce::PopupMenu::CustomComponent* custom;
};

std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    // MenuItemIterator, built with the menu alone, walks only the top level. A submenu's items are
    // read by a separate itemsOf call on its subMenu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back (
            {item.itemID, item.text, item.isEnabled, item.isTicked, item.isSeparator, item.subMenu.get(), item.customComponent.get()});
    }
    return items;
}

/** Counts the parameter changes that reach the host. */
struct HostNotifications : juce::AudioProcessorListener
{
    // Registers on construction and unregisters on destruction, so an instance must not outlive
    // the processor it listens to.
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotifications() override { processor.removeListener (this); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        // Records the changed parameter's name, looked up by index in getParameters and cut to 64
        // characters, so tests can compare the sequence of names.
        changed.add (processor.getParameters()[index]->getName (64));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::StringArray changed;
};

TEST (HistoryMenu, WithoutHistoryItShowsOneGreyedItem)
{
    OpenEditor open;
    const auto items = itemsOf (open.probe.historyMenu());
    ASSERT_EQ (items.size(), 1u);
    // The placeholder uses id 100, outside the 1 to 10 range that real entries use, and is
    // disabled so it cannot be chosen.
    EXPECT_EQ (items[0].id, 100);
    EXPECT_EQ (items[0].text, juce::String::fromUTF8 ("Nenhuma geração anterior"));
    EXPECT_FALSE (items[0].enabled);
    EXPECT_FALSE (items[0].ticked);
}

TEST (HistoryMenu, ListsTenEntriesNewestFirstAndRestoresTheChosenOne)
{
    OpenEditor open;
    // Eleven generations against a list that shows ten, so the oldest one must be dropped.
    for (int i = 0; i < 11; ++i)
        open.probe.button ("generate").onClick();
    // The newest entry then differs from the present settings.
    setChoices (open.processor, {{"scale", 7}, {"voicing", 3}});
    const auto items = itemsOf (open.probe.historyMenu());
    ASSERT_EQ (items.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        // Ids run from 1, and the text is the number, a full stop, two spaces and historyLabel(i),
        // with index 0 the newest.
        EXPECT_EQ (items[static_cast<size_t> (i)].id, i + 1);
        EXPECT_EQ (items[static_cast<size_t> (i)].text, juce::String (i + 1) + ".  " + open.processor.historyLabel (i));
        EXPECT_TRUE (items[static_cast<size_t> (i)].enabled);
    }

    // The boxes follow the restored settings without generating again.
    const auto newest = MorvaneProProcessorProbe::history (open.processor).front().progression;
    // historyResult returns the handler the menu would call; result 1 picks the front of the
    // history, the newest entry.
    open.probe.historyResult() (1);
    const auto now = open.processor.getProgression();
    EXPECT_EQ (now.identity, newest.identity);
    EXPECT_EQ (open.probe.box ("scale").getSelectedItemIndex(), newest.settings.scale);
    EXPECT_EQ (open.probe.voicingSegments().selected, newest.settings.voicing);
    EXPECT_EQ (open.probe.card (0).chord.name, newest.chords[0].name);
    // The flag that marks controls being set from code must be cleared once the restore is done.
    EXPECT_FALSE (open.probe.updatingControls());
}

TEST (HistoryMenu, ResultsOutsideTheEntriesAndAfterTheEditorChangeNothing)
{
    OpenEditor open;
    open.probe.button ("generate").onClick();
    const auto identity = open.processor.getProgression().identity;
    // 0 is a dismissed menu, 11 lies past ten entries, and -1 and 100 (the placeholder's id) match
    // no entry. After one generation, 5 also matches none.
    for (const int result : {0, 11, -1, 100})
        open.probe.historyResult() (result);
    open.probe.historyResult() (5); // no such entry
    EXPECT_EQ (open.processor.getProgression().identity, identity);
    EXPECT_FALSE (open.probe.updatingControls());

    // A handler kept past the editor's destruction must leave the processor untouched.
    auto handler = open.probe.historyResult();
    open.editor.reset();
    handler (1);
    EXPECT_EQ (open.processor.getProgression().identity, identity);
}

TEST (ChordMenu, ListsEveryChoiceAuditionsOnHoverAndStopsWhenDismissed)
{
    OpenEditor open;
    const auto choices = open.processor.chordChoices (2);
    const auto menu = open.probe.chordChoiceMenu (2);
    const auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), choices.size());
    // Each choice gets id k + 1 and a custom component of ideal size 230 by 32 that handles the
    // hover audition.
    for (size_t k = 0; k < items.size(); ++k)
    {
        EXPECT_EQ (items[k].id, static_cast<int> (k) + 1);
        EXPECT_EQ (items[k].text, juce::String::fromUTF8 (choices[k].name.c_str()));
        ASSERT_NE (items[k].custom, nullptr);
        int width = 0, height = 0;
        items[k].custom->getIdealSize (width, height);
        EXPECT_EQ (width, 230);
        EXPECT_EQ (height, 32);
    }

    // The first, fourth and last entries. Entering one sets the command to playCandidate + 2 and
    // the audition degree and kind to that choice's values.
    for (const size_t k : {size_t{0}, size_t{3}, items.size() - 1})
    {
        auto* entry = items[k].custom;
        entry->mouseEnter (mouseEvent (*entry, {10.0f, 10.0f}));
        EXPECT_EQ (open.command(), commandWord::playCandidate + 2);
        EXPECT_EQ (MorvaneProProcessorProbe::auditionDegree (open.processor), choices[k].degree);
        EXPECT_EQ (MorvaneProProcessorProbe::auditionKind (open.processor), choices[k].kind);
        entry->mouseExit (mouseEvent (*entry, {10.0f, 10.0f}));
        EXPECT_EQ (open.command(), commandWord::playCandidate + 2); // leaving an entry does not stop it
    }

    const auto before = open.processor.getProgression();
    // Result 0, a dismissed menu, sends stop and leaves the progression as it was.
    open.probe.chordChoiceResult (2) (0);
    EXPECT_EQ (open.command(), commandWord::stop);
    EXPECT_EQ (open.processor.getProgression().identity, before.identity);
}

TEST (ChordMenu, ChoosingAnEntryStopsTheAuditionAndPutsTheChordInPlace)
{
    OpenEditor open;
    const auto choices = open.processor.chordChoices (1);
    const auto& chosen = choices.back();
    const auto before = open.processor.getProgression();
    // An audition is started first, so the stop seen afterwards comes from choosing.
    open.processor.audition (0);
    // Ids start at 1, so choices.size() picks the last choice. The identity rises by exactly one
    // and card 1 shows the new chord.
    open.probe.chordChoiceResult (1) (static_cast<int> (choices.size()));
    const auto after = open.processor.getProgression();
    EXPECT_EQ (open.command(), commandWord::stop);
    EXPECT_EQ (after.chords[1].degree, chosen.degree);
    EXPECT_EQ (after.chords[1].kind, chosen.kind);
    EXPECT_EQ (after.identity, before.identity + 1);
    EXPECT_EQ (open.probe.card (1).chord.name, after.chords[1].name);
}

TEST (ChordMenu, HandlersDoNothingOnceTheEditorIsGone)
{
    OpenEditor open;
    auto menu = open.probe.chordChoiceMenu (0);
    auto handler = open.probe.chordChoiceResult (0);
    auto* entry = itemsOf (menu).front().custom;
    // The command is cleared before and again after the editor's destruction, so only what the
    // hover and the handler send afterwards is counted; both must send none.
    MorvaneProProcessorProbe::clearCommand (open.processor);
    const auto identity = open.processor.getProgression().identity;
    open.editor.reset();
    MorvaneProProcessorProbe::clearCommand (open.processor);
    entry->mouseEnter (mouseEvent (*entry, {10.0f, 10.0f}));
    handler (1);
    EXPECT_EQ (open.command(), commandWord::none);
    EXPECT_EQ (open.processor.getProgression().identity, identity);
}

TEST (ChordMenu, AnEntryUnderTheRestingPointerIsHeardOnlyOnceThePointerMoves)
{
    OpenEditor open;
    const auto choices = open.processor.chordChoices (2);
    const auto menu = open.probe.chordChoiceMenu (2);
    auto* entry = itemsOf (menu).front().custom;
    // The entry on no screen, placed so that the point of the last press lies at (10, 10) inside it.
    const auto pressedAt = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownPosition();
    entry->setBounds (juce::roundToInt (pressedAt.x) - 10, juce::roundToInt (pressedAt.y) - 10, 230, 32);
    MorvaneProProcessorProbe::clearCommand (open.processor);

    // Entering at the press point and moving 2 px plays nothing; a move to 3 px from the press
    // starts the audition.
    entry->mouseEnter (mouseEvent (*entry, {10.0f, 10.0f}));
    entry->mouseMove (mouseEvent (*entry, {12.0f, 10.0f}));
    EXPECT_EQ (open.command(), commandWord::none);
    entry->mouseMove (mouseEvent (*entry, {13.0f, 10.0f}));
    EXPECT_EQ (open.command(), commandWord::playCandidate + 2);
    EXPECT_EQ (MorvaneProProcessorProbe::auditionDegree (open.processor), choices.front().degree);

    // Once heard, moving on within the entry plays it no more; entering again does.
    MorvaneProProcessorProbe::clearCommand (open.processor);
    // Once heard, further moves within the entry do not replay it, while leaving and entering
    // again does.
    entry->mouseMove (mouseEvent (*entry, {40.0f, 12.0f}));
    EXPECT_EQ (open.command(), commandWord::none);
    entry->mouseExit (mouseEvent (*entry, {240.0f, 12.0f}));
    entry->mouseEnter (mouseEvent (*entry, {40.0f, 12.0f}));
    EXPECT_EQ (open.command(), commandWord::playCandidate + 2);
}

TEST (SettingsMenu, ShowsSyncTheTempoSubmenuTheUpdateItemAndTheMaker)
{
    OpenEditor open;
    auto menu = open.probe.settingsMenu();
    auto items = itemsOf (menu);
    // Five items: sync with id 1, the tempo submenu, a separator, the update check with id 2 and
    // the disabled maker's line with id 3. The sync item is ticked by default.
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Sincronizar BPM com o projeto");
    EXPECT_TRUE (items[0].ticked);
    EXPECT_EQ (items[1].text, "BPM manual");
    ASSERT_NE (items[1].subMenu, nullptr);
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].id, 2);
    EXPECT_EQ (items[3].text, juce::String::fromUTF8 ("Verificar atualizações"));
    EXPECT_TRUE (items[3].enabled);
    EXPECT_EQ (items[4].id, 3);
    EXPECT_EQ (items[4].text, "By Veyrant");
    EXPECT_FALSE (items[4].enabled);

    const auto tempos = itemsOf (*items[1].subMenu);
    // Tempo ids are 1000 plus the BPM, and only the default 120 is ticked.
    const int expected[] = {80, 90, 100, 110, 120, 128, 140, 160};
    ASSERT_EQ (tempos.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ (tempos[i].id, 1000 + expected[i]);
        EXPECT_EQ (tempos[i].text, juce::String (expected[i]) + " BPM");
        EXPECT_EQ (tempos[i].ticked, expected[i] == 120);
    }

    // With sync off and a manual BPM of 95, which is not on the list, nothing is ticked.
    setChoices (open.processor, {{"manualBpm", 95}, {"bpmSync", 0}});
    menu = open.probe.settingsMenu();
    items = itemsOf (menu);
    EXPECT_FALSE (items[0].ticked);
    for (const auto& tempo : itemsOf (*items[1].subMenu))
        EXPECT_FALSE (tempo.ticked);
}

TEST (SettingsMenu, SyncFlipsFromItsStateWhenTheMenuWasBuiltAndATempoTurnsSyncOff)
{
    OpenEditor open;
    HostNotifications host (open.processor);
    // settingsResult takes the sync state the menu was built with, and result 1 sets sync to the
    // opposite of that state. Built with true it turns sync off; built with false it turns it on.
    // Each flip reaches the host as one change.
    open.probe.settingsResult (true) (1);
    EXPECT_EQ (raw (open.processor, "bpmSync"), 0.0f);
    open.probe.settingsResult (false) (1);
    EXPECT_EQ (raw (open.processor, "bpmSync"), 1.0f);
    EXPECT_EQ (host.changed, juce::StringArray ({"Sincronizar BPM", "Sincronizar BPM"}));

    host.changed.clear();
    // Result 1128 turns sync off and sets the manual BPM to 128, and the host sees the two changes
    // in that order.
    open.probe.settingsResult (true) (1128);
    EXPECT_EQ (raw (open.processor, "bpmSync"), 0.0f);
    EXPECT_EQ (raw (open.processor, "manualBpm"), 128.0f);
    EXPECT_EQ (host.changed, juce::StringArray ({"Sincronizar BPM", "BPM manual"}));
    const auto menu = open.probe.settingsMenu();
    const auto items = itemsOf (menu);
    EXPECT_FALSE (items[0].ticked);
    for (const auto& tempo : itemsOf (*items[1].subMenu))
        EXPECT_EQ (tempo.ticked, tempo.id == 1128);

    // Nothing for a dismissed menu, the maker's line, or once the editor is gone.
    host.changed.clear();
    // 0 is a dismissed menu and 3 the maker's line. 4, 1039 and 1241 match no item the menu
    // offers, so none of them changes anything.
    for (const int result : {0, 3, 4, 1039, 1241})
        open.probe.settingsResult (false) (result);
    auto handler = open.probe.settingsResult (false);
    open.editor.reset();
    handler (1160);
    handler (1);
    EXPECT_TRUE (host.changed.isEmpty());
    // None of these results may start a generation.
    EXPECT_EQ (open.historySize(), 0u);
}

// Sets only count and the chord names; every other chord field keeps its default.
mrv::Progression progressionNamed (std::initializer_list<const char*> names)
{
    mrv::Progression p;
    p.count = static_cast<int32_t> (names.size());
    size_t i = 0;
    for (const auto* name : names)
        p.chords[i++].name = name;
    return p;
}

TEST (MidiExport, FileStemsJoinTheChordNamesSafelyAndStopAt120Characters)
{
    struct Case
    {
        mrv::Progression progression;
        const char* stem;
    };
    // Chords are joined with '-'. Spaces, '/', '\\', ':' and each of *?"<>| become '_', while '#'
    // and 'b' are kept.
    for (const auto& c : {Case{progressionNamed ({"C", "Am", "F", "G"}), "C-Am-F-G"}, Case{progressionNamed ({"F#m7", "C/E"}), "F#m7-C_E"},
                          Case{progressionNamed ({"a b", "x\\y:z", "*?\"<>|", "Dm"}), "a_b-x_y_z-______-Dm"},
                          Case{progressionNamed ({"Bb", "Eb", "Ab", "Db", "Gb", "Cb", "Fb", "E"}), "Bb-Eb-Ab-Db-Gb-Cb-Fb-E"}})
        EXPECT_EQ (chordFileStem (c.progression), c.stem);

    auto longest = progressionNamed ({"", "", "", "", "", "", "", ""});
    juce::StringArray names;
    // Every chord in the array gets a 20-character name. With at least eight chords the joined
    // names reach at least 8 × 20 + 7 = 167 characters, so the stem is cut at 120.
    for (auto& chord : longest.chords)
    {
        chord.name = std::string (20, 'A');
        names.add (chord.name);
    }
    EXPECT_EQ (chordFileStem (longest), names.joinIntoString ("-").substring (0, 120));
    EXPECT_EQ (chordFileStem (longest).length(), 120);
}

/** A scratch folder that the test removes again. */
struct ScratchFolder
{
    // A random hex suffix keeps runs from sharing a folder; the destructor deletes the folder
    // recursively.
    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("morvane-editor-tests-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
};

// Creates any missing parent, writes one byte and backdates the modification time by days, so the
// age checks see an old file.
juce::File fileAged (const juce::File& file, int days)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("x");
    file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (days));
    return file;
}

TEST (MidiExport, TheCleanUpDeletesOnlyMidiFilesOlderThanThreeDaysDirectlyInTheFolder)
{
    ScratchFolder scratch;
    const auto& f = scratch.folder;
    const auto old = fileAged (f.getChildFile ("old.mid"), 4);
    const auto recent = fileAged (f.getChildFile ("recent.mid"), 2);
    const auto otherKind = fileAged (f.getChildFile ("old.txt"), 4);
    const auto nested = fileAged (f.getChildFile ("sub").getChildFile ("old.mid"), 4);
    // With the cutoff at three days, the 4-day-old .mid is deleted. The 2-day-old file, the .txt
    // and the .mid inside a subfolder must remain.
    removeExportsOlderThan (f, juce::Time::getCurrentTime() - juce::RelativeTime::days (3));
    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (recent.exists());
    EXPECT_TRUE (otherKind.exists());
    EXPECT_TRUE (nested.exists());
}

// Reads the whole file, so written output can be compared byte for byte.
std::vector<uint8_t> bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return {data, data + block.getSize()};
}

// Reads the file with Python's mido library, run through MORVANE_PYTHON, as a reader independent
// of the plugin's code. It counts note_on messages with velocity above zero in the first track. It
// returns -1 if the process fails to start, runs past 20 seconds or exits non-zero.
int notesReadByMido (const juce::File& file)
{
    juce::ChildProcess mido;
    const juce::StringArray command{MORVANE_PYTHON, "-c",
                                    "import mido, sys\n"
                                    "f = mido.MidiFile(sys.argv[1])\n"
                                    "print(sum(1 for m in f.tracks[0] if m.type == 'note_on' and m.velocity > 0))",
                                    file.getFullPathName()};
    if (!mido.start (command) || !mido.waitForProcessToFinish (20000) || mido.getExitCode() != 0)
        return -1;
    return mido.readAllProcessOutput().trim().getIntValue();
}

int noteCount (const mrv::Progression& p)
{
    int notes = 0;
    // Sums noteCount over the first count chords only.
    for (int i = 0; i < p.count; ++i)
        notes += p.chords[static_cast<size_t> (i)].noteCount;
    return notes;
}

/** Sets (or, given nothing, removes) an environment variable until the end of the scope. */
class ScopedEnvironment
{
public:
    // Keeps the present value, if any, and then sets the variable or unsets it when value is
    // empty. Only the pointer to the variable's name is stored, so that string must outlive this
    // object.
    ScopedEnvironment (const char* variable, std::optional<juce::String> value) : name (variable)
    {
        if (const auto* present = std::getenv (name))
            previous = present;
        set (value ? std::optional<std::string> (value->toStdString()) : std::nullopt);
    }
    // Puts back the earlier value, or unsets the variable if it had none.
    ~ScopedEnvironment() { set (previous); }

private:
    void set (const std::optional<std::string>& value)
    {
        if (value)
            setenv (name, value->c_str(), 1);
        else
            unsetenv (name);
    }

    const char* name;
    std::optional<std::string> previous;
};

TEST (MidiExport, ADragWritesTheCoresFileIntoTheExportFolderUnderAFreshName)
{
    ScratchFolder scratch;
    // Pointing XDG_CACHE_HOME at the scratch folder puts the drag's export folder below it.
    ScopedEnvironment cache ("XDG_CACHE_HOME", scratch.folder.getFullPathName());

    OpenEditor open;
    setChoices (open.processor, {{"rhythm", 2}, {"length", 2}});
    // A 5-day-old export already in the folder must be removed by the drag's clean-up.
    const auto stale = fileAged (dragExportFolder().getChildFile ("stale.mid"), 5);
    // Two drags of the same progression give two files: the stem with .mid, and a second name that
    // also starts with the stem.
    open.probe.exportDrag();
    open.probe.exportDrag();
    const auto p = open.processor.getProgression();
    const auto stem = chordFileStem (p);
    const auto first = dragExportFolder().getChildFile (stem + ".mid");
    const auto written = dragExportFolder().findChildFiles (juce::File::findFiles, false, "*.mid");
    ASSERT_EQ (written.size(), 2);
    // The listing order is not fixed, so the second file is whichever one is not first.
    const auto second = written[0] == first ? written[1] : written[0];
    EXPECT_EQ (dragExportFolder(), scratch.folder.getChildFile ("Veyrant").getChildFile ("Morvane"));
    EXPECT_FALSE (stale.exists());
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_TRUE (second.getFileName().startsWith (stem));
    EXPECT_EQ (bytesOf (first), mrv::MidiFile::bytes (p, open.processor.midiOptions()));
    EXPECT_EQ (bytesOf (second), bytesOf (first));
    EXPECT_EQ (notesReadByMido (first), noteCount (p));
}

mode_t modeOf (const juce::File& file)
{
    struct stat info;
    // lstat reads a link itself rather than its target. The mask keeps the permission and special
    // bits, and the result is 0 when lstat fails.
    return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST (MidiExport, TheDragFolderLiesInTheUsersCacheFolderForTheUserAlone)
{
    ScratchFolder scratch;
    // HOME points into the scratch folder, so the fallback ~/.cache lands there. TMPDIR also
    // points at the scratch folder.
    const auto home = scratch.folder.getChildFile ("home");
    const auto ownCache = scratch.folder.getChildFile ("xdg cache");
    home.createDirectory();
    ScopedEnvironment homeVariable ("HOME", home.getFullPathName());
    ScopedEnvironment temporary ("TMPDIR", scratch.folder.getFullPathName());

    struct Case
    {
        std::optional<juce::String> cacheVariable;
        juce::File base;
    };
    // A cache folder that is not named by an absolute path does not count.
    for (const auto& c : {Case{std::nullopt, home.getChildFile (".cache")}, Case{"", home.getChildFile (".cache")},
                          Case{"relative/cache", home.getChildFile (".cache")}, Case{"~/cache", home.getChildFile (".cache")},
                          Case{ownCache.getFullPathName(), ownCache}})
    {
        SCOPED_TRACE (c.cacheVariable.value_or ("(unset)"));
        ScopedEnvironment cache ("XDG_CACHE_HOME", c.cacheVariable);
        const auto folder = dragExportFolder();
        EXPECT_EQ (folder, c.base.getChildFile ("Veyrant").getChildFile ("Morvane"));
        // The base, the outer folder and the inner folder must each end with mode 0700, including
        // a base the call had to create.
        for (const auto& made : {c.base, folder.getParentDirectory(), folder})
            EXPECT_EQ (modeOf (made), 0700) << made.getFullPathName();
    }
    // No export folder may appear directly under TMPDIR, which is the scratch folder itself.
    EXPECT_FALSE (scratch.folder.getChildFile ("Veyrant").exists());
}

/** Everything below folder, links not followed: what a refused folder must leave as it was. */
juce::String contentsOf (const juce::File& folder)
{
    juce::StringArray paths;
    // Each path is listed with its modification time in milliseconds, and the list is sorted.
    // Comparing two snapshots therefore catches any file added, removed or touched, whatever order
    // the listing gives.
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        paths.add (file.getFullPathName() + " " + juce::String (file.getLastModificationTime().toMilliseconds()));
    paths.sort (false);
    return paths.joinIntoString ("\n");
}

juce::File folderWithMode (const juce::File& folder, mode_t mode)
{
    folder.createDirectory();
    // chmod after creating sets the exact mode, whatever the umask would have left.
    chmod (folder.getFullPathName().toRawUTF8(), mode);
    return folder;
}

/**
    Gives folder to another user as far as the test can, and returns the owner to ask privateFolder for:
    as root the folder goes to nobody (65534) and root is asked for; otherwise the folder stays the test's
    and another user is asked for.
*/
uid_t handToAnotherUser (const juce::File& folder)
{
    // Without root the folder cannot be given away, so the check is run for an owner one above the
    // test's own uid, which the folder then does not belong to.
    if (geteuid() != 0)
        return geteuid() + 1;
    // Group id -1 leaves the group as it is.
    chown (folder.getFullPathName().toRawUTF8(), 65534, static_cast<gid_t> (-1));
    return geteuid();
}

/** Veyrant/Morvane below base, each with its mode; returns Morvane. */
juce::File exportFolders (const juce::File& base, mode_t veyrantMode, mode_t morvaneMode)
{
    // Creates the outer folder with veyrantMode and the inner one inside it with morvaneMode, each
    // set by chmod.
    return folderWithMode (folderWithMode (base.getChildFile ("Veyrant"), veyrantMode).getChildFile ("Morvane"), morvaneMode);
}

/** A scratch cache folder to prepare the export folder in, and a folder elsewhere that holds an old export. */
struct ExportScene
{
    // Members are built in declaration order, so the scratch folder exists before the paths below
    // it are made. old is a 5-day-old export kept outside the cache.
    ScratchFolder scratch;
    juce::File base = scratch.folder.getChildFile ("cache");
    juce::File elsewhere = folderWithMode (scratch.folder.getChildFile ("elsewhere"), 0700);
    juce::File old = fileAged (elsewhere.getChildFile ("old.mid"), 5);
};

/** The ways the export folder below base could have been prepared. */
using Preparation = void (*) (const juce::File& base, const juce::File& elsewhere);

// The base is real, and its outer folder is a symbolic link to elsewhere.
void veyrantIsALink (const juce::File& base, const juce::File& elsewhere)
{
    base.createDirectory();
    elsewhere.createSymbolicLink (base.getChildFile ("Veyrant"), false);
}

// The outer folder is a real 0700 directory, and the inner folder is a link to elsewhere.
void morvaneIsALink (const juce::File& base, const juce::File& elsewhere)
{
    elsewhere.createSymbolicLink (folderWithMode (base.getChildFile ("Veyrant"), 0700).getChildFile ("Morvane"), false);
}

// The inner folder is writable by everyone (0777) and holds an old export that a refused folder
// must keep.
void othersMayWriteToMorvane (const juce::File& base, const juce::File&)
{
    fileAged (exportFolders (base, 0700, 0777).getChildFile ("old.mid"), 5);
}

TEST (PrivateFolder, IsMadeForTheUserAloneAndRefusedUntouchedWhenAnotherUserCouldReachIt)
{
    struct Case
    {
        const char* name;
        Preparation prepare;
        const char* handedOver; // the part of the folder, below base, that belongs to another user
        mode_t acceptedMode;    // 0: refused
    };
    const auto userOnly = [] (const juce::File& base, const juce::File&) { exportFolders (base, 0700, 0700); };
    // A folder made fresh gets 0700, and one already there with 0755 is accepted with its mode
    // left as it was. Links, a file in place of the folder, a folder others or the group may
    // write, and either level owned by another user are all refused.
    const Case cases[] = {
        {"nothing there yet", [] (const juce::File&, const juce::File&) {}, nullptr, 0700},
        {"made before, for everyone to read", [] (const juce::File& base, const juce::File&) { exportFolders (base, 0755, 0755); }, nullptr,
         0755},
        {"Veyrant a link", veyrantIsALink, nullptr, 0},
        {"Morvane a link", morvaneIsALink, nullptr, 0},
        {"Morvane a file",
         [] (const juce::File& base, const juce::File&)
         { fileAged (folderWithMode (base.getChildFile ("Veyrant"), 0700).getChildFile ("Morvane"), 5); },
         nullptr, 0},
        {"others may write to Morvane", othersMayWriteToMorvane, nullptr, 0},
        {"the group may write to Veyrant", [] (const juce::File& base, const juce::File&) { exportFolders (base, 0770, 0700); }, nullptr,
         0},
        {"Morvane another user's", userOnly, "Veyrant/Morvane", 0},
        {"Veyrant another user's", userOnly, "Veyrant", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ExportScene scene;
        c.prepare (scene.base, scene.elsewhere);
        // With no part handed over, the test's own uid is the owner asked for.
        const auto owner = c.handedOver == nullptr ? geteuid() : handToAnotherUser (scene.base.getChildFile (c.handedOver));
        const auto before = contentsOf (scene.scratch.folder);

        // privateFolder takes the base, the path parts below it and the owner to require.
        const auto folder = privateFolder (scene.base, {"Veyrant", "Morvane"}, owner);
        if (c.acceptedMode == 0)
        {
            // A refusal returns an empty File and must leave every path and modification time
            // under the scratch folder unchanged.
            EXPECT_EQ (folder, juce::File());
            EXPECT_EQ (contentsOf (scene.scratch.folder), before);
            continue;
        }
        EXPECT_EQ (folder, scene.base.getChildFile ("Veyrant").getChildFile ("Morvane"));
        EXPECT_TRUE (folder.isDirectory());
        // An accepted folder returns the inner path, and both levels carry the accepted mode.
        EXPECT_EQ (modeOf (folder.getParentDirectory()), c.acceptedMode);
        EXPECT_EQ (modeOf (folder), c.acceptedMode);
    }
}

TEST (MidiExport, ADragIntoAFolderAnotherUserCouldReachWritesAndDeletesNothing)
{
    struct Case
    {
        const char* name;
        Preparation prepare;
    };
    // Each preparation here is one that privateFolder refuses.
    for (const auto& c : {Case{"Veyrant a link", veyrantIsALink}, Case{"Morvane a link", morvaneIsALink},
                          Case{"others may write to Morvane", othersMayWriteToMorvane}})
    {
        SCOPED_TRACE (c.name);
        ExportScene scene;
        c.prepare (scene.base, scene.elsewhere);
        ScopedEnvironment cache ("XDG_CACHE_HOME", scene.base.getFullPathName());
        OpenEditor open;
        // The snapshot is taken after the editor opens, so only what the drag does is compared.
        const auto before = contentsOf (scene.scratch.folder);
        open.probe.exportDrag();
        EXPECT_EQ (contentsOf (scene.scratch.folder), before);
        // The export reachable through a link must survive the clean-up.
        EXPECT_TRUE (scene.old.existsAsFile());
    }
}

TEST (MidiSave, TheDialogStartsInTheDocumentsFolderOrElseInTheHomeFolder)
{
    struct Case
    {
        const char* name;
        const char* documentsFolder; // made below home when set
        const char* userDirs;        // the contents of ~/.config/user-dirs.dirs when set
        const char* expected;        // below home
    };
    // Without a documents folder the dialog starts in home. A name in user-dirs.dirs with $HOME is
    // used when that folder exists, and the start falls back to home when it is missing.
    const Case cases[] = {
        {"no documents folder", nullptr, nullptr, ""},
        {"the usual documents folder", "Documents", nullptr, "Documents"},
        {"the documents folder the desktop names", "Documentos", "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n", "Documentos"},
        {"a named documents folder that is missing", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a fresh scratch folder as HOME.
        ScratchFolder home;
        ScopedEnvironment homeVariable ("HOME", home.folder.getFullPathName());
        if (c.documentsFolder != nullptr)
            home.folder.getChildFile (c.documentsFolder).createDirectory();
        if (c.userDirs != nullptr)
        {
            home.folder.getChildFile (".config").createDirectory();
            home.folder.getChildFile (".config/user-dirs.dirs").replaceWithText (c.userDirs);
        }
        EXPECT_EQ (saveDialogFolder(), home.folder.getChildFile (c.expected));
    }
}

TEST (MidiSave, TheChosenFileGetsTheMidExtensionInAnyFolderAndCancellingWritesNothing)
{
    ScratchFolder scratch;
    OpenEditor open;
    // A folder name with accents and non-Latin letters checks that paths outside ASCII are written
    // correctly.
    const auto folder = scratch.folder.getChildFile (juce::String::fromUTF8 ("Canções ação 音楽"));
    folder.createDirectory();
    const auto save = open.probe.saveResult();
    // A .txt extension is replaced by .mid and a name without an extension gets .mid added. An
    // empty File is a cancelled dialog.
    save (folder.getChildFile ("acordes.txt"));
    save (folder.getChildFile (juce::String::fromUTF8 ("sem extensão")));
    save (juce::File());
    const auto expected = mrv::MidiFile::bytes (open.processor.getProgression(), open.processor.midiOptions());
    EXPECT_EQ (bytesOf (folder.getChildFile ("acordes.mid")), expected);
    EXPECT_EQ (bytesOf (folder.getChildFile (juce::String::fromUTF8 ("sem extensão.mid"))), expected);
    // Exactly two entries, so neither the .txt nor the extensionless file was written and the
    // cancel wrote nothing.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    // What is current when the dialog returns is what gets written.
    open.probe.button ("generate").onClick();
    // Saving over the existing file writes the new progression generated just before.
    save (folder.getChildFile ("acordes.mid"));
    EXPECT_EQ (bytesOf (folder.getChildFile ("acordes.mid")),
               mrv::MidiFile::bytes (open.processor.getProgression(), open.processor.midiOptions()));

    // After the editor's destruction the kept handler must write nothing.
    open.editor.reset();
    save (folder.getChildFile ("depois.mid"));
    EXPECT_FALSE (folder.getChildFile ("depois.mid").exists());
}

} // namespace
