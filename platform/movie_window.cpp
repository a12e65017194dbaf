/*
 * Turns a window number into its client widget and starts the movie there; an unknown number
 * starts nothing.
 */
#include "platform/movie_window.h"

#include "platform/gui_state.h"
#include "platform/media/movie_view.h"

namespace ruru::platform {

bool PlayMovieInWindow(Gui& gui, Movie& movie, int window)
{
    QWidget* client = ClientWidget(gui, window);
    if (client == nullptr)
        return false;
    PlayMovie(movie, client);
    return true;
}

} // namespace ruru::platform
