#pragma once
// Material: the fixed-function surface colours of a scene object, and the alias and texture of
// its image.
//
// Created by ObjectLoader (one per material record) and owned by its VLMScene; the static
// SceneObject::defaultMaterial is one too. ShaderInstance::bind calls apply(). The texture is
// not owned (the texture pool's) and is not bound here: the shader instance decides how to use it.

#include "zazever/base/Vector3f.h"

#include <string>

class Texture;

class Material {
public:
    Material();  // red ambient and diffuse, no emission, grey specular 0.25, shininess 10

    void setName(const std::string& n);
    std::string getName() const;

    void setAmbient(float r, float g, float b);
    void setDiffuse(float r, float g, float b);
    void setEmission(float r, float g, float b);
    void setSpecular(float r, float g, float b);
    Vector3f getAmbient() const;
    Vector3f getDiffuse() const;
    Vector3f getEmission() const;
    Vector3f getSpecular() const;

    void setShininess(float s);
    float getShininess() const;

    void setTexture(Texture* t);
    Texture* getTexture() const;

    // Alias of the texture in the texture pool (for a loaded file: the image's file name).
    void setTextureName(const std::string& n);
    std::string getTextureName() const;

    // Free values for the production's shader instances; the engine never reads them.
    void setIntValue(int v);
    int getIntValue() const;
    void setStringValue(const std::string& v);
    std::string getStringValue() const;

    // glMaterial for both faces: ambient, diffuse, emission, specular (each with alpha 1), shininess.
    void apply() const;

    // Ambient and diffuse of both faces from one RGBA colour.
    static void applyColor(const float rgba[4]);
    static void setColor(float r, float g, float b, float a);

    // Two log lines, "Amb : [r,g,b]" and "Dif : [r,g,b]".
    void print() const;

private:
    std::string name;
    Vector3f ambient;
    Vector3f diffuse;
    Vector3f emission;
    Vector3f specular;
    float shininess;
    Texture* texture;  // not owned: the texture pool's
    int intValue;
    std::string textureName;
    std::string stringValue;
};
