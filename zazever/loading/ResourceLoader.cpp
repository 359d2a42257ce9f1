/*
 * Turns the recorded definitions into loaded objects and brings the run to the point where the
 * first frame can be drawn. The steps pass data on through the VLMZazever statics: definition
 * lists go in, filled pools come out, the timeline is built from the effect instances, and the
 * timer takes its rate from the timeline. That fixes their order, and within loadResources objects
 * come before textures because an object file may add texture records. First load and reload of
 * shaders share loadShaderPair, which builds each source as one string before compiling it.
 */
#include "zazever/loading/ResourceLoader.h"

#include "zazever/paths/AnimationLoader.h"
#include "zazever/base/Binary.h"
#include "zazever/paths/DataAnimationPool.h"
#include "zazever/files/DataBinaryPool.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/timeline/Effect.h"
#include "zazever/audio/FMODTimer.h"
#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"
#include "zazever/gl/TextureLoader.h"
#include "zazever/gl/GLExtensions.h"
#include "zazever/scene/ObjectLoader.h"
#include "zazever/base/OpenGL.h"
#include "zazever/loading/ProgressBar.h"
#include "zazever/loading/ResourceDefinition.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/base/StringHelpers.h"
#include "zazever/base/StringTokenizer.h"
#include "zazever/gl/Texture.h"
#include "zazever/audio/Timer.h"
#include "zazever/timeline/TrackLoader.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/scene/VLMScene.h"
#include "zazever/base/VLMZazever.h"

#include <SDL/SDL.h>

#include <iostream>

