// Track data files: hand-written golden bytes, writer/reader round trips, properties, and
// damaged files (truncated, huge counts, bad offsets) that must be reported, never crash, and
// kept as the reason to refuse the data; missing files named on one line.
#include "zazever/timeline/Effect.h"
#include "tests/support/CapturedStdout.h"
#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"
#include "zazever/timeline/Keyframe.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackLoader.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Little-endian records written by hand, independent of File's appenders.
struct Bytes {
    std::vector<unsigned char> b;
    // Lowest byte first: 10 becomes 0A 00 00 00. The shifts make this independent of the byte
    // order of the machine. Each appender returns the object, so a record can be written as one
    // chain.
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    // Copies the bit pattern instead of converting the value, so 1.5f is stored as 00 00 C0 3F.
    Bytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& str(const std::string& s) {  // with its NUL
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
    // Without the ending zero, to build names that never end and numbers that are cut short.
    Bytes& raw(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& add(const Bytes& o) {
        b.insert(b.end(), o.b.begin(), o.b.end());
        return *this;
    }
    int size() const { return static_cast<int>(b.size()); }
    // The first n bytes, or everything when n is larger than the record.
    Bytes cut(size_t n) const {
        Bytes c;
        c.b.assign(b.begin(), b.begin() + std::min(n, b.size()));
        return c;
    }
};

// An effect with the named parameters, declared as a subclass would in createTracks.
class ParamEffect : public Effect {
public:
    // The slots get their full size before the loop, because addTrack receives the address of each
    // element. Growing the vector later would leave those addresses dangling.
    explicit ParamEffect(const std::vector<std::string>& names) : m_slots(names.size(), nullptr) {
        for (size_t i = 0; i < names.size(); ++i)
            addTrack(names[i], &m_slots[i]);
    }

private:
    std::vector<TrackInterpolate*> m_slots;
};

// Gives the priority and then row:type for each key, with the target added for START keys only:
// "p1 0:1>screen 5:0 8:2" is priority 1, a START at 0, a STOP at 5 and a key of the unknown type 2
// at 8.
std::string describe(const TrackStartStop* track) {
    std::vector<Keyframe*> keys;
    track->getAllKeyframes(keys);
    std::ostringstream out;
    out << "p" << track->priority;
    for (const Keyframe* k : keys) {
        out << " " << k->row << ":" << k->type;
        const KeyframeStartStop* s = dynamic_cast<const KeyframeStartStop*>(k);
        if (k->type == KEYFRAME_START)
            out << ">" << s->m_targetName;
    }
    return out.str();
}

// Gives row/interpolation/value for each key, such as "speed: 10/0/1.5 30/3/-2". A track without
// keys is just its name and a colon.
std::string describe(const TrackInterpolate* track) {
    std::vector<Keyframe*> keys;
    track->getAllKeyframes(keys);
    std::ostringstream out;
    out << track->getName() << ":";
    for (const Keyframe* k : keys) {
        const KeyframeInterpolate* v = dynamic_cast<const KeyframeInterpolate*>(k);
        out << " " << v->row << "/" << v->m_interpolation << "/" << v->m_value;
    }
    return out.str();
}

// The whole timeline as text: groups in priority order with their tracks.
std::string describe(const TrackManager* manager) {
    std::ostringstream out;
    for (int i = 0; i < manager->getNumOrderedGroups(); ++i) {
        const TrackGroup* g = manager->getOrderedGroup(i);
        out << g->getName() << " [" << describe(g->getTrack()) << "]";
        for (int t = 0; t < g->getNumParamTracks(); ++t)
            out << " {" << describe(g->getParamTrack(t)) << "}";
        out << "\n";
    }
    return out.str();
}

// Works in a fresh folder made the working folder: the file layer reads only relative paths.
class TrackFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X characters in place. The old working
        // folder has to be stored before chdir, because TearDown returns to it.
        char templ[] = "/tmp/zz_tracks_XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        root = templ;
        ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
        ASSERT_EQ(chdir(root.c_str()), 0);
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    }
    // The managers are locals of the test bodies and are gone by now, so no group refers to an
    // effect when it is deleted. The working folder is left before it is removed, and a failed
    // chdir ends the function before the rm.
    void TearDown() override {
        for (Effect* e : effects)
            delete e;
        ASSERT_EQ(chdir(oldCwd), 0);
        std::system(("rm -rf '" + root + "'").c_str());
    }

