/*
 * Builds a whole PNG in memory with node's zlib and Buffer, then writes it in one go. WritePng
 * checks that the pixel buffer matches the size before the script reads it straight from the wasm
 * heap, and turns the script's 0 into an exception.
 */
#include "platform/web/NodeFiles.h"

#include <emscripten.h>

#include <stdexcept>

namespace platform::web {

namespace {

// clang-format off
EM_JS(int, glissade_write_png, (const char* pathText, const unsigned char* rgba, int width,
                                int height), {
    var zlib = require("zlib");
    var fs = require("fs");
    var crcTable = [];
    for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        // JavaScript's bit operations give signed 32-bit numbers; the shift by zero makes the
        // entry unsigned.
        crcTable[n] = c >>> 0;
    }
    var crc32 = function(bytes) {
        var c = 0xFFFFFFFF;
        for (var i = 0; i < bytes.length; i++)
            c = crcTable[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
        return (c ^ 0xFFFFFFFF) >>> 0;
    };
    var chunk = function(type, data) {
        var head = Buffer.alloc(8);
        head.writeUInt32BE(data.length, 0);
        head.write(type, 4, "latin1");
        var tail = Buffer.alloc(4);
        // The checksum covers the type and the data but not the length, hence the subarray from 4.
        tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
        return Buffer.concat([head, data, tail]);
    };
    var header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    var stride = width * 4;
    var raw = Buffer.alloc((stride + 1) * height);
    var pixels = HEAPU8.subarray(rgba, rgba + stride * height);
    for (var y = 0; y < height; y++) {
        raw[y * (stride + 1)] = 0;  // no filter
        // Each row is one byte longer in raw, for its filter byte: at width 2 the stride is 8, so
        // row 1 goes from pixel byte 8 to raw byte 10.
        raw.set(pixels.subarray(y * stride, (y + 1) * stride), y * (stride + 1) + 1);
    }
    var png = Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
        chunk("IHDR", header),
        chunk("IDAT", zlib.deflateSync(raw, { level: 9 })),
        chunk("IEND", Buffer.alloc(0)),
    ]);
    try {
        fs.writeFileSync(UTF8ToString(pathText), png);
        return 1;
    } catch (error) {
        console.error(String(error));
        return 0;
    }
});
// clang-format on

}  // namespace

void WritePng(const std::string& path, const engine::Image& image) {
    // The script reads width * 4 * height bytes whatever the vector holds, so a 2 by 3 picture
    // must have exactly 24. The cast makes the product size_t, so it is not computed in int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        throw std::invalid_argument("not a whole picture: " + path);
    if (!glissade_write_png(path.c_str(), image.rgba.data(), image.width, image.height))
        throw std::runtime_error("cannot write " + path);
}

}  // namespace platform::web
