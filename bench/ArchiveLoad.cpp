// How long the engine takes to load every entry of the show's archive when it is packed in
// each of the ways 7z offers, against the time `7z t` takes to test the same archive. It
// unpacks the show's archive, packs its resources folder again each way, and for each
// archive times `7z t` and the engine's archive reader going through every entry the way the
// resource loader does: folder by folder in the order of the loading phases (shaders,
// objects, graphics, misc, then the rest), images through loadImageFromArchive, everything
// else through loadFileFromArchive. Each figure is the best of a few runs.
//
//   ArchiveLoad [resources.7z] [runs] [seconds]
//
// The archive defaults to resources.7z in the working folder (the build folder), `runs` (1..1000)
// to 3. A load that takes longer than `seconds` (1..86400, default 120) is given up and shown as
// "> seconds". The bound column is twice the `7z t` time of the row plus the load time of the
// show's own archive, which counts what loading costs beyond decoding (image decoding, copies).
#include "zazever/base/File.h"
#include "zazever/files/Archive.h"
#include "zazever/files/Image.h"
#include "tools/arguments/Arguments.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Rank of an entry's folder in loading order; entries of one folder keep their sorted order.
int phase(const std::string& name)
{
    const char* const folders[] = {"resources/shaders/", "resources/objects/", "resources/graphics/",
                                   "resources/misc/"};
    for (int i = 0; i < 4; ++i)
        if (name.rfind(folders[i], 0) == 0)
            return i;
    return 4;
}

// Every file below root/resources, named as the archive names it, in loading order.
std::vector<std::string> entriesInLoadingOrder(const fs::path& root)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(root / "resources"))
        if (f.is_regular_file())
            names.push_back(fs::relative(f.path(), root).generic_string());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return phase(a) != phase(b) ? phase(a) < phase(b) : a < b;
    });
    return names;
}

// Seconds to load every entry, or a negative number when one fails or the limit is passed.
double timeLoading(const std::string& archive, const std::vector<std::string>& names, double limit,
                   bool* overLimit)
{
    *overLimit = false;
    const double start = now();
    bool ok = openArchive(archive);
    for (size_t i = 0; ok && i < names.size(); ++i) {
        if (phase(names[i]) == 2) {
            Image image;
            image.setFileName(names[i]);
            ok = loadImageFromArchive(&image) && image.isLoaded();
        } else {
            File file(names[i]);
            ok = loadFileFromArchive(&file);
        }
        if (!ok)
            std::cout << "failed to load '" << names[i] << "' from " << archive << std::endl;
        if (now() - start > limit) {
            *overLimit = true;
            ok = false;
        }
    }
    closeArchive();
    return ok ? now() - start : -1;
}

double timeTest(const std::string& archive)
{
    const double start = now();
    if (!run("7z t -bd '" + archive + "'"))
        return -1;
    return now() - start;
}

struct Row {
    std::string what;
    std::string path;
    double test = -1;
    double load = -1;
    bool overLimit = false;
};

std::string seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const zztools::Arguments arguments("ArchiveLoad");
    int runs = 3;
    double limit = 120.0;
    if (argc > 4 || (argc > 2 && !arguments.readInt("runs", argv[2], 1, 1000, runs)) ||
        (argc > 3 && !arguments.readNumber("seconds", argv[3], 1.0, 86400.0, limit))) {
        std::cerr << "usage: ArchiveLoad [resources.7z] [runs] [seconds]" << std::endl;
        return 2;
    }
    const std::string show = fs::absolute(argc > 1 ? argv[1] : "resources.7z").string();
    if (!fs::exists(show)) {
        std::cout << "no archive at " << show << std::endl;
        return 1;
    }
    const fs::path scratch = fs::temp_directory_path() / ("zz_archiveload_" + std::to_string(getpid()));
    const fs::path tree = scratch / "tree";
    fs::create_directories(tree);
    if (!run("cd '" + tree.string() + "' && 7z x -bd -y '" + show + "'")) {
        std::cout << "7z could not unpack " << show << std::endl;
        fs::remove_all(scratch);
        return 1;
    }
    const std::vector<std::string> names = entriesInLoadingOrder(tree);

    struct Packing {
        const char* what;
        const char* switches;
    };
    const Packing packings[] = {
        {"7z defaults (solid LZMA2)", ""}, {"-m0=PPMd", "-m0=PPMd"}, {"-m0=BZip2", "-m0=BZip2"},
        {"-m0=Deflate", "-m0=Deflate"},    {"-ms=off", "-ms=off"},
    };
    std::vector<Row> rows;
    rows.push_back(Row{"the show's (-ms=off -mx=9)", show});
    for (const Packing& p : packings) {
        const std::string path = (scratch / (std::to_string(rows.size()) + ".7z")).string();
        if (!run("cd '" + tree.string() + "' && 7z a -bd " + p.switches + " '" + path + "' resources")) {
            std::cout << "7z could not pack " << p.what << std::endl;
            fs::remove_all(scratch);
            return 1;
        }
        rows.push_back(Row{p.what, path});
    }

    for (Row& row : rows) {
        for (int i = 0; i < runs; ++i) {
            const double test = timeTest(row.path);
            if (test >= 0 && (row.test < 0 || test < row.test))
                row.test = test;
        }
        for (int i = 0; i < runs && !row.overLimit; ++i) {
            const double load = timeLoading(row.path, names, limit, &row.overLimit);
            if (load >= 0 && (row.load < 0 || load < row.load))
                row.load = load;
        }
    }

    std::cout << names.size() << " entries, best of " << runs << " runs, seconds\n\n";
    std::printf("| %-27s | %9s | %7s | %7s | %7s | %-4s |\n", "archive", "bytes", "7z t", "load", "bound", "ok");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(29, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str(),
                std::string(6, '-').c_str());
    const double extra = rows[0].load;
    bool allOk = true;
    for (const Row& row : rows) {
        const double bound = 2 * row.test + extra;
        const bool ok = row.load >= 0 && row.test >= 0 && extra >= 0 && row.load <= bound;
        allOk = allOk && ok;
        const std::string load = row.overLimit ? "> " + seconds(limit) : row.load < 0 ? "failed" : seconds(row.load);
        std::printf("| %-27s | %9ju | %7s | %7s | %7s | %-4s |\n", row.what.c_str(),
                    static_cast<uintmax_t>(fs::file_size(row.path)), seconds(row.test).c_str(), load.c_str(),
                    seconds(bound).c_str(), ok ? "yes" : "no");
    }
    fs::remove_all(scratch);
    return allOk ? 0 : 2;
}
