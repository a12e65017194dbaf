// WAV through SDL_LoadWAV (which knows PCM, float, ADPCM and law encodings), Ogg Vorbis
// through libvorbisfile; both end in one SDL_AudioCVT pass that converts rate, channels and
// sample format to what the device plays (SDL_AudioStream's flush drops the resampler's tail).
#include "platform/media/sound_decode.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vorbis/vorbisfile.h>

namespace ruru::platform {
namespace {

struct WavDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

// Convert uses this both to build the conversion and to measure output frames, so a format of 0
// reaches neither SDL_BuildAudioCVT nor SDL_AUDIO_BITSIZE.
SDL_AudioFormat TargetFormat(const SoundFormat& target)
{
    return target.format != 0 ? target.format : AUDIO_S16SYS;
}

// Converts whole PCM in one pass; the result's size is known (and checked) before the
// conversion buffer is allocated.
bool Convert(SDL_AudioFormat format, int channels, int rate, const std::uint8_t* pcm, std::size_t size,
             const SoundFormat& target, std::vector<std::uint8_t>& samples, std::string& error)
{
    // SDL_BuildAudioCVT returns a negative number on failure, 0 when source and target already
    // agree, and 1 when SDL_ConvertAudio has to run. The steps below depend on telling 0 from 1.
    SDL_AudioCVT cvt{};
    const int built =
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, TargetFormat(target),
                          static_cast<Uint8>(target.channels), target.rate);
    if (built < 0) {
        error = std::string("unsupported sound format: ") + SDL_GetError();
        return false;
    }
    const std::size_t frame =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<std::size_t>(channels);
    // A partial frame at the end is cut off. For 16-bit stereo a frame is 4 bytes, so 10 bytes
    // become 8. Callers guarantee at least one channel, otherwise this would divide by zero.
    size = size / frame * frame;
    if (size == 0) {
        error = "the sound has no samples";
        return false;
    }
    // Two sizes count: the expected result, and the buffer SDL converts in, which must hold
    // len_mult times the input. With a len_mult of 4, 300,000,000 input bytes need 1,200,000,000
    // and exceed the default limit of 1,073,741,824. Doubles keep the products from wrapping, and
    // the 32-bit bound is there because SDL_AudioCVT counts bytes in an int.
    const double outSize = static_cast<double>(size) * cvt.len_ratio;
    const double work = static_cast<double>(size) * std::max(1, cvt.len_mult);
    if (outSize > static_cast<double>(target.maxBytes) || work > static_cast<double>(target.maxBytes) ||
        work > static_cast<double>(SDL_MAX_SINT32)) {
        error = "the sound is too long";
        return false;
    }
    // SDL converts in place, so `samples` serves as the work buffer: it gets its full size first
    // and the input is copied to its front. It must not be resized until the conversion is done,
    // because cvt.buf points into it.
    samples.assign(static_cast<std::size_t>(work), 0);
    std::memcpy(samples.data(), pcm, size);
    cvt.len = static_cast<int>(size);
    cvt.buf = samples.data();
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert the sound: ") + SDL_GetError();
        return false;
    }
    const std::size_t outFrame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(TargetFormat(target)) / 8) *
                                 static_cast<std::size_t>(target.channels);
    // len_cvt is set by SDL_ConvertAudio, so it means something only when that ran. Otherwise the
    // copied input already is the result.
    const std::size_t produced = built == 1 ? static_cast<std::size_t>(cvt.len_cvt) : size;
    // The callback plays these bytes as they are, so only whole output frames stay: 1023 bytes of
    // 16-bit stereo become 1020. Shrinking then returns what the larger work buffer took beyond
    // the result.
    samples.resize(produced / outFrame * outFrame);
    samples.shrink_to_fit();
    return true;
}