    // The name is relative to the tracks folder, while read() takes a path from the working
    // folder.
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.b.data()), bytes.b.size());
    }
    std::vector<unsigned char> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Fresh effects for the aliases: alias -> parameter names.
    void makeEffects(const std::vector<std::pair<std::string, std::vector<std::string>>>& declared) {
        // The aliases are replaced but the effects are added to the earlier ones, since a manager
        // loaded before may still point at those. TearDown deletes them all together.
        aliases.clear();
        for (const auto& s : declared) {
            aliases.push_back(s.first);
            effects.push_back(new ParamEffect(s.second));
        }
    }
    // Takes the tail of the list, as long as the current aliases: after two calls with three
    // aliases each, effects holds six and this gives the last three. It relies on makeEffects
    // adding exactly one effect per alias, in the same order.
    std::vector<Effect*> lastEffects() const {
        return std::vector<Effect*>(effects.end() - aliases.size(), effects.end());
    }

    // damage: what the loader kept as the reason to refuse the data ("" when it found none).
    std::unique_ptr<TrackManager> loadIndexed(const std::string& from, std::string* output = nullptr,
                                              std::string* damage = nullptr) {
        // The folder is given with a trailing slash here and without one in the save tests. The
        // expected messages contain a single slash either way, so both spellings have to work.
        TrackLoader loader(from + "/");
        zztest::CapturedStdout captured;
        TrackManager* m = loader.loadIndexed(aliases, lastEffects());
        // The text is taken before any check is made, so the callers can compare it after the
        // capture has ended.
        const std::string out = captured.text();
        if (output != nullptr)
            *output = out;
        if (damage != nullptr)
            *damage = loader.isDamaged() ? loader.getDamage() : "";
        return std::unique_ptr<TrackManager>(m);
    }

    std::string root;
    char oldCwd[4096];
    const std::string dir = "tracks";  // relative to root
    std::vector<std::string> aliases;
    std::vector<Effect*> effects;  // owned by the test, as the effect pool would
};

// The show's layout: blur, glow and silent (no data at all), plus a record of "ghost", an alias
// with no instance.
struct Golden {
    Bytes index, data;
    // The records lie one after another in the data and each offset is the sum of the sizes before
    // it: glow at 0 (25 bytes), speed at 25 (28), size at 53 (4), blur at 57 (44) and ghost at
    // 101. The order in data.add() has to match this sum.
    Golden() {
        Bytes glow = Bytes().i32(7).i32(2).u32(10).i32(1).str("").u32(20).i32(0);
        Bytes glowSpeed = Bytes().i32(2).u32(10).i32(0).f32(1.5f).u32(30).i32(3).f32(-2.0f);
        // A negative key count, which has to read as an empty track and not as damage.
        Bytes glowSize = Bytes().i32(-5);
        // The last key has state 2, neither START nor STOP, and the target names an FBO that is
        // not there. Both have to survive loading, the target as "screen".
        Bytes blur = Bytes().i32(3).i32(3).u32(0).i32(1).str("no_such_fbo").u32(5).i32(0).u32(8).i32(2);
        Bytes ghost = Bytes().i32(0).i32(0);
        const int glowAt = 0, speedAt = glowAt + glow.size(), sizeAt = speedAt + glowSpeed.size(),
                  blurAt = sizeAt + glowSize.size(), ghostAt = blurAt + blur.size();
        data.add(glow).add(glowSpeed).add(glowSize).add(blur).add(ghost);
        // The count 6 includes both blur entries. If the first one won, blur would be read from
        // the ghost record and come out without keys and with priority 0.
        index.i32(6)
            .str("blur.track").i32(ghostAt)  // replaced by the later entry of the same name
            .str("glow.track").i32(glowAt)
            .str("glow.speed.track").i32(speedAt)
            .str("glow.size.track").i32(sizeAt)
            .str("ghost.track").i32(ghostAt)
            .str("blur.track").i32(blurAt);
    }
};

