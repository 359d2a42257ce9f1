#pragma once
// ValueSource: one float that a scene object reads in place of the time it is given, so that
// something other than the clock (a beat, a slider, an effect parameter) can drive the object's
// keyframe animation or spin.
//
// Created and owned by whoever supplies the value; objects only point at it
// (SceneObject::setValueSource, VLMScene::setObjectValueSource) and must not outlive it.

class ValueSource {
public:
    ValueSource();
    virtual ~ValueSource();

    void setValue(float v);
    float getValue() const;   // read by SceneObject::update in place of the time

    void setIntValue(int v);  // free for the supplier's own use; the engine never reads it

private:
    float value;
    int intValue;
};
