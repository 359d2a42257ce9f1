#pragma once
// GLExtensions: what the OpenGL context offers, recorded once right after the window opened.
//
// The screen opening (ResourceLoader::openScreen) creates it in VLMZazever::glExtensions and
// prints its report; the loader's shutdown step deletes it. The constructor needs the context
// current. The check of required extensions is offered to productions; the engine itself
// requires OpenGL 2.0 through GLEW instead.
#include <map>
#include <string>
#include <vector>

class GLExtensions {
public:
    // Reads the extension names and the implementation limits of the current context.
    GLExtensions();
    ~GLExtensions();

    // One glGetIntegerv per report row into the row's static value.
    void getImplementationIndependentAPIValues();
    // Prints the block of limits; returns every extension name followed by one space, then "\n".
    std::string toString() const;

    bool isSupported(const std::string& name) const;  // exact, case-sensitive
    void addRequired(const std::string& name);
    // Appends every unsupported required name to the missing list (which is never emptied).
    bool checkRequired();
    std::string getMissingMessage() const;

    // One value per row of the report, shared by all objects.
    static int maxVertexAttribs;
    static int maxVertexUniformComponents;
    static int maxVaryingFloats;
    static int maxVertexTextureImageUnits;
    static int maxCombinedTextureImageUnits;
    static int maxTextureCoords;
    static int maxFragmentUniformComponents;
    static int maxTextureSize;
    // These two rows belong to extensions this engine never relies on, so they are not queried
    // (asking a driver that lacks them for their enums only raises GL errors) and print 0.
    static int maxVertexShaderInstructions;
    static int maxFragmentLights;

private:
    std::map<std::string, bool> m_supported;  // every name the context reports, byte-wise order
    std::vector<std::string> m_required;
    std::vector<std::string> m_missing;
};
