// Start/stop keys name their render target by FBO alias: the reader resolves the aliases the FBO
// pool holds and the writer stores them back.
#include "zazever/gl/DataFBOPool.h"
#include "zazever/timeline/Effect.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/File.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/timeline/TrackLoader.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"

#include <string>
#include <vector>

namespace {

// Registers two render targets, "glow_fbo" and "Object", in the global FBO pool, where the loader
// looks up the names it reads. Any other name is unknown to it.
class TrackTargets : public zztest::GLTest {
protected:
    void SetUp() override {
        // The base class comes first because creating an FBO needs a GL context. TearDown goes the
        // other way round and deletes the pool while the context still exists.
        GLTest::SetUp();
        VLMZazever::fboDataPool = new DataFBOPool();
        glow = new FBO(16, 16, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        object = new FBO(16, 16, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        VLMZazever::fboDataPool->addFBO("glow_fbo", glow);
        VLMZazever::fboDataPool->addFBO("Object", object);
    }
    void TearDown() override {
        {
            zztest::CapturedStdout quiet;  // the pool's dispose lines
            delete VLMZazever::fboDataPool;
        }
        VLMZazever::fboDataPool = nullptr;
        GLTest::TearDown();
    }

    // A start/stop record: START 10 -> first, STOP 20, START 30 -> second, STOP 40.
    static void record(File* file, const std::string& first, const std::string& second) {
        // Pairs of row and state, where 1 is START and 0 is STOP. The record begins with priority
        // 5 and the key count 4, which has to match this table.
        const int keys[][2] = {{10, 1}, {20, 0}, {30, 1}, {40, 0}};
        file->appendInt(5);
        file->appendInt(4);
        for (const auto& k : keys) {
            file->appendUnsigned(k[0]);
            file->appendInt(k[1]);
            // Only a START key carries a target name, ended by a zero byte; a STOP key is just its
            // row and state.
            if (k[1] == 1) {
                file->appendString(k[0] == 10 ? first : second);
                file->appendByte(0);
            }
        }
    }

    FBO* glow = nullptr;
    FBO* object = nullptr;
};

// Row 15 lies in the first span (10 to 20) and draws to glow. Row 35 lies in the second (30 to
// 40), whose name the pool does not hold, so its target is null and the key's name is changed to
// "screen".
TEST_F(TrackTargets, KnownAliasesResolveOthersDrawToTheScreen) {
    File file(std::string("fx.track"));
    record(&file, "glow_fbo", "elsewhere");
    TrackLoader loader("unused");
    zztest::CapturedStdout log;
    TrackStartStop* track = loader.readStartStopTrack(&file, "fx");
    EXPECT_EQ(log.text(), "Loading 'fx.track' (5)\n");
    EXPECT_EQ(track->getTarget(15), glow);
    EXPECT_EQ(static_cast<KeyframeStartStop*>(track->getKeyframe(10))->m_targetName, "glow_fbo");
    EXPECT_EQ(track->getTarget(35), nullptr);
    EXPECT_EQ(static_cast<KeyframeStartStop*>(track->getKeyframe(30))->m_targetName, "screen");

    // Written back, the resolved alias is stored and the screen is an empty name.
    File out(std::string("out"));
    // The unknown name is not kept: "elsewhere" became "screen" on reading and is written as an
    // empty string, while the priority, rows and states come back byte for byte.
    loader.writeStartStopTrack(&out, track);
    File expected(std::string("expected"));
    record(&expected, "glow_fbo", "");
    EXPECT_EQ(out.getBytes(), expected.getBytes());
    delete track;
}

// An empty name is looked up as "Object", which works here because the fixture registered that
// alias.
TEST_F(TrackTargets, EmptyNameReadsAsObject) {
    File file(std::string("fx.track"));
    record(&file, "", "");
    TrackLoader loader("unused");
    zztest::CapturedStdout log;
    TrackStartStop* track = loader.readStartStopTrack(&file, "fx");
    log.text();
    EXPECT_EQ(track->getTarget(10), object);
    delete track;
}

}  // namespace
