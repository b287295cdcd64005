// The one translation unit that compiles the image reader and writer of the stb headers. The
// writer deflates through zlib at its best level: stb's own deflate leaves screenshots about a
// third larger.
#include <zlib.h>

#include <cstdlib>

namespace
{
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/)
{
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK)
    {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
} // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>
