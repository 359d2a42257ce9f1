#pragma once
// Base class of every visual effect of a production.
//
// Effect classes are prototypes: the production registers one object per class in
// VLMZazever::effectClassDataPool, and ResourceDefinition::createEffect makes each instance with
// `create`, sets m_enabled, calls `createTracks` and stores the instance in
// VLMZazever::effectDataPool under its alias. The pools own prototypes and instances alike.
//
// While an instance's start/stop track is active the timeline calls update, then draw, then
// postDraw every frame (see TrackManager). The effect animates itself through named float
// parameters: `createTracks` calls addTrack once per parameter, and the track loader fills those
// tracks from the track data by "<alias>.<name>.track". The timeline group of an enabled
// instance takes the tracks over (releaseTracks) and deletes them; the effect deletes only the
// tracks no group took, such as those of a disabled instance.
#include <string>
#include <vector>

class Animation;
class Binary;
class FBO;
class Shader;
class ShaderInstance;
class Texture;
class TrackInterpolate;
class VLMScene;

class Effect {
public:
    Effect();
    virtual ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    virtual void update(unsigned timeMs);
    // target: the FBO the timeline names for this frame, null for the screen. The base prints a
    // complaint: every drawn effect class overrides it.
    virtual void draw(unsigned timeMs, unsigned deltaMs, FBO* target);
    virtual void postDraw(unsigned timeMs);
    // Once per instance after the timeline is read, enabled or not.
    virtual void init();
    // A new default-constructed object of the same class (copies nothing from the prototype).
    virtual Effect* create();
    // Declares the parameter tracks with addTrack, in the order the subclass chooses.
    virtual void createTracks();

    // Creates the parameter track `name`, stores it in *member (the subclass's own pointer that
    // its update and draw read) and lists it. A name given twice gives two tracks.
    void addTrack(const std::string& name, TrackInterpolate** member);
    int getNumTracks() const;
    TrackInterpolate* getTrack(int index) const;  // null outside 0..count-1
    // Called when a timeline group has taken the parameter tracks over: from then on the group
    // deletes them, not the effect.
    void releaseTracks();

    // Shared resources that must exist: each ends the program with an assertion when the pool
    // lacks the alias.
    static Shader* getShader(const std::string& alias);
    static Texture* getTexture(const std::string& alias);
    static FBO* getFBO(const std::string& alias);
    static VLMScene* getScene(const std::string& alias);
    static Binary* getBinary(const std::string& alias);
    static Animation* getAnimation(const std::string& alias);
    static Effect* getEffect(const std::string& alias);
    // Whatever the shader cache gives for the alias (it asserts itself on an unknown alias).
    static ShaderInstance* getShaderInstance(const std::string& alias);

    bool m_enabled;  // takes part in the timeline; set once by ResourceDefinition::createEffect

protected:
    std::vector<TrackInterpolate*> m_tracks;  // in addTrack order; owned until releaseTracks

private:
    bool m_ownsTracks;
};
