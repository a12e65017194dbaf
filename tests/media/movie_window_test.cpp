// A movie played by window number draws into that window's client area; a window that
// does not exist plays nothing.
#include "platform/gui.h"
#include "platform/movie_window.h"
#include "tests/media/event_pump.h"
#include "tests/media/sanitizer_options.h"

#include <gtest/gtest.h>

namespace ruru::platform {
namespace {

const std::string kClip = std::string(RURU_MEDIA_FIXTURES) + "/clip_mjpeg.avi";

TEST(MovieWindowTest, MoviePlaysInANumberedWindow)
{
    int argc = 1;
    char name[] = "movie_window_test";
    char* argv[] = {name, nullptr};
    GuiHandle gui = CreateGui(argc, argv);

    MoviePtr movie = LoadMovie(kClip);
    ASSERT_EQ(MovieWidth(*movie), 64) << MovieError(*movie);
    // No window has number 8 yet, so the call must return false. The same movie is played again
    // below, so this refusal must leave it usable.
    EXPECT_FALSE(PlayMovieInWindow(*gui, *movie, 8)) << "window 8 is not open";

    // The window is 25 pixels taller than the movie, so the movie placed at y 25 fills the rest of
    // the client area exactly.
    const Size inner{MovieWidth(*movie), MovieHeight(*movie) + 25};
    ASSERT_TRUE(OpenWindow(*gui, 8, "player", inner, WindowFrame{}, Placement::CentreOnScreen));
    ASSERT_TRUE(PlayMovieInWindow(*gui, *movie, 8));
    PlaceMovie(*movie, 0, 25, MovieWidth(*movie), MovieHeight(*movie));
    EXPECT_TRUE(test::Pump([&] { return MovieFramesShown(*movie) > 0; }, 5000))
        << "no frame reached the window";
    EXPECT_NE(MovieStatus(*movie), -1) << "playing, not paused";
    // The movie goes first, while window 8 is still open, so it never outlives the window it draws
    // into.
    movie.reset();
    CloseWindow(*gui, 8);
}

} // namespace
} // namespace ruru::platform
