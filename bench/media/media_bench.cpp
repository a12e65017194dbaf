// Picture decoding against Qt's own image reader on the same 4000 x 3000 files in the same
// run; the peak memory of one decode, measured in a forked child so earlier runs cannot
// hide it; and the time from loading a movie clip to its first frame in the video sink.
#include "platform/media/movie.h"
#include "platform/media/picture.h"
#include "tests/media/fixture_writers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ruru::platform::Image;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A photo-like picture: smooth gradients with a little texture, so that both encoders
// produce files of a realistic size.
Image MakeScene()
{
    Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const std::uint32_t n = (noise >> 16) & 7;
            const std::uint32_t r = (x * 255 / kWidth + n) & 0xFF;
            const std::uint32_t g = (y * 255 / kHeight + n) & 0xFF;
            const std::uint32_t b = ((x + y) * 255 / (kWidth + kHeight) + (x / 40 % 2) * 30) & 0xFF;
            image.pixels[static_cast<std::size_t>(y) * kWidth + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

struct Files {
    std::string jpeg;
    std::string png;
};

// The two files, made once per run in the temporary folder.
const Files& BenchFiles()
{
    static const Files files = [] {
        const auto folder = std::filesystem::temp_directory_path();
        Files made{(folder / "ruru_bench_4000x3000.jpg").string(),
                   (folder / "ruru_bench_4000x3000.png").string()};
        const Image scene = MakeScene();
        ruru::test::WriteFile(made.jpeg, ruru::test::WriteJpeg(scene, ruru::test::JpegLayout::Color420, 90));
        ruru::test::WriteFile(made.png, ruru::test::WritePng(scene, ruru::test::PngLayout::Rgb8));
        return made;
    }();
    return files;
}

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
    DecodeOurs(state, BenchFiles().jpeg);
}
void BM_JpegQt(benchmark::State& state)
{
    DecodeQt(state, BenchFiles().jpeg);
}
void BM_PngOurs(benchmark::State& state)
{
    DecodeOurs(state, BenchFiles().png);
}
void BM_PngQt(benchmark::State& state)
{
    DecodeQt(state, BenchFiles().png);
}
BENCHMARK(BM_JpegOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegQt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngQt)->Unit(benchmark::kMillisecond);

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// Peak resident memory added by one decode, in bytes, from a forked child: the child resets
// its high-water mark, decodes, and reports how far the mark rose above where it started.
double PeakOfOneDecode(const std::string& path, bool qt)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKilobytes("VmRSS:");
        long pixels = 0;
        if (qt) {
            QImageReader reader(QString::fromStdString(path));
            const QImage image = reader.read();
            pixels = static_cast<long>(image.sizeInBytes());
        } else {
            Image image;
            std::string error;
            ruru::platform::LoadPicture(path, image, error);
            pixels = static_cast<long>(image.pixels.size() * 4);
        }
        const double peak = static_cast<double>(StatusKilobytes("VmHWM:") - before) * 1024.0;
        const double result[2] = {peak, static_cast<double>(pixels)};
        [[maybe_unused]] const auto written = write(channel[1], result, sizeof result);
        _exit(0);
    }
    close(channel[1]);
    double result[2] = {-1, 0};
    const auto got = read(channel[0], result, sizeof result);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return got == sizeof result && result[1] > 0 ? result[0] / result[1] : -1;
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
    if (ours < 0 || ours > 1.5)
        state.SkipWithError("peak memory above 1.5 x the decoded pixels");
}

void BM_PeakMemoryJpeg(benchmark::State& state)
{
    PeakMemory(state, BenchFiles().jpeg);
}
void BM_PeakMemoryPng(benchmark::State& state)
{
    PeakMemory(state, BenchFiles().png);
}
BENCHMARK(BM_PeakMemoryJpeg)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryPng)->Iterations(1)->Unit(benchmark::kMillisecond);

// From LoadMovie to the first frame in the sink after PlayMovie, wall-clock.
void LoadToFirstFrame(benchmark::State& state, const std::string& path)
{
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
        while (ruru::platform::MovieFramesShown(*movie) == 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (ruru::platform::MovieFramesShown(*movie) == 0) {
            state.SkipWithError("no frame within 5 s");
            return;
        }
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
BENCHMARK(BM_MovieFirstFrameAvi)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieFirstFrameMpeg)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
