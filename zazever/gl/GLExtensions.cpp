/*
 * Copies the current OpenGL context's extension names and limits into memory, so later questions
 * about them need no further OpenGL calls. Names go into a map owned by the object, while limits
 * go into static fields that a newer object overwrites. Required names are collected first, then
 * checked against the map, and the misses gathered by that check feed the error message, so the
 * three calls work only in that order.
 */
#include "zazever/gl/GLExtensions.h"

#include "zazever/base/OpenGL.h"
#include "zazever/base/StringTokenizer.h"
#include "zazever/base/VLMZazever.h"

#include <iostream>

int GLExtensions::maxVertexAttribs = 0;
int GLExtensions::maxVertexUniformComponents = 0;
int GLExtensions::maxVaryingFloats = 0;
int GLExtensions::maxVertexTextureImageUnits = 0;
int GLExtensions::maxCombinedTextureImageUnits = 0;
int GLExtensions::maxTextureCoords = 0;
int GLExtensions::maxFragmentUniformComponents = 0;
int GLExtensions::maxTextureSize = 0;
int GLExtensions::maxVertexShaderInstructions = 0;
int GLExtensions::maxFragmentLights = 0;

GLExtensions::GLExtensions()
{
    // glGetString returns null when it fails, and a std::string can't be built from null, so that
    // case becomes a list without names.
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    std::string names = text ? reinterpret_cast<const char*>(text) : "";
    StringTokenizer tokens(names, " ");
    while (tokens.hasMoreTokens())
        m_supported[tokens.nextToken()] = true;
    getImplementationIndependentAPIValues();
    VLMZazever::checkGLError("getImplementationIndependentAPIValues");
}

GLExtensions::~GLExtensions() = default;

void GLExtensions::getImplementationIndependentAPIValues()
{
    // A query that fails leaves its variable untouched, so a limit the driver doesn't know keeps
    // its earlier value, 0 for the first object.
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxVertexAttribs);
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &maxVertexUniformComponents);
    glGetIntegerv(GL_MAX_VARYING_FLOATS, &maxVaryingFloats);
    glGetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &maxVertexTextureImageUnits);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &maxCombinedTextureImageUnits);
    glGetIntegerv(GL_MAX_TEXTURE_COORDS, &maxTextureCoords);
    glGetIntegerv(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS, &maxFragmentUniformComponents);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
}

std::string GLExtensions::toString() const
{
    // Only the names end up in the returned string; the limits go straight to std::cout and so
    // appear before anything the caller prints from the result.
    std::string result;
    for (const auto& entry : m_supported)
        result += entry.first + " ";
    result += "\n";

    std::cout << "--- Implementation Independent API Values ---" << std::endl;
    std::cout << "GL_MAX_VERTEX_ATTRIBS ................... " << maxVertexAttribs << std::endl;
    std::cout << "GL_MAX_VERTEX_UNIFORM_COMPONENTS_ARB .... " << maxVertexUniformComponents << std::endl;
    std::cout << "GL_MAX_VARYING_FLOATS_ARB ............... " << maxVaryingFloats << std::endl;
    std::cout << "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS_ARB ... " << maxVertexTextureImageUnits << std::endl;
    std::cout << "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB . " << maxCombinedTextureImageUnits << std::endl;
    std::cout << "GL_MAX_TEXTURE_COORDS_ARB ............... " << maxTextureCoords << std::endl;
    std::cout << "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS_ARB .. " << maxFragmentUniformComponents << std::endl;
    std::cout << "GL_MAX_TEXTURE_SIZE ..................... " << maxTextureSize << std::endl;
    std::cout << "GL_MAX_VERTEX_SHADER_INSTRUCTIONS_EXT ... " << maxVertexShaderInstructions << std::endl;
    std::cout << "GL_MAX_FRAGMENT_LIGHTS_EXT .............. " << maxFragmentLights << std::endl;
    std::cout << "---------------------------------------------" << std::endl;
    return result;
}

bool GLExtensions::isSupported(const std::string& name) const
{
    // The presence of the key decides; the stored bool is not read.
    return m_supported.find(name) != m_supported.end();
}

void GLExtensions::addRequired(const std::string& name)
{
    m_required.push_back(name);
}

bool GLExtensions::checkRequired()
{
    bool result = true;
    // Goes on after a miss so that the message can list all missing names. With nothing required
    // the result is true.
    for (const std::string& name : m_required) {
        if (!isSupported(name)) {
            m_missing.push_back(name);
            result = false;
        }
    }
    return result;
}

std::string GLExtensions::getMissingMessage() const
{
    std::string message = "Error: Your OpenGL implementation is missing the following extensions :\n";
    for (const std::string& name : m_missing)
        message += " - " + name + "\n";
    return message;
}
