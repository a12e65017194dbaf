// QMediaPlayer (GStreamer underneath) feeding a QVideoSink whose frames a MovieView paints.
// The program's status model (stopped, paused, playing at a frame) is kept here, because
// Qt's own state also turns "stopped" at the end of the media, which the program must only
// notice when it asks for the status.
#include "platform/media/movie.h"

#include "platform/media/movie_view.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace ruru::platform {

namespace {

constexpr double kDefaultFrameRate = 25.0;

enum class PlayState { Stopped, Playing, Paused };

// A file opened for the player, closed once the player is gone.
struct HeldFile {
    HeldFile() = default;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() { Hold(-1); }
    void Hold(int opened)
    {
        if (fd >= 0)
            ::close(fd);
        fd = opened;
    }
    int fd = -1;
};

} // namespace

struct Movie {
    HeldFile file; // for a name that is not UTF-8
    // The player is declared last so that it goes first, before the outputs it points to.
    std::unique_ptr<QVideoSink> sink = std::make_unique<QVideoSink>();
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QMediaPlayer> player = std::make_unique<QMediaPlayer>();
    // Owned by the host widget (Qt parent); deleted here when the movie goes first.
    QPointer<MovieView> view;
    QPointer<QWidget> host; // the view's parent
    QRect placement;
    bool placed = false;

    int width = 0;
    int height = 0;
    int length = 0;
    double frameRate = 0;
    FrameRateSource rateSource = FrameRateSource::None;
    std::string error;

    PlayState state = PlayState::Stopped;
    // Qt reported the end of the media during this run of playing. Qt's own media status is
    // not used for this: it still reads "end of media" for a while after the next play starts.
    bool endReached = false;
    // The status stopped the movie at its last frame before Qt reported the end; that report
    // is still to come and belongs to the run that ended.
    bool endReportDue = false;
    int framesShown = 0;
    // Timestamps of the first frames seen while probing (microseconds; -1 unknown).
    qint64 firstStart = -1;
    qint64 firstEnd = -1;
    qint64 secondStart = -1;
    QSize firstSize;

    Movie() = default;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;
    ~Movie()
    {
        QObject::disconnect(sink.get(), nullptr, nullptr, nullptr);
        delete view.data(); // QPointer: null when the host has already deleted it
    }
};

void MovieDeleter::operator()(Movie* movie) const
{
    delete movie;
}

namespace {

// Runs Qt's event loop (without user input, which stays queued for the program's own
// event wait) until `done` or the time is up; `done` is checked every few milliseconds.
bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(5);
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

qint64 FrameToMs(const Movie& movie, int frame)
{
    return movie.frameRate > 0 ? static_cast<qint64>(std::llround(frame * 1000.0 / movie.frameRate)) : 0;
}

int MsToFrame(const Movie& movie, qint64 ms)
{
    return static_cast<int>(std::floor(static_cast<double>(ms) * movie.frameRate / 1000.0));
}

void OnFrame(Movie& movie, const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    if (movie.firstStart < 0 && movie.firstSize.isEmpty()) {
        movie.firstStart = frame.startTime();
        movie.firstEnd = frame.endTime();
        movie.firstSize = frame.size();
    } else if (movie.secondStart < 0 && frame.startTime() > movie.firstStart) {
        movie.secondStart = frame.startTime();
    }
    ++movie.framesShown;
    if (movie.view != nullptr && movie.state != PlayState::Stopped)
        movie.view->ShowFrame(frame.toImage());
}

// Paused at the start rather than Qt's stop: the GStreamer backend's stop waits some
// 300 ms for its pipeline, which the user would feel on every press of Stop. The seek
// comes first because a seek just after a pause can wait as long for the pause to settle.
void Rewind(Movie& movie)
{
    movie.endReached = false;
    movie.player->setPosition(0);
    movie.player->pause();
}

// Qt 6.4's GStreamer backend reports neither the frame rate nor the picture size before
// playing, so the movie plays silently until its first frames arrive, then stops again.
void ProbeFrames(Movie& movie, int timeoutMs)
{
    movie.player->play();
    WaitFor(
        [&] {
            if (movie.firstSize.isEmpty()) {
                return movie.player->mediaStatus() == QMediaPlayer::EndOfMedia ||
                       movie.player->error() != QMediaPlayer::NoError;
            }
            // One frame whose end time is known is enough; else the second frame's start.
            return (movie.firstEnd > movie.firstStart && movie.firstStart >= 0) || movie.secondStart >= 0 ||
                   movie.player->mediaStatus() == QMediaPlayer::EndOfMedia;
        },
        timeoutMs);
    Rewind(movie);
}

// The status can see the last frame before Qt has reported the end of the media, so that
// report may come only after the next play has started. Qt stops its player for it; such a
// late report is undone instead of ending the new run. Right after that play Qt may still
// give the old run's position, so the new run is told by the frames it has shown.
void OnMediaStatus(Movie& movie, QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia)
        return;
    const bool late = movie.endReportDue;
    movie.endReportDue = false;
    if (movie.state != PlayState::Playing)
        return;
    if (!late || movie.framesShown >= movie.length / 2) {
        movie.endReached = true;
        return;
    }
    constexpr qint64 kNearEndMs = 1000;
    const qint64 position = movie.player->position();
    movie.player->play(); // from the start, as Qt plays a movie at its end
    if (position > 0 && movie.player->duration() - position > kNearEndMs)
        movie.player->setPosition(position);
}