// The priorities are ranks, not the stored numbers: blur's 3 and glow's 7 become 1 and 2, behind
// silent, which has no record and starts at 0. The order of the lines is therefore not the order
// of the aliases.
const char* const kGoldenTimeline =
    "silent [p0] {amount:}\n"
    "blur [p1 0:1>screen 5:0 8:2] {amount:}\n"
    "glow [p2 10:1>screen 20:0] {speed: 10/0/1.5 30/3/-2} {size:}\n";

// Records are loaded in the order of the aliases, not of the index, and the number in brackets is
// the priority as stored, before the ranking. Silent has no record and ghost no effect, so neither
// gets a line.
TEST_F(TrackFiles, GoldenBytesDecodeToTheExpectedTimeline) {
    Golden golden;
    write("index.list", golden.index);
    write("track.data", golden.data);
    makeEffects({{"blur", {"amount"}}, {"glow", {"speed", "size"}}, {"silent", {"amount"}}});
    std::string output;
    std::unique_ptr<TrackManager> m = loadIndexed(dir, &output);

    EXPECT_EQ(describe(m.get()), kGoldenTimeline);
    EXPECT_EQ(output,
              "Loading 'blur.track' (3)\n"
              "Loading 'glow.track' (7)\n"
              "Loading 'glow.speed'\n"
              "Loading 'glow.size'\n");
    EXPECT_EQ(m->getNumGroups(), 3);
    EXPECT_EQ(m->getGroup("ghost"), nullptr);
    // The groups drive the very effects and tracks they were given.
    EXPECT_EQ(m->getGroup("glow")->m_effect, effects[1]);
    // The parameter track is the effect's own object and not a copy, so the pointer the effect
    // keeps in its slot sees the loaded keys.
    EXPECT_EQ(m->getGroup("glow")->getParamTrack(0), effects[1]->getTrack(0));
    // State 2 was stored as read, so the show's validation catches it.
    zztest::CapturedStdout validation;
    EXPECT_FALSE(m->validateStartStop());
    EXPECT_NE(validation.text().find("--> StartStop Track : blur has keyframe mismatch"), std::string::npos);
}

// The saved bytes differ from the golden ones although the timeline is the same: priorities are
// stored as 1 and 2 instead of 3 and 7, the screen target as an empty name, and glow.size with a
// count of 0 instead of -5. Absent records are written out as empty ones.
TEST_F(TrackFiles, SaveIndexedThenLoadIndexedRoundTrips) {
    Golden golden;
    write("index.list", golden.index);
    write("track.data", golden.data);
    makeEffects({{"blur", {"amount"}}, {"glow", {"speed", "size"}}, {"silent", {"amount"}}});
    std::unique_ptr<TrackManager> first = loadIndexed(dir);

    const std::string saved = dir + "/saved";
    ASSERT_EQ(mkdir(saved.c_str(), 0700), 0);
    {
        zztest::CapturedStdout out;
        EXPECT_TRUE(TrackLoader(saved).saveIndexed(first.get()));
        EXPECT_EQ(out.text(), "");
    }

    // New effects for the second load, because the first manager still uses the tracks of the old
    // ones. The comparison then shows that the keys came from the files.
    makeEffects({{"blur", {"amount"}}, {"glow", {"speed", "size"}}, {"silent", {"amount"}}});
    std::unique_ptr<TrackManager> second = loadIndexed(saved);
    EXPECT_EQ(describe(second.get()), kGoldenTimeline);

    // The index lists every record in alias order with its offset; the data holds them.
    Bytes index = Bytes().i32(7);
    Bytes data;
    // Takes the offset before the record is added, so each entry points at the start of its
    // record. blur.track is 33 bytes long, for instance, which puts blur.amount.track at 33 and
    // glow.track, after its 4 bytes, at 37.
    auto entry = [&](const std::string& name, const Bytes& record) {
        index.str(name).i32(data.size());
        data.add(record);
    };
    entry("blur.track", Bytes().i32(1).i32(3).u32(0).i32(1).str("").u32(5).i32(0).u32(8).i32(2));
    entry("blur.amount.track", Bytes().i32(0));
    entry("glow.track", Bytes().i32(2).i32(2).u32(10).i32(1).str("").u32(20).i32(0));
    entry("glow.speed.track", Bytes().i32(2).u32(10).i32(0).f32(1.5f).u32(30).i32(3).f32(-2.0f));
    entry("glow.size.track", Bytes().i32(0));
    entry("silent.track", Bytes().i32(0).i32(0));
    entry("silent.amount.track", Bytes().i32(0));
    EXPECT_EQ(read(saved + "/index.list"), index.b);
    EXPECT_EQ(read(saved + "/track.data"), data.b);
}

