#include "platform/ui/Pasteboard.h"

namespace platform {

Pasteboard& Pasteboard::generalPasteboard()
{
    static Pasteboard general;
    return general;
}

}
