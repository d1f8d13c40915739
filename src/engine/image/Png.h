#pragma once
#include "engine/image/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fb {

/// PNG files of RGBA8 pictures. The writer stores the pixel rows uncompressed inside a valid zlib stream
/// (stored deflate blocks), so any PNG reader opens the files. The reader reads 8-bit RGBA or RGB PNGs
/// whose image data uses stored blocks (what encode() writes); other compression is reported as
/// unsupported, never misread.
class Png {
public:
    static std::vector<uint8_t> encode(const Image& image);
    /// Writes a file; on failure returns false and sets `error` (the path and the reason).
    static bool write(const Image& image, const std::string& path, std::string* error = nullptr);

    /// Decodes; on failure returns false and sets `error`. Chunk CRCs and the zlib checksum are verified.
    static bool decode(const std::vector<uint8_t>& bytes, Image& out, std::string* error = nullptr);
    static bool read(const std::string& path, Image& out, std::string* error = nullptr);

    /// CRC-32 as PNG chunks use it.
    static uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
    static uint32_t adler32(const uint8_t* data, size_t n);
};

} // namespace fb
