/*
 * Only the first cancel, across all copies sharing the flag, reaches the transport.
 */
#include "platform/net/HttpCancelHandle.h"

#include "platform/net/HttpTransport.h"

namespace platform {

void HttpCancelHandle::cancel()
{
    if (m_asked && !m_asked->exchange(true))
        m_transport->cancelAsked();
}

}
