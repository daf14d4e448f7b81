/*
 * Plays a movie by working out the current frame from elapsed clock time instead of counting
 * ticks. A start frame and start time form the anchor, which is set anew when playing starts, the
 * frame is moved or the clock is replaced during play. Ticks pass the frame to setFrame, which
 * asks for a repaint only if the picture changes, and painting decodes that picture and keeps it.
 */
#include "tutorial/MoviePlayer.h"

#include <QPainter>

#include <algorithm>

#include "platform/system/Paths.h"

MoviePlayer::MoviePlayer(QWidget* parent)
    : QWidget(parent), m_steady(std::make_unique<SteadyMovieClock>()), m_clock(m_steady.get()), m_timer(this)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MoviePlayer::tick);
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::setClock(MovieClock* clock)
{
    m_clock = clock ? clock : m_steady.get();
    // The old start time means nothing on another clock.
    if (IsPlaying())
        restartFrom(m_frame);
}

bool MoviePlayer::setMovie(const QString& path)
{
    m_timer.stop();
    m_path = path;
    m_error.clear();
    // Must be cleared before Play(), which returns at once when already playing.
    m_playing = false;
    m_frame = 0;
    // The same number means a different picture in another movie.
    m_decodedPicture = -1;
    m_decoded = QImage();
    m_movie = ::Movie::fromFile(Paths::toSlashes(path), &m_error);
    update();
    if (!m_movie)
        return false;
    // Half a frame's time between ticks, so a late tick never skips a frame.
    m_timer.setInterval(std::max(1, 500 / m_movie->framesPerSecond()));
    Play();
    return true;
}

void MoviePlayer::Play()
{
    if (!m_movie || m_playing)
        return;
    m_playing = true;
    restartFrom(m_frame);
    m_timer.start();
}

void MoviePlayer::StopPlay()
{
    m_playing = false;
    m_timer.stop();
}

void MoviePlayer::GotoFrame(int frame)
{
    if (!m_movie)
        return;
    frame = std::clamp(frame, 0, m_movie->frameCount() - 1);
    setFrame(frame);
    if (m_playing)
        restartFrom(frame);
}

void MoviePlayer::tick()
{
    if (!m_movie || !m_playing) {
        m_timer.stop();
        return;
    }
    const qint64 elapsed = std::max<qint64>(0, m_clock->now() - m_startTime);
    const qint64 total = m_movie->frameCount();
    // Multiplies before dividing to keep the fraction: from frame 5 at 12 per second, 250 ms gives
    // 5 + 3 = 8. In a looping movie of 10 frames, 15 wraps to 5.
    qint64 frame = m_startFrame + elapsed * m_movie->framesPerSecond() / 1000;
    if (frame >= total) {
        if (!m_loop) {
            setFrame(int(total - 1));
            StopPlay();
            return;
        }
        frame %= total;
    }
    setFrame(int(frame));
}

void MoviePlayer::setFrame(int frame)
{
    if (frame == m_frame)
        return;
    const bool newPicture = m_movie->pictureOf(frame) != m_movie->pictureOf(m_frame);
    m_frame = frame;
    if (newPicture)
        update();
}

void MoviePlayer::restartFrom(int frame)
{
    m_startTime = m_clock->now();
    m_startFrame = frame;
}

const QImage& MoviePlayer::currentPicture()
{
    const int picture = m_movie->pictureOf(m_frame);
    // A null image is kept too, so a damaged picture is not decoded at each repaint.
    if (picture != m_decodedPicture) {
        m_decoded = m_movie->decodePicture(picture);
        m_decodedPicture = picture;
    }
    return m_decoded;
}

void MoviePlayer::drawMovie(QPainter& painter, const QRect& target)
{
    painter.fillRect(target, kBackground);
    if (!m_movie)
        return;
    const QImage& picture = currentPicture();
    if (picture.isNull() || target.isEmpty())
        return;
    // A 400 x 300 picture in an 800 x 400 target becomes 533 x 400, placed 133 from the left.
    const QSize size = picture.size().scaled(target.size(), Qt::KeepAspectRatio);
    const QRect place(target.x() + (target.width() - size.width()) / 2,
                      target.y() + (target.height() - size.height()) / 2, size.width(), size.height());
    if (size == picture.size()) {
        painter.drawImage(place.topLeft(), picture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, picture);
    }
}

void MoviePlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawMovie(painter, rect());
}
