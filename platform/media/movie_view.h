// The widget a movie draws into: the latest frame, stretched to the widget's rectangle,
// so the player's 16:9 switch stretches the picture as the program expects. Platform-internal,
// as the widgets it takes.
#pragma once

#include "platform/media/movie.h"

#include <QImage>
#include <QWidget>

namespace ruru::platform {

class MovieView : public QWidget {
public:
    explicit MovieView(QWidget* parent);
    void ShowFrame(QImage frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage currentFrame;
};

// Plays from the first frame, drawing into a child of `host` (at the placed rectangle, or
// filling the host until placed).
void PlayMovie(Movie& movie, QWidget* host);

} // namespace ruru::platform
