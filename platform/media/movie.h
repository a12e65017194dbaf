// The movie service on Qt Multimedia: one loaded movie, positions and lengths in frames.
// Qt reports time, so frames are time x the stream's frame rate; the rate comes from the
// container's metadata when Qt has it, otherwise from the first frames' timestamps.
// It plays into a window through platform/movie_window.h, or into a widget inside the
// platform through movie_view.h.
#pragma once

#include <memory>
#include <string>

namespace ruru::platform {

struct Movie;
struct MovieDeleter {
    void operator()(Movie* movie) const; // stops and releases
};
using MoviePtr = std::unique_ptr<Movie, MovieDeleter>;

enum class FrameRateSource { None, Metadata, FrameTimestamps, Default };

// Waits (pumping Qt events, at most `timeoutMs`) until the file is ready or refused, so the
// size and length are known on return. Never null; a file that cannot be played gives a
// movie of size 0 x 0 and length 0 whose MovieError says why.
MoviePtr LoadMovie(const std::string& path, int timeoutMs = 5000);

int MovieWidth(const Movie& movie);  // pixels; 0 when unplayable
int MovieHeight(const Movie& movie); // pixels; 0 when unplayable
int MovieLength(const Movie& movie); // frames; 0 when unplayable
double MovieFrameRate(const Movie& movie);
FrameRateSource MovieFrameRateSource(const Movie& movie);
const std::string& MovieError(const Movie& movie); // empty when the movie loaded

void PauseMovie(Movie& movie);  // keeps the position
void ResumeMovie(Movie& movie); // goes on from the paused position
void StopMovie(Movie& movie);   // back to the first frame
// Playing: goes on from `frame`. Paused or stopped: becomes stopped at the first frame.
void SeekMovie(Movie& movie, int frame);
// -1 paused, 0 stopped, else the current frame while playing. A movie that has reached its
// length is stopped here (back to the first frame) and reports 0.
int MovieStatus(Movie& movie);
void PlaceMovie(Movie& movie, int x, int y, int width, int height); // in the host's coordinates

// Frames the picture has received since the last PlayMovie (for tests and measurements).
int MovieFramesShown(const Movie& movie);
// Qt has reported the end of the media during this run of playing; the next status query
// stops the movie (for tests, which wait for the end without asking for the status).
bool MovieEndReached(const Movie& movie);

} // namespace ruru::platform
