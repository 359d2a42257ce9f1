/*
 * Puts fixture files on disk and packs a folder with the external 7z program. Packing assembles an
 * argument list, forks, changes directory in the child alone and turns the child's exit status
 * into a bool. Both public functions report failure through their result and leave it to the test
 * to assert on it.
 */
#include "TestArchive.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zztest {

namespace {

// The child changes into the packed folder before 7z runs, so a relative archive path would end up
// there instead of below the caller's directory.
std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        return path;
    return std::string(cwd) + "/" + path;
}

bool makeFolders(const std::string& folder)
{
    // Each prefix that ends at a slash or at the end is made in turn: "/a/b" gives "/a", then
    // "/a/b". Starting at 1 skips a leading slash, and EEXIST counts as success.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/')
            continue;
        std::string prefix = folder.substr(0, pos);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

}  // namespace

bool buildTestArchive(const std::string& folder, const std::string& archivePath, ArchiveLayout layout)
{
    const std::string archive = absolutePath(archivePath);
    // The "a" command adds to an archive that exists, so entries of an old one would survive
    // without this.
    std::remove(archive.c_str());
    std::vector<const char*> command = {"7z", "a", layout == ArchiveLayout::OneBlockPerFile ? "-ms=off" : "-ms=on"};
    if (layout == ArchiveLayout::SolidPPMd)
        command.push_back("-m0=PPMd");
    if (layout == ArchiveLayout::SolidBZip2)
        command.push_back("-m0=BZip2");
    if (layout == ArchiveLayout::SolidDeflate)
        command.push_back("-m0=Deflate");
    // No shell is involved, so "*" reaches 7z unexpanded and 7z matches it itself.
    for (const char* rest : {"-mx=9", "-bd", "-y", "-r", "--", archive.c_str(), "*"})
        command.push_back(rest);
    command.push_back(nullptr);

    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Run inside the folder so that entry names start below it.
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execvp("7z", const_cast<char* const*>(command.data()));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "7z failed to pack '%s' into '%s' (status %d)\n", folder.c_str(),
                     archive.c_str(), status);
        return false;
    }
    return true;
}

bool writeTestFile(const std::string& path, const std::string& bytes)
{
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash)))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so its result counts too. Calling it before
    // testing ok closes the file even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace zztest
