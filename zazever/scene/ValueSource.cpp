/*
 * Holds a float and an integer, independent of each other and both zero until set.
 */
#include "zazever/scene/ValueSource.h"

ValueSource::ValueSource() : value(0.0f), intValue(0) {}

ValueSource::~ValueSource() {}

void ValueSource::setValue(float v)
{
    value = v;
}

float ValueSource::getValue() const
{
    return value;
}

void ValueSource::setIntValue(int v)
{
    intValue = v;
}
