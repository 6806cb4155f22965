/*
 * Reads and writes 16-bit PCM WAVE files byte by byte, so the result does not depend on the
 * machine's byte order. Both readers share ReadHeader, which checks the format and stops at the
 * first sample; ReadWav then loads the samples from that position. WriteWav builds the whole file
 * in memory before it touches the disk. Failures return false with a message that names the path.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>

namespace engine {

namespace {

// The top byte is widened before the shift, because shifting it as an int could run into the sign
// bit. Bytes 44 AC 00 00 give 0xAC44 = 44100.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}

// Walks the chunks up to "data"; leaves the stream at the first sample byte.
bool ReadHeader(std::ifstream& in, const std::filesystem::path& path, WavInfo& info, uint32_t& dataBytes,
                std::string& error) {
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = path.string() + ": not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    int bits = 0;
    for (;;) {
        unsigned char chunk[8];
        // Running out of chunks ends here, also after a skip that went past the end of the file.
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) {
            error = path.string() + ": no data chunk";
            return false;
        }
        const uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = path.string() + ": short format chunk";
                return false;
            }
            // The whole chunk is read, even when it is longer than the 16 bytes used below, so the
            // stream ends up behind any extension.
            std::string fmt(size, '\0');
            if (!in.read(fmt.data(), size)) {
                error = path.string() + ": truncated format chunk";
                return false;
            }
            const auto* f = reinterpret_cast<const unsigned char*>(fmt.data());
            const int tag = U16(f);
            // The fields are stored before they are checked, so after a failure the caller's info
            // may hold rejected values.
            info.channels = U16(f + 2);
            info.sampleRate = int(U32(f + 4));
            bits = U16(f + 14);
            if (tag != 1 || bits != 16 || info.channels < 1 || info.sampleRate <= 0) {
                error = path.string() + ": only 16-bit PCM is supported";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame count below divides by the channel count, so the format has to be known
            // first.
            if (!haveFormat) {
                error = path.string() + ": data before format";
                return false;
            }
            dataBytes = size;
            // A frame is one 2-byte sample per channel: 1764 bytes of stereo are 441 frames.
            info.frames = size / (2 * info.channels);
            return true;
        } else {
            // RIFF pads chunks to an even length and leaves the pad out of the size, so a 5-byte
            // chunk is skipped as 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
        // The format chunk was read rather than skipped, so its pad byte is passed here.
        if (size & 1 && std::memcmp(chunk, "fmt ", 4) == 0) in.seekg(1, std::ios::cur);
    }
}

}  // namespace

bool ReadWavInfo(const std::filesystem::path& path, WavInfo& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    uint32_t bytes = 0;
    return ReadHeader(in, path, out, bytes, error);
}

bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    uint32_t bytes = 0;
    if (!ReadHeader(in, path, out.info, bytes, error)) return false;
    std::string raw(bytes, '\0');
    if (!in.read(raw.data(), bytes)) {
        error = path.string() + ": truncated sample data";
        return false;
    }
    // Halving drops an odd last byte.
    out.samples.resize(bytes / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    // The cast restores the sign: bytes FF FF become 65535 and then -1.
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(U16(p + 2 * i));
    return true;
}

bool WriteWav(const std::filesystem::path& path, const WavData& data, std::string& error) {
    const auto& info = data.info;
    const uint32_t dataBytes = uint32_t(data.samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44. With 441 stereo frames
    // the data is 1764 bytes and this field 1800.
    PutU32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);
    PutU16(s, uint16_t(info.channels));
    PutU32(s, uint32_t(info.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(s, uint32_t(info.sampleRate * info.channels * 2));
    PutU16(s, uint16_t(info.channels * 2));
    PutU16(s, 16);
    s += "data";
    PutU32(s, dataBytes);
    for (int16_t v : data.samples) PutU16(s, uint16_t(v));
    std::error_code ec;
    // The error code is not tested here; a folder that could not be made shows up as a failed
    // write below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed, so a reader never sees half a file.
    auto tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the file before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(s.data(), std::streamsize(s.size()))) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