// One file per record and no index: each file holds the same bytes the record has inside
// track.data, as the check of glow.speed.track shows.
TEST_F(TrackFiles, SaveToFilesThenLoadFromFilesRoundTrips) {
    Golden golden;
    write("index.list", golden.index);
    write("track.data", golden.data);
    makeEffects({{"blur", {"amount"}}, {"glow", {"speed", "size"}}, {"silent", {"amount"}}});
    std::unique_ptr<TrackManager> first = loadIndexed(dir);
    {
        zztest::CapturedStdout out;
        EXPECT_TRUE(TrackLoader(dir).saveToFiles(first.get()));
        EXPECT_EQ(out.text(), "");
    }
    EXPECT_EQ(read(dir + "/glow.speed.track"),
              Bytes().i32(2).u32(10).i32(0).f32(1.5f).u32(30).i32(3).f32(-2.0f).b);

    // Silent's saved file held priority 0 and no keys, which is also what an absent record gives,
    // so the expected timeline does not change.
    std::remove((dir + "/silent.track").c_str());  // a missing file is an absent record
    makeEffects({{"blur", {"amount"}}, {"glow", {"speed", "size"}}, {"silent", {"amount"}}});
    TrackLoader loader(dir);
    zztest::CapturedStdout out;
    std::unique_ptr<TrackManager> second(loader.loadFromFiles(aliases, lastEffects()));
    // Takes the loader's messages out of the capture; only the resulting timeline is compared
    // here.
    out.text();
    EXPECT_EQ(describe(second.get()),
              "silent [p0] {amount:}\n"
              "blur [p1 0:1>screen 5:0 8:2] {amount:}\n"
              "glow [p2 10:1>screen 20:0] {speed: 10/0/1.5 30/3/-2} {size:}\n");
}

// The folder does not exist, so every file fails. Four lines are expected because neither writer
// stops at its first failure: the data file is tried after the index, and the parameter track
// after its group.
TEST_F(TrackFiles, WritersReportFailedSaves) {
    TrackManager manager;
    TrackGroup* g = new TrackGroup("fx");
    g->setTrack(new TrackStartStop(0));
    g->addParamTrack(new TrackInterpolate("p"));
    manager.addGroup(g);
    const std::string nowhere = dir + "/missing_folder";
    zztest::CapturedStdout out;
    EXPECT_FALSE(TrackLoader(nowhere).saveIndexed(&manager));
    EXPECT_FALSE(TrackLoader(nowhere).saveToFiles(&manager));
    EXPECT_EQ(out.text(),
              "Failed to save track file '" + nowhere + "/index.list'\n"
              "Failed to save track file '" + nowhere + "/track.data'\n"
              "Failed to save track file '" + nowhere + "/fx.track'\n"
              "Failed to save track file '" + nowhere + "/fx.p.track'\n");
}

// The properties file lives in the tracks folder of the working folder.
class TrackProperties : public TrackFiles {
protected:
    // The base class has to run first: it changes into the scratch folder, and the path of mkdir
    // is relative to that.
    void SetUp() override {
        TrackFiles::SetUp();
        ASSERT_EQ(std::system("mkdir -p resources/tracks"), 0);
        for (const char* alias : {"a", "b", "c"}) {
            TrackGroup* g = new TrackGroup(alias);
            g->setTrack(new TrackStartStop(0));
            manager.addGroup(g);
        }
        // Properties are saved from and loaded into this global manager, which is why the loader's
        // own folder can be "unused". TearDown clears the pointer before the fixture, and the
        // manager with it, is destroyed.
        VLMZazever::tracks = &manager;
    }
    void TearDown() override {
        VLMZazever::tracks = nullptr;
        TrackFiles::TearDown();
    }
    // One digit per group in index order, 1 for enabled: "101" means that only b is switched off.
    std::string enabledFlags() const {
        std::string flags;
        for (int i = 0; i < manager.getNumGroups(); ++i)
            flags += manager.getGroupByIndex(i)->getTrack()->m_enabled ? "1" : "0";
        return flags;
    }

    TrackManager manager;
};

