#pragma once
// Effects by name. The registry holds two: effect prototypes by class name
// (VLMZazever::effectClassDataPool) and effect instances by alias (VLMZazever::effectDataPool).
//
// The pool owns every effect its map holds and deletes them, through their virtual destructor,
// when it is deleted. Like every pool, adding under a name already present deletes the effect
// stored there before (unless it is the same one).
#include "zazever/base/DataPool.h"

#include <map>
#include <string>

class Effect;

class DataEffectPool : public DataPool {
public:
    DataEffectPool();
    ~DataEffectPool() override;

    int size() const override;  // number of entries, null ones from getEffect included
    std::string toString() const override;

    bool effectExists(const std::string& name) const;
    // The stored effect. A name the pool lacks gets an entry holding null, and null is returned:
    // the lookup itself grows the pool.
    Effect* getEffect(const std::string& name);
    void addEffect(const std::string& name, Effect* effect);  // takes ownership
    // The name at position index in name order; empty outside 0..size-1.
    std::string getNameByIndex(int index) const;
    // Forgets the entry without deleting the effect.
    void removeEffect(const std::string& name);

private:
    std::map<std::string, Effect*> m_effects;  // owned
};
