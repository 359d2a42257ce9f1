#include "zazever/files/SevenZipArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

namespace {

struct Entry {
    std::string name;
    int64_t size;   // as the archive records it
    int position;   // index among all headers, folders included, for re-finding it when decoding
};

// 64-bit positions in the archive file, so archives beyond 2 GiB stay readable.
int seekFile(std::FILE* f, int64_t offset, int whence)
{
#ifdef _WIN32
    return _fseeki64(f, offset, whence);
#else
    return fseeko(f, static_cast<off_t>(offset), whence);
#endif
}

int64_t tellFile(std::FILE* f)
{
#ifdef _WIN32
    return _ftelli64(f);
#else
    return static_cast<int64_t>(ftello(f));
#endif
}

// The one open archive.
std::FILE* s_file = nullptr;
std::string s_path;
std::vector<Entry> s_entries;
int64_t s_lastFoundSize = -1;

// libarchive reads the open file through these callbacks, with its own offset per decoding
// pass, so each pass starts at the head of the file whatever came before.
struct Source {
    std::FILE* file;
    int64_t offset;
    int64_t fileSize;
    unsigned char buffer[64 * 1024];
};

la_ssize_t readSource(struct archive* a, void* data, const void** block)
{
    Source* src = static_cast<Source*>(data);
    *block = src->buffer;
    if (seekFile(src->file, src->offset, SEEK_SET) != 0) {
        archive_set_error(a, errno, "seek failed: %s", std::strerror(errno));
        return -1;
    }
    size_t n = std::fread(src->buffer, 1, sizeof src->buffer, src->file);
    if (n == 0 && std::ferror(src->file)) {
        archive_set_error(a, errno, "read failed: %s", std::strerror(errno));
        std::clearerr(src->file);
        return -1;
    }
    src->offset += static_cast<int64_t>(n);
    return static_cast<la_ssize_t>(n);
}

la_int64_t seekSource(struct archive*, void* data, la_int64_t offset, int whence)
{
    Source* src = static_cast<Source*>(data);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? src->offset : src->fileSize;
    int64_t target = base + offset;
    if (target < 0)
        return ARCHIVE_FATAL;
    src->offset = target;
    return target;
}

la_int64_t skipSource(struct archive*, void* data, la_int64_t request)
{
    Source* src = static_cast<Source*>(data);
    int64_t left = src->fileSize > src->offset ? src->fileSize - src->offset : 0;
    int64_t skipped = request < left ? request : left;
    if (skipped < 0)
        skipped = 0;
    src->offset += skipped;
    return skipped;
}

void report(const std::string& line)
{
    std::cout << line << std::endl;
}

std::string errorText(struct archive* a)
{
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "damaged, truncated or not a 7z archive";
}

// A reader positioned before the first header, or null (reported) when the file is no
// readable 7z archive.
struct archive* openReader(Source& src)
{
    struct archive* a = archive_read_new();
    if (a == nullptr) {
        report("Archive '" + s_path + "' cannot be read: out of memory");
        return nullptr;
    }
    archive_read_support_format_7zip(a);
    archive_read_set_read_callback(a, readSource);
    archive_read_set_seek_callback(a, seekSource);
    archive_read_set_skip_callback(a, skipSource);
    archive_read_set_callback_data(a, &src);
    if (archive_read_open1(a) != ARCHIVE_OK) {
        report("Archive '" + s_path + "' cannot be read: " + errorText(a));
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

// The next header; false at the end of the archive or on an error (then error says so).
bool nextHeader(struct archive* a, struct archive_entry** entry, bool* error)
{
    int r = archive_read_next_header(a, entry);
    *error = r != ARCHIVE_OK && r != ARCHIVE_WARN && r != ARCHIVE_EOF;
    return r == ARCHIVE_OK || r == ARCHIVE_WARN;
}

bool readEntryList(Source& src)
{
    struct archive* a = openReader(src);
    if (a == nullptr)
        return false;
    struct archive_entry* entry = nullptr;
    bool error = false;
    for (int position = 0; nextHeader(a, &entry, &error); ++position) {
        const char* name = archive_entry_pathname_utf8(entry);
        if (name == nullptr || archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        s_entries.push_back(Entry{name, size, position});
    }
    if (error) {
        report("Archive '" + s_path + "' cannot be read: " + errorText(a));
        s_entries.clear();
    }
    archive_read_free(a);
    return !error;
}

// Reads the current entry's data: exactly size bytes into destination, then the end.
bool readEntryData(struct archive* a, const Entry& e, unsigned char* destination)
{
    int64_t done = 0;
    for (;;) {
        unsigned char spare;
        unsigned char* into = done < e.size ? destination + done : &spare;
        size_t room = done < e.size ? static_cast<size_t>(e.size - done) : 1;
        la_ssize_t n = archive_read_data(a, into, room);
        if (n < 0) {
            report("Archive entry '" + e.name + "' cannot be extracted: " + errorText(a));
            return false;
        }
        if (n == 0)
            break;
        if (done >= e.size) {
            report("Archive entry '" + e.name + "' holds more bytes than its recorded size");
            return false;
        }
        done += n;
    }
    if (done != e.size) {
        report("Archive entry '" + e.name + "' ends before its recorded size");
        return false;
    }
    return true;
}

// A decoding pass over the open file, from its first byte.
std::unique_ptr<Source> newSource()
{
    int64_t size = -1;
    if (seekFile(s_file, 0, SEEK_END) == 0)
        size = tellFile(s_file);
    return std::unique_ptr<Source>(new Source{s_file, 0, size < 0 ? 0 : size, {}});
}

}  // namespace

int archiveOpen(const std::string& path)
{
    archiveClose();
    s_path = path;
    s_file = std::fopen(path.c_str(), "rb");
    if (s_file == nullptr) {
        report("Archive '" + path + "' cannot be opened: " + std::strerror(errno));
        return 1;
    }
    std::unique_ptr<Source> src = newSource();
    return readEntryList(*src) ? 0 : 1;
}

int archiveFind(const std::string& name)
{
    for (size_t i = 0; i < s_entries.size(); ++i) {
        if (s_entries[i].name == name) {
            s_lastFoundSize = s_entries[i].size;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int archiveFileSize(const std::string& name)
{
    if (archiveFind(name) < 0)
        return -1;
    if (s_lastFoundSize > INT_MAX) {
        report("Archive entry '" + name + "' is too large to load (" + std::to_string(s_lastFoundSize) +
               " bytes)");
        return -1;
    }
    return static_cast<int>(s_lastFoundSize);
}

int archiveExtract(const std::string& name, unsigned char* destination)
{
    s_lastFoundSize = -1;
    int index = archiveFind(name);
    if (index < 0)
        return 1;
    const Entry& e = s_entries[index];
    if (e.size > INT_MAX) {
        report("Archive entry '" + name + "' is too large to load (" + std::to_string(e.size) + " bytes)");
        return 1;
    }
    std::unique_ptr<Source> src = newSource();
    struct archive* a = openReader(*src);
    bool ok = false;
    if (a != nullptr) {
        struct archive_entry* entry = nullptr;
        bool error = false;
        int position = 0;
        while (position < e.position && nextHeader(a, &entry, &error))
            ++position;
        if (!error && position == e.position && nextHeader(a, &entry, &error) &&
            name == (archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry) : "")) {
            ok = readEntryData(a, e, destination);
        } else {
            report("Archive entry '" + name + "' cannot be extracted: " +
                   (error ? errorText(a) : std::string("the archive changed since it was opened")));
        }
        archive_read_free(a);
    }
    return ok ? 0 : 1;
}

void archiveClose()
{
    s_entries.clear();
    s_lastFoundSize = -1;
    if (s_file != nullptr)
        std::fclose(s_file);
    s_file = nullptr;
}