// The file stores the opposite of m_enabled: a flag of 1 means disabled. With only b switched off,
// the flags of a, b and c are 0, 1 and 0.
TEST_F(TrackProperties, SaveThenLoadRestoresTheFlags) {
    manager.getGroup("b")->getTrack()->m_enabled = false;
    {
        zztest::CapturedStdout out;
        EXPECT_TRUE(TrackLoader("unused").saveProperties());
        EXPECT_EQ(out.text(), "Saving track property for a\nSaving track property for b\nSaving track property for c\n");
    }
    EXPECT_EQ(read(tracksPath + "/track.properties"),
              Bytes().i32(3).str("a").i32(0).str("b").i32(1).str("c").i32(0).b);

    // Both flags are turned round before loading, so the load has to disable one track and enable
    // another; a loader that could only do one of the two would fail.
    manager.getGroup("b")->getTrack()->m_enabled = true;
    manager.getGroup("c")->getTrack()->m_enabled = false;
    zztest::CapturedStdout out;
    TrackLoader("unused").loadProperties();
    EXPECT_EQ(out.text(),
              "Loading track property for a\nFlag : 0\n"
              "Loading track property for b\nFlag : 1\n"
              "Loading track property for c\nFlag : 0\n");
    EXPECT_EQ(enabledFlags(), "101");
}

// The flag of an unknown name still has to be consumed, or the next name would be read from the
// wrong place. Any flag other than 0 disables, so the 7 switches c off and the result is "110".
TEST_F(TrackProperties, UnknownAliasIsSkippedWithItsFlag) {
    std::ofstream(tracksPath + "/track.properties", std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes().i32(2).str("nobody").i32(1).str("c").i32(7).b.data()), 23);
    zztest::CapturedStdout out;
    TrackLoader("unused").loadProperties();
    EXPECT_EQ(out.text(),
              "Loading track property for nobody\nLoading track property for c\nFlag : 7\n");
    EXPECT_EQ(enabledFlags(), "110");
}

// Entries take effect one by one. The flag of a is read and switches it off. The name of b is read
// too, so its line appears, but its flag is incomplete, so b and c stay enabled and the flags are
// "011". The huge count is harmless because reading stops where the data ends.
TEST_F(TrackProperties, MissingOrDamagedFileChangesNothingItCannotRead) {
    TrackLoader("unused").loadProperties();  // no file yet
    EXPECT_EQ(enabledFlags(), "111");
    std::ofstream(tracksPath + "/track.properties", std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes().i32(1000000).str("a").i32(1).str("b").b.data()), 15);
    zztest::CapturedStdout out;
    TrackLoader("unused").loadProperties();
    EXPECT_EQ(out.text(),
              "Loading track property for a\nFlag : 1\nLoading track property for b\n"
              "Corrupt track data 'track.properties': ends inside entry 2 of 1000000\n");
    EXPECT_EQ(enabledFlags(), "011");
}

// Damaged files: one effect "fx" with one parameter "p".
struct CorruptCase {
    // Describes the damage and also becomes the name of the test, so it has to stay unique once
    // its punctuation is replaced.
    const char* what;
    Bytes index, data;
    std::string timeline;  // what was read before the fault
    // Everything the loader prints for the case, including the lines of records that did load.
    std::string output;
};

// Priority 2 and two keys: a START at 10 with an empty name and a STOP at 20. There is no FBO
// named so here, which is why it shows up as "screen". The size of 25 is used as an offset in
// goodIndex().
Bytes fxRecord() {  // 25 bytes
    return Bytes().i32(2).i32(2).u32(10).i32(1).str("").u32(20).i32(0);
}
Bytes pRecord() {  // 16 bytes
    return Bytes().i32(1).u32(10).i32(0).f32(1.0f);
}
// The second offset is the size of fxRecord(), since goodData() puts the two records next to each
// other. If that record changes, the 25 here and the 41 bytes in the expected messages have to
// change too.
Bytes goodIndex() {
    return Bytes().i32(2).str("fx.track").i32(0).str("fx.p.track").i32(25);
}
Bytes goodData() {
    return Bytes().add(fxRecord()).add(pRecord());
}