void FindFrameRate(Movie& movie)
{
    const QVariant stated = movie.player->metaData().value(QMediaMetaData::VideoFrameRate);
    if (stated.isValid() && stated.toDouble() > 0) {
        movie.frameRate = stated.toDouble();
        movie.rateSource = FrameRateSource::Metadata;
    } else if (movie.firstStart >= 0 && movie.firstEnd > movie.firstStart) {
        movie.frameRate = 1e6 / static_cast<double>(movie.firstEnd - movie.firstStart);
        movie.rateSource = FrameRateSource::FrameTimestamps;
    } else if (movie.firstStart >= 0 && movie.secondStart > movie.firstStart) {
        movie.frameRate = 1e6 / static_cast<double>(movie.secondStart - movie.firstStart);
        movie.rateSource = FrameRateSource::FrameTimestamps;
    } else {
        movie.frameRate = kDefaultFrameRate;
        movie.rateSource = FrameRateSource::Default;
    }
}

// Qt hands the player a file's name as a QString, which cannot carry a name that is not
// UTF-8: such a file is opened here and played through its descriptor's name, which the
// kernel resolves to that very file.
QUrl SourceFor(const std::string& path, HeldFile& held)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    const QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) == bytes)
        return QUrl::fromLocalFile(name);
    held.Hold(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (held.fd < 0)
        return QUrl::fromLocalFile(name); // gone: the player reports it
    return QUrl::fromLocalFile(QStringLiteral("/proc/self/fd/%1").arg(held.fd));
}

} // namespace

