// Picture decoding against Qt's own image reader on the same 4000 x 3000 files in the same
// run; the peak memory of one decode, measured in a forked child so earlier runs cannot
// hide it; and the time from loading a movie clip to its first frame in the video sink.
#include "bench/media/peak_memory.h"
#include "bench/media/photo_scene.h"
#include "platform/media/movie_view.h"
#include "platform/media/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

using ruru::platform::Image;

// Measures picture decoding and movie start through helpers that take a path, so our decoder and
// Qt's are given the same picture. For memory, a decode reports how many bytes of pixels it holds
// and PeakPerHeldByte sets the peak against that. The movie helper runs the event loop itself and
// reports its own time. main chooses the offscreen platform, creates the application and asks for
// the scene files before any benchmark starts, so the cost of the first request stays out of the
// timings.
void DecodeOurs(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        Image image;
        std::string error;
        if (!ruru::platform::LoadPicture(path, image, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void DecodeQt(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        // A new reader for each iteration keeps opening the file and detecting its format inside
        // the timing, as LoadPicture also starts from a path.
        QImageReader reader(QString::fromStdString(path));
        QImage image;
        if (!reader.read(&image)) {
            state.SkipWithError("Qt could not read the file");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_JpegOurs(benchmark::State& state)
{
    DecodeOurs(state, ruru::bench::PhotoSceneFiles().jpeg);
}
void BM_JpegQt(benchmark::State& state)
{
    DecodeQt(state, ruru::bench::PhotoSceneFiles().jpeg);
}
void BM_PngOurs(benchmark::State& state)
{
    DecodeOurs(state, ruru::bench::PhotoSceneFiles().png);
}
void BM_PngQt(benchmark::State& state)
{
    DecodeQt(state, ruru::bench::PhotoSceneFiles().png);
}
BENCHMARK(BM_JpegOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegQt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngQt)->Unit(benchmark::kMillisecond);

// Peak resident memory added by one decode, per byte of decoded pixels.
double PeakOfOneDecode(const std::string& path, bool qt)
{
    return ruru::bench::PeakPerHeldByte([&]() -> long {
        if (qt) {
            QImageReader reader(QString::fromStdString(path));
            const QImage image = reader.read();
            return static_cast<long>(image.sizeInBytes());
        }
        Image image;
        std::string error;
        ruru::platform::LoadPicture(path, image, error);
        // Four bytes for each element: 4000 x 3000 pixels at one element each make 48,000,000
        // bytes.
        return static_cast<long>(image.pixels.size() * 4);
    });
}

void PeakMemory(benchmark::State& state, const std::string& path)
{
    double ours = 0;
    double qt = 0;
    for (auto _ : state) {
        ours = PeakOfOneDecode(path, false);
        qt = PeakOfOneDecode(path, true);
    }
    state.counters["ours_peak_per_pixel_bytes"] = ours;
    state.counters["qt_peak_per_pixel_bytes"] = qt;
    // Only our figure is held to the limit; Qt's is just reported. For 48,000,000 bytes of pixels
    // the limit is a peak of 72,000,000. A negative figure counts as a failure too.
    if (ours < 0 || ours > 1.5)
        state.SkipWithError("peak memory above 1.5 x the decoded pixels");
}

void BM_PeakMemoryJpeg(benchmark::State& state)
{
    PeakMemory(state, ruru::bench::PhotoSceneFiles().jpeg);
}
void BM_PeakMemoryPng(benchmark::State& state)
{
    PeakMemory(state, ruru::bench::PhotoSceneFiles().png);
}
BENCHMARK(BM_PeakMemoryJpeg)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryPng)->Iterations(1)->Unit(benchmark::kMillisecond);

// From LoadMovie to the first frame in the sink after PlayMovie, wall-clock.
void LoadToFirstFrame(benchmark::State& state, const std::string& path)
{
    // Declared outside the loop so that it outlives each iteration's movie, which is given a
    // pointer to it.
    QWidget host;
    host.resize(64, 48);
    host.show();
    double loadMs = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const ruru::platform::MoviePtr movie = ruru::platform::LoadMovie(path);
        loadMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        ++runs;
        ruru::platform::PlayMovie(*movie, &host);
        // Events have to be processed here for frames to arrive while this thread waits. The 5,000
        // ms run from before LoadMovie, so loading uses up part of them.
        while (ruru::platform::MovieFramesShown(*movie) == 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (ruru::platform::MovieFramesShown(*movie) == 0) {
            state.SkipWithError("no frame within 5 s");
            return;
        }
        // Seconds are expected, and loading is included: 120,000,000 ns become 0.12. The movie is
        // destroyed after this reading, so its clean-up is not counted.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["load_ms"] = runs > 0 ? loadMs / runs : 0;
}

void BM_MovieFirstFrameAvi(benchmark::State& state)
{
    LoadToFirstFrame(state, RURU_MEDIA_FIXTURES "/clip_mjpeg.avi");
}
void BM_MovieFirstFrameMpeg(benchmark::State& state)
{
    LoadToFirstFrame(state, RURU_MEDIA_FIXTURES "/clip_mpeg1.mpg");
}
// UseManualTime makes the library report the time set in the loop instead of its own measurement,
// which would include destroying the movie.
BENCHMARK(BM_MovieFirstFrameAvi)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieFirstFrameMpeg)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the QApplication, which picks its platform plugin while it is constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Must exist before a benchmark creates a QWidget. It also takes the options Qt knows out of
    // argv before the benchmark library reads the rest.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    ruru::bench::PhotoSceneFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
