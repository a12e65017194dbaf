// Paints only the last frame received; black until the first one arrives.
#include "platform/media/movie_view.h"

#include <QPainter>

namespace ruru::platform {

MovieView::MovieView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MovieView::ShowFrame(QImage frame)
{
    currentFrame = std::move(frame);
    update();
}

void MovieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (currentFrame.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.drawImage(rect(), currentFrame);
    }
}

} // namespace ruru::platform