// Either file missing: no record is read, not even from the other one, and one line says which.
TEST_F(TrackFiles, MissingFilesGiveEmptyTracksAndSaySo) {
    struct Case {
        bool index, data;  // which of the two files exist
        std::string line;
    };
    // Shows each combination with at least one file absent. When both are absent they share one
    // line, so the loader has to look for both before it prints anything.
    const Case cases[] = {
        {false, false,
         "Track data missing: 'tracks/index.list' and 'tracks/track.data': every effect gets empty tracks"},
        {false, true, "Track data missing: 'tracks/index.list': every effect gets empty tracks"},
        {true, false, "Track data missing: 'tracks/track.data': every effect gets empty tracks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both files are removed first, because the case before may have written one of them.
        std::remove((dir + "/index.list").c_str());
        std::remove((dir + "/track.data").c_str());
        if (c.index)
            write("index.list", goodIndex());
        if (c.data)
            write("track.data", goodData());
        makeEffects({{"fx", {"p"}}});
        std::string output, damage;
        std::unique_ptr<TrackManager> m = loadIndexed(dir, &output, &damage);
        // The group exists even without data and has priority 0, so the effect is still part of
        // the timeline.
        EXPECT_EQ(describe(m.get()), "fx [p0] {p:}\n");
        EXPECT_EQ(output, c.line + "\n");
        EXPECT_EQ(damage, "") << "missing data is not damaged data";
    }
}

// The 2 is the priority stored in fxRecord(). A parameter record has no priority, so its line
// holds just the name.
const std::string kLoadedFx = "Loading 'fx.track' (2)\n";
const std::string kLoadedP = "Loading 'fx.p'\n";

// Each case damages one spot. What was read before it is kept: with a huge key count, the two
// whole keys stay and key 3 is reported. A bad offset loses only its own record, so the parameter
// still loads when that of fx.track is -1. Offset 39 of 41 leaves two bytes, too few for the
// 4-byte priority. Negative counts are read as empty, without a report.
std::vector<CorruptCase> corruptCases() {
    return {
        {"intact", goodIndex(), goodData(), "fx [p0 10:1>screen 20:0] {p: 10/0/1}\n", kLoadedFx + kLoadedP},
        {"empty index", Bytes(), goodData(), "fx [p0] {p:}\n",
         "Corrupt track data 'index.list': ends before its entry count\n"},
        {"index count of millions", Bytes().i32(0x7fffffff).str("fx.track").i32(0), goodData(),
         "fx [p0 10:1>screen 20:0] {p:}\n",
         "Corrupt track data 'index.list': ends inside entry 2 of 2147483647\n" + kLoadedFx},
        {"negative index count", Bytes().i32(-3).str("fx.track").i32(0), goodData(), "fx [p0] {p:}\n", ""},
        {"index name without NUL", Bytes().i32(1).raw("fx.track"), goodData(), "fx [p0] {p:}\n",
         "Corrupt track data 'index.list': ends inside entry 1 of 1\n"},
        {"index offset cut short", Bytes().i32(1).str("fx.track").raw("\x01"), goodData(), "fx [p0] {p:}\n",
         "Corrupt track data 'index.list': ends inside entry 1 of 1\n"},
        {"negative offset", Bytes().i32(2).str("fx.track").i32(-1).str("fx.p.track").i32(25), goodData(),
         "fx [p0] {p: 10/0/1}\n",
         "Corrupt track data 'fx.track': offset -1 lies outside track.data (41 bytes)\n" + kLoadedP},
        {"offset at the end", Bytes().i32(2).str("fx.track").i32(0).str("fx.p.track").i32(41), goodData(),
         "fx [p0 10:1>screen 20:0] {p:}\n",
         kLoadedFx + "Corrupt track data 'fx.p.track': offset 41 lies outside track.data (41 bytes)\n"},
        {"offset far out", Bytes().i32(1).str("fx.track").i32(0x7fffffff), goodData(), "fx [p0] {p:}\n",
         "Corrupt track data 'fx.track': offset 2147483647 lies outside track.data (41 bytes)\n"},
        {"priority cut short", Bytes().i32(1).str("fx.track").i32(39), goodData(), "fx [p0] {p:}\n",
         "Corrupt track data 'fx.track': ends before its priority\n"},
        {"key count missing", Bytes().i32(1).str("fx.track").i32(0), Bytes().i32(4), "fx [p0] {p:}\n",
         "Loading 'fx.track' (4)\nCorrupt track data 'fx.track': ends before its key count\n"},
        {"start/stop count of millions", Bytes().i32(1).str("fx.track").i32(0),
         Bytes().i32(2).i32(0x7fffffff).u32(10).i32(1).str("").u32(20).i32(0), "fx [p0 10:1>screen 20:0] {p:}\n",
         kLoadedFx + "Corrupt track data 'fx.track': ends inside key 3 of 2147483647\n"},
        {"target name without NUL", Bytes().i32(1).str("fx.track").i32(0),
         Bytes().i32(2).i32(1).u32(10).i32(1).raw("screen"), "fx [p0] {p:}\n",
         kLoadedFx + "Corrupt track data 'fx.track': ends inside key 1 of 1\n"},
        {"parameter count of millions", Bytes().i32(1).str("fx.p.track").i32(0),
         Bytes().i32(0x7fffffff).u32(10).i32(0).f32(1.0f).u32(20), "fx [p0] {p: 10/0/1}\n",
         kLoadedP + "Corrupt track data 'fx.p.track': ends inside key 2 of 2147483647\n"},
        {"negative parameter count", Bytes().i32(1).str("fx.p.track").i32(0), Bytes().i32(-1).u32(10),
         "fx [p0] {p:}\n", kLoadedP},
    };
}

class CorruptTrackData : public TrackFiles, public ::testing::WithParamInterface<CorruptCase> {};

// The loader keeps the first line it reported: the reason its caller refuses the data.
std::string firstReport(const std::string& output) {
    // Cuts out the line without its newline, as getDamage() returns it, and skips any loading
    // lines before it. The text is empty when nothing was reported, which matches the empty damage
    // of an intact file.
    const size_t at = output.find("Corrupt track data");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// Compares three things for each case: the timeline that could still be read, the complete output
// and the stored reason. For cases with a negative count the reason has to be empty, since nothing
// is reported.
TEST_P(CorruptTrackData, IsReportedAndKeepsWhatWasRead) {
    const CorruptCase& c = GetParam();
    write("index.list", c.index);
    write("track.data", c.data);
    makeEffects({{"fx", {"p"}}});
    std::string output, damage;
    std::unique_ptr<TrackManager> m = loadIndexed(dir, &output, &damage);
    EXPECT_EQ(describe(m.get()), c.timeline) << c.what;
    EXPECT_EQ(output, c.output) << c.what;
    EXPECT_EQ(damage, firstReport(c.output)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, CorruptTrackData, ::testing::ValuesIn(corruptCases()),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) {
                             // googletest accepts only letters, digits and underscores in a test
                             // name, so "start/stop count of millions" becomes
                             // start_stop_count_of_millions. The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Every cut of either file loads without reading past it: at most one line per record
// reports the damage and the effect keeps its group.
TEST_F(TrackFiles, TruncationAtEveryOffsetIsSafe) {
    // The index has 32 bytes and the data 41, and each length from 0 up to one short of the whole
    // is tried, with the other file intact. That makes 73 loads.
    const Bytes index = goodIndex(), data = goodData();
    for (int file = 0; file < 2; ++file) {
        const Bytes& whole = file == 0 ? index : data;
        for (size_t cut = 0; cut < whole.b.size(); ++cut) {
            write("index.list", file == 0 ? index.cut(cut) : index);
            write("track.data", file == 1 ? data.cut(cut) : data);
            // New effects for every cut, because the tracks of the last ones already belong to a
            // manager. They stay in the list until TearDown.
            makeEffects({{"fx", {"p"}}});
            std::string output;
            std::unique_ptr<TrackManager> m = loadIndexed(dir, &output);
            ASSERT_EQ(m->getNumOrderedGroups(), 1);
            size_t reports = 0;
            // Counts the reports by searching on from one character after the last hit.
            for (size_t at = output.find("Corrupt"); at != std::string::npos; at = output.find("Corrupt", at + 1))
                ++reports;
            // Two is reached when the data is cut inside the first record: at 10 bytes, fx.track
            // ends inside its first key and the offset 25 of fx.p.track lies outside the file.
            EXPECT_LE(reports, 2u) << (file == 0 ? "index" : "data") << " cut at " << cut << "\n" << output;
        }
    }
}

}  // namespace
