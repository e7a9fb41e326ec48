#include "tests/standin/RawConnection.h"
#include "tests/standin/StandinFixture.h"

using namespace std::chrono_literals;

using KeptAlive = StandinFixture;

// The HTTP layer writes a reply's head and its body apart. Sent as they come, the body
// would wait on a kept-alive connection until the client acknowledged the head, which a
// client does late (some 40 ms): each reply leaves in one write instead, which loopback
// carries as one segment.
TEST_F(KeptAlive, EachReplyLeavesInOneWrite)
{
    RawConnection connection(m_server->port());
    for (int request = 0; request < 3; ++request) {
        SCOPED_TRACE(request);
        unsigned before = connection.dataSegmentsReceived();
        ASSERT_TRUE(connection.send("GET /standin/mall/index HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_TRUE(connection.readUntil("</html>", 30s));
        EXPECT_EQ(connection.status(), 200);
        EXPECT_EQ(connection.dataSegmentsReceived() - before, 1u);
        connection.forgetReceived();
    }
}
