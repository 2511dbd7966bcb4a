/*
 * Checks the three WAV recordings built into BinaryData. Each embedded size is checked first. Each
 * file is then read from memory through JUCE's WAV reader for channels, sample rate, bit depth,
 * float format and length. Finally the order and offsets of the first RIFF chunks are read
 * straight from the bytes.
 */
#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// One embedded recording with the format and length it must have.
struct Recording
{
    const char* data;
    int size;
    // Compared with size, so a replaced file of another size shows up even when its format
    // matches.
    int expectedSize;
    double sampleRate;
    unsigned int bits;
    bool floatingPoint;
    // Length in seconds, checked to within 5 ms.
    double seconds;
};

const Recording recordings[] = {
    {BinaryData::pad_C4_wav, BinaryData::pad_C4_wavSize, 1852452, 44100.0, 16, false, 10.5},
    {BinaryData::violin_F4_wav, BinaryData::violin_F4_wavSize, 1553592, 48000.0, 16, false, 8.09},
    {BinaryData::flute_Fsharp4_wav, BinaryData::flute_Fsharp4_wavSize, 2251496, 44100.0, 32, true, 6.38},
};

TEST (Recordings, EachIsAStereoWavOfItsFormatLengthAndSize)
{
    for (const auto& r : recordings)
    {
        SCOPED_TRACE (r.expectedSize);
        EXPECT_EQ (r.size, r.expectedSize);
        juce::WavAudioFormat wav;
        const std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (r.data, static_cast<size_t> (r.size), false), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->sampleRate, r.sampleRate);
        EXPECT_EQ (reader->bitsPerSample, r.bits);
        EXPECT_EQ (reader->usesFloatingPointData, r.floatingPoint);
        // Samples over rate; for example, 8.09 s at 48000 Hz is about 388320 samples per channel.
        EXPECT_NEAR (static_cast<double> (reader->lengthInSamples) / r.sampleRate, r.seconds, 0.005);
    }
}

TEST (Recordings, ChunksStartWithA28ByteJunkChunkThenFmtAndForTheFloatFileFact)
{
    for (const auto& r : recordings)
    {
        SCOPED_TRACE (r.expectedSize);
        const auto* bytes = r.data;
        // RIFF sits at byte 0 and WAVE at byte 8; bytes 4 to 7 hold the RIFF size, which is not
        // checked.
        EXPECT_EQ (std::memcmp (bytes, "RIFF", 4), 0);
        EXPECT_EQ (std::memcmp (bytes + 8, "WAVE", 4), 0);
        EXPECT_EQ (std::memcmp (bytes + 12, "JUNK", 4), 0);
        // A JUNK chunk at 12 with size 28 puts the next chunk at 12 + 8 + 28 = 48.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 16), 28u);
        EXPECT_EQ (std::memcmp (bytes + 48, "fmt ", 4), 0);
        // fmt with size 16 at 48 puts the next chunk at 48 + 8 + 16 = 72: fact for the float file,
        // data for the 16-bit ones.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 52), 16u);
        EXPECT_EQ (std::memcmp (bytes + 72, r.floatingPoint ? "fact" : "data", 4), 0);
    }
}

} // namespace
