#pragma once
// The tutorial movie player: the control that windows carrying the tutorial
// panel name "teachSF1". It plays a movie file of MovieFormat.h at the
// movie's own frame rate and draws the current picture scaled to the control,
// proportions kept and centred on the background.
//
// Its members are the ones the panel uses: Movie, Loop, FrameNum,
// TotalFrames, Play, StopPlay and GotoFrame. Without a movie (none set, or a
// file that is no movie) FrameNum is -1, TotalFrames 0, and the others do
// nothing.
#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

#include "tutorial/MovieClock.h"
#include "tutorial/MovieFormat.h"

class MoviePlayer : public QWidget {
    Q_OBJECT
public:
    // The colour around the picture and in place of a damaged one.
    static inline const QColor kBackground = Qt::white;

    explicit MoviePlayer(QWidget* parent = nullptr);
    ~MoviePlayer() override;

    // Replaces the clock (not owned; it must outlive the player or be
    // replaced first); nullptr restores the system's clock. A playing movie
    // goes on from its current frame by the new clock.
    void setClock(MovieClock* clock);

    // The movie file's path, as set ("\" or "/" separators).
    QString Movie() const { return m_path; }
    // Loads the movie and plays it from frame 0. A file that cannot be read or
    // fails the format's checks leaves no movie; the return says which.
    bool setMovie(const QString& path);
    // The reason the last setMovie() found no movie, "" after a success.
    QString MovieError() const { return m_error; }

    // On: the movie starts again after its last frame. Off: it stops there.
    bool Loop() const { return m_loop; }
    void setLoop(bool on) { m_loop = on; }

    // The current frame, from 0; -1 without a movie.
    int FrameNum() const { return m_movie ? m_frame : -1; }
    // As GotoFrame.
    void setFrameNum(int frame) { GotoFrame(frame); }
    int TotalFrames() const { return m_movie ? m_movie->frameCount() : 0; }
    bool IsPlaying() const { return m_movie && m_playing; }

    // Plays on from the current frame.
    void Play();
    // Stops at the current frame.
    void StopPlay();
    // Moves to the frame (brought into the movie's frames) and keeps playing
    // or stays stopped, whichever it was doing.
    void GotoFrame(int frame);

    // The tick: takes the frame that the clock gives. The player's timer calls
    // it while the movie plays; tests call it directly.
    void tick();

    // Draws what the control shows onto `target`, the control's rectangle.
    void drawMovie(QPainter& painter, const QRect& target);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setFrame(int frame);
    void restartFrom(int frame);
    const QImage& currentPicture();

    std::unique_ptr<SteadyMovieClock> m_steady;
    MovieClock* m_clock = nullptr;
    QTimer m_timer;  // a child, so that tests find it

    QString m_path;
    QString m_error;
    std::optional<::Movie> m_movie;
    bool m_loop = true;
    bool m_playing = false;
    int m_frame = 0;

    // Playing: frame m_startFrame was current at clock time m_startTime.
    qint64 m_startTime = 0;
    int m_startFrame = 0;

    // The decoded picture of the current frame, and which picture it is.
    int m_decodedPicture = -1;
    QImage m_decoded;
};
