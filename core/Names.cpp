/*
 * Gives each settings enumeration an upper-case display label by indexing a label table with the
 * enumerator's integer value. Each table lists its labels in its enumeration's order, so adding or
 * reordering enumerators needs the matching table edited too.
 */
#include "core/Names.h"

namespace mrv
{
namespace
{
// One entry per ScaleType enumerator, in declaration order; the style, mood and other tables
// follow the same rule.
constexpr const char* scaleLabels[] = {"MAIOR",  "MENOR NATURAL", "MENOR HARMÔNICA", "MENOR MELÓDICA",  "DÓRICA",
                                       "FRÍGIA", "LÍDIA",         "MIXOLÍDIA",       "FRÍGIA DOMINANTE"};

constexpr const char* styleLabels[] = {"PADRÃO", "POP",   "TRAP",  "HIP-HOP",         "R&B",   "EDM",       "HOUSE",
                                       "LO-FI",  "PHONK", "INDIE", "FUNK BRASILEIRO", "LATIN", "CINEMATIC", "JAZZ"};

constexpr const char* moodLabels[] = {"PADRÃO",     "MELANCÓLICO", "EMOCIONAL",  "ATMOSFÉRICO", "DIVERTIDO", "SOMBRIO",  "ROMÂNTICO",
                                      "NOSTÁLGICO", "ESPERANÇOSO", "MISTERIOSO", "TENSO",       "ÉPICO",     "AGRESSIVO"};

constexpr const char* complexityLabels[] = {"SIMPLES", "COLORIDO", "RICO", "AUTOMÁTICO"};
constexpr const char* tensionLabels[] = {"PADRÃO", "SUAVE", "MÉDIA", "ALTA"};
constexpr const char* voicingLabels[] = {"PADRÃO", "FECHADO", "ABERTO", "INVERTER"};
constexpr const char* timbreLabels[] = {"PIANO ELÉTRICO", "SAW", "ORGAN", "PAD ATMOSFÉRICO", "VIOLINO", "FLAUTA"};

// N is deduced from the table, so a negative or past-the-end value, such as Style 14, yields an
// empty string instead of reading outside the array.
template<typename Enum, std::size_t N> const char* lookUp (const char* const (&labels)[N], Enum value)
{
    const auto index = static_cast<int32_t> (value);
    return index >= 0 && static_cast<std::size_t> (index) < N ? labels[index] : "";
}
} // namespace

const char* scaleName (ScaleType scale)
{
    return lookUp (scaleLabels, scale);
}
const char* styleName (Style style)
{
    return lookUp (styleLabels, style);
}
const char* moodName (Mood mood)
{
    return lookUp (moodLabels, mood);
}
const char* complexityName (Complexity complexity)
{
    return lookUp (complexityLabels, complexity);
}
const char* tensionName (Tension tension)
{
    return lookUp (tensionLabels, tension);
}
const char* voicingName (Voicing voicing)
{
    return lookUp (voicingLabels, voicing);
}
const char* timbreName (Timbre timbre)
{
    return lookUp (timbreLabels, timbre);
}

} // namespace mrv
