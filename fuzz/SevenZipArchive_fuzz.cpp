// Damaged archives through the 7z wrapper. At start-up the real archiver packs a small tree
// twice (one block per file, and solid); each input then either is an archive of its own or
// edits one of those two (byte flips, then a cut). Whatever the damage, opening either fails
// or lists entries, an entry that extracts fills exactly its recorded size, no more, and
// asking for it again gives the same bytes.
#include "zazever/files/SevenZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kNames[] = {"resources/misc/data.bin", "resources/graphics/x.png", "resources/misc/empty.bin"};
std::string g_dir;
std::string g_archives[2];  // one block per file, solid

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string pack(const char* solid)
{
    const std::string archive = g_dir + "/base.7z";
    std::remove(archive.c_str());
    const std::string command = "cd '" + g_dir + "/tree' && 7z a " + solid + " -mx=9 -bd -y -r -- '" + archive +
                                "' '*' >/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "7z could not pack the fuzzing base archive\n");
        std::abort();
    }
    return readFile(archive);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/zz-7z-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_dir = pattern;
    std::atexit([] { std::filesystem::remove_all(g_dir); });
    std::string data;
    for (int i = 0; i < 3000; ++i)
        data += static_cast<char>((i * 7919) >> 3);
    const std::string mk = "mkdir -p '" + g_dir + "/tree/resources/misc' '" + g_dir + "/tree/resources/graphics'";
    if (std::system(mk.c_str()) != 0 || !writeFile(g_dir + "/tree/resources/misc/data.bin", data) ||
        !writeFile(g_dir + "/tree/resources/graphics/x.png", "picture bytes") ||
        !writeFile(g_dir + "/tree/resources/misc/empty.bin", ""))
        std::abort();
    g_archives[0] = pack("-ms=off");
    g_archives[1] = pack("-ms=on");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::string archive;
    if (data[0] & 1) {
        archive.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        archive = g_archives[(data[0] >> 1) & 1];
        // Edits of three bytes each: a 16-bit position and a mask to flip there.
        size_t i = 1;
        for (; i + 3 <= size && data[i] != 0xFF; i += 3) {
            size_t at = (size_t(data[i]) << 8 | data[i + 1]) % archive.size();
            archive[at] = static_cast<char>(archive[at] ^ data[i + 2]);
        }
        // An 0xFF marker followed by a 16-bit length cuts the archive there.
        if (i + 3 <= size && data[i] == 0xFF)
            archive.resize((size_t(data[i + 1]) << 8 | data[i + 2]) % (archive.size() + 1));
    }
    const std::string path = g_dir + "/input.7z";
    if (!writeFile(path, archive))
        return 0;

    if (archiveOpen(path) == 0) {
        // In archive order, then backwards: the second round gets kept copies or a new pass,
        // and an entry that extracted twice must give the same bytes both times.
        std::vector<unsigned char> first[3];
        bool extracted[3] = {false, false, false};
        for (int ask = 0; ask < 6; ++ask) {
            const int which = ask < 3 ? ask : 5 - ask;
            const char* name = kNames[which];
            int entrySize = archiveFileSize(name);
            // A damaged header may claim any size up to the int limit; keep the fuzzer's memory small.
            if (entrySize < 0 || entrySize > (1 << 22))
                continue;
            std::vector<unsigned char> buffer(size_t(entrySize) + 1, 0xA5);
            const bool ok = archiveExtract(name, buffer.data()) == 0;
            if (buffer[entrySize] != 0xA5)
                __builtin_trap();  // wrote past the recorded size
            if (ok && extracted[which] && buffer != first[which])
                __builtin_trap();  // the same entry gave other bytes
            if (ok && !extracted[which]) {
                first[which] = buffer;
                extracted[which] = true;
            }
        }
    }
    archiveClose();
    return 0;
}
