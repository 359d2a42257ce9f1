#pragma once
// A scratch folder laid out like the program's, for tests of the file layer: `run` is the
// program folder, where a test writes its resources/ tree, inside a fresh folder `root` under
// /tmp, so that a file beside the program folder can be written too.
//
//   ASSERT_TRUE(m_folder.create("zz-files"));
//   zztest::writeTestFile(m_folder.run + "/resources/misc/a.bin", "...");
//   ASSERT_TRUE(m_folder.pack());   // run/resources.7z from everything below run
//   m_folder.enter();               // run becomes the working directory
//   ...
//   m_folder.leave();               // back to the previous directory; root is removed
#include <filesystem>
#include <string>

namespace zztest {

class RunFolder {
public:
    bool create(const std::string& prefix);
    // Packs the content of run into run + "/resources.7z" (built in root first, so the archive
    // never packs itself); an earlier archive is replaced. True when the archiver succeeded.
    bool pack() const;
    void enter();
    void leave();

    std::string root;
    std::string run;

private:
    std::filesystem::path m_previous;
};

}  // namespace zztest
