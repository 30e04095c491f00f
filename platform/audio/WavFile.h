#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Samples of a WAV file, mixed down to mono.
struct WavData {
    std::vector<float> samples;
    int frequency = 0;
    int channels = 0;  // in the file
};

// Reads 16-bit PCM WAV data, mono or stereo (averaged to mono). On failure returns nothing and
// says why in `error`.
std::optional<WavData> DecodeWav(std::string_view bytes, std::string& error);

// Writes mono samples (clamped to -1..1) as a 16-bit PCM WAV file's bytes.
std::string EncodeWav(const std::vector<float>& samples, int frequency);

}  // namespace platform
