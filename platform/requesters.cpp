/*
 * Maps each set of buttons to the answer Enter gives and the one closing gives, without touching a
 * dialog.
 */
#include "platform/requesters.h"

namespace ruru::platform {

MessageAnswer DefaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNoDefaultNo:
        return MessageAnswer::No;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageAnswer::Yes;
}

MessageAnswer ClosingAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        // Only this set offers Cancel; closing a plain Yes/No box answers No, so dismissing it
        // never confirms.
        break;
    }
    return MessageAnswer::Cancel;
}

} // namespace ruru::platform
