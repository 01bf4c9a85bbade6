/*
 * Lays a song out on one large grid of tracker cells, a row per sixteenth note and a column per
 * channel, then cuts that grid into 64-row patterns. Each section's chord symbols are parsed into
 * row spans first, because the harmony voice, the echo, the pads, the bass and the arpeggio look
 * up the chord sounding at their row. The layers write through a few shared cell writers, which
 * drop rows outside the song, number instruments on first use and apply gain, section level and
 * stereo width. Pad voicing and the arpeggio's note count carry over between sections, so sections
 * must be arranged in playing order. A notation error prints a message and ends the run with
 * false.
 */
#include "tools/audiogen/composer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace audiogen {

// Each scale needs exactly seven rising entries, since ScalePitch wraps scale steps modulo 7. The
// header's extern declarations give these constants external linkage; a namespace-scope const
// would otherwise be private to this source file.
const Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
const Scale kNaturalMinor = {0, 2, 3, 5, 7, 8, 10};
const Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
const Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const Scale kPhrygian = {0, 1, 3, 5, 7, 8, 10};

namespace {

// Four bars fill a pattern, which is why section lengths must be multiples of 4 bars.
constexpr int kRowsPerBar = 16;
constexpr int kRowsPerPattern = 64;

// Stereo placement of each channel (XM panning, 0 left .. 255 right): kick,
// bass and snare in the middle, the lead right of centre with its harmony or
// echo answering from the left, the pad voices spread wide, hats left and
// percussion right. The arpeggio swings from side to side, note by note.
constexpr uint8_t kPan[kChannelCount] = {0xA8, 0x40, 0x30, 0x20, 0x60, 0xE0, 0x80, 0x80, 0x70, 0x48, 0xB8, 0x90};
// Mirror image of the arpeggio's entry in kPan about the middle: 0x30 is 80 below 128 and 0xD0 is
// 80 above it.
constexpr uint8_t kArpOtherSide = 0xD0;

// A parsed chord. ParseChord moves the tones by whole octaves so that the first equals root; the
// later tones may pass 12, as in {7, 11, 14} for "5" in major.
struct Chord {
    int root = 0;              // semitones above the tonic, 0..11
    std::vector<int> tones;    // semitones above the tonic, root first, rising
    // Comparing tones is enough, because the first tone is the root.
    bool operator==(const Chord& o) const { return tones == o.tones; }
};

// The stretch over which one chord sounds, half open: start belongs to it, end is the first row of
// the next span.
struct ChordSpan {
    int start = 0, end = 0;    // rows within the section
    Chord chord;
};

// One melody event. It has no length: a note sounds until the next event on its channel, so only
// the starting row matters. Rows count from the start of the section.
struct MelodyNote {
    int row = 0;
    bool rest = false;
    int degree = 0;            // scale steps above degree 1 (may be negative)
    int accidental = 0;        // semitones
};

// Remainder in 0..m-1 for negative values too, where % alone would keep the sign: Mod(-5, 12) is
// 7. Pitches below the tonic depend on this.
int Mod(int a, int m) { return ((a % m) + m) % m; }

int ScalePitch(const Scale& scale, int degree) {
    // Subtracting 6 first makes the division round down for negative degrees. Degree -1 gives
    // octave -1 and step 6, so 11 - 12 = -1 in major; degree -7 also gives octave -1, with step 0,
    // so -12.
    const int octave = (degree >= 0 ? degree : degree - 6) / 7;
    return scale[Mod(degree, 7)] + 12 * octave;
}

bool InScale(const Scale& scale, int semitones) {
    return std::find(scale.begin(), scale.end(), Mod(semitones, 12)) != scale.end();
}

// Empty parts between separators are kept, but a separator at the very end adds no part. Non-empty
// text yields at least one part, which the bass and arp writers need before taking a remainder by
// the number of bars.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Working state for arranging one song. Nothing resets the instrument numbers or the arpeggio
// count, so an object is meant for a single Run. Song and cache are held by reference and must
// outlive it.
class Arranger {
public:
    Arranger(const Song& song, InstrumentCache& cache) : song_(song), cache_(cache) {}

