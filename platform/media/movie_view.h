// The widget a movie draws into: the latest frame, stretched to the widget's rectangle,
// so the player's 16:9 switch stretches the picture as the program expects.
#pragma once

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

} // namespace ruru::platform
