// Writes one MIDI file from the command line, so that an independent reader can check what the writer makes:
//   midi_export_tool OUTPUT chords|bass BEATS VELOCITY RHYTHM STYLE ROOT:NOTE,NOTE,... ...
// Each chord is its root pitch class and its ascending notes, "7:" for a chord without notes.

#include "core/MidiFile.h"

#include <exception>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
mrv::Chord chordOf (const std::string& text)
{
    mrv::Chord chord;
    const auto colon = text.find (':');
    chord.root = std::stoi (text.substr (0, colon));
    chord.noteCount = 0;
    std::istringstream notes (text.substr (colon + 1));
    for (std::string note; std::getline (notes, note, ',');)
        chord.notes.at (static_cast<std::size_t> (chord.noteCount++)) = std::stoi (note);
    return chord;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 8 || argc > 15)
    {
        std::cerr << "usage: midi_export_tool OUTPUT chords|bass BEATS VELOCITY RHYTHM STYLE ROOT:NOTES...\n";
        return 2;
    }
    try
    {
        mrv::MidiOptions options;
        options.beatsPerChord = std::stod (argv[3]);
        options.velocity = std::stoi (argv[4]);
        options.rhythm = std::stoi (argv[5]);
        options.style = std::stoi (argv[6]);
        mrv::Progression progression;
        progression.count = argc - 7;
        for (int i = 7; i < argc; ++i)
            progression.chords[static_cast<std::size_t> (i - 7)] = chordOf (argv[i]);
        const bool bass = std::string (argv[2]) == "bass";
        const bool written =
            bass ? mrv::MidiFile::writeBassline (progression, argv[1], options) : mrv::MidiFile::write (progression, argv[1], options);
        return written ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << "bad argument: " << e.what() << "\n";
        return 2;
    }
}
