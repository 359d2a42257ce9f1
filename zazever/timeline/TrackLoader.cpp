/*
 * Builds a TrackManager from binary track records and writes one back, in two layouts with the
 * same record format: one file per track, or one data file with an index of offsets. Both loaders
 * go through loadGroups and differ only in the function that opens a record by name. Readers and
 * writers must agree on field order, since records carry no tags. A damaged record is printed and
 * loading goes on with what was read. Enabled flags live in a separate properties file and are
 * applied to VLMZazever::tracks, which must therefore be set before loadProperties can have an
 * effect.
 */
#include "zazever/timeline/TrackLoader.h"

#include "zazever/gl/DataFBOPool.h"
#include "zazever/timeline/Effect.h"
#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

#include <iostream>
#include <map>

namespace {

// File's own reads stop at the end of the buffer, but its read error is sticky for the whole
// file, while one damaged record must not spoil the next: each read here checks what is left.
unsigned bytesLeft(const File* file) {
    // Compares first, because a position past the end would make the unsigned subtraction wrap.
    return file->getPos() < file->getLength() ? file->getLength() - file->getPos() : 0;
}

bool readInt32(File* file, int& value) {
    if (bytesLeft(file) < 4)
        return false;
    value = file->readInt();
    return true;
}

bool readFloat32(File* file, float& value) {
    if (bytesLeft(file) < 4)
        return false;
    value = file->readFloat();
    return true;
}

// A NUL-terminated string; an empty one reads as "Object", as File::readString gives it.
bool readName(File* file, std::string& name) {
    std::string text;
    // Running out of bytes before the NUL returns false and leaves `name` untouched, with the file
    // read to its end.
    while (bytesLeft(file) > 0) {
        const unsigned char byte = file->readByte();
        if (byte == 0) {
            name = text.empty() ? "Object" : text;
            return true;
        }
        text.push_back(static_cast<char>(byte));
    }
    return false;
}

void appendName(File* file, const std::string& name) {
    file->appendString(name);
    // The zero byte is what readName stops at.
    file->appendByte(0);
}

// Prints the line; the first one is kept in `damage`, the reason the loader's caller gives
// when it refuses the data.
void reportCorrupt(const std::string& record, const std::string& why, std::string& damage) {
    const std::string line = "Corrupt track data '" + record + "': " + why;
    std::cout << line << std::endl;
    if (damage.empty())
        damage = line;
}

// Turns a zero-based index into a count for messages: index 2 of 5 reads "3 of 5".
std::string keyOf(int index, int count) {
    return std::to_string(index + 1) + " of " + std::to_string(count);
}

bool saveReported(File* file) {
    if (file->save())
        return true;
    std::cout << "Failed to save track file '" << file->getName() << "'" << std::endl;
    return false;
}

typedef std::map<std::string, int> OffsetTable;

// Record name -> offset; a later entry of a name replaces an earlier one.
void readIndex(File* index, OffsetTable& offsets, std::string& damage) {
    // Layout: an entry count, then for each entry a NUL-terminated record name and a 32-bit offset
    // into the data file. Entries read before a break stay in the table, so their records still
    // load.
    int count = 0;
    if (!readInt32(index, count)) {
        reportCorrupt("index.list", "ends before its entry count", damage);
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        int offset = 0;
        if (!readName(index, name) || !readInt32(index, offset)) {
            reportCorrupt("index.list", "ends inside entry " + keyOf(i, count), damage);
            return;
        }
        offsets[name] = offset;
    }
}

// Puts the data file's read position on the record; false when the index does not list it or
// lists it outside the file.
bool seekRecord(File* data, const OffsetTable& offsets, const std::string& record, std::string& damage) {
    OffsetTable::const_iterator it = offsets.find(record);
    // An unlisted record is not damage: nothing is reported, and the caller carries on with an
    // empty track.
    if (it == offsets.end())
        return false;
    // An offset equal to the length is refused as well, since no byte is left to read there.
    if (it->second < 0 || static_cast<unsigned>(it->second) >= data->getLength()) {
        reportCorrupt(record, "offset " + std::to_string(it->second) + " lies outside track.data (" +
                                  std::to_string(data->getLength()) + " bytes)",
                      damage);
        return false;
    }
    data->setPos(static_cast<unsigned>(it->second));
    return true;
}

}  // namespace

TrackLoader::TrackLoader(const std::string& directory)
    : m_directory(directory), m_file(nullptr), m_verbose(false) {}

TrackLoader::~TrackLoader() {
    // The methods that open m_file delete it and set it back to null before they return, so
    // normally nothing is left to delete here.
    delete m_file;
}

