/*
 * Wraps libjpeg's C interface so that each function runs one complete cycle on a local struct:
 * error manager, create, work, destroy. Nothing is shared between calls. The functions that handle
 * files or bytes install jumpOut, so a fatal libjpeg error lands back at their setjmp, skips the
 * rest of the work and still reaches the destroy call. The caller then sees an empty optional,
 * false or a null image.
 */
#include "JpegFiles.h"

#include <QFile>
#include <QImage>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through a callback that must not return.
struct ErrorJump {
    // Must stay the first member: libjpeg hands back only a jpeg_error_mgr pointer, and jumpOut
    // casts that to the whole ErrorJump.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jumpOut(j_common_ptr cinfo)
{
    // The 1 becomes setjmp's second return value, so its "== 0" block is not entered again.
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

// Copies the values out, because the table belongs to the libjpeg object and goes with its destroy
// call.
QuantTable table(const JQUANT_TBL* t)
{
    QuantTable out{};
    for (int i = 0; i < 64; ++i)
        out[size_t(i)] = t->quantval[i];
    return out;
}

}  // namespace

QuantTables QuantTablesForQuality(int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Set before jpeg_set_defaults, which chooses the file's colour space from it.
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    // TRUE caps each value at 255, the most a baseline table can hold.
    jpeg_set_quality(&cinfo, quality, TRUE);
    const QuantTables out{table(cinfo.quant_tbl_ptrs[0]), table(cinfo.quant_tbl_ptrs[1])};
    jpeg_destroy_compress(&cinfo);
    return out;
}

std::optional<QuantTables> QuantTablesOf(const QByteArray& jpeg)
{
    jpeg_decompress_struct cinfo{};
    ErrorJump err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jumpOut;
    jpeg_create_decompress(&cinfo);
    std::optional<QuantTables> out;
    if (setjmp(err.jump) == 0) {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()), (unsigned long)jpeg.size());
        // Reading the header stops at the first scan, so only tables defined before it count. A
        // greyscale file with table 0 alone gives none.
        if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && cinfo.quant_tbl_ptrs[0] && cinfo.quant_tbl_ptrs[1])
            out = QuantTables{table(cinfo.quant_tbl_ptrs[0]), table(cinfo.quant_tbl_ptrs[1])};
    }
    jpeg_destroy_decompress(&cinfo);
    return out;
}

bool WriteJpegRows(const QString& path, int width, int height, int quality,
                   const std::function<QRgb(int x, int y)>& colour)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    ErrorJump err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jumpOut;
    jpeg_create_compress(&cinfo);
    bool ok = false;
    // Three samples a pixel, so a width of 8256 needs 24768. Built before setjmp, so a jump does
    // not pass over its destructor.
    std::vector<JSAMPLE> row(size_t(width) * 3);
    if (setjmp(err.jump) == 0) {
        jpeg_stdio_dest(&cinfo, file);
        cinfo.image_width = JDIMENSION(width);
        cinfo.image_height = JDIMENSION(height);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = colour(x, y);
                row[size_t(x) * 3] = JSAMPLE(qRed(c));
                row[size_t(x) * 3 + 1] = JSAMPLE(qGreen(c));
                row[size_t(x) * 3 + 2] = JSAMPLE(qBlue(c));
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        ok = true;
    }
    jpeg_destroy_compress(&cinfo);
    // fclose comes first so that it runs even after an error; its result also catches a failed
    // final flush.
    return std::fclose(file) == 0 && ok;
}

QImage DecodeJpegFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Must outlive the decoding, as jpeg_mem_src does not copy the data.
    const QByteArray bytes = f.readAll();
    jpeg_decompress_struct cinfo{};
    ErrorJump err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jumpOut;
    jpeg_create_decompress(&cinfo);
    QImage out;
    if (setjmp(err.jump) == 0) {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
        if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
            // Makes greyscale files come out as three samples a pixel too, which the row buffer
            // relies on.
            cinfo.out_color_space = JCS_RGB;
            jpeg_start_decompress(&cinfo);
            QImage img(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
            std::vector<JSAMPLE> row(size_t(cinfo.output_width) * 3);
            while (cinfo.output_scanline < cinfo.output_height) {
                // Taken before the read, which advances output_scanline.
                const int y = int(cinfo.output_scanline);
                JSAMPROW rows[1] = {row.data()};
                jpeg_read_scanlines(&cinfo, rows, 1);
                QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qRgb(row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2]);
            }
            jpeg_finish_decompress(&cinfo);
            // Reached only after the last row, so a fatal error midway returns a null image, not
            // half a picture.
            out = img;
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return out;
}
