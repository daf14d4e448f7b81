/*
 * Writes movies to bytes and reads them back, with one set of header rules for both directions.
 * The encoder computes the full size first and then writes header, picture table, frame table and
 * pictures in that order. The reader checks in the same order and keeps the bytes with a table of
 * spans into them, so a picture is decoded only when asked for. Each failure goes through a small
 * helper that stores the reason and returns the caller's empty result.
 */
#include "tutorial/MovieFormat.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstring>
#include <limits>

#include "store/FileReplace.h"

using namespace MovieFormat;

namespace {

// The caller may pass no error string; the reason is then dropped and only the result tells of the
// failure.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// An empty array can stand for failure because an encoded movie has at least its header.
QByteArray refused(QString* error, const QString& why)
{
    fail(error, why);
    return {};
}

std::nullopt_t noMovie(QString* error, const QString& why)
{
    fail(error, why);
    return std::nullopt;
}

// Writes the low byte first whatever the machine's own order, as the reader expects: 12 becomes
// the bytes 12, 0.
void putU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Reading through a byte pointer needs no alignment, so an entry may start at any address.
quint16 u16At(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32At(const char* p) { return qFromLittleEndian<quint32>(p); }

// The rules that writer and reader share on the header's values.
bool headerValuesFit(int fps, int width, int height, QString* error)
{
    if (fps < 1 || fps > kMaxFramesPerSecond)
        return fail(error, QStringLiteral("The frame rate %1 is outside 1 to %2.").arg(fps).arg(kMaxFramesPerSecond));
    // Multiplied in 64 bits, since two 16-bit sides can give 65535 x 65535 = 4294836225, too much
    // for an int. Exactly 4096 x 4096 still passes.
    if (width < 1 || height < 1 || qint64(width) * height > kMaxPicturePixels)
        return fail(error, QStringLiteral("The movie size %1 x %2 is not allowed.").arg(width).arg(height));
    return true;
}

}  // namespace

QByteArray EncodeMovie(const MovieContent& content, QString* error)
{
    if (!headerValuesFit(content.framesPerSecond, content.width, content.height, error))
        return {};
    if (content.frames.size() < size_t(kMinFrames))
        return refused(error, QStringLiteral("A movie needs at least %1 frames.").arg(kMinFrames));
    // Frames name pictures by 16-bit number, 0 to 65535, so a picture beyond 65536 could not be
    // shown.
    if (content.pictures.empty() || content.pictures.size() > size_t(std::numeric_limits<quint16>::max()) + 1)
        return refused(error, QStringLiteral("A movie holds 1 to 65536 pictures."));
    for (quint16 p : content.frames) {
        if (p >= content.pictures.size())
            return refused(error, QStringLiteral("A frame shows picture %1, which the movie does not hold.").arg(p));
    }

    // Each picture takes 8 bytes for offset and length, each frame 2. With the 24-byte header, 2
    // pictures and 10 frames give 24 + 16 + 20 = 60, which is where the first picture starts.
    const qint64 tables = kHeaderSize + qint64(content.pictures.size()) * 8 + qint64(content.frames.size()) * 2;
    qint64 total = tables;
    for (const QByteArray& picture : content.pictures)
        total += picture.size();
    // This check must precede the 32-bit casts below: under the 64 MiB cap, the counts, lengths
    // and offsets fit.
    if (total > kMaxMovieFileSize)
        return refused(error, QStringLiteral("The movie would exceed %1 bytes.").arg(kMaxMovieFileSize));

    QByteArray out;
    out.reserve(qsizetype(total));
    out.append(kMagic, kMagicSize);
    putU16(out, kVersion);
    putU16(out, content.framesPerSecond);
    putU16(out, content.width);
    putU16(out, content.height);
    putU32(out, quint32(content.frames.size()));
    putU32(out, quint32(content.pictures.size()));
    // Runs along the pictures as they will be appended. With tables of 60 bytes and pictures of
    // 100 and 50 bytes, the offsets are 60 and 160 and the file has 210 bytes. The appending loop
    // must keep this order.
    quint32 offset = quint32(tables);
    for (const QByteArray& picture : content.pictures) {
        putU32(out, offset);
        putU32(out, quint32(picture.size()));
        offset += quint32(picture.size());
    }
    for (quint16 p : content.frames)
        putU16(out, p);
    for (const QByteArray& picture : content.pictures)
        out.append(picture);
    return out;
}

bool WriteMovieFile(const QString& path, const MovieContent& content, QString* error)
{
    // Encoding comes first, so content that breaks a rule never reaches the file. The reason is
    // then already in the error string.
    const QByteArray bytes = EncodeMovie(content, error);
    if (bytes.isEmpty())
        return false;
    QString reason;
    // A write that takes fewer bytes than asked counts as failed.
    if (!ReplaceFileContents(path, [&](QIODevice& d) { return d.write(bytes) == bytes.size(); }, &reason))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    return true;
}

std::optional<Movie> Movie::fromBytes(const QByteArray& bytes, QString* error)
{
    const qint64 size = bytes.size();
    if (size > kMaxMovieFileSize)
        return noMovie(error, QStringLiteral("The movie is larger than %1 bytes.").arg(kMaxMovieFileSize));
    // The size test has to stand first: it keeps the comparison and all header reads below, which
    // end at byte 24, inside the data.
    if (size < kHeaderSize || std::memcmp(bytes.constData(), kMagic, kMagicSize) != 0)
        return noMovie(error, QStringLiteral("This is not a movie file."));

    const char* p = bytes.constData() + kMagicSize;
    const quint16 version = u16At(p);
    if (version != kVersion)
        return noMovie(error, QStringLiteral("Movie version %1 is not supported.").arg(version));
    Movie movie;
    movie.m_fps = u16At(p + 2);
    movie.m_width = u16At(p + 4);
    movie.m_height = u16At(p + 6);
    if (!headerValuesFit(movie.m_fps, movie.m_width, movie.m_height, error))
        return std::nullopt;
    const quint32 frames = u32At(p + 8);
    const quint32 pictures = u32At(p + 12);
    if (frames < quint32(kMinFrames))
        return noMovie(error, QStringLiteral("The movie has %1 frames; at least %2 are needed.").arg(frames).arg(kMinFrames));
    if (pictures < 1 || pictures > quint32(std::numeric_limits<quint16>::max()) + 1)
        return noMovie(error, QStringLiteral("The movie's picture count %1 is not allowed.").arg(pictures));

    // The tables must lie inside the file before a single entry is read or
    // allocated; the counts come from the file and may be anything.
    const qint64 tablesEnd = kHeaderSize + qint64(pictures) * 8 + qint64(frames) * 2;
    if (tablesEnd > size)
        return noMovie(error, QStringLiteral("The movie file is cut short."));

    const char* entry = bytes.constData() + kHeaderSize;
    // The counts are now bounded by the file's real size, so these tables cannot grow far beyond
    // it.
    movie.m_pictures.resize(pictures);
    for (quint32 i = 0; i < pictures; ++i, entry += 8) {
        const Span span{u32At(entry), u32At(entry + 4)};
        // The sum is done in 64 bits because a 32-bit one could wrap: offset 4294967295 plus
        // length 2 would come out as 1 and pass. Empty or overlapping spans are accepted here.
        if (span.offset < tablesEnd || qint64(span.offset) + span.length > size)
            return noMovie(error, QStringLiteral("Picture %1 lies outside the movie file.").arg(i));
        movie.m_pictures[i] = span;
    }
    movie.m_frames.resize(frames);
    for (quint32 i = 0; i < frames; ++i, entry += 2) {
        const quint16 picture = u16At(entry);
        // Lets pictureOf() return a valid index for each frame, so its callers need no check of
        // their own.
        if (picture >= pictures)
            return noMovie(error, QStringLiteral("Frame %1 shows picture %2, which the movie does not hold.").arg(i).arg(picture));
        movie.m_frames[i] = picture;
    }
    // The spans hold offsets, not pointers, so they stay valid when the movie is copied or moved.
    movie.m_bytes = bytes;
    return movie;
}

std::optional<Movie> Movie::fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return noMovie(error, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    // Checked before reading, so a huge file costs nothing.
    if (file.size() > kMaxMovieFileSize)
        return noMovie(error, QStringLiteral("The movie is larger than %1 bytes.").arg(kMaxMovieFileSize));
    // Asks for one byte over the cap, so a file that grew after the size check is still refused by
    // fromBytes.
    const QByteArray bytes = file.read(kMaxMovieFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return noMovie(error, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return fromBytes(bytes, error);
}

// Copies the span into an array of its own, which stays valid after the movie is gone. The number
// is not checked and must be within 0 to pictureCount()-1.
QByteArray Movie::pictureBytes(int picture) const
{
    const Span& s = m_pictures[size_t(picture)];
    return QByteArray(m_bytes.constData() + s.offset, qsizetype(s.length));
}

QImage Movie::decodePicture(int picture) const
{
    const Span& s = m_pictures[size_t(picture)];
    // Read in place: the bytes stay in the movie for as long as this runs.
    QByteArray view = QByteArray::fromRawData(m_bytes.constData() + s.offset, qsizetype(s.length));
    QBuffer buffer(&view);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    // The stated size is checked first, so a picture that claims to be huge
    // is never allocated.
    if (reader.size() != QSize(m_width, m_height))
        return {};
    QImage image;
    // The size is compared again on the decoded image, so callers get the movie's exact size or a
    // null image.
    if (!reader.read(&image) || image.size() != QSize(m_width, m_height))
        return {};
    return image;
}
