#pragma once
// BrivaneResources: what the show is made of. Its time span and clipping planes, the music, every
// texture, shader pair and frame-buffer object by alias (the screen-sized buffers follow the
// quality chosen in the launcher), the effect classes and their instances, each instance handed
// the pooled resources it draws with.
//
// main creates the one object and stores it in VLMZazever::resources; the resource loader calls
// the four hooks at their points of start-up. It keeps no data: every record goes into the
// engine's definition lists and pools, which own what they hold. Nothing deletes it during a run.
#include "zazever/loading/ResourceDefinition.h"

class BrivaneResources : public ResourceDefinition {
public:
    BrivaneResources();
    ~BrivaneResources() override;

    // Near 1, far 200, the show from 00:00:00 to 02:30:850; the launcher's choices stay as they are.
    void setup(ScreenSettings& settings) override;
    // Needs VLMZazever::screenSettings (size and quality) and the FBO pool. A quality outside
    // 0..3 is taken as the nearest of them, so the screen-sized buffers always exist.
    void defineResources() override;
    void defineEffects() override;
    // Every lookup must succeed: a missing alias ends the program with the lookup's assertion.
    void createEffectInstances() override;
};
