#pragma once
// The 7z archive wrapper: plain functions over one file-scope archive, the only code that
// knows how "resources.7z" is decoded (libarchive's 7z reader). The archive reader of
// Archive.h is its only user.
//
// archiveOpen reads the archive's entry list once and keeps the file open until archiveClose.
// Extractions share one forward decoding pass over the archive: to reach an entry it decodes
// every entry on the way and keeps their bytes, so a later ask for one of them is a copy. A
// solid block (what 7z makes by default) is thus decoded once whatever order entries are
// asked in, and an entry asked twice is decoded once. The kept bytes stay until archiveClose,
// up to 128 MiB in all; once that is used, the pass decodes further entries without keeping
// them, and an entry asked for after the pass went by it, not kept, costs a new pass from the
// head of the archive. So an archive much larger than memory is still read in one pass when
// its entries are asked in archive order (the order 7z lists them), while each out-of-order
// ask beyond the first 128 MiB decodes the solid block again up to that entry.
//
// Names match byte for byte: case counts and no slash is turned around. Folders stored in
// the archive are not entries; everything else is.
//
// Failures only this layer can see (the archive will not open, an entry does not decode or
// its size does not fit an int) print one line on standard output; a name that is simply
// not in the archive prints nothing, as callers report missing files in their own words.
// An entry that fails to decode while the pass goes by it prints nothing until it is asked
// for; the pass starts again and skips it, so in an archive of one block per file the
// entries behind it still extract.
// Not reentrant; main thread only.
#include <string>

// 0 when the archive at path opened and its entry list was read, 1 otherwise (then it holds
// no entry until the next successful open). Closes an archive that was open before.
int archiveOpen(const std::string& path);

// Index of the first entry (in archive order) named exactly name, or -1.
int archiveFind(const std::string& name);

// Size in bytes of the named entry; -1 when there is none, or when it is too large for an int.
int archiveFileSize(const std::string& name);

// Decodes the named entry whole into destination, which must hold archiveFileSize(name)
// bytes; nothing beyond that many bytes is written. 0 on success, 1 on failure (no entry, a
// decoding or checksum error, or data that does not match the recorded size).
int archiveExtract(const std::string& name, unsigned char* destination);

// Releases the entry list and closes the file; safe when nothing is open.
void archiveClose();