    // Checks the section lengths, arranges the sections onto the grid and builds the module last.
    // Until BuildModule runs, out is untouched, so a notation error leaves the caller's module as
    // it was.
    bool Run(xm::Module& out) {
        if (song_.sections.empty()) {
            std::fprintf(stderr, "audiogen: %s has no sections\n", song_.title.c_str());
            return false;
        }
        int totalBars = 0;
        for (const Section& s : song_.sections) {
            // Whole groups of 4 bars make each section start on a pattern boundary: 8 bars are 128
            // rows, exactly 2 patterns. The restart position relies on this.
            if (s.bars <= 0 || s.bars % 4 != 0) return Fail(s, "bars must be a positive multiple of 4");
            totalBars += s.bars;
        }
        rows_ = totalBars * kRowsPerBar;
        grid_.assign(static_cast<size_t>(rows_) * kChannelCount, xm::Cell{});
        int startRow = 0;
        int restartRow = 0;
        // Must come before the loop, which uses restartSection as an index to find the chord after
        // the last section.
        if (song_.restartSection < 0 || song_.restartSection >= static_cast<int>(song_.sections.size()))
            return Fail(song_.sections.front(), "the restart section does not exist");
        for (size_t i = 0; i < song_.sections.size(); ++i) {
            if (static_cast<int>(i) == song_.restartSection) restartRow = startRow;
            // The chord that follows this section: the next one's first, or
            // after the last section the first of the one the song loops to.
            const size_t following = i + 1 < song_.sections.size() ? i + 1 : static_cast<size_t>(song_.restartSection);
            std::vector<ChordSpan> followingSpans;
            // The following section is parsed here just for its first chord and again when its own
            // turn comes, so a chord error in it is reported while the section before it is being
            // handled. The bar check above guarantees at least one span for front().
            if (!ParseChords(song_.sections[following], followingSpans)) return false;
            followingChord_ = followingSpans.front().chord;
            if (!ArrangeSection(song_.sections[i], startRow)) return false;
            startRow += song_.sections[i].bars * kRowsPerBar;
        }
        // The order list gets one entry per 64 rows, so this division gives a position in that
        // list, not a pattern index. A restart section beginning at row 128 gives position 2.
        BuildModule(out, restartRow / kRowsPerPattern);
        const std::string problem = xm::Validate(out);
        if (!problem.empty()) {
            std::fprintf(stderr, "audiogen: %s: %s\n", song_.title.c_str(), problem.c_str());
            return false;
        }
        return true;
    }

private:
    bool Fail(const Section& s, const std::string& why) {
        std::fprintf(stderr, "audiogen: %s, section %s: %s\n", song_.title.c_str(), s.name.c_str(), why.c_str());
        return false;
    }

    // The song's instruments are made in its colour.
    InstrumentCache::key_type CacheKey(Timbre t) const { return {t, song_.band.tone}; }

    // Gives the timbre's number within this module, counting from 1 in order of first use. The
    // cache is keyed by timbre and tone and outlives the song, so an instrument already built in
    // the same colour is reused, while the numbering belongs to this song alone.
    uint8_t InstrumentNumber(Timbre t) {
        auto it = numbers_.find(t);
        if (it != numbers_.end()) return it->second;
        if (cache_.find(CacheKey(t)) == cache_.end()) cache_.emplace(CacheKey(t), BuildInstrument(t, song_.band.tone));
        order_.push_back(t);
        // Taken after the push, so number n refers to order_[n - 1]. BuildModule appends
        // instruments in that same order, which keeps the cells' numbers valid.
        const uint8_t n = static_cast<uint8_t>(order_.size());
        numbers_.emplace(t, n);
        return n;
    }

    void PutNote(int row, int channel, int midi, Timbre timbre, int volume) {
        PutNoteAt(row, channel, midi, timbre, volume, kPan[channel]);
    }

