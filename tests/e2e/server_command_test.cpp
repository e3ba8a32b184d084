// pillarclimb-server as an operator starts it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

TEST(ServerCommand, VersionIsPrinted) {
    // The redirection puts error output into the pipe as well, so a failed start shows in the
    // messages below.
    FILE* pipe = popen(PILLARCLIMB_SERVER " --version 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // Searching backwards from position 0 matches only at the very start.
    EXPECT_EQ(output.rfind("pillarclimb-server ", 0), 0u) << output;
}

} // namespace
