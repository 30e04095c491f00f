/*
 * Converts between WAV bytes and float samples. Decoding walks the RIFF chunks in file order: the
 * format chunk is checked first, and the first data chunk then ends the walk by turning its 16-bit
 * samples into mono floats. A failure at any stage fills the caller's error string and yields no
 * result. Encoding takes the opposite path, writing a fixed 44-byte header and then the samples.
 * Both directions build every number byte by byte, so the result does not depend on the machine's
 * byte order.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// The caller must ensure that four bytes exist at `at`. Each char goes through uint8_t first,
// because a signed char of 0x80 or more would otherwise smear its sign over the higher bytes.
// Bytes 44 AC 00 00 (hex) give 44100.
uint32_t Read32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t Read16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

void Write32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Write16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

struct Format {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int code = 0;
};

bool CheckFormat(std::string_view chunk, Format& f, std::string& error) {
    if (chunk.size() < 16) {
        error = "the \"fmt \" chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
        return false;
    }
    f.code = Read16(chunk, 0);
    f.channels = Read16(chunk, 2);
    // A rate too large for int ends up negative here, and the range check below then rejects it.
    f.frequency = static_cast<int>(Read32(chunk, 4));
    f.bits = Read16(chunk, 14);
    if (f.code != 1 || f.bits != 16) {
        error = "only 16-bit PCM is supported, found format " + std::to_string(f.code) + " with " +
                std::to_string(f.bits) + " bits per sample";
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = "only mono or stereo is supported, found " + std::to_string(f.channels) + " channels";
        return false;
    }
    if (f.frequency < 1000 || f.frequency > 192000) {
        error = "unusable sample rate " + std::to_string(f.frequency) + " Hz";
        return false;
    }
    return true;
}

// An incomplete frame at the end is dropped by the integer division. A stereo frame of 16384 and 0
// becomes (0.5 + 0) / 2 = 0.25.
std::vector<float> ReadSamples(std::string_view data, int channels) {
    size_t frames = data.size() / (2 * static_cast<size_t>(channels));
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += static_cast<float>(static_cast<int16_t>(Read16(data, (i * channels + c) * 2))) / 32768.0f;
        out[i] = sum / static_cast<float>(channels);
    }
    return out;
}

}  // namespace

std::optional<WavData> DecodeWav(std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    Format format;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        size_t size = Read32(bytes, at + 4);
        size_t body = at + 8;
        // Compared against the bytes left rather than as body + size, so a huge size field cannot
        // overflow the sum.
        if (size > bytes.size() - body) {
            error = "the \"" + std::string(id) + "\" chunk is cut short (" + std::to_string(bytes.size() - body) +
                    " of " + std::to_string(size) + " bytes)";
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (!CheckFormat(bytes.substr(body, size), format, error)) return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the sample data comes before the \"fmt \" chunk";
                return std::nullopt;
            }
            return WavData{ReadSamples(bytes.substr(body, size), format.channels), format.frequency, format.channels};
        }
        // RIFF pads odd chunks to an even length without counting the pad byte: a 5-byte chunk
        // advances by 6.
        at = body + size + (size & 1);
    }
    error = haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk";
    return std::nullopt;
}

std::string EncodeWav(const std::vector<float>& samples, int frequency) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
    Write32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Write32(out, 16);
    Write16(out, 1);
    Write16(out, 1);
    Write32(out, static_cast<uint32_t>(frequency));
    Write32(out, static_cast<uint32_t>(frequency) * 2);
    Write16(out, 2);
    Write16(out, 16);
    out += "data";
    Write32(out, dataBytes);
    for (float s : samples) {
        // Clamping comes first so the product fits 16 bits; -1 is written as -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Write16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

}  // namespace platform
