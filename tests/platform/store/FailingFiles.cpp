/*
 * Puts a thin file layer between SQLite and its "unix" one. The constructor fills the two method
 * tables and registers the layer as the default, so databases opened by plain path go through
 * shimOpen, which wraps the real file and hands SQLite this file's methods. These forward to the
 * real layer unless one of the switches tells them to fail. Switches, tables and counter are at
 * file scope, so they are shared by all open files, and the constructor and destructor reset the
 * failures.
 */
#include "FailingFiles.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace bl::test {
namespace {

// The switches are atomic so that a test can flip them while SQLite reads them on another thread.
std::atomic<bool> diskFull{false};
std::atomic<bool> fullAsIoError{false};
std::atomic<bool> readOnly{false};
std::atomic<bool> openFails{false};
std::atomic<int> refused{0};

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;

// Our file: the real one's state follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite holds a pointer to the whole block as a sqlite3_file and
    // finds the method table through it.
    sqlite3_file base;
    // Steps over one File to the real layer's state. This is valid only because szOsFile asks
    // SQLite for room for both.
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* innerOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }

// Counts the refusal and picks the code: a plain full disk, or a write error when the failure is
// to look like an I/O error.
int refuse() {
    ++refused;
    return fullAsIoError ? SQLITE_IOERR_WRITE : SQLITE_FULL;
}

int fileClose(sqlite3_file* f) { return innerOf(f)->pMethods->xClose(innerOf(f)); }
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 at) {
    return innerOf(f)->pMethods->xRead(innerOf(f), buffer, amount, at);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 at) {
    if (diskFull) return refuse();
    return innerOf(f)->pMethods->xWrite(innerOf(f), buffer, amount, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 now = 0;
    // Truncation can also grow a file, and only that needs space. With 4096 bytes now, a size of
    // 8192 is refused, while 4096 or 1024 passes even on a full disk.
    if (diskFull && innerOf(f)->pMethods->xFileSize(innerOf(f), &now) == SQLITE_OK && size > now)
        return refuse();
    return innerOf(f)->pMethods->xTruncate(innerOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) { return innerOf(f)->pMethods->xSync(innerOf(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return innerOf(f)->pMethods->xFileSize(innerOf(f), size);
}
int fileLock(sqlite3_file* f, int level) { return innerOf(f)->pMethods->xLock(innerOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) {
    return innerOf(f)->pMethods->xUnlock(innerOf(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return innerOf(f)->pMethods->xCheckReservedLock(innerOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    // A size hint grows the file ahead of writes: on a full disk it fails like one.
    if (diskFull && op == SQLITE_FCNTL_SIZE_HINT) return refuse();
    return innerOf(f)->pMethods->xFileControl(innerOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return innerOf(f)->pMethods->xSectorSize(innerOf(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) {
    return innerOf(f)->pMethods->xDeviceCharacteristics(innerOf(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return innerOf(f)->pMethods->xShmMap(innerOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return innerOf(f)->pMethods->xShmLock(innerOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { innerOf(f)->pMethods->xShmBarrier(innerOf(f)); }
int fileShmUnmap(sqlite3_file* f, int remove) {
    return innerOf(f)->pMethods->xShmUnmap(innerOf(f), remove);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int amount, void** out) {
    return innerOf(f)->pMethods->xFetch(innerOf(f), at, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* page) {
    return innerOf(f)->pMethods->xUnfetch(innerOf(f), at, page);
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // Limited to the main database, so journals and other companion files still open.
    if (openFails && (flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_IOERR;
    if (readOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // As the real layer does when a file cannot be opened for writing.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    File* ours = reinterpret_cast<File*>(f);
    std::memset(ours, 0, sizeof(File));
    // The real layer gets its own sqlite3_vfs and its own part of the block, not the shim's, as it
    // may keep data of its own in both.
    const int code = real->xOpen(real, name, ours->inner(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. So the table is put
    // in just when the real layer set its own, and there is something to close.
    if (ours->inner()->pMethods) ours->base.pMethods = &methods;
    return code;
}

int shimDelete(sqlite3_vfs*, const char* name, int sync) { return real->xDelete(real, name, sync); }
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    const int code = real->xAccess(real, name, flags, out);
    // Overrides the answer after the real call, so a file that is in fact writable is reported as
    // not writable.
    if (readOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return code;
}
int shimFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}
int shimRandomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int shimSleep(sqlite3_vfs*, int micro) { return real->xSleep(real, micro); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int shimGetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return real->xCurrentTimeInt64(real, out);
}

}  // namespace

FailingFiles::FailingFiles() {
    // The built-in layers are registered during initialization, so the lookup by name has to come
    // after it.
    sqlite3_initialize();
    real = sqlite3_vfs_find("unix");
    methods = {};
    // Version 3 tells SQLite that the table goes as far as xFetch and xUnfetch; the shared-memory
    // methods need at least 2.
    methods.iVersion = 3;
    methods.xClose = fileClose;
    methods.xRead = fileRead;
    methods.xWrite = fileWrite;
    methods.xTruncate = fileTruncate;
    methods.xSync = fileSync;
    methods.xFileSize = fileSize;
    methods.xLock = fileLock;
    methods.xUnlock = fileUnlock;
    methods.xCheckReservedLock = fileCheckReservedLock;
    methods.xFileControl = fileControl;
    methods.xSectorSize = fileSectorSize;
    methods.xDeviceCharacteristics = fileDeviceCharacteristics;
    methods.xShmMap = fileShmMap;
    methods.xShmLock = fileShmLock;
    methods.xShmBarrier = fileShmBarrier;
    methods.xShmUnmap = fileShmUnmap;
    methods.xFetch = fileFetch;
    methods.xUnfetch = fileUnfetch;
    shim = {};
    shim.iVersion = 2;
    // Room for our header and the real file's state behind it, in the layout that File::inner
    // relies on.
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.mxPathname = real->mxPathname;
    shim.zName = "busline-failing-files";
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    shim.xRandomness = shimRandomness;
    shim.xSleep = shimSleep;
    shim.xCurrentTime = shimCurrentTime;
    shim.xGetLastError = shimGetLastError;
    shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    diskFull = readOnly = openFails = false;
    refused = 0;
    // The 1 makes this the default, so code that names no file layer gets it.
    sqlite3_vfs_register(&shim, 1);
}

FailingFiles::~FailingFiles() {
    diskFull = readOnly = openFails = false;
    sqlite3_vfs_unregister(&shim);
    // Registering the real layer again, with the 1, makes it the default once more.
    sqlite3_vfs_register(real, 1);
}

void FailingFiles::setDiskFull(bool full, bool saidAsIoError) {
    diskFull = full;
    fullAsIoError = saidAsIoError;
}
void FailingFiles::setReadOnly(bool on) { readOnly = on; }
void FailingFiles::setOpenFails(bool fails) { openFails = fails; }
int FailingFiles::refusedWrites() const { return refused; }

}  // namespace bl::test
