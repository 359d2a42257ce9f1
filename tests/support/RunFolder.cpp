/*
 * Makes a uniquely named scratch folder, packs its run subfolder and moves the working directory
 * in and out. create must succeed before pack or enter.
 */
#include "RunFolder.h"

#include "TestArchive.h"

#include <cstdlib>
#include <system_error>

namespace zztest {

bool RunFolder::create(const std::string& prefix)
{
    // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards.
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return false;
    root = pattern;
    run = root + "/run";
    std::error_code error;
    return std::filesystem::create_directory(run, error);
}

bool RunFolder::pack() const
{
    if (!buildTestArchive(run, root + "/resources.7z"))
        return false;
    std::error_code error;
    std::filesystem::rename(root + "/resources.7z", run + "/resources.7z", error);
    return !error;
}

void RunFolder::enter()
{
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(run);
}

void RunFolder::leave()
{
    // Steps out first, so the working directory is not inside the tree being removed.
    if (!m_previous.empty())
        std::filesystem::current_path(m_previous);
    if (!root.empty())
        std::filesystem::remove_all(root);
}

}  // namespace zztest
