/*
 * Lowers the process's file size limit to zero while a FullDisk lives, then puts back the limit,
 * the signal handling and the log handler it found.
 */
#include "support/FullDisk.h"

#include <csignal>
#include <stdexcept>

FullDisk::FullDisk() {
    if (::getrlimit(RLIMIT_FSIZE, &before) != 0)
        throw std::runtime_error("the file size limit cannot be read");
    handlerBefore = Log::SetHandler([](const Log::Entry&) {});
    signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    // Only the soft limit drops; with the hard one kept, the destructor can raise it again without
    // privileges.
    full.rlim_cur = 0;
    if (::setrlimit(RLIMIT_FSIZE, &full) != 0)
        throw std::runtime_error("the file size limit cannot be lowered");
}

FullDisk::~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
    Log::SetHandler(std::move(handlerBefore));
}
