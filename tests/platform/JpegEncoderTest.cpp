// The JPEG encoder layer: rows in either order, padded or not, and refusals.
#include "platform/jpeg/JpegEncoder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <vector>

namespace {

// One picture decoded back to RGB, three bytes a pixel with no padding between rows, so at(x, y)
// finds a pixel at (y * width + x) * 3. It does not check its bounds; the tests assert the decoded
// size first.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top-down
    const uint8_t* at(int x, int y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
};

Decoded decode(const Jpeg::Encoder& encoder)
{
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a Decoded cannot do.
    Decoded d;
    tjhandle h = tjInitDecompress();
    int sub = 0, space = 0;
    EXPECT_EQ(tjDecompressHeader3(h, encoder.data(), encoder.size(), &d.width, &d.height, &sub, &space), 0);
    d.rgb.resize(size_t(d.width) * d.height * 3);
    // The pitch of 0 means rows packed at width * 3 bytes, and without the bottom-up flag the top
    // row comes first; at() relies on both.
    EXPECT_EQ(tjDecompress2(h, encoder.data(), encoder.size(), d.rgb.data(), d.width, 0, d.height, TJPF_RGB, 0), 0);
    tjDestroy(h);
    return d;
}

// 17 x 16 pixels: the upper half red, the lower half blue, as shown.
std::vector<uint8_t> halves(int pixelSize, int stride, bool bottomUp)
{
    std::vector<uint8_t> bits(size_t(stride) * 16, 0xEE);  // pad bytes hold rubbish
    for (int row = 0; row < 16; ++row) {
        // In bottom-up order the first row in memory is the lowest one shown: row 0 gives 15 and
        // is blue, row 15 gives 0 and is red.
        const int shown = bottomUp ? 15 - row : row;
        for (int x = 0; x < 17; ++x) {
            uint8_t* p = bits.data() + size_t(row) * stride + size_t(x) * pixelSize;
            p[0] = shown < 8 ? 0 : 255;  // blue
            p[1] = 0;
            p[2] = shown < 8 ? 255 : 0;  // red
        }
    }
    return bits;
}

TEST(JpegEncoder, EncodesRowsInEitherOrderWithPadding)
{
    struct Case {
        Jpeg::PixelOrder order;
        int pixelSize;
        int stride;
        bool bottomUp;
    };
    // 17 pixels of 3 bytes take 51 bytes, so a stride of 52 leaves one pad byte and 51 leaves
    // none. With 4 bytes a pixel the row is 68, and each fourth byte keeps the 0xEE fill.
    for (const Case& c : {Case{Jpeg::PixelOrder::Bgr, 3, 52, true}, Case{Jpeg::PixelOrder::Bgr, 3, 51, false},
                          Case{Jpeg::PixelOrder::Bgrx, 4, 68, true}}) {
        SCOPED_TRACE(c.stride);
        const std::vector<uint8_t> bits = halves(c.pixelSize, c.stride, c.bottomUp);
        Jpeg::Encoder encoder;
        ASSERT_EQ(encoder.initStatus(), Jpeg::Ok);
        ASSERT_EQ(encoder.encode({bits.data(), 17, 16, c.stride, c.order, c.bottomUp}, 95), Jpeg::Ok)
            << encoder.errorText().toStdString();
        const Decoded d = decode(encoder);
        ASSERT_EQ(d.width, 17);
        ASSERT_EQ(d.height, 16);
        // JPEG is lossy, so the colours are held to a range, and rows 2 and 13 are well away from
        // the edge between the halves at row 8, where colours may bleed. A wrong row order would
        // swap the two colours, and so would a wrong byte order.
        EXPECT_GT(d.at(3, 2)[0], 230);  // red on top
        EXPECT_LT(d.at(3, 2)[2], 25);
        EXPECT_GT(d.at(3, 13)[2], 230);  // blue below
        EXPECT_LT(d.at(3, 13)[0], 25);
    }
}

TEST(JpegEncoder, RefusesPixelsItCannotRead)
{
    std::vector<uint8_t> bits(64);
    // The same encoder takes every call, so a refusal must not keep it from encoding good pixels
    // afterwards.
    Jpeg::Encoder encoder;
    EXPECT_EQ(encoder.encode({nullptr, 4, 4, 12, Jpeg::PixelOrder::Bgr, false}, 95), Jpeg::BadPixels);
    EXPECT_EQ(encoder.encode({bits.data(), 0, 4, 12, Jpeg::PixelOrder::Bgr, false}, 95), Jpeg::BadPixels);
    // Four pixels of 3 bytes need 12 bytes a row, so a stride of 11 is too short.
    EXPECT_EQ(encoder.encode({bits.data(), 4, 4, 11, Jpeg::PixelOrder::Bgr, false}, 95), Jpeg::BadPixels);
    EXPECT_EQ(encoder.size(), 0u);
    EXPECT_FALSE(encoder.errorText().isEmpty());
    // Out-of-range qualities are taken as the nearest allowed one.
    EXPECT_EQ(encoder.encode({bits.data(), 4, 4, 12, Jpeg::PixelOrder::Bgr, false}, 0), Jpeg::Ok);
    EXPECT_EQ(encoder.encode({bits.data(), 4, 4, 12, Jpeg::PixelOrder::Bgr, false}, 500), Jpeg::Ok);
}

}  // namespace
