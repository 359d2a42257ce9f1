#pragma once
// DataAnimationPool: the loaded camera paths by alias (VLMZazever::animationDataPool). The
// loader's animation phase adds one per animation definition; code that plays a path looks it
// up. Owns its Animations.
#include "zazever/base/DataPool.h"

#include <map>
#include <string>

class Animation;

class DataAnimationPool : public DataPool {
public:
    DataAnimationPool();
    // Prints "[Dispose animationPool]", then deletes the Animations.
    ~DataAnimationPool() override;

    bool animationExists(const std::string& alias) const;
    // Null for an alias the pool lacks; never inserts.
    Animation* getAnimation(const std::string& alias) const;
    // Takes ownership and counts the add; replaces (and deletes) a different Animation stored
    // under the alias.
    void addAnimation(const std::string& alias, Animation* animation);

    // numAnimations: the number of adds, also of aliases added again.
    int size() const override;
    // "AnimationPool {\n", one "    alias = <Animation dump>" per entry, "}\n".
    std::string toString() const override;

private:
    int numAnimations;
    std::map<std::string, Animation*> m_animations;  // owned
};
