#pragma once
// The tutorial movies' file format. All fields little-endian:
//
//   "VLMMOVIE"                          8 bytes
//   version (1), frames per second,
//   width, height in pixels             u16 each
//   frame count, picture count          u32 each
//   per picture: offset, length         u32 each, from the start of the file
//   per frame: picture number           u16
//   the pictures, PNG
//
// Frames that show the same picture share it, so a long movie holds only its
// distinct pictures, and any frame is one PNG decode away.
//
// Whatever a movie file holds, reading it is bounded: the file's size is
// capped, and every count, offset and picture number is checked against the
// file before anything is allocated for it. A file that fails any check is no
// movie at all. A picture whose bytes are not a PNG of the movie's size only
// fails when it is decoded; the player then shows background for it.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace MovieFormat {

inline constexpr char kMagic[] = "VLMMOVIE";  // without its terminating zero
inline constexpr int kMagicSize = 8;
inline constexpr quint16 kVersion = 1;
inline constexpr int kHeaderSize = kMagicSize + 4 * 2 + 2 * 4;
inline constexpr quint16 kDefaultFramesPerSecond = 12;

// Refused beyond these: a tutorial movie is a few hundred kilobytes, and one
// decoded picture must stay a reasonable allocation.
inline constexpr qint64 kMaxMovieFileSize = 64 * 1024 * 1024;
inline constexpr qint64 kMaxPicturePixels = 4096 * 4096;
inline constexpr int kMaxFramesPerSecond = 1000;
inline constexpr int kMinFrames = 2;

}  // namespace MovieFormat

// What a movie is made of, for writing one.
struct MovieContent {
    quint16 framesPerSecond = MovieFormat::kDefaultFramesPerSecond;
    quint16 width = 0;
    quint16 height = 0;
    std::vector<QByteArray> pictures;  // PNG files
    std::vector<quint16> frames;       // picture number per frame
};

// The movie's bytes, or an empty array with the reason in *error when the
// content breaks a rule that the reader checks.
QByteArray EncodeMovie(const MovieContent& content, QString* error = nullptr);
// Writes the movie through a temporary file renamed over `path`, so an old
// movie stays whole when writing fails.
bool WriteMovieFile(const QString& path, const MovieContent& content, QString* error = nullptr);

// A movie read and checked; the pictures stay encoded in the file's bytes.
class Movie {
public:
    // Nothing when any check fails; *error then says which.
    static std::optional<Movie> fromBytes(const QByteArray& bytes, QString* error = nullptr);
    static std::optional<Movie> fromFile(const QString& path, QString* error = nullptr);

    int framesPerSecond() const { return m_fps; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int frameCount() const { return int(m_frames.size()); }
    int pictureCount() const { return int(m_pictures.size()); }

    // The picture a frame shows; the frame must be within 0..frameCount()-1.
    int pictureOf(int frame) const { return m_frames[size_t(frame)]; }
    // The encoded bytes of a picture, sharing the movie's storage.
    QByteArray pictureBytes(int picture) const;
    // The decoded picture, or a null image when its bytes are not a PNG of
    // the movie's own size.
    QImage decodePicture(int picture) const;

private:
    Movie() = default;

    struct Span {
        quint32 offset;
        quint32 length;
    };

    QByteArray m_bytes;
    int m_fps = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<Span> m_pictures;
    std::vector<quint16> m_frames;
};
