// The image viewer against the picture service alone on the same 4000 x 3000 files in the
// same run: each iteration decodes the file once by itself and once through the viewer's
// command until the window has painted it, so the ratio compares like with like. Peak memory
// of the viewer's open per byte of pixels, and the video player's command to its first frame.
#include "bench/media/peak_memory.h"
#include "bench/media/photo_scene.h"
#include "platform/gui_state.h"
#include "platform/media/movie.h"
#include "platform/media/picture.h"
#include "tests/harness/gui_script.h"
#include "view/context.h"
#include "viewers/image_viewer.h"
#include "viewers/video_player.h"
#include "viewers/viewer_frame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace ruru;
int argc = 1;
char programName[] = "viewer_bench";
char* argv[] = {programName, nullptr};

// A program context with the viewers on and nothing else: no main window, no list.
struct ViewerRun {
    ViewerRun()
    {
        ctx.settings.useInternalImageViewer = 1;
        ctx.settings.useInternalVideoViewer = 1;
    }
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    platform::testing::GuiScript script{*gui};
    AppContext ctx{*gui, script.requesters(), script.launcher()};
};

// The viewer's command, then its window painted once (what a person sees first).
void OpenAndPaint(AppContext& ctx, const std::string& path)
{
    ShowImageViewer(ctx, path);
    if (QWidget* client = platform::ClientWidget(ctx.gui, kImageViewerWindow))
        client->window()->repaint();
}

void CloseImageViewer(AppContext& ctx)
{
    platform::CloseWindow(ctx.gui, kImageViewerWindow);
    ctx.imageViewerOpen = false;
    ctx.viewers.picture.reset();
}

double Milliseconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void ImageViewerOpen(benchmark::State& state, const std::string& path)
{
    ViewerRun run;
    double decodeMs = 0;
    double openMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        platform::Image alone;
        std::string error;
        if (!platform::LoadPicture(path, alone, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        decodeMs += Milliseconds(clock);
        alone = platform::Image{};

        clock.restart();
        OpenAndPaint(run.ctx, path);
        const double open = Milliseconds(clock);
        openMs += open;
        state.SetIterationTime(open / 1e3);
        if (!run.ctx.imageViewerOpen) {
            state.SkipWithError("the viewer did not open");
            return;
        }
        CloseImageViewer(run.ctx);
    }
    state.counters["decode_alone_ms"] = decodeMs / static_cast<double>(state.iterations());
    state.counters["open_over_decode"] = openMs / decodeMs;
    if (openMs > 1.3 * decodeMs)
        state.SkipWithError("opening takes more than 1.3 x the decode alone");
}

void BM_ImageViewerOpenJpeg(benchmark::State& state)
{
    ImageViewerOpen(state, bench::PhotoSceneFiles().jpeg);
}
void BM_ImageViewerOpenPng(benchmark::State& state)
{
    ImageViewerOpen(state, bench::PhotoSceneFiles().png);
}
BENCHMARK(BM_ImageViewerOpenJpeg)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageViewerOpenPng)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// Peak resident growth of opening the viewer on the photo, per byte of its pixels.
void ImageViewerPeak(benchmark::State& state, const std::string& path)
{
    ViewerRun run;
    double peak = -1;
    for (auto _ : state) {
        peak = bench::PeakPerHeldByte([&]() -> long {
            OpenAndPaint(run.ctx, path);
            return run.ctx.viewers.picture ? static_cast<long>(run.ctx.viewers.picture->pixels.size() * 4)
                                           : 0;
        });
    }
    state.counters["peak_per_pixel_byte"] = peak;
    if (peak < 0 || peak > 1.5)
        state.SkipWithError("peak memory above 1.5 x the pixels");
}

void BM_ImageViewerPeakJpeg(benchmark::State& state)
{
    ImageViewerPeak(state, bench::PhotoSceneFiles().jpeg);
}
void BM_ImageViewerPeakPng(benchmark::State& state)
{
    ImageViewerPeak(state, bench::PhotoSceneFiles().png);
}
BENCHMARK(BM_ImageViewerPeakJpeg)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageViewerPeakPng)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the video player's command to the first frame in its window; the player is closed
// outside the timing.
void BM_VideoPlayerFirstFrameVga(benchmark::State& state)
{
    ViewerRun run;
    const std::string path = RURU_MEDIA_FIXTURES "/clip_vga_mpeg1.mpg";
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ShowVideoPlayer(run.ctx, path);
        if (!run.ctx.viewers.movie) {
            state.SkipWithError("the player did not open");
            return;
        }
        const platform::Movie& movie = *run.ctx.viewers.movie;
        while (platform::MovieFramesShown(movie) == 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (platform::MovieFramesShown(movie) == 0) {
            state.SkipWithError("no frame within 10 s");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        run.ctx.viewers.movie.reset();
        platform::CloseWindow(run.ctx.gui, kVideoPlayerWindow);
        run.ctx.videoPlayerOpen = false;
    }
}
BENCHMARK(BM_VideoPlayerFirstFrameVga)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int benchArgc, char** benchArgv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    benchmark::Initialize(&benchArgc, benchArgv);
    bench::PhotoSceneFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
