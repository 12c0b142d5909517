/*
 * Saves an engine image as a PNG, encoding it fully in memory before the target file is written.
 * SavePng checks the picture and the target, wraps the pixels in an SDL surface and lets SDL_image
 * write through a stream whose callbacks fill a MemorySink. A failure up to the end of encoding
 * therefore leaves an existing file as it was.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/io/Files.h"
#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlHandles.h"

// PNG writing is apart from the window so that a build without SDL_image (the browser's)
// leaves it out.
namespace platform {

namespace {

// An SDL stream that collects what is written into a string, for encoding in memory.
struct MemorySink {
    std::string bytes;
    // Where the next write goes; a seek can put it before or past the end of bytes.
    std::size_t at = 0;
};

// The stream only points at the sink, which must outlive it. Closing frees the stream and leaves
// the collected bytes to the caller.
SDL_RWops* OpenMemorySink(MemorySink& sink) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream)
        return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &sink;
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<MemorySink*>(rw->hidden.unknown.data1)->bytes.size());
    };
    stream->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        auto& m = *static_cast<MemorySink*>(rw->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                                    : static_cast<Sint64>(m.bytes.size());
        if (base + offset < 0)
            return SDL_SetError("seek before the start");
        m.at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(m.at);
    };
    stream->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    stream->write = [](SDL_RWops* rw, const void* data, std::size_t size,
                       std::size_t count) -> std::size_t {
        auto& m = *static_cast<MemorySink*>(rw->hidden.unknown.data1);
        const std::size_t n = size * count;
        // Grows but never shrinks: writing over earlier bytes keeps the length, and a write after
        // a seek past the end leaves zeros in the gap. With 10 bytes held and at = 14, writing 4
        // resizes to 18.
        if (m.bytes.size() < m.at + n)
            m.bytes.resize(m.at + n);
        std::copy_n(static_cast<const char*>(data), n, m.bytes.begin() + static_cast<long>(m.at));
        m.at += n;
        return count;
    };
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return stream;
}

}  // namespace

void SdlFrontEnd::SavePng(const engine::Image& image, const std::filesystem::path& file) {
    const auto expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // The surface below gets a bare pointer, so a buffer too short for the stated size would be
    // read past its end. A 2 x 3 picture needs exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        throw std::invalid_argument("cannot save a " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " picture holding " +
                                    std::to_string(image.rgba.size()) + " bytes");
    }
    // A link is followed, so that the picture lands where it points, not in place of it.
    std::error_code error;
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(file, error)) {
        target = std::filesystem::weakly_canonical(file, error);
        if (error)
            throw std::system_error(error, "cannot follow the link " + file.string());
    }
    const auto status = std::filesystem::status(target, error);
    // A target that doesn't exist yet passes; a directory or a device is refused.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("cannot write " + file.string() + ": " + target.string() +
                                 " is not a regular file");
    }
    // SDL only reads the pixels through this surface.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        ThrowSdlError("cannot prepare the picture for saving");
    MemorySink sink;
    SDL_RWops* stream = OpenMemorySink(sink);
    if (!stream)
        ThrowSdlError("cannot prepare the picture for saving");
    // The last argument hands the stream to SDL_image to close, so it must not be closed again
    // here.
    if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0)
        ThrowSdlError("cannot encode the picture for " + file.string());
    engine::WriteFileAtomic(target, sink.bytes);
}

}  // namespace platform