bool TrackLoader::isDamaged() const {
    // Nothing here resets m_damage, so the answer covers every load made with this loader,
    // loadProperties included.
    return !m_damage.empty();
}

const std::string& TrackLoader::getDamage() const {
    return m_damage;
}

TrackManager* TrackLoader::loadIndexed(const std::vector<std::string>& aliases,
                                       const std::vector<Effect*>& effects) {
    const std::string indexPath = m_directory + "index.list";
    const std::string dataPath = m_directory + "track.data";
    File* index = loadFile(indexPath);
    File* data = loadFile(dataPath);
    OffsetTable offsets;
    // Both files are needed. With either one missing the table stays empty, so each lookup made by
    // loadGroups fails.
    if (index->isOk() && data->isOk()) {
        readIndex(index, offsets, m_damage);
    } else {
        // Not a failure (a show may have no timeline yet), but a black show needs a visible reason.
        std::string missing;
        if (!index->isOk())
            missing = "'" + indexPath + "'";
        if (!data->isOk())
            missing += (missing.empty() ? "'" : " and '") + dataPath + "'";
        std::cout << "Track data missing: " << missing << ": every effect gets empty tracks" << std::endl;
    }

    // Each call moves the read position of the one shared data file, so loadGroups must finish a
    // record before it asks for the next. The files and the table are captured by reference and
    // have to outlive this call, which is why the deletes come after it.
    TrackManager* manager = loadGroups(aliases, effects, [&](const std::string& record) -> File* {
        return seekRecord(data, offsets, record, m_damage) ? data : nullptr;
    });
    delete index;
    delete data;
    return manager;
}

TrackManager* TrackLoader::loadFromFiles(const std::vector<std::string>& aliases,
                                         const std::vector<Effect*>& effects) {
    TrackManager* manager = loadGroups(aliases, effects, [this](const std::string& record) -> File* {
        // Opening a record closes the one before, so a returned file is valid only until the next
        // call.
        delete m_file;
        m_file = loadFile(m_directory + "/" + record, FILE_MODE_DISK);
        return m_file->isOk() ? m_file : nullptr;
    });
    delete m_file;
    // Cleared because the destructor deletes m_file too.
    m_file = nullptr;
    return manager;
}

TrackManager* TrackLoader::loadGroups(const std::vector<std::string>& aliases, const std::vector<Effect*>& effects,
                                      const std::function<File*(const std::string&)>& openRecord) {
    // The two lists run in parallel: effects[i] is the instance for aliases[i], and it may be
    // null.
    VLM_ASSERT(aliases.size() == effects.size());
    TrackManager* manager = new TrackManager();
    for (size_t i = 0; i < aliases.size(); ++i) {
        const std::string& alias = aliases[i];
        Effect* effect = effects[i];
        TrackGroup* group = new TrackGroup(alias);
        group->m_effect = effect;
        manager->addGroup(group);

        if (File* file = openRecord(alias + ".track")) {
            group->setTrack(readStartStopTrack(file, alias));
        } else {
            if (m_verbose)
                std::cout << "Track '" << alias << "' do not exit. Creating dummy." << std::endl;
            // A run track without keys is never active, so the effect does not run, yet the group
            // still has a track that can be edited and saved.
            group->setTrack(new TrackStartStop(-1));
        }
        // Without an instance there are no parameter tracks to read or take over; the group keeps
        // just its run track.
        if (effect == nullptr)
            continue;
        for (int t = 0; t < effect->getNumTracks(); ++t) {
            TrackInterpolate* track = effect->getTrack(t);
            const std::string record = alias + "." + track->getName() + ".track";
            if (File* file = openRecord(record))
                readParameterTrack(file, alias, track);
            else if (m_verbose)
                std::cout << "-> '" << record << "' do not exit. Keeping dummy." << std::endl;
            // Added even when no record was found: releaseTracks below gives up all of the
            // effect's tracks, and one left out here would never be deleted.
            group->addParamTrack(track);
        }
        // Ownership passes once the group holds every track. Without this call both the effect and
        // the group would delete them.
        effect->releaseTracks();
    }
    // Done after the loop, when all groups have their run tracks.
    manager->buildOrder();
    manager->assignPriorities();
    return manager;
}