    // Overwrites the whole cell, so a later note replaces an earlier note or key-off on the same
    // row and channel. Rows outside the song are dropped silently.
    void PutNoteAt(int row, int channel, int midi, Timbre timbre, int volume, uint8_t pan) {
        if (row < 0 || row >= rows_) return;
        xm::Cell& c = grid_[static_cast<size_t>(row) * kChannelCount + channel];
        // Keeps the pitch within the 96 notes an XM pattern can hold; a pitch beyond either end
        // becomes the nearest playable one.
        c.note = static_cast<uint8_t>(std::clamp(XmNoteForMidi(midi), 1, 96));
        c.instrument = InstrumentNumber(timbre);
        c.volume = xm::VolumeColumn(static_cast<int>(std::lround(volume * song_.band.gain * sectionLevel_)));
        c.effect = 0x08;  // set panning
        c.effectParam = Widened(pan);
    }

    // A placement moved away from (or towards) the middle by the song's width.
    uint8_t Widened(uint8_t pan) const {
        // Scales the distance from 128. Pan 224 at width 0.5 becomes 128 + 96 * 0.5 = 176; a large
        // width is clamped to the edges instead of wrapping in the byte.
        constexpr double kMiddle = 128.0;
        return static_cast<uint8_t>(std::clamp(std::lround(kMiddle + (pan - kMiddle) * song_.band.width), 0L, 255L));
    }

    // Releases whatever sounds on the channel, but gives way to a note or key-off already in the
    // cell. A note written later still replaces the key-off, so the order of the two calls does
    // not matter.
    void PutKeyOff(int row, int channel) {
        if (row < 0 || row >= rows_) return;
        xm::Cell& c = grid_[static_cast<size_t>(row) * kChannelCount + channel];
        if (c.note == xm::kNoNote) c = xm::Cell{xm::kKeyOff, 0, 0, 0, 0};
    }

    // ---- chords ----

    std::optional<Chord> ParseChord(const std::string& token) const {
        size_t i = 0;
        bool flat = false;
        if (i < token.size() && token[i] == 'b') {
            flat = true;
            ++i;
        }
        if (i >= token.size() || token[i] < '1' || token[i] > '7') return std::nullopt;
        const int degree = token[i++] - '1';
        // A flattened chord starts out major, as its tones lie outside the scale and cannot be
        // taken from it.
        bool seventh = false, major = flat, minor = false, sus = false;
        for (; i < token.size(); ++i) {
            switch (token[i]) {
                case '7': seventh = true; break;
                case '^': major = true; break;
                case 'm': minor = true; break;
                case 's': sus = true; break;
                default: return std::nullopt;
            }
        }
        const Scale& sc = song_.scale;
        Chord c;
        // In major, "b7" lowers 11 to 10, and the forced major third and plain fifth give {10, 14,
        // 17}.
        const int root = ScalePitch(sc, degree) - (flat ? 1 : 0);
        int third = ScalePitch(sc, degree + 2) - (flat ? 1 : 0);
        int fifth = flat ? root + 7 : ScalePitch(sc, degree + 4);
        // The order of these lines sets precedence: "m" overrides a forced major third, including
        // the one implied by "b", and "s" overrides both.
        if (major) third = root + 4;
        if (minor) third = root + 3;
        if (sus) third = root + 5;
        c.root = Mod(root, 12);
        // Moves all tones by the same whole octave so that the root lands in 0..11. "b1" has root
        // -1, so the shift is 12 and the tones become {11, 15, 18}.
        const int shift = c.root - root;
        c.tones = {root + shift, third + shift, fifth + shift};
        // The seventh comes from the scale, except on a flattened chord, which gets a minor
        // seventh 10 semitones above its root.
        if (seventh) c.tones.push_back((flat ? root + 10 : ScalePitch(sc, degree + 6)) + shift);
        return c;
    }

    // Appends spans in rising row order, rows counted from the section's start. SpanAt depends on
    // the list not being empty, which a positive bar count ensures.
    bool ParseChords(const Section& s, std::vector<ChordSpan>& spans) {
        const std::vector<std::string> bars = Words(s.chords);
        if (static_cast<int>(bars.size()) != s.bars) return Fail(s, "needs one chord token a bar");
        for (int b = 0; b < s.bars; ++b) {
            const std::vector<std::string> parts = Split(bars[b], '/');
            // The bar's parts share its rows equally: "6/5" gives rows 0 to 7 to the first chord
            // and 8 to 15 to the second.
            const int len = kRowsPerBar / static_cast<int>(parts.size());
            for (size_t p = 0; p < parts.size(); ++p) {
                std::optional<Chord> c = ParseChord(parts[p]);
                if (!c) return Fail(s, "bad chord \"" + parts[p] + "\"");
                const int start = b * kRowsPerBar + static_cast<int>(p) * len;
                spans.push_back({start, start + len, *c});
            }
        }
        return true;
    }

