// The display connection against an X server that resets whenever its last client leaves: each
// SDL_Quit below makes this program that last client, and the next connection can fall into the
// reset.
#include "tests/support/ConnectDisplay.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <chrono>
#include <cstdlib>

namespace {

class ConnectDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_server.display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", m_server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override { SDL_Quit(); }

    zztest::XServer m_server{"320x240x24"};
};

TEST_F(ConnectDisplay, ReconnectsThroughTheServersResets)
{
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(zztest::connectDisplay()) << "connection " << i << ": " << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_OPENGL), nullptr) << SDL_GetError();
        SDL_Quit();
    }
}

TEST_F(ConnectDisplay, GivesUpOnADisplayThatNeverComes)
{
    setenv("DISPLAY", ":65000", 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(zztest::connectDisplay());
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 4.0);
    EXPECT_LT(waited, 8.0);
}

}  // namespace
