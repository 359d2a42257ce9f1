#include "zazever/paths/AnimationLoader.h"

#include "zazever/paths/Animation.h"
#include "zazever/paths/AnimationKeyframe.h"
#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"
#include "zazever/base/StringHelpers.h"
#include "zazever/base/StringTokenizer.h"

namespace {

// The next word of a line as a number; a word the line lacks reads as 0.
float nextFloat(StringTokenizer& words)
{
    return stringToFloat(words.nextToken());
}

}  // namespace

AnimationLoader::AnimationLoader(const std::string& fileName)
    : m_result(nullptr), m_fileName(fileName), m_ok(true)
{
}

AnimationLoader::~AnimationLoader() = default;

bool AnimationLoader::fail(const std::string& reason)
{
    m_errorMessage = "Error while loading animation data\n" + reason;
    m_ok = false;
    return false;
}

bool AnimationLoader::readFile(const std::string& fileName)
{
    File* file = loadFile(fileName);
    const bool read = file != nullptr && file->isOk();
    if (read)
        m_text = file->toString();
    delete file;
    if (!read)
        return fail("File '" + m_fileName + "' not found!\n");
    return true;
}

Animation* AnimationLoader::load()
{
    m_result = nullptr;
    if (!readFile(m_fileName))
        return nullptr;

    // The tokenizer drops lines that are empty or only blanks, so they never count as lines.
    StringTokenizer lines(m_text, "\n");
    if (trim(lines.nextToken()) != "VLMANI1") {
        fail("File : '" + m_fileName + "' have invalid header\n");
        return nullptr;
    }
    StringTokenizer countLine(lines.nextToken(), " ");
    countLine.nextToken();
    const int count = stringToInt(countLine.nextToken());

    m_result = new Animation();
    for (int k = 0; k < count; ++k) {
        // Both lines of a key are taken before either is read. The count is checked against
        // the text rather than trusted, so a huge count cannot make the loop outrun the file.
        if (!lines.hasMoreTokens())
            break;
        StringTokenizer position(lines.nextToken(), " ");
        if (!lines.hasMoreTokens())
            break;
        StringTokenizer rotation(lines.nextToken(), " ");
        position.nextToken();
        const float x = nextFloat(position);
        const float y = nextFloat(position);
        const float z = nextFloat(position);
        rotation.nextToken();
        const float pitch = nextFloat(rotation);
        const float heading = nextFloat(rotation);

        AnimationKeyframe* keyframe = new AnimationKeyframe();
        keyframe->setPosition(x, y, z);
        keyframe->setPitch(pitch);
        keyframe->setHeading(heading);
        m_result->addKeyframe(keyframe);
    }
    if (m_result->getKeyframeCount() < count) {
        fail("File : '" + m_fileName + "' ends after " + toString(m_result->getKeyframeCount()) +
             " of " + toString(count) + " keyframes\n");
        delete m_result;
        m_result = nullptr;
        return nullptr;
    }
    return m_result;
}