MoviePtr LoadMovie(const std::string& path, int timeoutMs)
{
    MoviePtr movie(new Movie);
    Movie& m = *movie;
    m.player->setVideoSink(m.sink.get());
    QObject::connect(m.sink.get(), &QVideoSink::videoFrameChanged, m.sink.get(),
                     [&m](const QVideoFrame& frame) { OnFrame(m, frame); });
    QElapsedTimer clock;
    clock.start();
    m.player->setSource(SourceFor(path, m.file));
    const bool settled = WaitFor(
        [&] {
            const auto status = m.player->mediaStatus();
            return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia ||
                   m.player->error() != QMediaPlayer::NoError;
        },
        timeoutMs);
    if (!settled || m.player->mediaStatus() != QMediaPlayer::LoadedMedia) {
        m.error = m.player->error() != QMediaPlayer::NoError ? m.player->errorString().toStdString()
                  : settled                                  ? std::string("the file cannot be played")
                                                             : std::string("the file did not load in time");
        m.player->setSource(QUrl());
        return movie;
    }
    if (!m.player->hasVideo()) {
        m.error = "the file has no picture";
        return movie;
    }
    const QSize stated = m.player->metaData().value(QMediaMetaData::Resolution).toSize();
    const bool rateStated = m.player->metaData().value(QMediaMetaData::VideoFrameRate).toDouble() > 0;
    if (stated.isEmpty() || !rateStated)
        ProbeFrames(m, static_cast<int>(std::max<qint64>(1000, timeoutMs - clock.elapsed())));
    const QSize size = stated.isEmpty() ? m.firstSize : stated;
    if (size.isEmpty()) {
        m.error = "the file shows no picture";
        return movie;
    }
    FindFrameRate(m);
    m.width = size.width();
    m.height = size.height();
    m.length =
        static_cast<int>(std::llround(static_cast<double>(m.player->duration()) * m.frameRate / 1000.0));
    m.framesShown = 0;
    QObject::connect(m.player.get(), &QMediaPlayer::mediaStatusChanged, m.player.get(),
                     [&m](QMediaPlayer::MediaStatus status) { OnMediaStatus(m, status); });
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m.audio = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
        m.player->setAudioOutput(m.audio.get());
    }
    return movie;
}

int MovieWidth(const Movie& movie)
{
    return movie.width;
}

int MovieHeight(const Movie& movie)
{
    return movie.height;
}

int MovieLength(const Movie& movie)
{
    return movie.length;
}

double MovieFrameRate(const Movie& movie)
{
    return movie.frameRate;
}

FrameRateSource MovieFrameRateSource(const Movie& movie)
{
    return movie.rateSource;
}

const std::string& MovieError(const Movie& movie)
{
    return movie.error;
}

int MovieFramesShown(const Movie& movie)
{
    return movie.framesShown;
}

bool MovieEndReached(const Movie& movie)
{
    return movie.endReached;
}

void PlayMovie(Movie& movie, QWidget* host)
{
    if (movie.width == 0 || host == nullptr)
        return;
    MovieView* view = movie.view.data();
    if (view != nullptr && movie.host.data() != host) {
        delete view;
        view = nullptr;
    }
    if (view == nullptr) {
        view = new MovieView(host); // owned by the host from here
        movie.view = view;
        movie.host = host;
    }
    view->setGeometry(movie.placed ? movie.placement : host->rect());
    view->show();
    movie.endReached = false;
    movie.player->setPosition(0);
    movie.framesShown = 0;
    movie.state = PlayState::Playing;
    movie.player->play();
}

void PauseMovie(Movie& movie)
{
    if (movie.state != PlayState::Playing)
        return;
    movie.player->pause();
    movie.state = PlayState::Paused;
}

void ResumeMovie(Movie& movie)
{
    if (movie.state != PlayState::Paused)
        return;
    movie.endReached = false;
    movie.player->play();
    movie.state = PlayState::Playing;
}

void StopMovie(Movie& movie)
{
    if (movie.width == 0)
        return;
    Rewind(movie);
    movie.state = PlayState::Stopped;
}

void SeekMovie(Movie& movie, int frame)
{
    if (movie.state != PlayState::Playing) {
        StopMovie(movie);
        return;
    }
    movie.endReached = false;
    movie.player->setPosition(FrameToMs(movie, std::clamp(frame, 0, movie.length)));
}

int MovieStatus(Movie& movie)
{
    switch (movie.state) {
    case PlayState::Stopped:
        return 0;
    case PlayState::Paused:
        return -1;
    case PlayState::Playing:
        break;
    }
    const int frame = MsToFrame(movie, movie.player->position());
    if (frame >= movie.length || movie.endReached) {
        movie.endReportDue = !movie.endReached;
        StopMovie(movie);
        return 0;
    }
    return frame;
}

void PlaceMovie(Movie& movie, int x, int y, int width, int height)
{
    movie.placement = QRect(x, y, std::max(0, width), std::max(0, height));
    movie.placed = true;
    if (movie.view != nullptr)
        movie.view->setGeometry(movie.placement);
}

} // namespace ruru::platform