    static const ChordSpan& SpanAt(const std::vector<ChordSpan>& spans, int row) {
        for (const ChordSpan& s : spans)
            if (row >= s.start && row < s.end) return s;
        return spans.back();
    }

    // ---- melody ----

    bool ParseMelody(const Section& s, std::vector<MelodyNote>& notes) {
        int row = 0;
        // A quarter note, used until a token gives its own length.
        int length = 4;
        for (const std::string& token : Words(s.melody)) {
            if (token == "|") {
                // Only the position is checked, so a note held over a bar line has to be split
                // with "~" in the next bar.
                if (row % kRowsPerBar != 0) return Fail(s, "a bar of the melody does not add up to 16 rows (at row " + std::to_string(row) + ")");
                continue;
            }
            std::string body = token;
            const size_t colon = token.find(':');
            if (colon != std::string::npos) {
                body = token.substr(0, colon);
                // Changes the length carried to later tokens as well, even when it stands on a
                // rest or "~". atoi gives 0 for text without a number, which the next check
                // rejects.
                length = std::atoi(token.c_str() + colon + 1);
                if (length <= 0) return Fail(s, "bad length in \"" + token + "\"");
            }
            if (body == "~") {
                // Moves on without adding an event, so the previous note or rest simply lasts
                // longer.
                row += length;
                continue;
            }
            MelodyNote n;
            n.row = row;
            if (body == "-") {
                n.rest = true;
            } else {
                size_t i = 0;
                if (i < body.size() && (body[i] == 'b' || body[i] == '#')) n.accidental = body[i++] == 'b' ? -1 : 1;
                if (i >= body.size() || body[i] < '1' || body[i] > '7') return Fail(s, "bad melody token \"" + token + "\"");
                n.degree = body[i++] - '1';
                for (; i < body.size(); ++i) {
                    // An octave is seven scale steps, so "1'" is degree 7 and "7," is degree -1,
                    // the step just below the tonic.
                    if (body[i] == '\'') n.degree += 7;
                    else if (body[i] == ',') n.degree -= 7;
                    else return Fail(s, "bad melody token \"" + token + "\"");
                }
            }
            notes.push_back(n);
            row += length;
        }
        if (row > s.bars * kRowsPerBar) return Fail(s, "the melody is longer than the section");
        return true;
    }

    // Accidentals are added after the scale lookup, in semitones. With tonic 60 in major, "b3" at
    // octave 0 is 60 + 4 - 1 = 63.
    int MelodyMidi(const MelodyNote& n, int octave) const {
        return song_.tonic + 12 * octave + ScalePitch(song_.scale, n.degree) + n.accidental;
    }

    // The highest tone of the chord a third to a sixth below `midi`: the
    // second voice follows the melody in consonance with the harmony.
    int HarmonyBelow(const Chord& c, int midi) const {
        // Searches downwards, so the nearest fitting tone wins; if none fits, the voice doubles
        // the melody an octave lower. Over a chord {0, 4, 7} with tonic 60, melody note 67 gets 64
        // and 64 gets 60.
        for (int p = midi - 3; p >= midi - 9; --p)
            for (int t : c.tones)
                if (Mod(p - song_.tonic, 12) == Mod(t, 12)) return p;
        return midi - 12;
    }

    // True when `midi` lies a semitone from a tone of the chord.
    bool Clashes(const Chord& c, int midi) const {
        for (int t : c.tones) {
            // The distance is taken within one octave, so 1 is a semitone above a chord tone and
            // 11 a semitone below one, in whatever octave the two lie.
            const int d = Mod(midi - song_.tonic - t, 12);
            if (d == 1 || d == 11) return true;
        }
        return false;
    }