// Reads a priority, a key count and then the keys: row, state and, for START keys alone, a target
// name. A record cut before its priority gives an empty track of priority -1; one cut before its
// count keeps the priority but has no keys.
TrackStartStop* TrackLoader::readStartStopTrack(File* file, const std::string& alias) {
    const std::string record = alias + ".track";
    int priority = 0;
    if (!readInt32(file, priority)) {
        reportCorrupt(record, "ends before its priority", m_damage);
        return new TrackStartStop(-1);
    }
    std::cout << "Loading '" << record << "' (" << priority << ")" << std::endl;
    TrackStartStop* track = new TrackStartStop(priority);
    int count = 0;
    if (!readInt32(file, count)) {
        reportCorrupt(record, "ends before its key count", m_damage);
        return track;
    }
    DataFBOPool* fbos = VLMZazever::fboDataPool;
    for (int i = 0; i < count; ++i) {
        int row = 0;
        int state = 0;
        std::string name;
        // The name is read only after a START. Reading one after a STOP would swallow bytes of the
        // next key and shift everything behind it.
        if (!readInt32(file, row) || !readInt32(file, state) || (state == KEYFRAME_START && !readName(file, name))) {
            reportCorrupt(record, "ends inside key " + keyOf(i, count), m_damage);
            // Keys completed before the cut stay in the track.
            break;
        }
        KeyframeStartStop* key = new KeyframeStartStop(static_cast<unsigned>(row), state);
        if (state == KEYFRAME_START) {
            if (m_verbose)
                std::cout << "Raw string = '" << name << "'" << std::endl;
            // A name the pool lacks leaves the key on the screen. Screen targets rely on this:
            // they are saved as an empty name, which reads back as "Object", so an FBO with that
            // alias would be picked up instead.
            if (fbos != nullptr && fbos->fboExists(name)) {
                key->m_targetName = name;
                key->m_target = fbos->getFBO(name);
            }
        }
        // Of two keys on the same row the later one wins, and the earlier is destroyed. The track
        // owns the key from here on.
        track->addKeyframe(key);
        if (m_verbose)
            std::cout << "keyframe " << row << " : " << state << ", "
                      << (state == KEYFRAME_START ? key->m_targetName : std::string()) << std::endl;
    }
    return track;
}

void TrackLoader::readParameterTrack(File* file, const std::string& alias, TrackInterpolate* track) {
    // The name serves only the messages; the caller has already opened the file at the record.
    const std::string record = alias + "." + track->getName() + ".track";
    std::cout << "Loading '" << alias << "." << track->getName() << "'" << std::endl;
    int count = 0;
    if (!readInt32(file, count)) {
        reportCorrupt(record, "ends before its key count", m_damage);
        return;
    }
    // Each key takes 12 bytes: row, curve and value, 4 each. Three keys after the 4-byte count
    // make a record of 40 bytes. If the data ends early, the complete keys are kept.
    for (int i = 0; i < count; ++i) {
        int row = 0;
        int mode = 0;
        float value = 0.0f;
        if (!readInt32(file, row) || !readInt32(file, mode) || !readFloat32(file, value)) {
            reportCorrupt(record, "ends inside key " + keyOf(i, count), m_damage);
            return;
        }
        track->addKeyframe(new KeyframeInterpolate(static_cast<unsigned>(row), mode, value));
        if (m_verbose)
            std::cout << "keyframe " << row << " : " << mode << ", " << value << std::endl;
    }
}

void TrackLoader::writeStartStopTrack(File* file, TrackStartStop* track) {
    // Writes priority -1 and no keys, which reads back as the same empty track that loadGroups
    // creates for an absent record.
    if (track == nullptr) {
        file->appendInt(-1);
        file->appendInt(0);
        return;
    }
    std::vector<Keyframe*> keys;
    track->getAllKeyframes(keys);
    file->appendInt(track->priority);
    file->appendInt(static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        file->appendUnsigned(keys[i]->row);
        file->appendInt(keys[i]->type);
        // A STOP has no name field, matching the test in readStartStopTrack.
        if (keys[i]->type != KEYFRAME_START)
            continue;
        const KeyframeStartStop* key = dynamic_cast<const KeyframeStartStop*>(keys[i]);
        // The name is written only when an FBO is attached. START keys without one still need the
        // empty name, because the reader expects a string there.
        appendName(file, key != nullptr && key->m_target != nullptr ? key->m_targetName : std::string());
    }
}

void TrackLoader::writeParameterTrack(File* file, TrackInterpolate* track) {
    std::vector<Keyframe*> keys;
    track->getAllKeyframes(keys);
    file->appendInt(static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        const KeyframeInterpolate* key = dynamic_cast<const KeyframeInterpolate*>(keys[i]);
        VLM_ASSERT(key != nullptr);
        // Same order as readParameterTrack: row, curve, value.
        file->appendUnsigned(key->row);
        file->appendInt(key->m_interpolation);
        file->appendFloat(key->m_value);
    }
}

