/*
 * Stores a light's colour and placement and feeds them to fixed-function OpenGL. enable() and
 * draw() both derive the direction from the matrix, so the placement must be set before either is
 * called.
 */
#include "zazever/scene/Light.h"

Light::Light() : color(1.0f, 1.0f, 1.0f, 0.0f), type(0), animation(nullptr), glLight(0) {}

Light::~Light() {}

void Light::setName(const std::string& n)
{
    name = n;
}

std::string Light::getName() const
{
    return name;
}

void Light::setColor(float r, float g, float b, float a)
{
    color.set(r, g, b, a);
}

Vector4f Light::getColor() const
{
    return color;
}

void Light::setType(int t)
{
    type = t;
}

int Light::getType() const
{
    return type;
}

void Light::setAnimation(NodeAnimation* anim)
{
    animation = anim;
}

NodeAnimation* Light::getAnimation() const
{
    return animation;
}

Matrix* Light::getMatrix()
{
    return &matrix;
}

// An identity placement has Z axis (0, 0, 1) and gives (0, 1, 0).
Vector3f Light::direction() const
{
    // The local Z axis (x, y, z) turned by -90 degrees about X is (x, z, -y).
    return Vector3f(matrix.m[8], matrix.m[10], -matrix.m[9]);
}

void Light::enable(GLenum e)
{
    glLight = e;
    glEnable(e);
    glLightfv(e, GL_DIFFUSE, color.getArray());
    const Vector3f d = direction();
    // The zero w makes the light directional, so the vector points towards the light and the
    // placement's translation has no effect.
    const float position[4] = {d.x, d.y, d.z, 0.0f};
    glLightfv(e, GL_POSITION, position);
}

void Light::disable()
{
    // glLight keeps its value, so only the light unit of the latest enable() is turned off.
    if (glLight != 0) {
        glDisable(glLight);
    }
}

void Light::draw()
{
    const Vector3f p(matrix.m[12], matrix.m[13], matrix.m[14]);
    const Vector3f d = direction();
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex3f(p.x + 5.0f, p.y, p.z);
    glVertex3f(p.x - 5.0f, p.y, p.z);
    glVertex3f(p.x, p.y + 5.0f, p.z);
    glVertex3f(p.x, p.y - 5.0f, p.z);
    glVertex3f(p.x, p.y, p.z + 5.0f);
    glVertex3f(p.x, p.y, p.z - 5.0f);
    glEnd();
    glColor4f(color.x, color.y, color.z, 1.0f);
    // The line runs against d, the way the light travels.
    const Vector3f end = p - d * 100.0f;
    glBegin(GL_LINES);
    glVertex3f(p.x, p.y, p.z);
    glVertex3f(end.x, end.y, end.z);
    glEnd();
    glDisable(GL_COLOR_MATERIAL);
}