    // Writes the melody and, on the second lead channel, either the harmony or the echo. Harmony
    // wins when both flags are set.
    void WriteLead(const Section& s, const std::vector<MelodyNote>& notes, const std::vector<ChordSpan>& spans, int base) {
        const Band& band = song_.band;
        const int full = s.leadVolume > 0 ? s.leadVolume : band.leadVolume;
        const int sectionRows = s.bars * kRowsPerBar;
        const int echoDelay = band.echoRows;
        for (const MelodyNote& n : notes) {
            const int row = base + n.row;
            // Phrasing: the downbeat strongest, the other beats a little
            // softer, notes between the beats softer still.
            const int volume = n.row % 16 == 0 ? full : n.row % 4 == 0 ? full * 15 / 16 : full * 13 / 16;
            if (n.rest) {
                PutKeyOff(row, kLead);
                if (s.harmony) PutKeyOff(row, kLead2);
                // The release is echoed too, so that the echo's last note stops as long after the
                // lead as it began. Delays reaching past the section are dropped, so as not to
                // write into the next one.
                if (s.echo && n.row + echoDelay < sectionRows) PutKeyOff(row + echoDelay, kLead2);
                continue;
            }
            const int midi = MelodyMidi(n, s.melodyOctave);
            PutNote(row, kLead, midi, band.lead, volume);
            if (s.harmony) {
                PutNote(row, kLead2, HarmonyBelow(SpanAt(spans, n.row).chord, midi), band.harmony, band.harmonyVolume);
            } else if (s.echo && n.row + echoDelay < sectionRows) {
                // An echo that would land on a chord it clashes with stays out.
                const int echoRow = n.row + echoDelay;
                // The second condition lets the echo through when its chord was already sounding
                // as the lead note was struck: a dissonance within one chord is the melody's own.
                // Only an echo carried over a chord change is held back, with a key-off to end the
                // previous echo.
                if (!Clashes(SpanAt(spans, echoRow).chord, midi) || SpanAt(spans, echoRow).start <= n.row)
                    PutNote(base + echoRow, kLead2, midi, band.lead, full * band.echoPercent / 100);
                else
                    PutKeyOff(base + echoRow, kLead2);
            }
        }
    }

    // ---- pads ----

    std::vector<int> Voice(const Chord& c, const std::vector<int>& previous) const {
        std::vector<int> pcs;
        // There are three pad channels, so a chord with a seventh gives up its root.
        if (c.tones.size() >= 4) pcs = {c.tones[1], c.tones[2], c.tones[3]};
        else pcs = c.tones;
        // Sixteen semitones hold each pitch class at least once and some twice, so each tone has
        // one or two places to choose from.
        const int low = song_.padLow, high = song_.padLow + 15;
        std::vector<int> best;
        int bestCost = 1 << 30;
        // Each tone may sit in one of the octaves that fall in the range.
        std::vector<std::vector<int>> options(pcs.size());
        for (size_t i = 0; i < pcs.size(); ++i)
            for (int p = low; p <= high; ++p)
                if (Mod(p - song_.tonic, 12) == Mod(pcs[i], 12)) options[i].push_back(p);
        std::vector<size_t> pick(pcs.size(), 0);
        for (;;) {
            std::vector<int> v;
            for (size_t i = 0; i < pcs.size(); ++i)
                if (!options[i].empty()) v.push_back(options[i][pick[i]]);
            std::sort(v.begin(), v.end());
            int cost = 0;
            if (previous.size() == v.size()) {
                for (size_t i = 0; i < v.size(); ++i) cost += std::abs(v[i] - previous[i]);
            } else {
                // Without a previous voicing the voices are drawn towards the lower middle of the
                // range. With padLow 53 and tonic 60, chord {0, 4, 7} can be 55 60 64 or 60 64 67;
                // the distances from 60 add up to 9 and 11, so the first wins.
                for (int p : v) cost += std::abs(p - (low + 7));
            }
            // Movement counts four times as much as spread, so a compact voicing is preferred
            // mainly among those that move about equally little.
            cost = cost * 4 + (v.empty() ? 0 : v.back() - v.front());
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
            // Counts through the combinations like an odometer: the first wheel with a place left
            // moves on and those before it return to 0. When all wheels have wrapped, the search
            // is over.
            size_t i = 0;
            for (; i < pcs.size(); ++i) {
                if (options[i].empty()) continue;
                if (++pick[i] < options[i].size()) break;
                pick[i] = 0;
            }
            if (i == pcs.size()) break;
        }
        return best;
    }