// RIFF sizes are little-endian; putting them together byte by byte works on either byte order and
// at unaligned offsets.
std::uint32_t Read32(const std::uint8_t* bytes)
{
    return bytes[0] | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

// SDL allocates each chunk at its declared size before reading it, so a few bytes could ask
// for gigabytes. Chunks must fit the file: a data chunk that runs past the end (a cut-off
// recording) is shortened to what is there, and a broken chunk after the data is dropped,
// both in a copy. Sets the bytes to hand to SDL.
bool BoundChunks(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& patched,
                 std::span<const std::uint8_t>& bounded, std::string& error)
{
    // `bounded` refers either to the caller's bytes or to `patched`, so both must outlive its use.
    // Only the WAVE tag is checked here, since DecodeSound has already matched RIFF.
    bounded = data;
    if (data.size() < 12 || std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        error = "WAV: not a RIFF WAVE file";
        return false;
    }
    std::size_t at = 12;
    bool seenData = false;
    // `at` stays within the data at this point, because the loop breaks once it passes the end;
    // otherwise the unsigned subtraction would wrap. Fewer than 8 bytes left cannot hold a chunk
    // header and end the walk.
    while (data.size() - at >= 8) {
        const std::uint32_t declared = Read32(data.data() + at + 4);
        const std::size_t room = data.size() - at - 8;
        if (declared > room) {
            if (std::memcmp(data.data() + at, "data", 4) != 0) {
                if (!seenData) {
                    error = "WAV: a chunk runs past the end of the file";
                    return false;
                }
                patched.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(at)); // drop the tail
                bounded = patched;
                return true;
            }
            // In a 100-byte file a data chunk at offset 36 has room for 100 - 36 - 8 = 56 bytes.
            // If it declares 1000, its size field is rewritten to 56, low byte first. The cast
            // loses nothing, because the room is smaller than a declared 32-bit size.
            patched.assign(data.begin(), data.end());
            const auto fitted = static_cast<std::uint32_t>(room);
            for (std::size_t i = 0; i < 4; ++i)
                patched[at + 4 + i] = static_cast<std::uint8_t>(fitted >> (8 * i));
            bounded = patched;
            return true;
        }
        seenData = seenData || std::memcmp(data.data() + at, "data", 4) == 0;
        // A chunk declaring 5 bytes advances by 8 + 5 + 1 = 14. When the last chunk is odd and its
        // padding byte is absent, this steps one past the end, which the check below catches
        // without an error.
        at += 8 + declared + (declared & 1); // chunks are padded to even sizes
        if (at > data.size())
            break;
    }
    return true;
}

bool DecodeWav(std::span<const std::uint8_t> whole, const SoundFormat& target,
               std::vector<std::uint8_t>& samples, std::string& error)
{
    // Must live until SDL has read the file, as `data` may point into it.
    std::vector<std::uint8_t> patched;
    std::span<const std::uint8_t> data;
    if (!BoundChunks(whole, patched, data, error))
        return false;
    // SDL_RWFromConstMem takes the size as an int.
    if (data.size() > static_cast<std::size_t>(SDL_MAX_SINT32)) {
        error = "WAV: the file is too large";
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `source` itself, on failure too, so no path here frees it.
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &wavFormat, &raw, &length) == nullptr) {
        error = std::string("WAV: ") + SDL_GetError();
        return false;
    }
    // SDL allocated the samples, so SDL_FreeWAV has to release them; the owner covers the early
    // return below and every result of Convert.
    const std::unique_ptr<Uint8, WavDeleter> pcm(raw);
    if (wavFormat.channels == 0 || wavFormat.freq <= 0) {
        error = "WAV: no channels";
        return false;
    }
    return Convert(wavFormat.format, wavFormat.channels, wavFormat.freq, pcm.get(), length, target, samples,
                   error);
}

