// Waits that keep Qt's events flowing, as a program's event loop would, with a deadline so
// a stuck player fails a test instead of hanging it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace ruru::test {

// Pumps events until `done` or `timeoutMs`; returns whether `done` became true.
inline bool Pump(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void PumpFor(int ms)
{
    Pump([] { return false; }, ms);
}

} // namespace ruru::test