    // Voices that keep their pitch from one chord to the next hold on; the
    // first chord of a section strikes every voice, so that whatever section
    // comes before (also across the song's loop) the right notes sound.
    void WritePads(const std::vector<ChordSpan>& spans, int base) {
        const Chord* last = nullptr;
        for (const ChordSpan& span : spans) {
            // A repeated chord writes nothing, so the pad notes keep sounding through it.
            if (last && *last == span.chord) continue;
            const bool first = last == nullptr;
            last = &span.chord;
            // Copied before voicing_ is replaced, because the loop below needs the old pitches to
            // tell which voices stay. voicing_ also survives into the next section, making the
            // join between sections smooth.
            const std::vector<int> previous = voicing_;
            voicing_ = Voice(span.chord, voicing_);
            for (size_t i = 0; i < voicing_.size() && i < 3; ++i) {
                if (!first && previous.size() == voicing_.size() && previous[i] == voicing_[i]) continue;
                PutNote(base + span.start, kPad1 + static_cast<int>(i), voicing_[i], song_.band.pad, song_.band.padVolume);
            }
        }
    }

    // ---- bass ----

    int BassRoot(const Chord& c) const {
        int p = song_.bassLow;
        while (Mod(p - song_.tonic, 12) != c.root) ++p;
        return p;
    }

    bool WriteBass(const Section& s, const std::vector<ChordSpan>& spans, int base) {
        const std::vector<std::string> bars = Split(s.bass, '|');
        for (const std::string& b : bars)
            if (b.size() != kRowsPerBar) return Fail(s, "a bass bar must have 16 steps");
        for (int row = 0; row < s.bars * kRowsPerBar; ++row) {
            // The written bars repeat through the section: a two-bar pattern plays four times in
            // eight bars.
            const char ch = bars[static_cast<size_t>(row / kRowsPerBar) % bars.size()][row % kRowsPerBar];
            const ChordSpan& span = SpanAt(spans, row);
            const int root = BassRoot(span.chord);
            // Semitones from the chord's root to its tone i, so the bass follows altered thirds
            // and suspended fourths.
            const auto interval = [&](size_t i) {
                return i < span.chord.tones.size() ? span.chord.tones[i] - span.chord.tones[0] : 12;
            };
            // Stays negative for steps that play no note.
            int midi = -1;
            switch (ch) {
                case 'R': midi = root; break;
                case '3': midi = root + interval(1); break;
                case '5': midi = root + interval(2); break;
                // A triad has no seventh of its own, so a minor seventh is used.
                case '7': midi = root + (span.chord.tones.size() > 3 ? interval(3) : 10); break;
                case '8': midi = root + 12; break;
                case 'A': {
                    const int sectionRows = s.bars * kRowsPerBar;
                    // The chord after this span, which for the section's last span lies in the
                    // section that follows, or in the one the song loops back to.
                    const Chord& next = span.end < sectionRows ? SpanAt(spans, span.end).chord : followingChord_;
                    const int target = BassRoot(next);
                    // Approaches from a whole tone below if that pitch is in the scale, else from
                    // a semitone below. In major with tonic 60, target 43 is approached from 41,
                    // but target 41 from 40, since 39 is not in the scale.
                    midi = InScale(song_.scale, target - 2 - song_.tonic) ? target - 2 : target - 1;
                    break;
                }
                case '-': PutKeyOff(base + row, kBass); break;
                case '.': break;
                default: return Fail(s, std::string("bad bass step '") + ch + "'");
            }
            if (midi >= 0) PutNote(base + row, kBass, midi, song_.band.bass, song_.band.bassVolume);
        }
        return true;
    }

    // ---- drums ----

    static double Accent(char ch) {
        switch (ch) {
            case 'X': return 1.0;
            case 'x': return 0.8;
            case 'o': return 0.55;
            case 'g': return 0.33;
            default: return 0.0;
        }
    }

