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
#include <new>
#include <vector>

namespace {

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

// An entry of the open archive and what the decoding pass kept of it.
struct Entry {
    std::string name;
    int64_t size;   // as the archive records it
    int position;   // index among all headers, folders included, for re-finding it when decoding
    std::unique_ptr<unsigned char[]> kept;  // its bytes once a pass decoded them, else null
    bool damaged;   // a pass failed on it while passing: later passes skip it instead of decoding it
};

// The forward decoding pass: a reader over the open file and how far it has come. Its
// Source lives beside the reader because libarchive holds a pointer to it.
struct Pass {
    Source source;
    struct archive* reader;
    int nextPosition;   // header index the reader returns next, folders included
    size_t nextEntry;   // index in s_entries of the first entry not yet passed
};

// What the pass keeps of the entries it decodes, at most, counted in entry bytes. Beyond it
// entries are decoded again when asked for after the pass went by.
const int64_t kKeptBytesLimit = int64_t(128) << 20;

// The one open archive.
std::FILE* s_file = nullptr;
std::string s_path;
std::vector<Entry> s_entries;
int64_t s_lastFoundSize = -1;
std::unique_ptr<Pass> s_pass;   // null until an extraction needs one, and after a failed one
int64_t s_keptBytes = 0;        // sum of the sizes of the kept entries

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

void endPass()
{
    if (s_pass != nullptr && s_pass->reader != nullptr)
        archive_read_free(s_pass->reader);
    s_pass.reset();
}

// A new pass from the first byte of the open file; false (reported) when it will not read.
bool startPass()
{
    endPass();
    int64_t size = -1;
    if (seekFile(s_file, 0, SEEK_END) == 0)
        size = tellFile(s_file);
    s_pass.reset(new Pass{{s_file, 0, size < 0 ? 0 : size, {}}, nullptr, 0, 0});
    s_pass->reader = openReader(s_pass->source);
    if (s_pass->reader == nullptr)
        s_pass.reset();
    return s_pass != nullptr;
}

// The next header; false at the end of the archive or on an error (then error says so).
bool nextHeader(struct archive* a, struct archive_entry** entry, bool* error)
{
    int r = archive_read_next_header(a, entry);
    *error = r != ARCHIVE_OK && r != ARCHIVE_WARN && r != ARCHIVE_EOF;
    return r == ARCHIVE_OK || r == ARCHIVE_WARN;
}

// Lists the entries with a pass over the headers alone: libarchive defers skipping data
// until some data is read, so this decodes nothing.
bool readEntryList()
{
    if (!startPass())
        return false;
    struct archive* a = s_pass->reader;
    struct archive_entry* entry = nullptr;
    bool error = false;
    for (int position = 0; nextHeader(a, &entry, &error); ++position) {
        const char* name = archive_entry_pathname_utf8(entry);
        if (name == nullptr || archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        s_entries.push_back(Entry{name, size, position, nullptr, false});
    }
    if (error) {
        report("Archive '" + s_path + "' cannot be read: " + errorText(a));
        s_entries.clear();
    }
    endPass();
    return !error;
}

// Reads the current entry's data: exactly size bytes into destination, then the end. Yields
// "" on success, otherwise what went wrong, to follow "Archive entry '<name>' ".
std::string readEntryData(struct archive* a, const Entry& e, unsigned char* destination)
{
    int64_t done = 0;
    for (;;) {
        unsigned char spare;
        unsigned char* into = done < e.size ? destination + done : &spare;
        size_t room = done < e.size ? static_cast<size_t>(e.size - done) : 1;
        la_ssize_t n = archive_read_data(a, into, room);
        if (n < 0)
            return "cannot be extracted: " + errorText(a);
        if (n == 0)
            break;
        if (done >= e.size)
            return "holds more bytes than its recorded size";
        done += n;
    }
    if (done != e.size)
        return "ends before its recorded size";
    return "";
}

// Room for keeping the entry's bytes, or null when the limit (or memory) has none left.
std::unique_ptr<unsigned char[]> roomToKeep(const Entry& e)
{
    if (e.kept != nullptr || e.size < 0 || e.size > kKeptBytesLimit - s_keptBytes)
        return nullptr;
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[e.size > 0 ? e.size : 1]);
}

void keep(Entry& e, std::unique_ptr<unsigned char[]> bytes)
{
    e.kept = std::move(bytes);
    s_keptBytes += e.size;
}

enum class PassResult {
    AtTarget,       // the reader stands at the start of the target's data
    Broken,         // the headers fail or no longer match the entry list (failure says how)
    PassedDamaged,  // an entry on the way failed to decode; it is marked, a new pass skips it
};

// Moves the pass on to the data of entry target, which lies ahead of it, decoding and
// keeping the entries on the way while the limit allows. Entries it does not keep, libarchive
// skips; in a solid block that still decodes them, but only once per pass.
PassResult passTo(size_t target, std::string* failure)
{
    Pass& pass = *s_pass;
    for (;;) {
        struct archive_entry* header = nullptr;
        bool error = false;
        if (!nextHeader(pass.reader, &header, &error)) {
            *failure = "cannot be extracted: " +
                       (error ? errorText(pass.reader) : std::string("the archive changed since it was opened"));
            return PassResult::Broken;
        }
        int position = pass.nextPosition++;
        if (pass.nextEntry >= s_entries.size() || s_entries[pass.nextEntry].position != position)
            continue;  // a folder
        size_t index = pass.nextEntry++;
        Entry& e = s_entries[index];
        const char* name = archive_entry_pathname_utf8(header);
        if (name == nullptr || e.name != name) {
            *failure = "cannot be extracted: the archive changed since it was opened";
            return PassResult::Broken;
        }
        if (index == target)
            return PassResult::AtTarget;
        std::unique_ptr<unsigned char[]> bytes = e.damaged ? nullptr : roomToKeep(e);
        if (bytes == nullptr)
            continue;
        if (!readEntryData(pass.reader, e, bytes.get()).empty()) {
            e.damaged = true;
            return PassResult::PassedDamaged;
        }
        keep(e, std::move(bytes));
    }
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
    return readEntryList() ? 0 : 1;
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
    int found = archiveFind(name);
    if (found < 0)
        return 1;
    const size_t index = static_cast<size_t>(found);
    Entry& e = s_entries[index];
    if (e.size > INT_MAX) {
        report("Archive entry '" + name + "' is too large to load (" + std::to_string(e.size) + " bytes)");
        return 1;
    }
    if (e.kept != nullptr) {
        if (e.size > 0)
            std::memcpy(destination, e.kept.get(), static_cast<size_t>(e.size));
        return 0;
    }
    // Each round that ends in a new pass has marked one more entry damaged, so this ends.
    for (;;) {
        if ((s_pass == nullptr || s_pass->nextEntry > index) && !startPass())
            return 1;
        std::string failure;
        PassResult result = passTo(index, &failure);
        if (result == PassResult::PassedDamaged) {
            endPass();  // libarchive's reader is of no use after a decoding error
            continue;
        }
        if (result == PassResult::AtTarget)
            failure = readEntryData(s_pass->reader, e, destination);
        if (!failure.empty()) {
            report("Archive entry '" + name + "' " + failure);
            endPass();
            return 1;
        }
        std::unique_ptr<unsigned char[]> copy = roomToKeep(e);
        if (copy != nullptr) {
            if (e.size > 0)
                std::memcpy(copy.get(), destination, static_cast<size_t>(e.size));
            keep(e, std::move(copy));
        }
        return 0;
    }
}

void archiveClose()
{
    endPass();
    s_entries.clear();
    s_keptBytes = 0;
    s_lastFoundSize = -1;
    if (s_file != nullptr)
        std::fclose(s_file);
    s_file = nullptr;
}
