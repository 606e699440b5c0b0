// Writes the trainer's four drill sounds as 16-bit mono wave files:
// make_sounds <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate  = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double frequency;  // 0 for a rest
    double seconds;
};

// A soft bell-like tone: a few harmonics under a quick attack and an exponential decay.
void AddNote(std::vector<double>& samples, const Note& note, double volume) {
    // The fraction is dropped: 0.09 seconds give 1984 samples.
    int count = static_cast<int>(note.seconds * kRate);
    for (int i = 0; i < count; ++i) {
        double t        = static_cast<double>(i) / kRate;
        // Rises over the first 10 ms so the note does not start with a click, then decays to about
        // 2% at its end, whatever its length.
        double envelope = std::min(1.0, t / 0.01) * std::exp(-4.0 * t / note.seconds);
        // A rest keeps this zero but still adds its samples, which preserves the timing.
        double tone     = 0;
        if (note.frequency > 0)
            tone = std::sin(2 * kPi * note.frequency * t) + 0.3 * std::sin(4 * kPi * note.frequency * t) +
                   0.1 * std::sin(6 * kPi * note.frequency * t);
        // 1.4 is the sum of the harmonics' weights, 1 + 0.3 + 0.1, so a sample cannot exceed
        // volume.
        samples.push_back(volume * envelope * tone / 1.4);
    }
}

void Put32(std::FILE* file, uint32_t value) {
    // Wave files are little-endian; writing byte by byte gives that order on any machine.
    for (int i = 0; i < 4; ++i) std::fputc((value >> (8 * i)) & 0xFF, file);
}

void Put16(std::FILE* file, uint16_t value) {
    std::fputc(value & 0xFF, file);
    std::fputc(value >> 8, file);
}

bool WriteWave(const std::string& path, const std::vector<Note>& melody, double volume) {
    std::vector<double> samples;
    // The melody is rendered before the file is opened because the header needs the data size.
    for (const Note& note : melody) AddNote(samples, note, volume);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::fputs("RIFF", file);
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    Put32(file, 36 + dataSize);
    std::fputs("WAVEfmt ", file);
    Put32(file, 16);
    Put16(file, 1);  // PCM
    Put16(file, 1);  // mono
    Put32(file, kRate);
    // Bytes per second: one channel of two bytes per sample.
    Put32(file, kRate * 2);
    Put16(file, 2);
    Put16(file, 16);
    std::fputs("data", file);
    Put32(file, dataSize);
    // 32000 leaves room below the 16-bit limit of 32767: at volume 0.6 samples stay within 19200
    // either way. Going through int16_t keeps the sign.
    for (double sample : samples) Put16(file, static_cast<uint16_t>(static_cast<int16_t>(sample * 32000)));
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <folder>\n");
        return 2;
    }
    // The folder must already exist, since fopen creates none.
    std::string folder = std::string(argv[1]) + "/";
    const double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.5, A4 = 440.0, F4 = 349.23, D4 = 293.66, B3 = 246.94,
                 G4 = 392.0;
    // The chain stops at the first file that fails; those written before it remain.
    bool written =
        WriteWave(folder + "BONUS.wav", {{C5, 0.09}, {E5, 0.09}, {G5, 0.09}, {C6, 0.3}}, 0.6) &&
        WriteWave(folder + "-BONUS.wav", {{A4, 0.14}, {F4, 0.14}, {D4, 0.35}}, 0.6) &&
        WriteWave(folder + "ERROR.wav", {{B3, 0.12}, {0, 0.03}, {B3, 0.2}}, 0.5) &&
        WriteWave(folder + "THEEND.wav", {{G4, 0.15}, {C5, 0.15}, {E5, 0.15}, {G5, 0.3}, {E5, 0.15}, {G5, 0.6}}, 0.6);
    if (!written) {
        std::fprintf(stderr, "make_sounds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
