// The movie is loaded before the open player is touched, so an unplayable file costs the
// person nothing but a message. Sizes a very small window yields are passed on as zero, never
// negative.
#include "viewers/video_player.h"

#include "platform/movie_window.h"
#include "viewers/viewer_frame.h"

#include <algorithm>

namespace ruru {

namespace {

// Top 3 plus height 20 ends at pixel 23, so the buttons and the bar stay inside the 25-pixel strip
// above the movie.
constexpr int kButtonTop = 3;
constexpr int kButtonHeight = 20;

// Halved and rounded toward minus infinity, as a screen coordinate above the screen must be.
int FloorHalf(int value)
{
    // Plain division cuts toward zero, so a negative value is negated and rounded up first: -5
    // gives -(6 / 2) = -3 where -5 / 2 would give -2, and -4 gives -(5 / 2) = -2.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// Destroys the movie, so a reference to it held by a caller dangles afterwards. The movie goes
// first, while the window it plays in still exists, and the empty pointer makes
// HandleVideoPlayerEvent ignore events still queued.
void CloseVideoPlayer(AppContext& ctx)
{
    ctx.viewers.movie.reset();
    platform::CloseWindow(ctx.gui, kVideoPlayerWindow);
    ctx.videoPlayerOpen = false;
}

platform::Rect PositionBarRect(int clientWidth)
{
    // A client width of 400 leaves a bar of 290; any width up to 110 leaves zero.
    return {kVideoBarLeft, kButtonTop, std::max(0, clientWidth - kVideoBarLeft), kButtonHeight};
}

// Creation order is the Tab order: the three play buttons, the position bar, then the aspect
// switch, although the switch sits left of the bar.
void CreateStrip(AppContext& ctx, int clientWidth, int length)
{
    auto& gui = ctx.gui;
    platform::CreateButton(gui, kVideoPlayerWindow, kVideoPlayButton, {0, kButtonTop, 20, kButtonHeight},
                           ">");
    platform::CreateButton(gui, kVideoPlayerWindow, kVideoPauseButton, {20, kButtonTop, 20, kButtonHeight},
                           "||");
    platform::CreateButton(gui, kVideoPlayerWindow, kVideoStopButton, {40, kButtonTop, 20, kButtonHeight},
                           "#");
    // The range is in whole steps: a length of 2550 gives positions 0 to 25, and the last 50
    // frames share position 25.
    platform::CreateScrollBar(gui, kVideoPlayerWindow, kVideoPositionBar, PositionBarRect(clientWidth), 0,
                              length / kFramesPerStep, 1);
    platform::CreateButton(gui, kVideoPlayerWindow, kVideoAspectButton, {60, kButtonTop, 50, kButtonHeight},
                           "16/9");
}

// Toggles between the wide geometry and the one the window had before it. Only the window changes
// here; FitVideoArea, run later in the same event, sees the new client size and moves the movie
// and the bar.
void SwitchAspect(AppContext& ctx)
{
    auto& gui = ctx.gui;
    ViewerState& viewers = ctx.viewers;
    VideoGeometry target;
    if (viewers.videoNormalSize) {
        target = WideVideoGeometry(viewers.viewerMax);
        // Must be read before the window moves below, since this is what "Normal" restores. Moves
        // or resizes made while wide are not kept.
        viewers.savedVideoOuter = platform::OuterPosition(gui, kVideoPlayerWindow);
        viewers.savedVideoInner = platform::InnerSize(gui, kVideoPlayerWindow);
        viewers.videoNormalSize = false;
        platform::SetControlText(gui, kVideoPlayerWindow, kVideoAspectButton, "Normal");
    } else {
        target = VideoGeometry{viewers.savedVideoOuter, viewers.savedVideoInner};
        viewers.videoNormalSize = true;
        platform::SetControlText(gui, kVideoPlayerWindow, kVideoAspectButton, "16/9");
    }
    platform::MoveWindow(gui, kVideoPlayerWindow, target.outer);
    platform::SetInnerSize(gui, kVideoPlayerWindow, target.inner);
}

void RunVideoControl(AppContext& ctx, platform::Movie& movie, int control)
{
    switch (control) {
    case kVideoPlayButton:
        // Status 0 means stopped. A paused movie (-1) is not restarted from here; the pause button
        // resumes it.
        if (platform::MovieStatus(movie) == 0) {
            platform::PlayMovieInWindow(ctx.gui, movie, kVideoPlayerWindow);
            platform::RepaintWindow(ctx.gui, kVideoPlayerWindow);
        }
        break;
    case kVideoPauseButton: {
        const int status = platform::MovieStatus(movie);
        // One button does both: -1 resumes, any other nonzero status pauses, and 0 leaves the
        // stopped movie alone.
        if (status == -1)
            platform::ResumeMovie(movie);
        else if (status != 0)
            platform::PauseMovie(movie);
        break;
    }
    case kVideoStopButton:
        platform::StopMovie(movie);
        break;
    case kVideoPositionBar:
        // The inverse of the division in ShowMovieStatus: bar position 7 seeks to frame 700.
        platform::SeekMovie(movie,
                            platform::ScrollBarPosition(ctx.gui, kVideoPlayerWindow, kVideoPositionBar) *
                                kFramesPerStep);
        break;
    case kVideoAspectButton:
        SwitchAspect(ctx);
        break;
    default:
        break;
    }
}

void FitVideoArea(AppContext& ctx, platform::Movie& movie)
{
    auto& gui = ctx.gui;
    const platform::Size inner = platform::InnerSize(gui, kVideoPlayerWindow);
    platform::Size& layout = ctx.viewers.videoLayout;
    const platform::Size area{inner.width, inner.height - kVideoStripHeight};
    if (area == layout)
        return;
    // The unclamped size is stored, so that it compares equal at the next event. With a client
    // height of 20 the stored height is -5 while the movie gets 0; storing the 0 would make every
    // later event place and repaint again.
    layout = area;
    platform::PlaceMovie(movie, 0, kVideoStripHeight, std::max(0, layout.width), std::max(0, layout.height));
    platform::ResizeControl(gui, kVideoPlayerWindow, kVideoPositionBar, PositionBarRect(inner.width));
    platform::RepaintWindow(gui, kVideoPlayerWindow);
}

// The status serves as both state and position: 0 is stopped, -1 paused, and a positive value such
// as 2550 puts the bar at 25. Pause stays enabled while paused because it is also the way to
// resume.
void ShowMovieStatus(AppContext& ctx, platform::Movie& movie)
{
    auto& gui = ctx.gui;
    const int status = platform::MovieStatus(movie);
    const bool stopped = status == 0;
    platform::SetControlEnabled(gui, kVideoPlayerWindow, kVideoPlayButton, stopped);
    platform::SetControlEnabled(gui, kVideoPlayerWindow, kVideoPauseButton, !stopped);
    platform::SetControlEnabled(gui, kVideoPlayerWindow, kVideoStopButton, !stopped);
    // Paused (-1) stands at 0 like stopped: the quotient is cut toward zero.
    platform::SetScrollBarPosition(gui, kVideoPlayerWindow, kVideoPositionBar, status / kFramesPerStep);
}

} // namespace

VideoGeometry WideVideoGeometry(platform::Size viewerMax)
{
    // For a largest area of 1910 x 940, 1910 / 16 is 119 and the height 1071. That exceeds 940 by
    // 131, so the top becomes FloorHalf(-131) = -66, above the screen's edge.
    const int height = viewerMax.width / 16 * 9;
    return VideoGeometry{{0, FloorHalf(viewerMax.height - height)}, {viewerMax.width, height}};
}

void ShowVideoPlayer(AppContext& ctx, const std::string& path)
{
    // The player opens at the movie's own size; this measurement is for SwitchAspect, which reads
    // viewerMax later.
    MeasureViewerMax(ctx);
    platform::MoviePtr movie = platform::LoadMovie(path);
    if (!platform::MovieError(*movie).empty()) {
        ctx.requesters.MessageBox("File Error", "Could not open video file", platform::MessageButtons::Ok);
        return;
    }
    if (ctx.videoPlayerOpen)
        CloseVideoPlayer(ctx);
    auto& gui = ctx.gui;
    const int width = platform::MovieWidth(*movie);
    const int height = platform::MovieHeight(*movie);
    const platform::WindowFrame frame{
        .closeBox = true, .sizable = true, .minimizeBox = true, .maximizeBox = true};
    // If no window opens, the movie is still owned by the local pointer and is released on return,
    // with videoPlayerOpen false.
    if (!platform::OpenWindow(gui, kVideoPlayerWindow, ViewerTitle(path), {width, height + kVideoStripHeight},
                              frame, platform::Placement::CentreOnScreen))
        return;
    if (ctx.settings.videoOnTop == 1)
        platform::SetTopmost(gui, kVideoPlayerWindow, true);
    CreateStrip(ctx, width, platform::MovieLength(*movie));
    platform::FitCaptions(gui, kVideoPlayerWindow);
    platform::SetDialogKeys(gui, kVideoPlayerWindow, {}); // Escape closes it
    // One off the client width, so the window's first event fits the movie and the bar.
    ctx.viewers.videoLayout = {width - 10, height};
    // The local pointer is empty from here on, so the calls below go through ctx.
    ctx.viewers.movie = std::move(movie);
    platform::PlaceMovie(*ctx.viewers.movie, 0, kVideoStripHeight, width, height);
    platform::PlayMovieInWindow(gui, *ctx.viewers.movie, kVideoPlayerWindow);
    platform::RepaintWindow(gui, kVideoPlayerWindow);
    // Makes the first press of the aspect button save this window's geometry, rather than restore
    // one left by an earlier player.
    ctx.viewers.videoNormalSize = true;
    ctx.videoPlayerOpen = true;
}

void HandleVideoPlayerEvent(AppContext& ctx, const platform::Event& event)
{
    // Events queued before the window closed find no movie to serve.
    if (!platform::IsWindowOpen(ctx.gui, kVideoPlayerWindow) || !ctx.viewers.movie)
        return;
    platform::Movie& movie = *ctx.viewers.movie;
    if (event.kind == platform::EventKind::Control)
        RunVideoControl(ctx, movie, event.item);
    // Runs after the control, so an aspect switch is fitted and a play, pause or stop shows in the
    // buttons within the same event.
    FitVideoArea(ctx, movie);
    ShowMovieStatus(ctx, movie);
    // Comes last because closing destroys the movie that the reference above names.
    if (event.kind == platform::EventKind::CloseRequest)
        CloseVideoPlayer(ctx);
}

} // namespace ruru
