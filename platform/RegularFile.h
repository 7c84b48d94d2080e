#pragma once
#include <sys/stat.h>

#include <string>

// Opening files the program reads: whatever it reads must be a regular file.
// A named pipe, a device or a socket given as a document, a dictionary or a
// settings file would block the open (a pipe without a writer waits for
// ever) or never end; a folder cannot be read as a file.

// Opens path for reading without blocking on the open, then checks that it is
// a regular file. Returns the descriptor (blocking reads, close-on-exec) or
// -1; reason then tells why in words for the user: the system's text for a
// failed open, "it is a folder, not a file" or "it is not a regular file".
int OpenRegularFileForReading(const std::string& path, std::string* reason = nullptr);

// Flushes the folder that holds path to disk, so that a rename of a file in
// it survives a power cut. False when the folder could not be opened or
// flushed (a file system that cannot flush folders answers true).
bool SyncFolderOf(const std::string& path);

// Temporary files of a write that replaces a file by renaming: named prefix
// followed by six letters or digits (prefix holds the folder). A writer keeps
// its temporary file locked from its creation until it has been renamed over
// the target (or removed); the system drops the lock when the process ends,
// however it ends. MakeLockedTemporaryFile makes and locks a new one: its
// descriptor (the lock goes with it), or -1 with errno set.
int MakeLockedTemporaryFile(const std::string& prefix, std::string& tmp);
// Removes the leftovers of writes that were killed before their rename: only
// names of the pattern, only regular files of this user, and only files that
// no running writer (of this or another process) holds locked.
void RemoveUnheldTemporaryFiles(const std::string& prefix);

// Whether the existing file at path (st: its status) is read-only for this
// program: no write permission bit in its mode (whoever runs the program,
// the superuser too), or, for a user other than the superuser, the system
// refuses this user the write (another owner's file of mode 644, a file on a
// read-only mount). A read-only file is never written or replaced: every
// road that writes a file (documents, exports, indexes, the settings) asks
// this one judgement.
bool IsWriteProtected(const std::string& path, const struct stat& st);

// Gives fd, the temporary file that is to replace a file whose status is
// old, that file's group and mode, and its owner too when the superuser
// writes. False when they cannot be kept (a group this user is no member
// of): reason then says which and why, and the replacement must not go on.
bool TakeOwnershipOf(int fd, const struct stat& old, std::string* reason);