    // Writes one bar of one drum line. An empty line is a valid silent one; otherwise it needs all
    // 16 steps.
    bool WriteDrumLine(const Section& s, const std::string& line, int row, int channel, Timbre timbre, int volume) {
        if (line.empty()) return true;
        if (line.size() != kRowsPerBar) return Fail(s, "a drum line must have 16 steps: \"" + line + "\"");
        for (int i = 0; i < kRowsPerBar; ++i) {
            const char ch = line[i];
            if (ch == '-' || ch == '.') continue;
            // The open hat shares the closed hat's channel, so the next closed stroke cuts it off.
            // On the other lines "O" is an error.
            if (channel == kHat && ch == 'O') {
                PutNote(row + i, channel, 60, song_.band.openHat, volume * 4 / 5);
                continue;
            }
            // Digits play the line's own timbre at four falling pitches, 1 the highest, for tom
            // runs in fills.
            if (ch >= '1' && ch <= '4') {
                static const int kTomPitch[4] = {72, 67, 63, 58};
                PutNote(row + i, channel, kTomPitch[ch - '1'], timbre, volume * 4 / 5);
                continue;
            }
            const double a = Accent(ch);
            if (a == 0.0) return Fail(s, std::string("bad drum step '") + ch + "'");
            PutNote(row + i, channel, 60, timbre, static_cast<int>(std::lround(volume * a)));
        }
        return true;
    }

    bool WriteDrums(const Section& s, int base) {
        const Band& band = song_.band;
        const Groove& g = s.groove;
        for (int bar = 0; bar < s.bars; ++bar) {
            // With fillEvery 4, bars 3 and 7 counted from 0 are fills, the last bar of each group
            // of four. Each line falls back to its normal bar if it has no fill.
            const bool fill = s.fillEvery > 0 && (bar + 1) % s.fillEvery == 0;
            const auto pick = [fill](const std::string& normal, const std::string& f) {
                return fill && !f.empty() ? f : normal;
            };
            const int row = base + bar * kRowsPerBar;
            if (!WriteDrumLine(s, pick(g.kick, g.fillKick), row, kKick, band.kick, band.kickVolume) ||
                !WriteDrumLine(s, pick(g.snare, g.fillSnare), row, kSnare, band.snare, band.snareVolume) ||
                !WriteDrumLine(s, pick(g.hat, g.fillHat), row, kHat, band.hat, band.hatVolume) ||
                !WriteDrumLine(s, pick(g.perc, g.fillPerc), row, kPerc, band.perc, band.percVolume))
                return false;
        }
        if (s.crash) PutNote(base, kCrash, 60, band.crash, band.crashVolume);
        return true;
    }

    // ---- arpeggio ----

    bool WriteArp(const Section& s, const std::vector<ChordSpan>& spans, int base) {
        const std::vector<std::string> bars = Split(s.arp, '|');
        for (const std::string& b : bars)
            if (b.size() != kRowsPerBar) return Fail(s, "an arp bar must have 16 steps");
        for (int row = 0; row < s.bars * kRowsPerBar; ++row) {
            const char ch = bars[static_cast<size_t>(row / kRowsPerBar) % bars.size()][row % kRowsPerBar];
            if (ch == '.') continue;
            if (ch == '-') {
                PutKeyOff(base + row, kArp);
                continue;
            }
            if (ch < '1' || ch > '6') return Fail(s, std::string("bad arp step '") + ch + "'");
            const Chord& c = SpanAt(spans, row).chord;
            std::vector<int> tones;
            // Climbs from arpLow until six tones are found, so "1" is the lowest chord tone there,
            // not necessarily the root. With arpLow and tonic at 60, {0, 4, 7} gives 60 64 67 72
            // 76 79, while {7, 11, 14} starts at 62.
            for (int p = song_.arpLow; tones.size() < 6; ++p)
                for (int t : c.tones)
                    if (Mod(p - song_.tonic, 12) == Mod(t, 12)) {
                        tones.push_back(p);
                        break;
                    }
            const int volume = row % 4 == 0 ? song_.band.arpVolume : song_.band.arpVolume * 4 / 5;
            // The count runs on over bars and sections, so the sides keep alternating; rests and
            // key-offs do not advance it.
            const uint8_t pan = arpNotes_++ % 2 == 0 ? kPan[kArp] : kArpOtherSide;
            PutNoteAt(base + row, kArp, tones[static_cast<size_t>(ch - '1')], song_.band.arp, volume, pan);
        }
        return true;
    }

