#pragma once
// The 7z archive wrapper: plain functions over one file-scope archive, the only code that
// knows how "resources.7z" is decoded (libarchive's 7z reader). The archive reader of
// Archive.h is its only user.
//
// archiveOpen reads the archive's entry list once and keeps the file open until archiveClose.
// Every extraction decodes the entry afresh from the start of its block and keeps nothing, so
// an archive packed with one block per file (7z -ms=off) decodes each file once; a solid
// archive works too, but decodes the shared block again for each entry.
//
// Names match byte for byte: case counts and no slash is turned around. Folders stored in
// the archive are not entries; everything else is.
//
// Failures only this layer can see (the archive will not open, an entry does not decode or
// its size does not fit an int) print one line on standard output; a name that is simply
// not in the archive prints nothing, as callers report missing files in their own words.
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
