/*
 * Turns an Image into PNG bytes and back without any real compression. Encoding lays out the pixel
 * rows, wraps them in a zlib stream of stored blocks and frames that in chunks; decoding peels off
 * the same layers from the outside in, then undoes the row filters. The file calls are thin layers
 * over the two in-memory ones. Both directions share the signature and the two checksums, so a
 * change to a shared helper affects what is written and what is accepted.
 */
#include "engine/image/Png.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fb {

namespace {

const uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

void put32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}
// Big-endian, the inverse of put32. The casts come before the shifts so that a high first byte is
// not shifted into the sign bit of an int. Four bytes must be readable at `p`.
uint32_t get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The length counts the data alone, while the CRC covers type and data but not the length, so
// `start` is taken after the length is written. A 13-byte IHDR thus takes 25 bytes.
void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, Png::crc32(&out[start], out.size() - start));
}

bool fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
    return false;
}

// Picks whichever of left, up and upper-left lies nearest to a + b - c. Ties go to a, then b, and
// this order is part of the format. With a=10, b=20, c=10, p is 20, so the result is b.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

} // namespace

// The inversions on entry and exit cancel between calls, so passing an earlier result as `crc`
// continues it over the next bytes.
uint32_t Png::crc32(const uint8_t* data, size_t n, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Taking the remainder at each step keeps both sums below 65521, so they cannot overflow. The
// single byte 1 gives a=2, b=2, hence 0x00020002; no bytes give 1.
uint32_t Png::adler32(const uint8_t* data, size_t n) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < n; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> Png::encode(const Image& img) {
    std::vector<uint8_t> out(Signature, Signature + 8);
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(img.width()));
    put32(ihdr, static_cast<uint32_t>(img.height()));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace
    chunk(out, "IHDR", ihdr);

    // Raw scanlines, each with filter byte 0.
    size_t row = static_cast<size_t>(img.width()) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), img.data() + y * row, img.data() + (y + 1) * row);
    }
    // zlib stream of stored blocks (at most 65535 bytes each).
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // Runs at least once, so even an empty picture gets a final block. 70000 raw bytes become
    // blocks of 65535 and 4465, the second marked last.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xff));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length is followed by its complement, both low byte first: 9 is written as 09 00 F6
        // FF.
        z.push_back(static_cast<uint8_t>(~n & 0xff));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Covers the raw rows, not the block headers, and is big-endian unlike the block lengths.
    put32(z, adler32(raw.data(), raw.size()));
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool Png::write(const Image& img, const std::string& path, std::string* error) {
    auto bytes = encode(img);
    std::ofstream f(path, std::ios::binary);
    if (!f) return fail(error, "cannot open " + path + " for writing");
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) return fail(error, "cannot write " + path);
    return true;
}

bool Png::read(const std::string& path, Image& out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail(error, "cannot open " + path);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return decode(bytes, out, error);
}

// `out` is untouched until the headers, checksums and sizes have passed. A bad filter type is
// found later, when `out` has already been replaced, so its contents mean nothing after a false
// return.
bool Png::decode(const std::vector<uint8_t>& b, Image& out, std::string* error) {
    if (b.size() < 8 || std::memcmp(b.data(), Signature, 8) != 0)
        return fail(error, "not a PNG file (bad signature)");
    size_t p = 8;
    uint32_t w = 0, h = 0;
    int channels = 0;
    std::vector<uint8_t> idat;
    bool sawEnd = false;
    while (p + 12 <= b.size()) {
        uint32_t len = get32(&b[p]);
        // The loop condition guarantees 12 bytes from `p`, so the subtraction cannot wrap; adding
        // `len` to `p` instead could overflow where size_t is 32 bits.
        if (len > b.size() - p - 12) return fail(error, "truncated chunk");
        const uint8_t* type = &b[p + 4];
        const uint8_t* data = &b[p + 8];
        if (crc32(type, len + 4) != get32(&b[p + 8 + len])) return fail(error, "chunk CRC mismatch");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len != 13) return fail(error, "bad IHDR");
            w = get32(data);
            h = get32(data + 4);
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
                return fail(error, "unsupported PNG format (only 8-bit RGB/RGBA, not interlaced)");
            channels = data[9] == 6 ? 4 : 3;
            // The limit also keeps the later size products small: at most 65537 * 16384 bytes of
            // rows.
            if (w == 0 || h == 0 || w > 16384 || h > 16384) return fail(error, "bad PNG size");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The zlib stream may be split across IDAT chunks at any byte, so they are joined
            // before parsing.
            idat.insert(idat.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            sawEnd = true;
            break;
        }
        p += 12 + len;
    }
    if (!channels) return fail(error, "missing IHDR");
    if (!sawEnd) return fail(error, "missing IEND");
    if (idat.size() < 6 || (idat[0] & 0x0f) != 8) return fail(error, "bad zlib stream");
    std::vector<uint8_t> raw;
    size_t q = 2;
    for (;;) {
        if (q >= idat.size()) return fail(error, "truncated zlib stream");
        uint8_t hdr = idat[q++];
        if (((hdr >> 1) & 3) != 0)
            return fail(error, "unsupported compression (only stored deflate blocks are read)");
        if (q + 4 > idat.size()) return fail(error, "truncated stored block");
        uint16_t n = static_cast<uint16_t>(idat[q] | (idat[q + 1] << 8));
        uint16_t nn = static_cast<uint16_t>(idat[q + 2] | (idat[q + 3] << 8));
        // ~n is computed as an int, so it must be cut back to 16 bits before comparing.
        if (static_cast<uint16_t>(~n) != nn) return fail(error, "corrupt stored block length");
        q += 4;
        if (q + n > idat.size()) return fail(error, "truncated stored block");
        raw.insert(raw.end(), idat.begin() + static_cast<long>(q), idat.begin() + static_cast<long>(q + n));
        q += n;
        if (hdr & 1) break;
    }
    if (q + 4 > idat.size() || get32(&idat[q]) != adler32(raw.data(), raw.size()))
        return fail(error, "zlib checksum mismatch");
    size_t stride = static_cast<size_t>(w) * channels;
    // This exact match is what lets the row loop index `raw` without further checks. A 2x1 RGB
    // picture needs (6 + 1) * 1 = 7 bytes.
    if (raw.size() != (stride + 1) * h) return fail(error, "image data size does not match the header");

    out = Image(static_cast<int>(w), static_cast<int>(h));
    // The row above the first counts as zeros.
    std::vector<uint8_t> prev(stride, 0), cur(stride);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        uint8_t f = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // `a` is the same channel of the pixel to the left, not the previous byte, and is read
            // from `cur` after reconstruction.
            int a = i >= static_cast<size_t>(channels) ? cur[i - channels] : 0, up = prev[i],
                c = i >= static_cast<size_t>(channels) ? prev[i - channels] : 0;
            int v = line[1 + i];
            switch (f) {
            case 0:
                break;
            case 1:
                v += a;
                break;
            case 2:
                v += up;
                break;
            case 3:
                v += (a + up) / 2;
                break;
            case 4:
                v += paeth(a, up, c);
                break;
            default:
                return fail(error, "bad filter type");
            }
            // The cast wraps modulo 256, as the filters require: 250 + 10 becomes 4.
            cur[i] = static_cast<uint8_t>(v);
        }
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* d = out.data() + (static_cast<size_t>(y) * w + x) * 4;
            for (int k = 0; k < 3; ++k)
                d[k] = cur[x * channels + k];
            d[3] = channels == 4 ? cur[x * 4 + 3] : 255;
        }
        std::swap(prev, cur);
    }
    return true;
}

} // namespace fb
