#pragma once

#include "platform/foundation/Values.h"

// Runs every request operation's reply decoding on the value as if the server had sent it,
// and aborts when a decoded value breaks what the screens rely on.
void decodeEveryReply(const platform::Value& reply);