    // Writes the layers of one section from row base on. The pitched layers left out get a key-off
    // on the first row, since a note held from the section before would otherwise ring on.
    bool ArrangeSection(const Section& s, int base) {
        // Set before any layer is written, as PutNoteAt multiplies each note's volume by it.
        sectionLevel_ = s.level;
        std::vector<ChordSpan> spans;
        if (!ParseChords(s, spans)) return false;
        if (!s.melody.empty()) {
            std::vector<MelodyNote> notes;
            if (!ParseMelody(s, notes)) return false;
            WriteLead(s, notes, spans, base);
        } else {
            PutKeyOff(base, kLead);
            PutKeyOff(base, kLead2);
        }
        if (s.pad) {
            WritePads(spans, base);
        } else {
            for (int c = kPad1; c <= kPad3; ++c) PutKeyOff(base, c);
            // Forgets the old voicing, so the next section with pads starts afresh from the middle
            // of the range.
            voicing_.clear();
        }
        if (!s.bass.empty()) {
            if (!WriteBass(s, spans, base)) return false;
        } else {
            PutKeyOff(base, kBass);
        }
        if (!s.arp.empty()) {
            if (!WriteArp(s, spans, base)) return false;
        } else {
            PutKeyOff(base, kArp);
        }
        if (s.drums && !WriteDrums(s, base)) return false;
        return true;
    }

    // Compares all five fields of each cell, so patterns count as equal only when they would play
    // the same.
    static bool SameCells(const std::vector<xm::Cell>& a, const std::vector<xm::Cell>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const xm::Cell& x = a[i];
            const xm::Cell& y = b[i];
            if (x.note != y.note || x.instrument != y.instrument || x.volume != y.volume || x.effect != y.effect ||
                x.effectParam != y.effectParam)
                return false;
        }
        return true;
    }

    // Cuts the grid into patterns, storing equal ones once and listing them in playing order. It
    // must run after all sections are arranged, when the grid and the instrument list are
    // complete.
    void BuildModule(xm::Module& m, int restartPattern) {
        m = xm::Module{};
        m.name = song_.title;
        m.channels = kChannelCount;
        m.speed = song_.speed;
        m.bpm = song_.bpm;
        m.restartPosition = restartPattern;
        const size_t cellsPerPattern = static_cast<size_t>(kRowsPerPattern) * kChannelCount;
        for (int start = 0; start < rows_; start += kRowsPerPattern) {
            xm::Pattern p(kRowsPerPattern, kChannelCount);
            std::copy_n(grid_.begin() + static_cast<long>(static_cast<size_t>(start) * kChannelCount), cellsPerPattern,
                        p.cells.begin());
            // Looks for an equal pattern already stored. If there is none, index equals the old
            // size, which is just where the new pattern goes, so it is right for the order list
            // either way.
            size_t index = 0;
            while (index < m.patterns.size() && !SameCells(m.patterns[index].cells, p.cells)) ++index;
            if (index == m.patterns.size()) m.patterns.push_back(std::move(p));
            m.orders.push_back(static_cast<uint8_t>(index));
        }
        // at() finds each entry because InstrumentNumber put it in the cache before adding the
        // timbre to order_.
        for (Timbre t : order_) m.instruments.push_back(cache_.at(CacheKey(t)));
    }

    const Song& song_;
    InstrumentCache& cache_;
    std::map<Timbre, uint8_t> numbers_;
    std::vector<Timbre> order_;
    std::vector<xm::Cell> grid_;
    std::vector<int> voicing_;
    Chord followingChord_;
    int rows_ = 0;
    int arpNotes_ = 0;
    double sectionLevel_ = 1.0;
};

}  // namespace

const std::vector<int> kTuneChannels = {kLead, kArp, kBass};

// A fresh Arranger for each call starts instrument numbers at 1 again, while the caller's cache
// carries built instruments from song to song.
bool Arrange(const Song& song, InstrumentCache& instrumentCache, xm::Module& out) {
    return Arranger(song, instrumentCache).Run(out);
}

}  // namespace audiogen