namespace {

// At 20 rows per second a row lasts 50 ms, so row 100 falls at 5 seconds. createTrackData sets the
// rate on the tracks and setupSound reads it back from there, which keeps timer and timeline in
// agreement.
const int kRowsPerSecond = 20;

void logLine(const std::string& line)
{
    // std::endl flushes, so if a later call ends the process the log still shows which item was
    // being worked on.
    std::cout << line << std::endl;
}

// Quotes a word for the POSIX shell: inside single quotes nothing is special except the quote
// itself, which is closed, escaped and reopened. A file name taken from a shader's #include line
// thus stays one argument whatever it holds.
std::string shellQuote(const std::string& word)
{
    // For example, it's becomes 'it'\''s', and an empty word becomes '', which the shell still
    // passes on as an argument.
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

ResourceLoader::ResourceLoader() : m_message("ResourceLoader : unknown"), m_ok(true), m_verbose(false)
{
}

bool ResourceLoader::isOk() const
{
    return m_ok;
}

std::string ResourceLoader::getMessage() const
{
    return m_message;
}

// ---------------------------------------------------------------------------------------------
// Start-up: pools and screen

bool ResourceLoader::createDataPools()
{
    logLine("[Creating DataPools]");
    // Meant to run once per run: a second call would overwrite these pointers without deleting the
    // pools behind them.
    VLMZazever::sceneDataPool = new DataObjectPool();
    VLMZazever::textureDataPool = new DataTexturePool();
    VLMZazever::animationDataPool = new DataAnimationPool();
    // Two pools of the same type with different keys: this one holds prototypes by class name, the
    // next one holds the cloned instances by alias.
    VLMZazever::effectClassDataPool = new DataEffectPool();
    VLMZazever::effectDataPool = new DataEffectPool();
    VLMZazever::binaryDataPool = new DataBinaryPool();
    VLMZazever::shaderDataPool = new DataShaderPool();
    VLMZazever::fboDataPool = new DataFBOPool();
    return true;
}

bool ResourceLoader::openScreen(ScreenSettings* settings, const char* caption)
{
    // The production's hook goes first because the fullscreen flag and the size it sets decide how
    // the window is opened below.
    VLMZazever::resources->setup(*settings);

    bool opened;
    if (settings->isFullscreen())
        opened = VLMZazever::initVideoFullscreen(settings);
    else
        opened = VLMZazever::initVideo(settings, caption, nullptr);
    if (!opened) {
        m_message = "Failed to open screen : " + toString(settings->getWidth()) + "x" +
                    toString(settings->getHeight()) + VLMZazever::getLastError();
        m_ok = false;
        return false;
    }

    VLMZazever::screenSettings->computeViewport();
    VLMZazever::screenSettings->apply();

    logLine("[Supported OpenGL Extensions]");
    // Created only once the window is open, since OpenGL answers no queries about its extensions
    // without a current context.
    VLMZazever::glExtensions = new GLExtensions();
    const std::string names = VLMZazever::glExtensions->toString();  // prints the limits first
    std::cout << names << std::endl;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Loading phases

bool ResourceLoader::loadResources()
{
    logLine("[Defining Resources]");
    // Both hooks must finish before the total is computed, because it is taken from the lengths of
    // the lists they fill. Two objects, five textures and one animation, for instance, give 8 + 3
    // = 11.
    VLMZazever::resources->defineResources();
    logLine("[Define Effects]");
    VLMZazever::resources->defineEffects();

    // Counted once here: texture records that object files append later are not in it.
    const int total = static_cast<int>(VLMZazever::objectDefinitions.size() + VLMZazever::textureDefinitions.size() +
                                       VLMZazever::animationDefinitions.size() +
                                       VLMZazever::binaryDefinitions.size() +
                                       VLMZazever::extraFileDefinitions.size()) +
                      3;
    // A bar that the production has already set is kept, and setTotal gives it the count it could
    // not know when it was made.
    if (VLMZazever::progressBar == nullptr)
        VLMZazever::progressBar = new ProgressBar(0.09f, 1.2f, 0.0f, total);
    VLMZazever::progressBar->setTotal(total);
    // init comes before draw so that a derived bar has its images by the time it first appears.
    VLMZazever::progressBar->init();
    VLMZazever::progressBar->draw();

    logLine("[Loading Shaders]");
    // Shaders are not part of the total, so this loop takes no step on the bar.
    for (const ShaderDefinition& definition : VLMZazever::shaderDefinitions) {
        logLine("-> Loading " + definition.file);
        Shader* shader = new Shader();
        if (!loadShaderPair(shader, definition)) {
            delete shader;  // never stored, never used again
            return false;
        }
        VLMZazever::shaderDataPool->addShader(definition.alias, shader);
        if (m_verbose)
            logLine("Adding shader '" + definition.alias + "' = " + shader->toString());
        shader->bind();
        // With the program left bound, the next draw of the progress bar would go through this
        // shader.
        shader->unbind();
    }

    logLine("[Loading 3D Objects]");
    for (const FileDefinition& definition : VLMZazever::objectDefinitions) {
        const std::string path = objectsPath + definition.file;
        logLine("Loading : '" + path + "'");
        ObjectLoader reader(path);
        VLMScene* scene = reader.load();
        // The reader's own flag decides, not the returned pointer, and its message is copied
        // because the reader is gone once the function returns. The animation phase works the same
        // way.
        if (!reader.isLoaded()) {
            m_ok = false;
            m_message = reader.getErrorMessage();
            return false;
        }
        VLMZazever::sceneDataPool->addScene(definition.alias, scene);
        VLMZazever::progressBar->step();
    }

    logLine("[Loading Textures]");
    // By index: the object phase may have appended records, and nothing appends during this walk.
    for (size_t i = 0; i < VLMZazever::textureDefinitions.size(); ++i) {
        const TextureDefinition definition = VLMZazever::textureDefinitions[i];
        // A file already in the pool is not read again. The step below is taken all the same,
        // since the total counted records and not files: three records naming two files load two
        // textures and step three times.
        if (!VLMZazever::textureDataPool->textureFileExists(definition.file)) {
            const std::string path = graphicsPath + definition.file;
            logLine("Load : " + path);
            Texture* texture = loadTexture(path, static_cast<GLenum>(definition.target), definition.mipmapped);
            if (texture == nullptr) {
                m_ok = false;
                m_message = "Failed to load texture!\nFile : '" + path + "'";
                return false;
            }
            // Set before the texture enters the pool, and without the graphicsPath prefix, so that
            // it matches the short name used in the test above.
            texture->setFileName(definition.file);
            VLMZazever::textureDataPool->addTexture(definition.alias, texture);
        }
        // Records appended by object files step as well, although the total does not include them;
        // ProgressBar::step ignores calls once its count has reached the total.
        VLMZazever::progressBar->step();
    }

    // The pool's size counts adds: an object alias defined twice leaves null at the end.
    for (int i = 0; i < VLMZazever::sceneDataPool->size(); ++i) {
        // Resolving waits for the end of the texture loop, because textures named only by an
        // object file are loaded there.
        VLMScene* scene = VLMZazever::sceneDataPool->getSceneByIndex(i);
        if (scene != nullptr)
            scene->resolveTextures();
    }

    // A cache set by the production is used as it is. In both cases setup runs before
    // createEffectInstances, so effects are created with the cache ready.
    if (VLMZazever::shaderCache == nullptr)
        VLMZazever::shaderCache = new ShaderCache();
    VLMZazever::shaderCache->setup();

    logLine("[Loading Binary Data]");
    for (const FileDefinition& definition : VLMZazever::binaryDefinitions) {
        // Binary and animation files are both looked up under miscPath.
        const std::string path = miscPath + definition.file;
        logLine("Loading binary : '" + path + "'");
        Binary* binary = loadBinaryFile(path);
        if (binary == nullptr) {
            m_ok = false;
            m_message = "Failed to binary data!\nFile : '" + path + "'";
            return false;
        }
        VLMZazever::binaryDataPool->addBinary(definition.alias, binary);
    }

    logLine("[Loading Animation Data]");
    for (const FileDefinition& definition : VLMZazever::animationDefinitions) {
        const std::string path = miscPath + definition.file;
        AnimationLoader reader(path);
        Animation* animation = reader.load();
        if (!reader.isLoaded()) {
            m_message = reader.getErrorMessage();
            m_ok = false;
            return false;
        }
        VLMZazever::animationDataPool->addAnimation(definition.alias, animation);
        logLine("Loaded '" + path + "' using alias " + definition.alias);
        VLMZazever::progressBar->step();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Shader sources

bool ResourceLoader::loadShaderPair(Shader* shader, const ShaderDefinition& definition)
{
    const std::string folder = shadersPath;
    const std::string& file = definition.file;

    // loadTextFile returns a File even when the file could not be read, so isOk has to be asked,
    // and the object must be deleted on either path.
    File* vertexFile = loadTextFile(folder + file + ".vert");
    if (!vertexFile->isOk()) {
        delete vertexFile;
        m_message = "Vertex shader '" + file + ".vert' not found";
        m_ok = false;
        return false;
    }
    std::string vertexSource;
    // The defines go in front so that the file and its includes can test them. GLSL accepts
    // #version only ahead of such lines, so a definition with defines leaves no room for one in
    // the file.
    appendDefines(vertexSource, definition.defines);
    const bool vertexParsed = parseIncludes(vertexSource, vertexFile->getLines(), folder, file + ".vert", 0);
    delete vertexFile;
    // parseIncludes has already written the message but leaves m_ok alone, so the flag is set
    // here.
    if (!vertexParsed) {
        m_ok = false;
        return false;
    }
    // The vertex source is compiled before the fragment file is even opened; a missing .frag is
    // therefore reported only once the .vert compiles.
    if (!shader->compileVertexShader(vertexSource)) {
        m_message = "Error while compiling vertex shader\nShader: " + file + ".vert\n" + shader->getLog();
        m_ok = false;
        return false;
    }

    File* fragmentFile = loadTextFile(folder + file + ".frag");
    if (!fragmentFile->isOk()) {
        delete fragmentFile;
        m_message = "Fragement shader '" + file + ".frag' not found";
        m_ok = false;
        return false;
    }
    std::string fragmentSource;
    appendDefines(fragmentSource, definition.defines);
    const bool fragmentParsed = parseIncludes(fragmentSource, fragmentFile->getLines(), folder, file + ".frag", 0);
    delete fragmentFile;
    if (!fragmentParsed) {
        m_ok = false;
        return false;
    }
    if (!shader->compileFragmentShader(fragmentSource)) {
        m_message = "Error while compiling fragment shader\nShader: " + file + ".frag\n" + shader->getLog();
        m_ok = false;
        return false;
    }

    if (!shader->link()) {
        m_message = "Error while linking shader pair\nShader: " + file + "\n" + shader->getLog();
        m_ok = false;
        return false;
    }
    return true;
}

// Works depth first: an included file's lines are appended to out at the place of its directive
// before the next line of the including file. There is no guard against repeats, so a file named
// twice is inlined twice. When it returns false, out holds the text gathered so far and must not
// be compiled.
bool ResourceLoader::parseIncludes(std::string& out, const std::vector<std::string>& lines, const std::string& folder,
                                   const std::string& name, int depth)
{
    for (const std::string& line : lines) {
        // "#include x" with a one-letter name is exactly 10 characters, so a shorter line cannot
        // be an include. The # must be the first character: an indented directive is copied
        // through as plain text.
        if (line.size() < 10 || line[0] != '#') {
            out += line + "\n";
            continue;
        }
        StringTokenizer tokens(line, " ");
        if (tokens.countTokens() < 2) {
            out += line + "\n";
            continue;
        }
        const std::string first = trim(tokens.nextToken());
        // The name is used bare. Quotes or angle brackets around it would become part of the path,
        // and whatever follows it on the line is dropped.
        const std::string second = trim(tokens.nextToken());
        if (first != "#include") {
            out += line + "\n";
            continue;
        }

        // The .vert or .frag file itself is depth 0 and its includes are depth 1. A file that
        // includes itself is thus inlined 16 times, and the directive met at depth 16 fails.
        if (depth >= kMaxIncludeDepth) {
            m_message = "Failed to include '" + line + "' in " + name + " depth " + toString(depth) +
                        " : includes nested deeper than " + toString(kMaxIncludeDepth) + " levels";
            return false;
        }
        const std::string path = folder + second;
        File* include = loadTextFile(path);
        // Included files appear in no definition list, so they are noted here for
        // writeArchiveScript to pack.
        VLMZazever::addIncludeFile(path);
        if (!include->isOk()) {
            delete include;
            m_message = "Failed to include '" + line + "' in " + name + " depth " + toString(depth);
            return false;
        }
        // The folder is passed on unchanged: a nested include is looked up from the shader folder,
        // not from where the including file lies.
        const bool parsed = parseIncludes(out, include->getLines(), folder, second, depth + 1);
        delete include;
        if (!parsed)
            return false;
    }
    return true;
}

void ResourceLoader::appendDefines(std::string& out, const std::vector<std::string>& defines)
{
    // An entry is the text after the directive, so "LIGHTS 4" becomes "#define LIGHTS 4".
    for (const std::string& define : defines)
        out += "#define " + define + "\n";
}

bool ResourceLoader::reloadShaders()
{
    logLine("[Reloading Shaders]");
    for (const ShaderDefinition& definition : VLMZazever::shaderDefinitions) {
        // The existing object is recompiled in place, so an effect that kept the pointer from
        // getShader goes on using the same Shader.
        Shader* shader = VLMZazever::shaderDataPool->getShader(definition.alias);
        VLM_ASSERT(shader != NULL);  // reloading is for pairs that loaded once
        if (!loadShaderPair(shader, definition)) {
            logLine("Error while recompiling '" + definition.alias + "' : ");
            logLine(m_message);
            // Stops at the first pair that fails: those before it already run their new sources,
            // those after it keep their old ones.
            return false;
        }
        VLMZazever::shaderDataPool->addShader(definition.alias, shader);
        logLine("Adding shader '" + definition.alias + "' = " + shader->toString());
        shader->bind();
        shader->unbind();
    }
    logLine("[Reloading Shaders] ... Done!");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Effect instances, track data, sound, demo start and shutdown

bool ResourceLoader::setupEffects()
{
    // Must follow loadResources, since the hook usually looks up loaded resources by alias. A
    // missing alias ends the program in the lookup, so there is no failure to return here.
    VLMZazever::resources->createEffectInstances();
    return true;
}

bool ResourceLoader::createTrackData()
{
    logLine("[Create track data]");
    TrackLoader loader(tracksPath);

    // The two lists run in parallel: names[i] belongs to instances[i]. With three instances of
    // which one is disabled, the track loader sees two entries.
    std::vector<std::string> names;
    std::vector<Effect*> instances;
    DataEffectPool* pool = VLMZazever::effectDataPool;
    for (int i = 0; i < pool->size(); ++i) {
        const std::string name = pool->getNameByIndex(i);
        Effect* instance = pool->getEffect(name);
        // A lookup of a missing alias elsewhere leaves an empty entry behind; it is no instance.
        if (instance != nullptr && instance->m_enabled) {
            names.push_back(name);
            instances.push_back(instance);
        }
    }

    logLine("Loading track data from index file");
    VLMZazever::tracks = loader.loadIndexed(names, instances);
    VLMZazever::tracks->setRowsPerSecond(kRowsPerSecond);

    logLine("[Initializing Effect Instances]");
    // Unlike the loop above, this one takes in disabled instances too. It runs after the timeline
    // has been loaded and given its rate.
    for (int i = 0; i < pool->size(); ++i) {
        const std::string name = pool->getNameByIndex(i);
        Effect* instance = pool->getEffect(name);
        if (instance == nullptr)
            continue;
        logLine("-> Initializing " + name);
        instance->init();
        // OpenGL keeps an error until it is asked for, so checking after each init ties the error
        // to the right effect and not to a later one.
        VLMZazever::checkGLError(name + ":init()");
    }

    // A timeline read only in part would play a different show, and end with success.
    if (loader.isDamaged()) {
        m_message = loader.getDamage();
        m_ok = false;
        return false;
    }
    // The second check is skipped when the first one fails, so a run reports at most one of the
    // two.
    return VLMZazever::tracks->validateStartStop() && VLMZazever::tracks->validateInterpolate();
}

bool ResourceLoader::setupSound()
{
    logLine("[Setting up sound]");
    if (!VLMZazever::musicFile.empty()) {
        logLine("Play : " + VLMZazever::musicFile);
        // Stored in the static before init is tried, so deletePools also frees a timer whose sound
        // failed to load.
        VLMZazever::timer = new FMODTimer(soundPath + VLMZazever::musicFile, VLMZazever::tracks->getRowsPerSecond());
        if (!VLMZazever::timer->init()) {
            m_message = "Failed to load sound!\nFile : '" + VLMZazever::musicFile + "'";
            m_ok = false;
            return false;
        }
    } else {
        VLMZazever::timer = new Timer(VLMZazever::tracks->getRowsPerSecond());
        VLMZazever::timer->init();
    }
    VLMZazever::progressBar->step();
    return true;
}

bool ResourceLoader::initDemo()
{
    if (m_verbose) {
        logLine("[Getting Startpos]");
        logLine("startpos = " + VLMZazever::startTime.toString());
    }
    // The position is set before resume, so the clock starts running from the chosen start time.
    VLMZazever::timer->setTime(VLMZazever::startTime.getTotalMilliseconds());
    // The bar's last redraw and buffer swap happen while the clock has not yet been resumed, so
    // they take no time from the show.
    VLMZazever::progressBar->step();
    logLine("[Demo Init]");
    VLMZazever::timer->resume();
    // The cursor is hidden only for a run with music; a silent run keeps it visible.
    if (!VLMZazever::musicFile.empty())
        SDL_ShowCursor(0);
    if (m_verbose)
        logLine("[Demo Init END]");
    return true;
}

namespace {

// Takes the pointer by reference so that the static itself is cleared. Deleting null does nothing,
// so this also works for members that were never created and for a repeated shutdown.
template <class T>
void deleteAndClear(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

}  // namespace

bool ResourceLoader::deletePools()
{
    if (VLMZazever::progressBar != nullptr)
        deleteAndClear(VLMZazever::progressBar);
    logLine("[Deleting Pools]");

    // The statics are cleared as they go, so nothing can reach a deleted object through them.
    deleteAndClear(VLMZazever::sceneDataPool);
    deleteAndClear(VLMZazever::textureDataPool);
    deleteAndClear(VLMZazever::animationDataPool);
    deleteAndClear(VLMZazever::effectClassDataPool);
    // Scenes, textures and animations are already gone at this point, so an effect's destructor
    // must not touch any it was given. Binaries, shaders and FBOs still exist.
    deleteAndClear(VLMZazever::effectDataPool);
    deleteAndClear(VLMZazever::binaryDataPool);
    deleteAndClear(VLMZazever::shaderDataPool);
    deleteAndClear(VLMZazever::fboDataPool);

    if (VLMZazever::glExtensions != nullptr) {
        logLine("delete VLMZazever::glExtensions");
        deleteAndClear(VLMZazever::glExtensions);
    }
    logLine("delete VLMZazever::tracks");
    deleteAndClear(VLMZazever::tracks);
    logLine("delete VLMZazever::timer");
    deleteAndClear(VLMZazever::timer);
    return true;
}

// Call it after loading and before deletePools: the texture names come from the live pool and the
// bar's files from the live bar, and both are left out silently once those are deleted.
void ResourceLoader::writeArchiveScript(const std::string& archiver, const std::string& scriptPath)
{
    const std::string archive = "resources.7z";
    std::vector<std::string> paths;

    if (!VLMZazever::musicFile.empty())
        paths.push_back(soundPath + VLMZazever::musicFile);
    if (VLMZazever::textureDataPool != nullptr) {
        for (const auto& entry : VLMZazever::textureDataPool->getFileMap())
            paths.push_back(graphicsPath + entry.first);
    }
    for (const FileDefinition& definition : VLMZazever::objectDefinitions) {
        paths.push_back(objectsPath + definition.file);
        // The .kf companion is optional and is packed only if it exists on disk; a record for
        // "ship" also looks for "ship.kf".
        if (File::exists(objectsPath + definition.file + ".kf"))
            paths.push_back(objectsPath + definition.file + ".kf");
    }
    for (const FileDefinition& definition : VLMZazever::animationDefinitions)
        paths.push_back(miscPath + definition.file);
    for (const FileDefinition& definition : VLMZazever::binaryDefinitions)
        paths.push_back(miscPath + definition.file);
    for (const ShaderDefinition& definition : VLMZazever::shaderDefinitions) {
        paths.push_back(shadersPath + definition.file + ".vert");
        paths.push_back(shadersPath + definition.file + ".frag");
    }
    paths.push_back(tracksPath + "index.list");
    paths.push_back(tracksPath + "track.data");
    // These entries already carry the shader folder, because parseIncludes recorded the full path,
    // so no prefix is added.
    for (const std::string& include : VLMZazever::includeFiles)
        paths.push_back(include);
    if (VLMZazever::progressBar != nullptr) {
        for (int i = 0; i < VLMZazever::progressBar->getFileCount(); ++i)
            paths.push_back(VLMZazever::progressBar->getFile(i));
    }

    std::string text;
    // The old archive is removed first because the archiver's a command adds to an existing one,
    // which would keep files the run no longer uses. The log goes too, since every call below
    // appends to it.
    text += "rm -f " + std::string(" ") + shellQuote(archive) + " " + "\n";
    text += "rm -f " + shellQuote(archive + ".log") + "\n";
    for (const std::string& path : paths) {
        // One archiver call per path. The archiver string goes in unquoted, so it may carry
        // options of its own, but the shell will also split and expand it.
        text += archiver + " a -ms=off -mx=9 " + " " + shellQuote(archive) + " " + shellQuote(path) + " >> " +
                shellQuote(archive + ".log") + " " + "\n";
    }

    File script(scriptPath, 2);
    script.appendString(text);
    script.save();
}