bool TrackLoader::saveToFiles(TrackManager* manager) {
    bool saved = true;
    for (int g = 0; g < manager->getNumGroups(); ++g) {
        TrackGroup* group = manager->getGroupByIndex(g);
        const std::string alias = group->getName();
        m_file = new File(m_directory + "/" + alias + ".track", 3);
        writeStartStopTrack(m_file, group->getTrack());
        // The call stands before `saved` so that it runs even after an earlier failure; the other
        // way round, && would skip writing the remaining files.
        saved = saveReported(m_file) && saved;
        delete m_file;
        for (int t = 0; t < group->getNumParamTracks(); ++t) {
            TrackInterpolate* track = group->getParamTrack(t);
            m_file = new File(m_directory + "/" + alias + "." + track->getName() + ".track", 3);
            writeParameterTrack(m_file, track);
            saved = saveReported(m_file) && saved;
            delete m_file;
        }
        m_file = nullptr;
    }
    return saved;
}

bool TrackLoader::saveIndexed(TrackManager* manager) {
    File index(m_directory + "/index.list", 3);
    File data(m_directory + "/track.data", 3);
    // readIndex reads exactly this many entries, so the number must equal those appended below:
    // one for each group's run track and one for each parameter track.
    index.appendInt(manager->getNumTracks());
    for (int g = 0; g < manager->getNumGroups(); ++g) {
        TrackGroup* group = manager->getGroupByIndex(g);
        const std::string alias = group->getName();
        appendName(&index, alias + ".track");
        // The data length before the write is the record's offset, so the entry must be made
        // first. If the first record takes 8 bytes, the second is listed at 8.
        index.appendInt(static_cast<int>(data.getLength()));
        writeStartStopTrack(&data, group->getTrack());
        for (int t = 0; t < group->getNumParamTracks(); ++t) {
            TrackInterpolate* track = group->getParamTrack(t);
            appendName(&index, alias + "." + track->getName() + ".track");
            index.appendInt(static_cast<int>(data.getLength()));
            writeParameterTrack(&data, track);
        }
    }
    // Both results are taken before they are combined, so a failed index does not keep the data
    // from being saved.
    const bool indexSaved = saveReported(&index);
    const bool dataSaved = saveReported(&data);
    return indexSaved && dataSaved;
}

void TrackLoader::loadProperties() {
    File* file = loadFile(tracksPath + "/track.properties");
    // A missing file is no error: the flags stay as they are.
    if (!file->isOk()) {
        delete file;
        return;
    }
    int count = 0;
    // On failure `count` stays 0, so the loop is skipped and the file is still deleted.
    if (!readInt32(file, count))
        reportCorrupt("track.properties", "ends before its entry count", m_damage);
    for (int i = 0; i < count; ++i) {
        std::string alias;
        if (!readName(file, alias)) {
            reportCorrupt("track.properties", "ends inside entry " + keyOf(i, count), m_damage);
            break;
        }
        TrackGroup* group = VLMZazever::tracks != nullptr ? VLMZazever::tracks->getGroup(alias) : nullptr;
        std::cout << "Loading track property for " << alias << std::endl;
        int flag = 0;
        // The flag is read even when no group matches the alias, to leave the position at the next
        // entry.
        if (!readInt32(file, flag)) {
            reportCorrupt("track.properties", "ends inside entry " + keyOf(i, count), m_damage);
            break;
        }
        if (group != nullptr && group->getTrack() != nullptr) {
            // The file stores the opposite sense: 0 enables the track and any other value disables
            // it.
            group->getTrack()->m_enabled = flag == 0;
            std::cout << "Flag : " << flag << std::endl;
        }
    }
    delete file;
}

bool TrackLoader::saveProperties() {
    // Saving needs a timeline, whereas loadProperties reads through the file without one.
    VLM_ASSERT(VLMZazever::tracks != nullptr);
    TrackManager* manager = VLMZazever::tracks;
    m_file = new File(tracksPath + "/track.properties", 3);
    m_file->appendInt(manager->getNumGroups());
    for (int g = 0; g < manager->getNumGroups(); ++g) {
        TrackGroup* group = manager->getGroupByIndex(g);
        appendName(m_file, group->getName());
        std::cout << "Saving track property for " << group->getName() << std::endl;
        // A group without a run track is written as 0, the same as an enabled one.
        const bool disabled = group->getTrack() != nullptr && !group->getTrack()->m_enabled;
        m_file->appendInt(disabled ? 1 : 0);
    }
    const bool saved = saveReported(m_file);
    delete m_file;
    m_file = nullptr;
    return saved;
}