struct OggSource {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

// Follows fread: it returns whole items, not bytes, and 0 at the end. With 10 bytes left, a
// request for 8192 items of size 1 yields 10. `position` never exceeds the data size, so the
// subtraction cannot wrap.
std::size_t OggRead(void* target, std::size_t size, std::size_t count, void* handle)
{
    auto* source = static_cast<OggSource*>(handle);
    if (size == 0)
        return 0;
    const std::size_t items = std::min(count, (source->data.size() - source->position) / size);
    std::memcpy(target, source->data.data() + source->position, items * size);
    source->position += items * size;
    return items;
}

int OggSeek(void* handle, ogg_int64_t offset, int whence)
{
    auto* source = static_cast<OggSource*>(handle);
    const auto size = static_cast<ogg_int64_t>(source->data.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(source->position);
    } else if (whence == SEEK_END) {
        base = size;
    }
    // Bounding `offset` by the size first keeps the sum from overflowing. In 100 bytes, -20 from
    // SEEK_END lands on 80, while +1 is refused and leaves the position alone. Landing exactly on
    // the end is allowed.
    if (offset > size || offset < -size || base + offset < 0 || base + offset > size)
        return -1;
    source->position = static_cast<std::size_t>(base + offset);
    return 0;
}

long OggTell(void* handle)
{
    return static_cast<long>(static_cast<OggSource*>(handle)->position);
}

struct VorbisFile {
    OggVorbis_File file{};
    // Set only after a successful open, because ov_clear must not run on a file that failed to
    // open.
    bool open = false;
    VorbisFile() = default;
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    ~VorbisFile()
    {
        if (open)
            ov_clear(&file);
    }
};

bool DecodeOgg(std::span<const std::uint8_t> data, const SoundFormat& target,
               std::vector<std::uint8_t>& samples, std::string& error)
{
    OggSource source{data};
    // There is no close callback, since the bytes belong to the caller.
    const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    // Declared after `source`, so it is destroyed first, while the handle vorbisfile holds is
    // still valid.
    VorbisFile vorbis;
    if (ov_open_callbacks(&source, &vorbis.file, nullptr, 0, callbacks) != 0) {
        error = "Ogg: not a readable Ogg Vorbis stream";
        return false;
    }
    vorbis.open = true;
    const vorbis_info* info = ov_info(&vorbis.file, -1);
    // These bounds also make the later narrowing harmless: channels fit SDL's Uint8 and the rate
    // fits an int.
    if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate < 1 ||
        info->rate > 768000) {
        error = "Ogg: unsupported channel count or rate";
        return false;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    // The decoded 16-bit PCM may grow up to the output limit: resampling down cannot shrink
    // the output by more than the rate ratio, which the limit check in Convert covers.
    std::vector<std::uint8_t> pcm;
    char buffer[8192];
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (;;) {
        int section = 0;
        // Asks for signed 16-bit words in native byte order, which is what AUDIO_S16SYS tells
        // Convert below. One call may return less than the buffer holds; only 0 means the end.
        const long got = ov_read(&vorbis.file, buffer, sizeof buffer, bigEndian, 2, 1, &section);
        if (got == 0)
            break;
        if (got == OV_HOLE)
            continue; // a gap in the data; vorbisfile resynchronises
        if (got < 0) {
            error = "Ogg: damaged stream";
            return false;
        }
        // An Ogg file may chain several streams, each with its own format. Convert takes one
        // format for all the PCM, so a change midway is refused.
        const vorbis_info* current = ov_info(&vorbis.file, section);
        if (current == nullptr || current->channels != channels || current->rate != rate) {
            error = "Ogg: chained streams of different formats";
            return false;
        }
        // Checked before appending, so the PCM never grows past maxBytes.
        if (pcm.size() + static_cast<std::size_t>(got) > target.maxBytes) {
            error = "the sound is too long";
            return false;
        }
        pcm.insert(pcm.end(), buffer, buffer + got);
    }
    return Convert(AUDIO_S16SYS, channels, static_cast<int>(rate), pcm.data(), pcm.size(), target, samples,
                   error);
}

} // namespace

bool DecodeSound(std::span<const std::uint8_t> data, const SoundFormat& target,
                 std::vector<std::uint8_t>& samples, std::string& error)
{
    samples.clear();
    bool ok = false;
    // Convert divides by the output frame size and narrows the channel count to Uint8, so zero or
    // oversized values must stop here.
    if (target.channels < 1 || target.channels > 8 || target.rate < 1) {
        error = "unsupported output format";
    } else if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) {
        ok = DecodeOgg(data, target, samples, error);
    } else if (data.size() >= 4 && std::memcmp(data.data(), "RIFF", 4) == 0) {
        ok = DecodeWav(data, target, samples, error);
    } else {
        error = "not a WAV or Ogg Vorbis file";
    }
    // A conversion can succeed and still leave less than one whole output frame, which Convert
    // trims to nothing.
    if (ok && samples.empty()) {
        error = "the sound has no samples";
        ok = false;
    }
    // Convert can fail with its work buffer still in `samples`. Swapping with an empty vector
    // releases that memory, where clear() would keep the capacity.
    if (!ok)
        std::vector<std::uint8_t>().swap(samples);
    return ok;
}

} // namespace ruru::platform
