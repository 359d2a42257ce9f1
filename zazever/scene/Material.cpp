/*
 * Stores a surface's colours, shininess, texture reference and spare values, and passes the
 * lighting part to OpenGL's fixed-function material state. The setters change only the object;
 * nothing reaches OpenGL until apply() runs, so a change made after it needs another call.
 * applyColor() and setColor() take another route: they are static, write straight into the GL
 * state and leave stored colours alone, so a later apply() replaces what they set.
 */
#include "zazever/scene/Material.h"

#include "zazever/base/OpenGL.h"

#include <iostream>

Material::Material()
    : ambient(1.0f, 0.0f, 0.0f),
      diffuse(1.0f, 0.0f, 0.0f),
      emission(0.0f, 0.0f, 0.0f),
      specular(0.25f, 0.25f, 0.25f),
      shininess(10.0f),
      texture(nullptr),
      intValue(0)
{
}

void Material::setName(const std::string& n)
{
    name = n;
}

std::string Material::getName() const
{
    return name;
}

void Material::setAmbient(float r, float g, float b)
{
    ambient.set(r, g, b);
}

void Material::setDiffuse(float r, float g, float b)
{
    diffuse.set(r, g, b);
}

void Material::setEmission(float r, float g, float b)
{
    emission.set(r, g, b);
}

void Material::setSpecular(float r, float g, float b)
{
    specular.set(r, g, b);
}

Vector3f Material::getAmbient() const
{
    return ambient;
}

Vector3f Material::getDiffuse() const
{
    return diffuse;
}

Vector3f Material::getEmission() const
{
    return emission;
}

Vector3f Material::getSpecular() const
{
    return specular;
}

void Material::setShininess(float s)
{
    shininess = s;
}

float Material::getShininess() const
{
    return shininess;
}

void Material::setTexture(Texture* t)
{
    texture = t;
}

Texture* Material::getTexture() const
{
    return texture;
}

void Material::setTextureName(const std::string& n)
{
    textureName = n;
}

std::string Material::getTextureName() const
{
    return textureName;
}

void Material::setIntValue(int v)
{
    intValue = v;
}

int Material::getIntValue() const
{
    return intValue;
}

void Material::setStringValue(const std::string& v)
{
    stringValue = v;
}

std::string Material::getStringValue() const
{
    return stringValue;
}

namespace {

// glMaterialfv reads four floats; the colours hold three, so alpha is supplied here.
void materialColor(GLenum pname, const Vector3f& c)
{
    const float rgba[4] = {c.x, c.y, c.z, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, pname, rgba);
}

}  // namespace

void Material::apply() const
{
    materialColor(GL_AMBIENT, ambient);
    materialColor(GL_DIFFUSE, diffuse);
    materialColor(GL_EMISSION, emission);
    materialColor(GL_SPECULAR, specular);
    // OpenGL accepts an exponent from 0 to 128. A value outside that range raises GL_INVALID_VALUE
    // and the previous exponent stays in force, so setShininess() has to be given one within it.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

// Unlike apply(), this passes the caller's alpha on. In fixed-function lighting the diffuse alpha
// becomes the alpha of the lit vertex, so 0.5 gives half opacity under the usual source-alpha
// blending. Emission, specular and shininess keep whatever was set before.
void Material::applyColor(const float rgba[4])
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgba);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, rgba);
}

void Material::setColor(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    applyColor(rgba);
}

void Material::print() const
{
    std::cout << "Amb : " << "[" << ambient.x << "," << ambient.y << "," << ambient.z << "]"
              << std::endl;
    std::cout << "Dif : " << "[" << diffuse.x << "," << diffuse.y << "," << diffuse.z << "]"
              << std::endl;
}
