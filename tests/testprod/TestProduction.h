#pragma once
// The tests' own small production: a definition that the loader (and a whole Demo run) can take
// through every step in a second or so, on the files that writeTestProductionFiles makes.
//
// Window 320 x 240, start 00:00:000, end 00:01:000; two shader pairs with nested includes, three
// texture records over two images (one file named twice), one FBO, music "test.mp3" unless made
// without; effect classes TestFillEffect and TestPictureEffect; instances "fill" (screen),
// "picture" (into FBO "offscreen") and "spare" (created disabled). The track data makes "fill"
// and "picture" active from row 0 to row 30.
//
// A test creates it, stores it in VLMZazever::resources and deletes it when done (the engine
// never deletes the definition). Creating it has no side effect. A whole run:
//
//   const std::string root = zztest::makeScratchDir();
//   zztest::writeTestProductionFiles(root);           // then packTestProduction(root) for the archive
//   std::filesystem::current_path(root);              // the engine reads resources/ from here
//   zztest::resetRegistry();
//   VLMZazever::resources = new TestProduction();
//   ... Demo::init (&settings, FILE_MODE_DISK or FILE_MODE_ARCHIVE), initGL, run, shutdown ...
//   delete VLMZazever::shaderCache;  // the loader made a plain one; the engine never deletes it
#include "zazever/loading/ResourceDefinition.h"

class TestFillEffect;
class TestPictureEffect;

class TestProduction : public ResourceDefinition {
public:
    explicit TestProduction(bool withMusic = true);

    void setup(ScreenSettings& settings) override;
    void defineResources() override;
    void defineEffects() override;
    void createEffectInstances() override;

    // The instances made by createEffectInstances (owned by the instance pool).
    TestFillEffect* fill;
    TestPictureEffect* picture;
    TestFillEffect* spare;

private:
    bool m_withMusic;
};
