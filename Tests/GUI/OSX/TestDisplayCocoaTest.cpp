// The virtual X server each test program starts for itself, as the programs running side by side
// use it: servers come and go on the same display numbers, and clients connect and leave.

#include "Support/CocoaTestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// As long as only a hung server takes to answer a connection.
const int AnswerBoundMilliseconds = 30000;

// Connects to the display's local socket (the abstract one, which only the server itself can
// remove), sends the connection setup and leaves; whether the server answered it.
bool AnswersAClient(int display)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    // Byte order, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool answered = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0
        && send(fd, setup, sizeof setup, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof setup))
    {
        pollfd reply = {fd, POLLIN, 0};
        unsigned char status = 0xFF;
        answered = poll(&reply, 1, AnswerBoundMilliseconds) == 1 && recv(fd, &status, 1, 0) == 1;
    }
    close(fd);
    return answered;
}

// Another program's server that had the display number a moment before may remove the socket file
// of a server just started on it, as it ends. The server goes on answering every client.
TEST(TestDisplay, AnswersEveryClientAfterItsSocketFileIsRemoved)
{
    pid_t server = -1;
    const int display = CocoaTest::StartVirtualDisplay(server);
    ASSERT_GE(display, 0);
    EXPECT_TRUE(AnswersAClient(display));
    std::remove(("/tmp/.X11-unix/X" + std::to_string(display)).c_str());
    for (int client = 1; client <= 3; ++client)
        EXPECT_TRUE(AnswersAClient(display)) << "client " << client << " after the removal";
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

} // namespace
