/*
 * Turns a time into a camera pose by picking the keys around it and blending them. update() splits
 * the scaled time into a key index and a fraction, and the interpolate methods write the pose into
 * m_position, m_pitch and m_heading, which the getters return. drawSplinePath() samples through
 * the same members, so a pose still needed must be read before drawing or evaluated again.
 */
#include "zazever/paths/Animation.h"

#include "zazever/paths/AnimationKeyframe.h"
#include "zazever/paths/AnimationSpan.h"
#include "zazever/paths/CameraAnimator.h"
#include "zazever/base/CatmullRom.h"
#include "zazever/base/OpenGL.h"
#include "zazever/base/StringHelpers.h"

#include <cmath>
#include <iostream>

namespace {

// The key index a scaled time falls on, as the "OUT OF RANGE" line shows it: a whole number
// when it is one, otherwise (NaN, or beyond any key count) the value itself.
void printIndex(double index)
{
    // NaN fails this comparison, and casting NaN or a value too large for long long is undefined,
    // so both go to the plain double output.
    if (std::fabs(index) < 1e15)
        std::cout << static_cast<long long>(index);
    else
        std::cout << index;
}

}  // namespace

Animation::Animation() : m_pitch(0.0f), m_heading(0.0f), m_mode(0) {}

Animation::~Animation()
{
    for (AnimationKeyframe* keyframe : m_keyframes)
        delete keyframe;
}

void Animation::addKeyframe(AnimationKeyframe* keyframe)
{
    // The destructor deletes each entry, so a key must come from new and be added once; a null key
    // would be dereferenced on evaluation.
    m_keyframes.push_back(keyframe);
}

void Animation::update(double t)
{
    const int n = getKeyframeCount();
    if (m_mode == 0) {
        // n keys make n - 1 segments. With n = 5 and t = 0.6, p is 2.4, so keys 2 and 3 are
        // blended at x = 0.4. The float cast can round a t just below 1 up to n - 1, which is
        // refused like t = 1.
        const float p = static_cast<float>(t * (n - 1));
        const double i = std::floor(p);
        // Written so that NaN fails the test too; a negative index would read before key 0.
        if (!(i >= 0.0 && i < n - 1)) {
            std::cout << "OUT OF RANGE ";
            printIndex(i);
            std::cout << std::endl;
            return;
        }
        const int k = static_cast<int>(i);
        interpolateLinear(m_keyframes[k], m_keyframes[k + 1], std::fmod(p, 1.0f));
    } else if (m_mode == 1) {
        // A segment needs four keys, which leaves n - 3 of them. With n = 6 and t = 0.5, p is 1.5:
        // keys 1 to 4 are used and the pose lies halfway between keys 2 and 3. The largest index
        // allowed, n - 4, makes k + 3 the last key.
        const float p = static_cast<float>(t * (n - 3));
        const double i = std::floor(p);
        if (!(i >= 0.0 && i <= n - 4)) {
            std::cout << "OUT OF RANGE [" << n - 4 << "] -> ";
            printIndex(i);
            std::cout << std::endl;
            return;
        }
        const int k = static_cast<int>(i);
        interpolateCatmullRom(m_keyframes[k], m_keyframes[k + 1], m_keyframes[k + 2],
                              m_keyframes[k + 3], std::fmod(p, 1.0f));
    }
}

void Animation::interpolateLinear(const AnimationKeyframe* a, const AnimationKeyframe* b, float x)
{
    m_position = Vector3f::lerp(a->getPosition(), b->getPosition(), x);
    // Angles blend as plain numbers without wrapping at 360: from 350 to 10, x = 0.5 gives 180.
    m_pitch = a->getPitch() + (b->getPitch() - a->getPitch()) * x;
    m_heading = a->getHeading() + (b->getHeading() - a->getHeading()) * x;
}

void Animation::interpolateCatmullRom(const AnimationKeyframe* k0, const AnimationKeyframe* k1,
                                      const AnimationKeyframe* k2, const AnimationKeyframe* k3,
                                      float x)
{
    const CatmullRomWeights w = catmullRomWeights(x);
    const Vector3f p0 = k0->getPosition();
    const Vector3f p1 = k1->getPosition();
    const Vector3f p2 = k2->getPosition();
    const Vector3f p3 = k3->getPosition();
    for (int c = 0; c < 3; ++c)
        m_position[c] = catmullRom(w, p0[c], p1[c], p2[c], p3[c]);
    m_pitch = catmullRom(w, k0->getPitch(), k1->getPitch(), k2->getPitch(), k3->getPitch());
    m_heading =
        catmullRom(w, k0->getHeading(), k1->getHeading(), k2->getHeading(), k3->getHeading());
}

CameraAnimator* Animation::createCameraAnimator()
{
    return new CameraAnimator(this);
}

AnimationSpan* Animation::createSpan()
{
    AnimationSpan* span = new AnimationSpan();
    span->setAnimation(this);
    return span;
}

void Animation::drawLinearPath()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (int i = 0; i + 1 < getKeyframeCount(); ++i) {
        const Vector3f a = m_keyframes[i]->getPosition();
        const Vector3f b = m_keyframes[i + 1]->getPosition();
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(b.x, b.y, b.z);
    }
    glEnd();
    glLineWidth(1.0f);
    glPopMatrix();
}

void Animation::drawSplinePath()
{
    const int n = getKeyframeCount();
    if (n < 5)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    // GL_LINES takes vertices in pairs, so the last point is kept and repeated as the start of the
    // next line.
    Vector3f previous = m_keyframes[0]->getPosition();
    for (int i = 0; i <= n - 5; ++i) {
        for (int step = 0; step < 10; ++step) {
            interpolateCatmullRom(m_keyframes[i], m_keyframes[i + 1], m_keyframes[i + 2],
                                  m_keyframes[i + 3], step * 0.1f);
            glVertex3f(previous.x, previous.y, previous.z);
            glVertex3f(m_position.x, m_position.y, m_position.z);
            previous = m_position;
        }
    }
    glEnd();
    glLineWidth(1.0f);
    glPopMatrix();
}

void Animation::print() const
{
    std::cout << "VLMANI1" << std::endl;
    // The reader refuses a file with fewer keys than this count. The mode is not written.
    std::cout << "keyframes " << getKeyframeCount() << std::endl;
    for (const AnimationKeyframe* keyframe : m_keyframes)
        keyframe->print();
}

std::string Animation::toString() const
{
    // The :: is needed because the member toString hides the free function.
    return "Animation { keyframes = " + ::toString(getKeyframeCount()) + " }\n";
}
